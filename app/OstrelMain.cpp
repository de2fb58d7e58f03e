#include "OstrelMain.h"

#include "Accessible.h"
#include "Clipboard.h"
#include "ColorText.h"
#include "ContrastCheck.h"
#include "DelphiColors.h"
#include "Dialogs.h"
#include "PaletteCommands.h"
#include "U_about.h"
#include "UserStores.h"
#include "Version.h"

#include <algorithm>
#include <cmath>
#include <memory>

TMainForm* MainForm = nullptr;

namespace {
constexpr int kStripWidth = 128;           // px: one column per even channel value 0..254
constexpr int kTopValue = 254;             // the ramp's right end: a bar never shows 255

int TagOf(TObject* Sender) {
  auto* c = dynamic_cast<TComponent*>(Sender);
  return c ? c->Tag() : -1;
}
}  // namespace

TMainForm::TMainForm(TComponent* AOwner) : TMainForm(AOwner, UserHistory(), UserPalettes()) {}

TMainForm::TMainForm(TComponent* AOwner, THistoryStore& History, TPaletteStore& Palettes)
    : TForm(AOwner), history_(&History), palettes_(&Palettes) {
  SetName("MainForm");
  SetText(u" Velmora   v." VELMORA_SHORT_VERSION);
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetClientSize(469, 217);
  SetColor(kWindowColor);
  Font()->Set("MS Sans Serif", -11, clWindowText, 0);
  SetPosition(TPosition::poScreenCenter);
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  LoadMainFormLayout(this);
  DoCreate();
}

void TMainForm::FormCreate(TObject*) {
  BoxBuf = new TBitmap;
  BoxBuf->SetWidth(kStripWidth);
  BoxBuf->SetHeight(1);
  RadioGroup1->SetItemIndex(0);
  CreateCopyAsMenu();
  CreateEyedropper();
  Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Image1MouseDown(s, b, sh, x, y);
  };
  Image1->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Image1KeyDown(s, k, sh); };
  // A screen reader's press is the keyboard's Enter: the aim the arrows move.
  SetAccessiblePress(Image1, [this] { Eyedropper->AimFromKeyboard(); });
  CreateRecentMenu();
  // A hundred colours are a few kilobytes: read now, the strip shows with the
  // window's first paint rather than a moment after it.
  ShowRecent();
  // Another program (`velmora --pick` from a key binding) may have added
  // colours while this window was in the background.
  OnActivate = [this](TObject*) {
    if (History().Refresh()) StoresChanged();
  };
}

// Every colour the eyedropper finds comes in the one way, through the channels.
void TMainForm::CreateEyedropper() {
  Eyedropper = new TEyedropper(this, Image1, Timer1);
  Eyedropper->OnCurrentColor = [this] { return ColorPanel->Color(); };
  Eyedropper->OnColor = [this](TColor c) { WriteChannels(c); };
  Eyedropper->OnPicked = [this](TColor c) {
    WriteChannels(c);
    Remember(c);
  };
  Eyedropper->OnContrastWanted = [this] { ContrastItemClick(this); };
}

void TMainForm::CreateCopyAsMenu() {
  CopyAsMenu = new TPopupMenu(this);
  // The menu's heading, then one item per form.
  for (const char16_t* caption : {u"Copy as", u"-"}) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    item->SetEnabled(false);
    CopyAsMenu->Add(item);
  }
  for (const TColorFormInfo& form : kColorForms) {
    auto* item = new TMenuItem(this);
    item->SetCaption(form.Caption);
    item->SetTag(static_cast<int>(form.Form));
    item->OnClick = [this](TObject* s) { CopyAsClick(s); };
    CopyAsMenu->Add(item);
  }
  ColorPickBtn->SetPopupMenu(CopyAsMenu);
}

