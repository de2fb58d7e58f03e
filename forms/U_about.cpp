/*
 * Builds a small fixed dialog from a table of rows and opens a web page from its link. The
 * constructor sets up the window, then hands the rows to LoadLayout; small setup functions named
 * in the rows add what the columns cannot hold, such as wrapping, the click handler and the modal
 * result. The address is a global that is read at each click, so a change made while the box is
 * open still counts.
 */
#include "U_about.h"

#include "Layout.h"
#include "ShellApi.h"
#include "SourcePage.h"
#include "Version.h"

String SourcePageAddress = kBuildSourcePage;

namespace {
constexpr TColor kBoxColor = 0xEFEFEF;  // light grey

constexpr TLayoutFont kTitle{"Tahoma", -16, clWindowText, 0};
constexpr TLayoutFont kCredits{"Tahoma", -13, clNavy, 0};
constexpr TLayoutFont kLink{"Verdana", -16, clGreen, fsUnderline};
constexpr TLayoutFont kButton{"Verdana", -11, clWindowText, 0};

// The cast is unchecked: it holds because only TAboutBox's constructor loads these rows.
TAboutBox* A(TForm* f) { return static_cast<TAboutBox*>(f); }

void Credits(TForm*, TComponent* c) { static_cast<TLabel*>(c)->SetWordWrap(true); }

void SourceLink(TForm* f, TComponent* c) {
  auto* l = static_cast<TLinkLabel*>(c);
  l->SetCursor(crHandPoint);
  TAboutBox* box = A(f);
  l->OnClick = [box](TObject* s) { box->Label4Click(s); };
}

// OK is also the box's cancel button, so Escape closes it.
void OkButton(TForm*, TComponent* c) {
  auto* b = static_cast<TButton*>(c);
  b->SetModalResult(mrOk);
  b->SetCancel(true);
}

using Form = TAboutBox;

// Positions are in client pixels and must fit the 315 by 128 set in the constructor: OK ends at
// 252 + 55 = 307 and 95 + 25 = 120, leaving 8 on both sides.
const TLayoutRow kRows[] = {
    {LAYOUT_FIELD(TLabel, Label1), nullptr, 8, 8, 85, 19, u"Velmora", &kTitle, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Label2), nullptr, 226, 8, 81, 19, u"Version " VELMORA_SHORT_VERSION, &kTitle, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Label3), nullptr, 8, 33, 166, 32, u"A colour picker by the Velmora developers.",
     &kCredits, kNoColor, 0, kNoTab, Credits},
    {LAYOUT_FIELD(TLinkLabel, Label4), nullptr, 8, 71, 124, 18, u"Original Source", &kLink, kNoColor, 0, 1, SourceLink},
    {LAYOUT_FIELD(TLabel, Label5), nullptr, 8, 107, 99, 13, u"\u00A9 2026 Velmora", nullptr, kNoColor, 0, kNoTab,
     nullptr},
    {LAYOUT_FIELD(TButton, Button1), nullptr, 252, 95, 55, 25, u"OK", &kButton, kNoColor, 0, 0, OkButton},
};

}  // namespace

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner) {
  SetName("AboutBox");
  SetCaption(u"  About");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetClientSize(315, 128);
  SetColor(kBoxColor);
  Font()->Set("Tahoma", -11, clWindowText, 0);
  SetPosition(TPosition::poMainFormCenter);
  LoadLayout(this, kRows, std::size(kRows));
  DoCreate();
}

void TAboutBox::Label4Click(TObject*) {
  ShellExecuteW(Handle(), u"open", SourcePageAddress.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
