/*
 * Runs a dialog that compares two colours and keeps its whole view in step with them. A table of
 * rows creates the controls, and the small setup functions above it wire their events. A colour
 * arrives by SetTextColor, SetAgainst, typing or a swap; each path stores it and ends in
 * UpdateView, which works out swatches, ratio, verdicts and sample from the stored pair. Text
 * written to the edit by code must not be taken for typing, so writing_ marks that time. Swaps and
 * screen picks reach the owner through optional callbacks.
 */
#include "ContrastCheck.h"

#include "Accessible.h"
#include "ColorContrast.h"
#include "ColorNames.h"
#include "ColorParse.h"
#include "ColorText.h"
#include "Layout.h"

namespace {

constexpr TLayoutFont kRatio{"Tahoma", -21, clWindowText, fsBold};
constexpr TLayoutFont kNormalSample{"Tahoma", -15, clWindowText, 0};  // 11 pt
// Negative heights are character heights in pixels: at 96 dpi, 18 pt is 18 * 96 / 72 = 24, and the
// 11 pt above is 14.67, rounded to 15.
constexpr TLayoutFont kLargeSample{"Tahoma", -24, clWindowText, 0};   // 18 pt: WCAG's large text

TContrastForm* F(TForm* f) { return static_cast<TContrastForm*>(f); }

// Serves three panels and tells them apart by the form's fields, so a row's field must already be
// set when its setup function runs.
void Swatch(TForm* f, TComponent* c) {
  auto* p = static_cast<TPanel*>(c);
  p->SetBevelOuter(TBevelCut::bvLowered);
  // The two colours are read out by name as they change; the sample panel is
  // read through its two texts.
  if (p == F(f)->TextColorSwatch) SetAccessibleSwatch(p, u"Colour", SwatchText);
  if (p == F(f)->AgainstSwatch) SetAccessibleSwatch(p, u"Against", SwatchText);
}

void AgainstEdit(TForm* f, TComponent* c) {
  TContrastForm* form = F(f);
  static_cast<TEdit*>(c)->OnChange = [form](TObject* s) { form->AgainstEditChange(s); };
}

// The callback is tested at the click, not here, so the owner can assign it after the form is
// built; until then the button does nothing.
void PickButton(TForm* f, TComponent* c) {
  TContrastForm* form = F(f);
  static_cast<TButton*>(c)->OnClick = [form](TObject* s) {
    if (form->OnPickAgainst) form->OnPickAgainst(s);
  };
}
// Going through SetAgainst, not against_ alone, also rewrites the edit and clears an old problem
// message.
void WhiteButton(TForm* f, TComponent* c) {
  TContrastForm* form = F(f);
  static_cast<TButton*>(c)->OnClick = [form](TObject*) { form->SetAgainst(clWhite); };
}
void BlackButton(TForm* f, TComponent* c) {
  TContrastForm* form = F(f);
  static_cast<TButton*>(c)->OnClick = [form](TObject*) { form->SetAgainst(clBlack); };
}
void SwapButton(TForm* f, TComponent* c) {
  TContrastForm* form = F(f);
  static_cast<TButton*>(c)->OnClick = [form](TObject* s) { form->SwapButtonClick(s); };
}
void CloseButton(TForm* f, TComponent* c) {
  auto* b = static_cast<TButton*>(c);
  b->SetCancel(true);
  b->OnClick = [f](TObject*) { f->Close(); };
}
void WordWrap(TForm*, TComponent* c) { static_cast<TLabel*>(c)->SetWordWrap(true); }

using Form = TContrastForm;

// The two sample labels name SamplePanel as parent, so their positions count from its corner and
// its row comes before theirs. Tab order runs 0 to 5: edit, Pick, White, Black, Swap, Close.
const TLayoutRow kRows[] = {
    {LAYOUT_FIELD(TLabel, TextColorLabel), nullptr, 8, 12, 52, 13, u"Colour:", nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TPanel, TextColorSwatch), nullptr, 64, 8, 24, 21, nullptr, nullptr, kNoColor, 0, kNoTab, Swatch},
    {LAYOUT_FIELD(TLabel, TextColorValue), nullptr, 96, 12, 220, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, AgainstLabel), nullptr, 8, 41, 52, 13, u"Against:", nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TPanel, AgainstSwatch), nullptr, 64, 37, 24, 21, nullptr, nullptr, kNoColor, 0, kNoTab, Swatch},
    {LAYOUT_FIELD(TEdit, AgainstEdit), nullptr, 96, 37, 128, 21, nullptr, nullptr, kNoColor, 0, 0, AgainstEdit},
    {LAYOUT_FIELD(TButton, PickButton), nullptr, 232, 36, 84, 23, u"&Pick...", nullptr, kNoColor, 0, 1, PickButton},
    {LAYOUT_FIELD(TButton, WhiteButton), nullptr, 96, 64, 60, 23, u"&White", nullptr, kNoColor, 0, 2, WhiteButton},
    {LAYOUT_FIELD(TButton, BlackButton), nullptr, 164, 64, 60, 23, u"&Black", nullptr, kNoColor, 0, 3, BlackButton},
    {LAYOUT_FIELD(TButton, SwapButton), nullptr, 232, 64, 84, 23, u"&Swap", nullptr, kNoColor, 0, 4, SwapButton},
    {LAYOUT_FIELD(TLabel, ProblemLabel), nullptr, 8, 92, 308, 13, nullptr, nullptr, kNoColor, 0, kNoTab, WordWrap},
    {LAYOUT_FIELD(TLabel, RatioCaption), nullptr, 8, 116, 80, 13, u"Contrast ratio:", nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, RatioText), nullptr, 96, 110, 140, 25, nullptr, &kRatio, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Check1), nullptr, 8, 142, 160, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Verdict1), nullptr, 176, 142, 40, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Check2), nullptr, 8, 160, 160, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Verdict2), nullptr, 176, 160, 40, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Check3), nullptr, 8, 178, 160, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Verdict3), nullptr, 176, 178, 40, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Check4), nullptr, 8, 196, 160, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Verdict4), nullptr, 176, 196, 40, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Check5), nullptr, 8, 214, 160, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Verdict5), nullptr, 176, 214, 40, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TPanel, SamplePanel), nullptr, 8, 236, 308, 64, nullptr, nullptr, kNoColor, 0, kNoTab, Swatch},
    {LAYOUT_FIELD(TLabel, SampleNormal), "SamplePanel", 8, 6, 292, 18, u"Sample text at normal size", &kNormalSample,
     kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, SampleLarge), "SamplePanel", 8, 28, 292, 30, u"Large sample text", &kLargeSample, kNoColor, 0,
     kNoTab, nullptr},
    {LAYOUT_FIELD(TButton, CloseButton), nullptr, 236, 308, 80, 25, u"Close", nullptr, kNoColor, 0, 5, CloseButton},
};