void TMainForm::CreateRecentMenu() {
  RecentMenu = new TPopupMenu(this);
  const auto add = [this](const char16_t* caption) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    RecentMenu->Add(item);
    return item;
  };
  // The colour the menu was opened for, whatever the strip shows by the time an item is chosen.
  const auto chosen = [this] { return recentMenuColor_; };
  RecentCopyAsItem = add(u"Copy as");
  FillCopyAsItems(RecentCopyAsItem, [this, chosen](TColorForm f) { CopyColor(RecentStrip, chosen(), f); });
  RecentAddToPaletteItem = add(u"Add to palette");
  RecentRemoveItem = add(u"Remove");
  RecentRemoveItem->OnClick = [this, chosen](TObject*) {
    History().Remove(chosen());
    StoresChanged();
  };
  add(u"-");
  RecentHistoryItem = add(u"History and palettes...");
  RecentHistoryItem->OnClick = [this](TObject* s) { HistoryItemClick(s); };
  // The palettes as they are now, each time the menu opens.
  RecentMenu->OnPopup = [this, chosen](TObject*) {
    const int i = RecentStrip->MenuIndex();
    if (i >= 0 && i < RecentStrip->ShownCount()) recentMenuColor_ = RecentStrip->ItemColor(i);
    FillAddToPaletteItems(RecentAddToPaletteItem, Palettes(), [this, chosen](const std::string& name) {
      if (!AddColorToPalette(Palettes(), name, chosen()).empty()) StoresChanged();
    });
  };
  RecentStrip->SetPopupMenu(RecentMenu);
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
  Eyedropper->ReleaseScreen();
  delete BoxBuf;
  BoxBuf = nullptr;
}

void TMainForm::TrackChange(TObject* Sender) {
  const int tag = TagOf(Sender);
  // The sender's own bar runs over its own channel and depends only on the other two.
  for (int bar = 1; bar <= 3; ++bar)
    if (bar != tag) DrawGrad(bar);
  switch (tag) {
    case 1: UpDownR->SetPosition(TrackR->Position()); break;
    case 2: UpDownG->SetPosition(TrackG->Position()); break;
    case 3: UpDownB->SetPosition(TrackB->Position()); break;
    default: break;
  }
  const int r = TrackR->Position(), g = TrackG->Position(), b = TrackB->Position();
  const TColor value = RGB(r, g, b);
  HexOutEdit->SetText(ColorFormText(TColorForm::Html, r, g, b));
  DelphiOutEdit->SetText(ColorFormText(TColorForm::Delphi, r, g, b));
  DecOutEdit->SetText(ColorFormText(TColorForm::Integer, r, g, b));
  ColorPanel->SetColor(value);
  if (ContrastForm) ContrastForm->SetTextColor(value);
}

void TMainForm::ColEditChange(TObject* Sender) {
  switch (TagOf(Sender)) {
    case 0: TrackR->SetPosition(UpDownR->Position()); break;
    case 1: TrackG->SetPosition(UpDownG->Position()); break;
    case 2: TrackB->SetPosition(UpDownB->Position()); break;
    default: break;
  }
}

void TMainForm::OutBoxPaint(TObject* Sender) { DrawGrad(TagOf(Sender)); }

void TMainForm::DrawGrad(int BoxNum) {
  if (!BoxBuf) return;  // the window is closing
  TPaintBox* box = nullptr;
  int r = 0, g = 0, b = 0;
  int* varying = nullptr;
  switch (BoxNum) {
    case 1: box = RedBox; g = TrackG->Position(); b = TrackB->Position(); varying = &r; break;
    case 2: box = GreenBox; r = TrackR->Position(); b = TrackB->Position(); varying = &g; break;
    case 3: box = BlueBox; r = TrackR->Position(); g = TrackG->Position(); varying = &b; break;
    default: return;
  }
  // One strip column per device pixel of the bar: at scale 1 that is 128
  // columns, 0, 2, ..., 254; on a scaled screen more steps between the same ends.
  const int columns = std::max(2, static_cast<int>(std::lround(kStripWidth * box->ScaleFactor())));
  if (BoxBuf->Width() != columns) BoxBuf->SetWidth(columns);
  TCanvas* strip = BoxBuf->Canvas();
  for (int i = 0; i < columns; ++i) {
    *varying = MulDiv(i, kTopValue, columns - 1);
    strip->SetPixel(i, 0, RGB(r, g, b));
  }
  StretchBlt(box->Canvas()->Handle(), 0, 0, kStripWidth, box->Height(), strip->Handle(), 0, 0, columns, 1, SRCCOPY);
}

