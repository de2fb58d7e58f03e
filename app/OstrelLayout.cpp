// The main window's stored layout: every component in creation order, at 96 DPI.
// Where two windowed controls overlap, the later one lies above the earlier.
#include "Accessible.h"
#include "ColorNames.h"
#include "ColorText.h"
#include "Layout.h"
#include "OstrelMain.h"

namespace {

// A negative height measures the characters without the leading above them: 8 points at 96 DPI is
// 8 * 96 / 72 = 10.7, rounded to 11.
constexpr TLayoutFont kCourier{"Courier New", -11, clWindowText, 0};
constexpr TLayoutFont kTahoma{"Tahoma", -11, clWindowText, 0};
constexpr TLayoutFont kVerdana{"Verdana", -11, clWindowText, 0};
// The white font goes on the red and blue channel edits and the black one on the lime edit, where
// white digits would hardly show.
constexpr TLayoutFont kFormWhite{"MS Sans Serif", -11, clWhite, 0};
constexpr TLayoutFont kFormBlack{"MS Sans Serif", -11, clBlack, 0};
constexpr TLayoutFont kTahomaLink{"Tahoma", -11, clGreen, fsUnderline};
constexpr TLayoutFont kTahomaNavy{"Tahoma", -11, clNavy, 0};

// Unchecked, and right because the table is only loaded into a TMainForm. The set-ups below cast
// their component the same way, so a row must pair each set-up with the component type it expects.
TMainForm* M(TForm* f) { return static_cast<TMainForm*>(f); }

// The handler goes on last, so none of the settings above it can reach TrackChange, which reads
// all three bars and writes to output edits and a swatch that stand later in the table.
void TrackSettings(TForm* f, TComponent* c) {
  auto* t = static_cast<TThinTrackBar*>(c);
  t->SetMax(255);
  t->SetMin(0);
  t->SetLineSize(4);
  t->SetPageSize(16);
  t->SetFrequency(16);
  t->SetTickStyle(TTickStyle::tsNone);
  t->SetThumbLength(16);
  t->SetPosition(0);
  TMainForm* m = M(f);
  t->OnChange = [m](TObject* s) { m->TrackChange(s); };
}

// Three characters hold 255 but would also admit 999. ColEditChange does not parse this text: it
// takes the position of the up-down with the same tag, whose range is 0 to 255, and passes it to
// the track bar.
void ChannelEdit(TForm* f, TComponent* c) {
  auto* e = static_cast<TEdit*>(c);
  e->SetMaxLength(3);
  TMainForm* m = M(f);
  e->OnChange = [m](TObject* s) { m->ColEditChange(s); };
}

template <TEdit* TMainForm::*Edit>
void ChannelUpDown(TForm* f, TComponent* c) {
  // The edit's field must be filled by the time this runs, so the table lists each edit just
  // before its up-down. The association also carries colours set from code: WriteChannels moves
  // only the up-downs, the edit's text follows, and its change handler moves the track bar, which
  // updates the outputs and the swatch.
  auto* u = static_cast<TUpDown*>(c);
  u->SetMin(0);
  u->SetMax(255);
  u->SetAssociate(M(f)->*Edit);
}

// The lowered bevel takes one pixel on each side: a panel of 130 by 9 leaves 128 by 7, exactly the
// paint box placed at 1, 1 inside it. DrawGrad draws to that same width of 128.
void GradientPanel(TForm*, TComponent* c) {
  auto* p = static_cast<TPanel*>(c);
  p->SetBevelOuter(TBevelCut::bvLowered);
  p->SetBevelInner(TBevelCut::bvNone);
}

// OutBoxPaint finds the bar by the sender's tag, so the row's tag must be 1 for red, 2 for green
// or 3 for blue, as on the track bars.
void GradientBox(TForm* f, TComponent* c) {
  TMainForm* m = M(f);
  static_cast<TPaintBox*>(c)->OnPaint = [m](TObject* s) { m->OutBoxPaint(s); };
}

// Read-only and borderless: reads like a label, yet the text can be selected and copied.
void OutputEdit(TForm*, TComponent* c) {
  auto* e = static_cast<TEdit*>(c);
  e->SetReadOnly(true);
  e->SetBorderStyle(TBorderStyle::bsNone);
  // The rows give these edits a height of 14, and this keeps them from being made lower than that.
  e->Constraints().MinHeight = 14;
}

// The drag handlers, like the timer's, go through Eyedropper, which FormCreate makes after the
// layout has loaded. The mouse and key handlers are attached there too, not here.
void EyedropperImage(TForm* f, TComponent* c) {
  auto* i = static_cast<TImage*>(c);
  TMainForm* m = M(f);
  i->OnStartDrag = [m](TObject* s, TDragObject*& d) { m->Image1StartDrag(s, d); };
  i->OnEndDrag = [m](TObject* s, TObject* t, int x, int y) { m->Image1EndDrag(s, t, x, y); };
  i->SetCursor(crHandPoint);
  i->LoadPicture(":/eyedropper.png");
  i->SetCenter(true);
  // Automatic mode lets a press and drag on the image start the aim without any code calling for
  // it.
  i->SetDragMode(TDragMode::dmAutomatic);
  // Focused from the keyboard, Enter or Space aims it (TMainForm::Image1KeyDown).
  i->SetTabStop(true);
}

void StringForms(TForm*, TComponent* c) {
  // ColorPickBtnClick switches on the item's index, 0 for HTML up to 5 for the RGB triple, so a
  // change of order here needs the same change there.
  static_cast<TRadioGroup*>(c)->SetItems({u"HTML", u"Delphi", u"C++", u"Visual Basic", u"Integer", u"RGB triple"});
}

// Aligned to the bottom, the strip keeps the place its row gives: top 184 plus height 33 is 217,
// the window's client height.
void BottomStrip(TForm*, TComponent* c) {
  auto* p = static_cast<TPanel*>(c);
  p->SetAlign(TAlign::alBottom);
  p->SetBevelOuter(TBevelCut::bvRaised);
  p->SetBevelInner(TBevelCut::bvLowered);
}

void AboutLink(TForm* f, TComponent* c) {
  auto* l = static_cast<TLinkLabel*>(c);
  l->SetCursor(crHandPoint);
  TMainForm* m = M(f);
  l->OnClick = [m](TObject* s) { m->Label2Click(s); };
}

// A button's click goes to one of the window's handlers.
template <void (TMainForm::*Handler)(TObject*)>
void ClickTo(TForm* f, TComponent* c) {
  // The handler is a template argument, so each use makes a set-up with the same signature as the
  // others, ready for a table row.
  TMainForm* m = M(f);
  static_cast<TButton*>(c)->OnClick = [m](TObject* s) { (m->*Handler)(s); };
}

void Swatch(TForm* f, TComponent* c) {
  auto* p = static_cast<TPanel*>(c);
  TMainForm* m = M(f);
  p->OnClick = [m](TObject* s) { m->ColorPanelClick(s); };
  p->SetBevelOuter(TBevelCut::bvNone);
  p->SetBevelInner(TBevelCut::bvNone);
  // The panel must show its own colour and not its parent's: that colour is the swatch, and the
  // copy, web and contrast commands read it back as the current colour.
  p->SetParentBackground(false);
  // Least and most size are the same 60 by 111 as in the row, so the swatch keeps its size.
  p->SetConstraints(TSizeConstraints{60, 111, 60, 111});
  p->SetTabStop(true);  // Space or Enter toggles the two buttons as a click does
  // The colour's name too: exact, or the nearest marked as near.
  SetAccessibleSwatch(p, u"Current colour", SwatchText);
}

void RecentColors(TForm* f, TComponent* c) {
  auto* strip = static_cast<TColorStrip*>(c);
  TMainForm* m = M(f);
  strip->SetItemWord(u"Recent colour");
  // A pick here only sets the channels; it does not add the colour to the history again.
  strip->OnPick = [m](TObject* s) { m->RecentStripPick(s); };
  strip->SetVisible(false);  // until the history has a colour
}

void SamplingTimer(TForm* f, TComponent* c) {
  auto* t = static_cast<TTimer*>(c);
  // Stopped at first, since a tick goes to Eyedropper, which does not exist until FormCreate has
  // run.
  t->SetEnabled(false);
  t->SetInterval(kAimTickMs);  // between samples while the eyedropper is dragged
  TMainForm* m = M(f);
  t->OnTimer = [m](TObject* s) { m->Timer1Timer(s); };
}

// The click copies in the form chosen in RadioGroup1; the button's "Copy as" menu is added later,
// in CreateCopyAsMenu.
void CopyButton(TForm* f, TComponent* c) {
  TMainForm* m = M(f);
  static_cast<TButton*>(c)->OnClick = [m](TObject* s) { m->ColorPickBtnClick(s); };
}

using Form = TMainForm;

// A row gives the field, the parent's name (nullptr for the window itself), left, top, width,
// height, text, font, colour, tag, tab order and set-up. A parent stands before its children. Tags
// count from 1 on track bars and paint boxes but from 0 on edits and up-downs, as TrackChange and
// ColEditChange expect. Tab order starts at 0 again inside each parent and differs from creation
// order: TrackB is created before TrackR but comes after it, 8 against 6.
const TLayoutRow kRows[] = {
    {LAYOUT_FIELD(TLabel, DecOutLbl), nullptr, 200, 165, 56, 14, u"Decimal:", &kCourier, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, HexOutLbl), nullptr, 200, 125, 35, 14, u"HTML:", &kCourier, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, DelphiOutLbl), nullptr, 200, 145, 49, 14, u"Delphi:", &kCourier, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TLabel, Label1), nullptr, 277, 106, 161, 13, u"Velmora by its developers", &kVerdana, kNoColor, 0, kNoTab,
     nullptr},
    {LAYOUT_FIELD(TImage, Image1), nullptr, 8, 8, 64, 38, u"Pick a colour from the screen", nullptr, kNoColor, 0, 0,
     EyedropperImage},
    {LAYOUT_FIELD(TThinTrackBar, TrackB), nullptr, 267, 68, 150, 25, u"Blue", nullptr, kNoColor, 3, 8, TrackSettings},
    {LAYOUT_FIELD(TThinTrackBar, TrackR), nullptr, 267, 4, 150, 25, u"Red", nullptr, kNoColor, 1, 6, TrackSettings},
    {LAYOUT_FIELD(TThinTrackBar, TrackG), nullptr, 267, 36, 150, 25, u"Green", nullptr, kNoColor, 2, 7, TrackSettings},
    {LAYOUT_FIELD(TEdit, EditR), nullptr, 413, 12, 33, 21, u"0", &kFormWhite, clRed, 0, 9, ChannelEdit},
    {LAYOUT_FIELD(TUpDown, UpDownR), nullptr, 446, 12, 15, 21, u"Red", nullptr, kNoColor, 0, 10,
     ChannelUpDown<&TMainForm::EditR>},
    {LAYOUT_FIELD(TEdit, EditG), nullptr, 413, 44, 33, 21, u"0", &kFormBlack, clLime, 1, 11, ChannelEdit},
    {LAYOUT_FIELD(TUpDown, UpDownG), nullptr, 446, 44, 15, 21, u"Green", nullptr, kNoColor, 1, 12,
     ChannelUpDown<&TMainForm::EditG>},
    {LAYOUT_FIELD(TEdit, EditB), nullptr, 413, 76, 33, 21, u"0", &kFormWhite, clBlue, 2, 13, ChannelEdit},
    {LAYOUT_FIELD(TUpDown, UpDownB), nullptr, 446, 76, 15, 21, u"Blue", nullptr, kNoColor, 2, 14,
     ChannelUpDown<&TMainForm::EditB>},
    {LAYOUT_FIELD(TPanel, PanelR), nullptr, 277, 24, 130, 9, nullptr, nullptr, clBlack, 0, 15, GradientPanel},
    {LAYOUT_FIELD(TPaintBox, RedBox), "PanelR", 1, 1, 128, 7, u"Red gradient", nullptr, kNoColor, 1, kNoTab,
     GradientBox},
    {LAYOUT_FIELD(TPanel, PanelG), nullptr, 277, 56, 130, 9, nullptr, nullptr, clBlack, 0, 16, GradientPanel},
    {LAYOUT_FIELD(TPaintBox, GreenBox), "PanelG", 1, 1, 128, 7, u"Green gradient", nullptr, kNoColor, 2, kNoTab,
     GradientBox},
    {LAYOUT_FIELD(TPanel, PanelB), nullptr, 277, 88, 130, 9, nullptr, nullptr, clBlack, 0, 17, GradientPanel},
    {LAYOUT_FIELD(TPaintBox, BlueBox), "PanelB", 1, 1, 128, 7, u"Blue gradient", nullptr, kNoColor, 3, kNoTab,
     GradientBox},
    {LAYOUT_FIELD(TEdit, HexOutEdit), nullptr, 262, 125, 57, 14, u"#000000", &kCourier, kWindowColor, 0, 18, OutputEdit},
    {LAYOUT_FIELD(TEdit, DecOutEdit), nullptr, 262, 165, 73, 14, u"0", &kCourier, kWindowColor, 0, 20, OutputEdit},
    {LAYOUT_FIELD(TEdit, DelphiOutEdit), nullptr, 262, 145, 91, 14, u"$00000000", &kCourier, kWindowColor, 0, 19,
     OutputEdit},
    {LAYOUT_FIELD(TColorDialog, ColorDialog1), nullptr, 0, 0, 0, 0, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TButton, ColorBtn1), nullptr, 8, 52, 64, 38, u"Color Dialog 1", &kTahoma, kNoColor, 0, 1,
     ClickTo<&TMainForm::ColorBtn1Click>},
    {LAYOUT_FIELD(TRadioGroup, RadioGroup1), nullptr, 81, 4, 105, 174, u" String Form ", &kTahoma, kNoColor, 0, 4,
     StringForms},
    {LAYOUT_FIELD(TPanel, ConPanel), nullptr, 0, 184, 469, 33, nullptr, nullptr, kWindowColor, 0, 21, BottomStrip},
    {LAYOUT_FIELD(TLinkLabel, Label2), "ConPanel", 361, 9, 100, 13, u"About Velmora...", &kTahomaLink, kNoColor, 0, 2,
     AboutLink},
    {LAYOUT_FIELD(TCheckBox, CheckBox1), "ConPanel", 8, 8, 113, 17, u"Close on selection", &kTahomaNavy, kNoColor, 0, 0,
     nullptr},
    // Twelve swatches in the middle between the check box (ending at 121) and the link (from 361).
    {LAYOUT_FIELD(TColorStrip, RecentStrip), "ConPanel", 132, 6, StripWidthFor(12), StripHeight(), u"Recent colours",
     nullptr, kNoColor, 0, 1, RecentColors},
    {LAYOUT_FIELD(TButton, ColorBtn2), nullptr, 8, 96, 64, 38, u"Color Dialog 2", &kTahoma, kNoColor, 0, 2,
     ClickTo<&TMainForm::ColorBtn2Click>},
    {LAYOUT_FIELD(TMCColorDialog, MCColorDialog1), nullptr, 0, 0, 0, 0, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TPanel, ColorPanel), nullptr, 200, 8, 60, 111, nullptr, nullptr, clBlack, 0, 5, Swatch},
    {LAYOUT_FIELD(TButton, ButtonWeb216), "ColorPanel", 8, 58, 44, 20, u"Web", &kTahoma, kNoColor, 0, 0,
     ClickTo<&TMainForm::ButtonWeb216Click>},
    {LAYOUT_FIELD(TButton, InvertBtn), "ColorPanel", 8, 84, 44, 20, u"Invert", &kTahoma, kNoColor, 0, 1,
     ClickTo<&TMainForm::InvertBtnClick>},
    {LAYOUT_FIELD(TButton, ColorPickBtn), nullptr, 8, 140, 64, 38, u"Copy to Clipboard", &kTahoma, kNoColor, 0, 3, CopyButton},
    {LAYOUT_FIELD(TButton, DelphiColorsBtn), nullptr, 384, 140, 77, 38, u"Named colors in Delphi", nullptr, kNoColor, 0, 22,
     ClickTo<&TMainForm::DelphiColorsBtnClick>},
    {LAYOUT_FIELD(TTimer, Timer1), nullptr, 0, 0, 0, 0, nullptr, nullptr, kNoColor, 0, kNoTab, SamplingTimer},
};

}  // namespace

// The constructor calls this before DoCreate, because FormCreate uses the fields the rows fill.
void LoadMainFormLayout(TMainForm* form) { LoadLayout(form, kRows, std::size(kRows)); }