// Widens byte by byte, which is right for ASCII only: a UTF-8 sequence would become several wrong
// characters.
String Ascii(const std::string& s) { return String(s.begin(), s.end()); }

}  // namespace

TContrastForm::TContrastForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("ContrastForm");
  SetCaption(u" Contrast");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetClientSize(324, 341);
  Font()->Set("MS Sans Serif", -11, clWindowText, 0);
  SetPosition(TPosition::poMainFormCenter);
  LoadLayout(this, kRows, std::size(kRows));
  // The fields are null until LoadLayout has run. The array holds five labels, so kWcagChecks must
  // not grow past five without new rows here and in UpdateView.
  TLabel* checks[] = {Check1, Check2, Check3, Check4, Check5};
  for (size_t i = 0; i < kWcagChecks.size(); ++i) checks[i]->SetCaption(Ascii(WcagCheckText(kWcagChecks[i])));
  DoCreate();
  // Comes last because it writes to the edit and, through UpdateView, to nearly every other
  // control; the text colour is still the black it starts with.
  SetAgainst(clWhite);
}

void TContrastForm::SetTextColor(TColor Color) {
  // Keeps the three colour bytes and drops the top one. A system colour constant is not looked up
  // here, so the argument must already be a plain RGB value.
  textColor_ = static_cast<TColor>(static_cast<DWORD>(Color) & 0xFFFFFF);
  UpdateView();
}