// ---- eyedropper ------------------------------------------------------------------

void TMainForm::Image1StartDrag(TObject*, TDragObject*&) { Eyedropper->StartDrag(); }
void TMainForm::Timer1Timer(TObject*) { Eyedropper->Tick(); }
void TMainForm::Image1EndDrag(TObject*, TObject*, int, int) { Eyedropper->EndDrag(); }
void TMainForm::Image1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) { Eyedropper->Press(Button); }
void TMainForm::Image1KeyDown(TObject*, Word& Key, TShiftState Shift) { Eyedropper->KeyDown(Key, Shift); }

// The contrast check, made at its first opening: it follows the channels from
// then on, and a swap there sets them.
void TMainForm::ContrastItemClick(TObject*) {
  if (!ContrastForm) {
    ContrastForm = new TContrastForm(this);
    ContrastForm->OnTextColorWanted = [this](TColor c) { WriteChannels(c); };
    ContrastForm->OnPickAgainst = [this](TObject* s) { ContrastPickAgainst(s); };
  }
  ContrastForm->SetTextColor(ColorPanel->Color());
  ContrastForm->Show();
}

// The contrast check's second colour from the screen: the eyedropper's pick
// from the keyboard, its answer going to the check alone.
void TMainForm::ContrastPickAgainst(TObject*) {
  if (!ContrastForm) return;
  Eyedropper->PickFor(ContrastForm, [this](TColor c) {
    if (ContrastForm) ContrastForm->SetAgainst(c);
    Remember(c);
  });
}

// ---- the recent colours and the history window ------------------------------------

void TMainForm::Remember(TColor Color) {
  History().Add(static_cast<TColor>(static_cast<DWORD>(ColorToRGB(Color)) & 0xFFFFFF));
  StoresChanged();
}

void TMainForm::StoresChanged() {
  ShowRecent();
  // A hidden history window reads the stores again as it opens.
  if (HistoryForm && HistoryForm->Visible()) HistoryForm->Reload();
  TellStoreProblems();
}

void TMainForm::ShowRecent() {
  std::vector<TColor> colors;
  for (const THistoryEntry& e : History().Entries()) colors.push_back(e.Color);
  RecentStrip->SetColors(colors);
  RecentStrip->SetVisible(!colors.empty());
}

// Said in a box that does not wait, so a pick or a copy goes on; once a run
// for each store, as one broken folder can be put several ways (it cannot
// be read, then it cannot be made) and a second box would say nothing new.
void TMainForm::TellStoreProblems() {
  const std::string history = History().TakeProblem(), palettes = Palettes().TakeProblem();
  for (auto [problem, told] : {std::pair{&history, &historyProblemTold_}, std::pair{&palettes, &palettesProblemTold_}}) {
    if (problem->empty() || *told) continue;
    *told = true;
    ShowNotice(Sentence(*problem), TMsgDlgType::mtWarning);
  }
}

void TMainForm::RecentStripPick(TObject*) {
  const int i = RecentStrip->ItemIndex();
  if (i >= 0) WriteChannels(RecentStrip->ItemColor(i));
}

void TMainForm::HistoryItemClick(TObject*) {
  if (!HistoryForm) {
    HistoryForm = new THistoryForm(this, History(), Palettes());
    HistoryForm->OnCurrentColor = [this] { return CurrentColor(); };
    HistoryForm->OnColorChosen = [this](TColor c) { WriteChannels(c); };
    HistoryForm->OnCopyWanted = [this](TColor c, TColorForm f) { CopyColor(HistoryForm, c, f); };
    HistoryForm->OnStoresChanged = [this](TObject*) {
      ShowRecent();
      TellStoreProblems();
    };
  } else {
    HistoryForm->Reload();
  }
  HistoryForm->Show();
}

// ---- clipboard -------------------------------------------------------------------