void TContrastForm::SetAgainst(TColor Against) {
  against_ = static_cast<TColor>(static_cast<DWORD>(Against) & 0xFFFFFF);
  const auto c = static_cast<DWORD>(against_);
  // Without the flag, setting the text would run AgainstEditChange, which would parse the text
  // just made and update the view a second time.
  writing_ = true;
  AgainstEdit->SetText(HtmlText(GetRValue(c), GetGValue(c), GetBValue(c)));
  writing_ = false;
  ProblemLabel->SetCaption(String());
  UpdateView();
}

// Leaves the edit's text alone, so a half-typed colour is not rewritten under the user. While the
// text is no colour, against_ and the view keep the last good one.
void TContrastForm::AgainstEditChange(TObject*) {
  if (writing_) return;
  const String text = AgainstEdit->Text();
  int r, g, b;
  std::string problem;
  // Only what a colour can be written in reaches the reader; anything else is no colour.
  std::string narrow;
  // Replaced, not cut to its low byte: U+0131 would otherwise turn into 0x31, the digit 1, and
  // could pass as part of a colour.
  for (char16_t ch : text) narrow += ch < 0x80 ? static_cast<char>(ch) : '\x7F';
  if (!ParseColor(narrow, r, g, b, problem)) {
    ProblemLabel->SetCaption(u"Not a colour: " + Ascii(problem) + u".");
    return;
  }
  ProblemLabel->SetCaption(String());
  against_ = RGB(r, g, b);
  UpdateView();
}

// Sets textColor_ directly and lets SetAgainst do the one refresh, when both colours are in place.
// The owner is told last, so a call back into SetTextColor finds the swap complete.
void TContrastForm::SwapButtonClick(TObject*) {
  const TColor was = textColor_;
  textColor_ = against_;
  SetAgainst(was);
  if (OnTextColorWanted) OnTextColorWanted(textColor_);
}

void TContrastForm::UpdateView() {
  const auto c = static_cast<DWORD>(textColor_);
  TextColorSwatch->SetColor(textColor_);
  AgainstSwatch->SetColor(against_);
  TextColorValue->SetCaption(HtmlText(GetRValue(c), GetGValue(c), GetBValue(c)) + u"   " +
                         [&] {
                           // The sign is three bytes in UTF-8 and the space one, hence substr(4);
                           // the sign is put back as a single UTF-16 character.
                           const std::string n = ColorNameText(GetRValue(c), GetGValue(c), GetBValue(c));
                           std::u16string u;
                           // The name is ASCII but for the leading "almost equal to".
                           if (n.rfind("\xE2\x89\x88 ", 0) == 0) u = u"\u2248 " + Ascii(n.substr(4));
                           else u = Ascii(n);
                           return u;
                         }());
  // Text and verdicts come from this one number, so rounding in the text cannot change a verdict.
  // Black on white gives 21, the highest ratio; two equal colours give 1 and fail.
  const double ratio = ContrastRatio(textColor_, against_);
  RatioText->SetCaption(Ascii(ContrastRatioText(ratio)));
  // Same order as the captions set in the constructor, so each verdict stands beside its own
  // check.
  TLabel* verdicts[] = {Verdict1, Verdict2, Verdict3, Verdict4, Verdict5};
  for (size_t i = 0; i < kWcagChecks.size(); ++i)
    verdicts[i]->SetCaption(MeetsWcag(ratio, kWcagChecks[i].Check) ? u"Pass" : u"Fail");
  SamplePanel->SetColor(against_);
  SampleNormal->Font()->SetColor(textColor_);
  SampleLarge->Font()->SetColor(textColor_);
}