void TMainForm::ColorPickBtnClick(TObject* Sender) {
  const auto swatch = static_cast<DWORD>(ColorPanel->Color());
  const auto form = [swatch](TColorForm f) {
    return ColorFormText(f, GetRValue(swatch), GetGValue(swatch), GetBValue(swatch));
  };
  String text;
  switch (RadioGroup1->ItemIndex()) {
    case 0: text = HexOutEdit->Text(); break;
    case 1: text = DelphiOutEdit->Text(); break;
    case 2: text = form(TColorForm::Cpp); break;
    case 3: text = form(TColorForm::Vb); break;
    case 4: text = DecOutEdit->Text(); break;
    case 5: text = EditR->Text() + u"," + EditG->Text() + u"," + EditB->Text(); break;
    default: break;
  }
  CopyText(Sender, text, CurrentColor());
}

void TMainForm::CopyAsClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  CopyColor(Sender, ColorPanel->Color(), static_cast<TColorForm>(item->Tag()));
}

void TMainForm::CopyColor(TObject* Sender, TColor Color, TColorForm Form) {
  const auto c = static_cast<DWORD>(Color);
  CopyText(Sender, ColorFormText(Form, GetRValue(c), GetGValue(c), GetBValue(c)), Color);
}

TColor TMainForm::CurrentColor() const { return RGB(TrackR->Position(), TrackG->Position(), TrackB->Position()); }

// A copy that reached the clipboard joins the history before the window may close.
void TMainForm::CopyText(TObject* Sender, const String& text, TColor Color) {
  try {
    Clipboard()->Open();
    try {
      Clipboard()->SetAsText(text);
    } catch (...) {
      Clipboard()->Close();
      throw;
    }
    Clipboard()->Close();
    Remember(Color);
  } catch (const std::exception&) {
    ClipboardErrorHandler(Sender);
  }
  if (CheckBox1->Checked()) Close();
}

void TMainForm::ClipboardErrorHandler(TObject*) {
  MessageDlg(u"Cannot open clipboard", TMsgDlgType::mtError, mbOK, 0);
}

// ---- colour commands --------------------------------------------------------------

TColor TMainForm::WebSafeColor(TColor Color) const {
  const auto c = static_cast<DWORD>(Color);
  return RGB(WebSafeLevel(GetRValue(c)), WebSafeLevel(GetGValue(c)), WebSafeLevel(GetBValue(c)));
}

void TMainForm::WriteChannels(TColor Color) {
  const auto c = static_cast<DWORD>(Color);
  UpDownR->SetPosition(GetRValue(c));
  UpDownG->SetPosition(GetGValue(c));
  UpDownB->SetPosition(GetBValue(c));
}

void TMainForm::ButtonWeb216Click(TObject*) {
  // All three channels are snapped from the colour before the first write.
  WriteChannels(WebSafeColor(ColorPanel->Color()));
}

void TMainForm::InvertBtnClick(TObject*) {
  UpDownR->SetPosition(255 - UpDownR->Position());
  UpDownG->SetPosition(255 - UpDownG->Position());
  UpDownB->SetPosition(255 - UpDownB->Position());
}

void TMainForm::ColorPanelClick(TObject*) {
  ButtonWeb216->SetVisible(!ButtonWeb216->Visible());
  InvertBtn->SetVisible(!InvertBtn->Visible());
}

// Neither dialog is preset: each opens on the colour last confirmed in it.
// A colour confirmed in either dialog is one the user settled on.
void TMainForm::ColorBtn1Click(TObject*) {
  if (!ColorDialog1->Execute()) return;
  WriteChannels(ColorDialog1->Color());
  Remember(CurrentColor());
}

void TMainForm::ColorBtn2Click(TObject*) {
  if (!MCColorDialog1->Execute()) return;
  WriteChannels(MCColorDialog1->Color());
  Remember(CurrentColor());
}

// ---- secondary windows --------------------------------------------------------------

// Each opening builds the window afresh from its layout and frees it when the showing ends.
void TMainForm::Label2Click(TObject*) {
  auto box = std::make_unique<TAboutBox>(nullptr);
  box->ShowModal();
}

void TMainForm::DelphiColorsBtnClick(TObject*) {
  auto chart = std::make_unique<TDelphiColorsForm>(nullptr);
  chart->ShowModal();
}
