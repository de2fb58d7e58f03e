// Keyboard use on a real X server, read back from screenshots:
// - FocusWalk: every Tab stop of every form shows its focus; a screenshot
//   before and after each Tab differs round the focused control, by a mark
//   that stands out at 3:1 or more from what it covers.
// - TextContrast: every text that takes a colour from the desktop reads at
//   4.5:1 or more against what lies behind it, on the palette the desktop
//   gives (the tier runs this with the default palette and with KDE's Breeze
//   Dark and Breeze High Contrast schemes, as a Plasma session hands them to
//   Qt: VELMORA_TEST_PALETTE names the one in force).
// - KeyboardRoads: every command and every window reached and left by keys
//   alone, the keyboard back in the main window each time (the tier runs this
//   with no window manager and under one, VELMORA_TEST_WM).
// The worst figures are printed as "focus:" and "contrast:" lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QPalette>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../widget/test_dialogs_support.h"
#include "ClipboardBackend.h"
#include "Clipboard.h"
#include "Contrast.h"
#include "ContrastCheck.h"
#include "DelphiColors.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "StripesFixture.h"
#include "U_about.h"
#include "WinApi.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

std::string PaletteName() {
  const char* p = std::getenv("VELMORA_TEST_PALETTE");
  return p && *p ? p : "default";
}

// Keys as the user types them, a moment apart; the event loop turns
// meanwhile, and the program has handled them on return.
void Keys(const QStringList& keys) {
  EXPECT_TRUE(WaitFor(NoKeyDown)) << "a key is held down";
  Xdotool(QStringList{"key", "--delay", "120"} + keys);
  EXPECT_TRUE(InputHandled());
}

// The window has the keyboard, as the X server says.
void ExpectKeyboardIn(QWidget* w, const char* what) {
  EXPECT_EQ(Eventually(KeyboardFocus, w->winId()), w->winId()) << what << ": the keyboard is in the window";
}

// A modal window the test reads: placed, with the keyboard, painted.
void ReadyToRead(QWidget* w) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWindowWaitMs));
  ASSERT_TRUE(WaitPlaced(w));
  ExpectKeyboardIn(w, "the modal window");
}

// The aim's magnifier stands on the screen: the aim has taken the pointer
// and the keyboard (it shows the magnifier once it holds both). Asked of the
// program itself, since a grab of the test's own to probe them could take a
// key meant for the program.
bool Aiming() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Velmora magnifier") return true;
  return false;
}

// Runs `act` inside the eyedropper's aim, as soon as it holds the pointer and
// the keyboard (the test's own code waits inside the aim's loop meanwhile).
void WhenAiming(std::function<void()> act) {
  auto* poll = new QTimer;
  const QDeadlineTimer deadline(10000);
  QObject::connect(poll, &QTimer::timeout, [poll, deadline, act] {
    if (!Aiming()) {
      if (!deadline.hasExpired()) return;
      ADD_FAILURE() << "the aim never took the pointer and the keyboard";
    } else {
      act();
    }
    poll->stop();
    poll->deleteLater();
  });
  poll->start(10);
}

// A rectangle of a control, in its client coordinates, as physical pixels on the screen.
QRect OnScreen(const TControl* c, const QRect& r) {
  const TPoint tl = c->ClientToScreen(Point(r.left(), r.top()));
  const TPoint br = c->ClientToScreen(Point(r.right() + 1, r.bottom() + 1));
  return QRect(QPoint(tl.X, tl.Y), QPoint(br.X - 1, br.Y - 1));
}
QRect OnScreen(const TControl* c) { return OnScreen(c, QRect(0, 0, c->Width(), c->Height())); }

void ActivateMain(TForm* form) {
  WidgetOf(form)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(form), kWindowWaitMs));
  ASSERT_TRUE(WaitPlaced(WidgetOf(form)));
  ExpectKeyboardIn(WidgetOf(form), "the window activated");
}

// ---- focus ----------------------------------------------------------------------------

// How the focus mark shows: the contrast its `need` strongest changed pixels
// reach against what they covered (a 1-pixel dotted frame 48 logical pixels
// long, the least a mark may be), and how many pixels changed at all.
struct FocusMark {
  double level = 0;
  int changed = 0;
};

FocusMark MarkBetween(const QImage& before, const QImage& after, QRect area, double scale) {
  const int need = static_cast<int>(24 * scale * scale);
  area &= before.rect();
  std::vector<double> ratios;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y))
        ratios.push_back(ContrastRatio(PixelAt(before, x, y), PixelAt(after, x, y)));
  std::sort(ratios.begin(), ratios.end(), std::greater<>());
  FocusMark m;
  m.changed = static_cast<int>(ratios.size());
  if (static_cast<int>(ratios.size()) >= need) m.level = ratios[static_cast<size_t>(need - 1)];
  return m;
}

struct Worst {
  double value = std::numeric_limits<double>::infinity();
  std::string where;
  void Take(double v, const std::string& w) {
    if (v < value) value = v, where = w;
  }
};

// Tabs through `stops` (the first has the focus already) and back to the
// first, each step's mark read round the control that took the focus.
void WalkFocus(const char* window, const std::vector<TWinControl*>& stops, Worst& worst) {
  ASSERT_FALSE(stops.empty());
  const double scale = stops.front()->ScaleFactor();
  const int margin = static_cast<int>(2 * scale + 0.5);
  QWidget* shown = WidgetOf(stops.front())->window();
  ShownAsItIs(shown);
  QImage before = Screenshot();
  for (size_t i = 1; i <= stops.size(); ++i) {
    TWinControl* want = stops[i % stops.size()];
    Keys({"Tab"});
    ASSERT_TRUE(want->Focused()) << window << ": Tab " << i << " should reach " << want->Name();
    ShownAsItIs(shown);
    const QImage after = Screenshot();
    const FocusMark m = MarkBetween(before, after, OnScreen(want).adjusted(-margin, -margin, margin, margin), scale);
    const std::string name = std::string(window) + " " + (want->Name().empty() ? "#" + std::to_string(i % stops.size()) : want->Name());
    std::printf("focus: %s: %d pixels changed, the mark at %.2f:1\n", name.c_str(), m.changed, m.level);
    EXPECT_GE(m.level, kFocusContrast) << name << ": no focus mark that shows (" << m.changed << " pixels changed)";
    worst.Take(m.level, name);
    before = after;
  }
}

struct FocusWalk : MainFormFixture {
  FocusWalk() : MainFormFixture(MainFormRole::ApplicationMain) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(ActivateMain(form.get()));
    Xdotool({"mousemove", "0", "0"});
  }
};

TEST_F(FocusWalk, EveryTabStopOfEveryFormShowsItsFocus) {
  TMainForm& f = *form;
  Worst worst;
  ASSERT_TRUE(f.Image1->Focused()) << "the walk starts at the eyedropper";
  WalkFocus("main window",
            {f.Image1, f.ColorBtn1, f.ColorBtn2, f.ColorPickBtn, f.RadioGroup1, f.ColorPanel, f.ButtonWeb216,
             f.InvertBtn, f.TrackR, f.TrackG, f.TrackB, f.EditR, f.EditG, f.EditB, f.HexOutEdit, f.DelphiOutEdit,
             f.DecOutEdit, f.CheckBox1, f.Label2, f.DelphiColorsBtn},
            worst);

  bool seen = false;
  WhenModal([&](QWidget* w) {
    auto* box = FormOf<TAboutBox>(w);
    ASSERT_NE(box, nullptr);
    seen = true;
    ASSERT_NO_FATAL_FAILURE(ReadyToRead(w));
    WalkFocus("about box", {box->Button1, box->Label4}, worst);
    Keys({"Escape"});
  });
  f.Label2Click(f.Label2);
  EXPECT_TRUE(seen);

  seen = false;
  WhenModal([&](QWidget* w) {
    TForm* dialog = FormOf(w);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->ControlCount(), 3) << "the panel, OK and Cancel";
    seen = true;
    ASSERT_NO_FATAL_FAILURE(ReadyToRead(w));
    std::vector<TWinControl*> stops;
    for (int i = 0; i < 3; ++i) stops.push_back(dynamic_cast<TWinControl*>(dialog->Controls(i)));
    WalkFocus("hexagon dialog", stops, worst);
    Keys({"Escape"});
  });
  f.ColorBtn2Click(f.ColorBtn2);
  EXPECT_TRUE(seen);

  // The contrast check, a window beside the main one.
  f.ContrastItemClick(nullptr);
  ASSERT_NE(f.ContrastForm, nullptr);
  TContrastForm& c = *f.ContrastForm;
  ASSERT_NO_FATAL_FAILURE(ActivateMain(&c));
  c.AgainstEdit->SetFocus();
  WalkFocus("contrast check", {c.AgainstEdit, c.PickButton, c.WhiteButton, c.BlackButton, c.SwapButton, c.CloseButton},
            worst);
  Keys({"Escape"});
  EXPECT_FALSE(c.Visible()) << "Escape closes the contrast check";

  std::printf("focus: %s palette, scale %g: the weakest mark %.2f:1 (%s)\n", PaletteName().c_str(),
              f.ScaleFactor(), worst.value, worst.where.c_str());
  std::fflush(stdout);
}

// The recent colours (one Tab stop, the mark going with the arrows) and the
// History and palettes window, with a history to show.
TEST_F(FocusWalk, TheRecentColorsAndTheHistoryWindowShowTheirFocus) {
  TMainForm& f = *form;
  std::int64_t t = 1;
  for (TColor c : {RGB(255, 140, 0), RGB(70, 130, 180), RGB(242, 242, 242), RGB(60, 120, 180)}) f.History().Add(c, t++);
  f.StoresChanged();
  ASSERT_TRUE(InputHandled());
  ASSERT_TRUE(f.RecentStrip->Visible());
  Worst worst;
  ASSERT_TRUE(f.Image1->Focused());
  WalkFocus("main window with recent colours",
            {f.Image1, f.ColorBtn1, f.ColorBtn2, f.ColorPickBtn, f.RadioGroup1, f.ColorPanel, f.ButtonWeb216,
             f.InvertBtn, f.TrackR, f.TrackG, f.TrackB, f.EditR, f.EditG, f.EditB, f.HexOutEdit, f.DelphiOutEdit,
             f.DecOutEdit, f.CheckBox1, f.RecentStrip, f.Label2, f.DelphiColorsBtn},
            worst);
  // The arrows take the mark from swatch to swatch, the window's own grey one too.
  const double scale = f.ScaleFactor();
  f.RecentStrip->SetFocus();
  ASSERT_TRUE(f.RecentStrip->Focused());
  for (int i = 1; i < 4; ++i) {
    ShownAsItIs(WidgetOf(&f));
    const QImage before = Screenshot();
    Keys({"Right"});
    ASSERT_EQ(f.RecentStrip->ItemIndex(), i);
    ShownAsItIs(WidgetOf(&f));
    const TRect r = SwatchRect(i);
    const QRect ring = OnScreen(f.RecentStrip, QRect(r.Left - 2, r.Top - 2, kSwatchSide + 4, kSwatchSide + 4));
    const FocusMark m = MarkBetween(before, Screenshot(), ring, scale / 1.5);
    std::printf("focus: recent colour %d: %d pixels changed, the mark at %.2f:1\n", i + 1, m.changed, m.level);
    EXPECT_GE(m.level, kFocusContrast) << "swatch " << i;
    worst.Take(m.level, "recent colour " + std::to_string(i + 1));
  }

  f.HistoryItemClick(nullptr);
  ASSERT_NE(f.HistoryForm, nullptr);
  THistoryForm& h = *f.HistoryForm;
  ASSERT_NO_FATAL_FAILURE(ActivateMain(&h));
  h.ListsBox->SetFocus();
  ASSERT_TRUE(h.ListsBox->Focused());
  WalkFocus("history window",
            {h.ListsBox, h.NewButton, h.ImportButton, h.ExportButton, h.ClearButton, h.ColorsBox, h.UseButton,
             h.CopyButton, h.RemoveButton, h.CloseButton},
            worst);
  Keys({"Escape"});
  EXPECT_TRUE(WaitFor([&h] { return !h.Visible(); })) << "Escape closes the History and palettes window";
  std::printf("focus: %s palette, scale %g, recent colours and history window: the weakest mark %.2f:1 (%s)\n",
              PaletteName().c_str(), scale, worst.value, worst.where.c_str());
  std::fflush(stdout);
}

// ---- text contrast ----------------------------------------------------------------------

TColor FromRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

// The text in an area that shows one text on one background: the background
// is its most frequent colour, the text the colour that stands out most from it.
double TextContrastIn(const QImage& shot, QRect area) {
  area &= shot.rect();
  std::map<QRgb, int> count;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++count[shot.pixel(x, y) & 0xFFFFFF];
  if (count.empty()) return 0;
  const auto back = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; });
  const TColor backColor = FromRgb(back->first);
  double best = 1;
  for (const auto& [rgb, n] : count) best = std::max(best, ContrastRatio(FromRgb(rgb), backColor));
  return best;
}

struct TextArea {
  std::string name;
  const TControl* control;
  QRect area;  // in the control's client coordinates
};

// A button's caption lies inside its bevel.
TextArea Caption(const std::string& name, const TControl* c) {
  return {name, c, QRect(4, 4, c->Width() - 8, c->Height() - 8)};
}
TextArea Whole(const std::string& name, const TControl* c) { return {name, c, QRect(0, 0, c->Width(), c->Height())}; }

void ReadTexts(const char* window, const std::vector<TextArea>& areas, Worst& worst) {
  if (!areas.empty()) ShownAsItIs(WidgetOf(areas.front().control)->window());
  const QImage shot = Screenshot();
  ASSERT_FALSE(shot.isNull());
  for (const TextArea& a : areas) {
    const double ratio = TextContrastIn(shot, OnScreen(a.control, a.area));
    const std::string name = std::string(window) + " " + a.name;
    EXPECT_GE(ratio, kTextContrast) << name;
    worst.Take(ratio, name);
  }
}

using TextContrast = FocusWalk;

TEST_F(TextContrast, EveryTextTakingADesktopColorReadsOnThisPalette) {
  // The palette the desktop gives is in force: the test would prove nothing on another.
  const std::map<std::string, QColor> window = {
      {"default", QColor(0xEF, 0xEF, 0xEF)}, {"breeze-dark", QColor(42, 46, 50)}, {"breeze-high-contrast", QColor(49, 54, 59)}};
  ASSERT_TRUE(window.count(PaletteName())) << PaletteName();
  ASSERT_EQ(QApplication::palette().color(QPalette::Window), window.at(PaletteName())) << PaletteName();

  TMainForm& f = *form;
  Worst worst;
  std::vector<TextArea> main = {
      Whole("HTML label", f.HexOutLbl),       Whole("Delphi label", f.DelphiOutLbl),
      Whole("Decimal label", f.DecOutLbl),    Whole("credits", f.Label1),
      Whole("HTML output", f.HexOutEdit),     Whole("Delphi output", f.DelphiOutEdit),
      Whole("Decimal output", f.DecOutEdit),  Caption("Color Dialog 1", f.ColorBtn1),
      Caption("Color Dialog 2", f.ColorBtn2), Caption("Copy to Clipboard", f.ColorPickBtn),
      Caption("Web", f.ButtonWeb216),         Caption("Invert", f.InvertBtn),
      Caption("Named colors", f.DelphiColorsBtn),
      {"String Form title", f.RadioGroup1, QRect(0, 0, f.RadioGroup1->Width(), 14)},
  };
  // Each item's caption, right of its round box.
  for (QRadioButton* b : WidgetOf(f.RadioGroup1)->findChildren<QRadioButton*>())
    main.push_back({b->text().toStdString(), f.RadioGroup1, QRect(b->x() + 17, b->y(), b->width() - 17, b->height())});
  ReadTexts("main window", main, worst);

  bool seen = false;
  WhenModal([&](QWidget* w) {
    auto* box = FormOf<TAboutBox>(w);
    ASSERT_NE(box, nullptr);
    seen = true;
    ASSERT_NO_FATAL_FAILURE(ReadyToRead(w));
    ReadTexts("about box",
              {Whole("title", box->Label1), Whole("version", box->Label2), Whole("rights", box->Label5),
               Caption("OK", box->Button1)},
              worst);
    Keys({"Escape"});
  });
  f.Label2Click(f.Label2);
  EXPECT_TRUE(seen);

  seen = false;
  WhenModal([&](QWidget* w) {
    TForm* dialog = FormOf(w);
    ASSERT_NE(dialog, nullptr);
    seen = true;
    ASSERT_NO_FATAL_FAILURE(ReadyToRead(w));
    ReadTexts("hexagon dialog", {Caption("OK", dialog->Controls(1)), Caption("Cancel", dialog->Controls(2))}, worst);
    Keys({"Escape"});
  });
  f.ColorBtn2Click(f.ColorBtn2);
  EXPECT_TRUE(seen);

  // The contrast check's own texts; its sample shows the two colours it checks.
  f.ContrastItemClick(nullptr);
  ASSERT_NE(f.ContrastForm, nullptr);
  TContrastForm& c = *f.ContrastForm;
  ASSERT_NO_FATAL_FAILURE(ActivateMain(&c));
  ReadTexts("contrast check",
            {Whole("Colour:", c.TextColorLabel), Whole("colour text", c.TextColorValue), Whole("Against:", c.AgainstLabel),
             Whole("against edit", c.AgainstEdit), Whole("Contrast ratio:", c.RatioCaption),
             Whole("ratio", c.RatioText), Whole("first check", c.Check1), Whole("first verdict", c.Verdict1),
             Caption("Pick...", c.PickButton), Caption("Close", c.CloseButton)},
            worst);
  c.Close();

  std::printf("contrast: %s palette: the weakest text %.2f:1 (%s)\n", PaletteName().c_str(), worst.value,
              worst.where.c_str());
  std::fflush(stdout);
}

TEST_F(TextContrast, TheHistoryWindowReadsOnThisPalette) {
  TMainForm& f = *form;
  std::int64_t t = 1;
  for (TColor c : {RGB(255, 140, 0), RGB(70, 130, 180), RGB(60, 120, 180)}) f.History().Add(c, t++);
  f.StoresChanged();
  f.HistoryItemClick(nullptr);
  ASSERT_NE(f.HistoryForm, nullptr);
  THistoryForm& h = *f.HistoryForm;
  ASSERT_NO_FATAL_FAILURE(ActivateMain(&h));
  h.ColorsBox->SetFocus();
  ASSERT_TRUE(h.ColorsBox->Focused());
  Worst worst;
  // A row's text, right of its swatch: the chosen row on the selection's
  // colour, the others on the list's own.
  auto* list = static_cast<QListWidget*>(WidgetOf(h.ColorsBox));
  std::vector<TextArea> areas = {
      Whole("Palettes:", h.ListsLabel), Whole("colours' caption", h.ColorsLabel), Caption("New...", h.NewButton),
      Caption("Import...", h.ImportButton), Caption("Clear history...", h.ClearButton), Caption("Use", h.UseButton),
      Caption("Copy as...", h.CopyButton), Caption("Remove", h.RemoveButton), Caption("Close", h.CloseButton)};
  for (int row = 0; row < 3; ++row) {
    const QRect r = list->visualItemRect(list->item(row)).translated(list->viewport()->pos());
    areas.push_back({"colour row " + std::to_string(row + 1), h.ColorsBox, QRect(r.left() + 22, r.top(), 120, r.height())});
  }
  auto* lists = static_cast<QListWidget*>(WidgetOf(h.ListsBox));
  const QRect first = lists->visualItemRect(lists->item(0)).translated(lists->viewport()->pos());
  areas.push_back({"Recent colours", h.ListsBox, QRect(first.left(), first.top(), 90, first.height())});
  ReadTexts("history window", areas, worst);
  // A button that cannot be used now still says what it is, if fainter: not a text to read at 4.5:1.
  std::printf("contrast: %s palette: the History and palettes window's weakest text %.2f:1 (%s)\n",
              PaletteName().c_str(), worst.value, worst.where.c_str());
  std::fflush(stdout);
  h.Close();
}

// ---- every command and window from the keyboard ---------------------------------------------

struct RecordingClipboard : IClipboardBackend {
  std::vector<String> copies;
  bool Open() override { return true; }
  bool SetText(const String& t) override {
    copies.push_back(t);
    return true;
  }
  String Text() override { return copies.empty() ? String() : copies.back(); }
  void Close() override {}
};

struct KeyboardRoads : MainFormBesideStripes {
  unsigned long main = 0;
  KeyboardRoads() : MainFormBesideStripes(MainFormRole::ApplicationMain) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormBesideStripes::SetUp());
    ASSERT_NO_FATAL_FAILURE(ActivateMain(form.get()));
    main = WidgetOf(form)->winId();
    Xdotool({"mousemove", "0", "0"});
  }
  // Focuses a control as the Tab walk would, then types the keys.
  void KeysAt(TWinControl* c, const QStringList& keys) {
    c->SetFocus();
    ASSERT_TRUE(c->Focused()) << "the keys go to " << c->Name();
    Keys(keys);
  }
  // Opens a modal window by keys on `opener`; `inside` sees it (the keyboard
  // is there) and closes it by keys; then the keyboard is back in the main window.
  void Through(TWinControl* opener, const QString& openKey, const char* what,
               std::function<bool(QWidget*)> isIt, const QStringList& closeKeys) {
    bool seen = false;
    WhenModal([&](QWidget* w) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWindowWaitMs));
      ASSERT_TRUE(WaitPlaced(w));
      seen = true;
      EXPECT_TRUE(isIt(w)) << what;
      ExpectKeyboardIn(w, what);
      Keys(closeKeys);
    });
    KeysAt(opener, {openKey});
    WaitFor([&] { return seen && !QApplication::activeModalWidget(); });
    EXPECT_TRUE(seen) << what << " opened by " << openKey.toStdString();
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << what << " closed by " << closeKeys.join(' ').toStdString();
    EXPECT_EQ(Eventually(KeyboardFocus, main), main) << "after " << what << ": the keyboard is back in the main window";
  }
};

TEST_F(KeyboardRoads, ContextMenusOpenOnTheMenuKeyAndShiftF10) {
  auto backend = std::make_unique<RecordingClipboard>();
  RecordingClipboard* clip = backend.get();
  auto previous = SetClipboardBackend(std::move(backend));
  KeysAt(form->ColorPickBtn, {"Menu"});
  EXPECT_TRUE(form->CopyAsMenu->Showing()) << "the Menu key";
  Keys({"Escape"});
  EXPECT_FALSE(form->CopyAsMenu->Showing());
  KeysAt(form->ColorPickBtn, {"shift+F10"});
  EXPECT_TRUE(form->CopyAsMenu->Showing()) << "Shift+F10";
  Keys({"Down", "Return"});  // the first form, HTML
  EXPECT_EQ(clip->copies, std::vector<String>{u"#000000"});
  SetClipboardBackend(std::move(previous));

  KeysAt(form->Image1, {"Menu"});
  EXPECT_TRUE(form->Eyedropper->PickMenu->Showing());
  Keys({"Down", "Down", "Down", "Return"});  // "Sample 5 x 5 average"
  EXPECT_EQ(form->Eyedropper->SampleSize(), 5);
}

TEST_F(KeyboardRoads, TheEyedropperAimsPicksAndCancelsFromTheKeyboard) {
  // 30 physical pixels left of the second stripe: three Shift+Right and one
  // Right take the aim one pixel into it.
  const TPoint start = Point(kStripesLeft + kStripeWidth - 30, kStripesTop + 60);
  MoveTo(start);
  ASSERT_TRUE(InputHandled());
  // The arrows once the aim holds the keyboard: the test's own code waits
  // inside the aim meanwhile.
  WhenAiming([] { Keys({"shift+Right", "shift+Right", "shift+Right", "Right", "Return"}); });
  KeysAt(form->Image1, {"space"});
  EXPECT_TRUE(WaitFor([] { return !GrabbedElsewhere(); })) << "the aim gave the pointer and the keyboard back";
  EXPECT_EQ(Channels(), kStripes[1]) << "Enter picked where the keys aimed";
  TPoint at;
  GetCursorPos(&at);
  EXPECT_EQ(at.X, start.X + 31) << "each arrow moves one physical pixel, ten with Shift";
  EXPECT_EQ(at.Y, start.Y);

  // Enter starts it too; Escape calls it off and the colour stays.
  MoveTo(Point(kStripesLeft + 2 * kStripeWidth + 20, kStripesTop + 60));
  ASSERT_TRUE(InputHandled());
  WhenAiming([] { Keys({"Left", "Escape"}); });
  KeysAt(form->Image1, {"Return"});
  EXPECT_TRUE(WaitFor([] { return !GrabbedElsewhere(); })) << "the aim gave the pointer and the keyboard back";
  EXPECT_EQ(Channels(), kStripes[1]) << "called off: the colour before the aim";
  // Keys reach the main window again: nothing holds the keyboard.
  KeysAt(form->EditG, {"ctrl+a", "7"});
  EXPECT_EQ(form->EditG->Text(), u"7");
}

TEST_F(KeyboardRoads, EveryWindowOpensAndClosesFromTheKeyboard) {
  const auto about = [](QWidget* w) { return FormOf<TAboutBox>(w) != nullptr; };
  const auto chart = [](QWidget* w) { return FormOf<TDelphiColorsForm>(w) != nullptr; };
  const auto color = [](QWidget* w) { return qobject_cast<QColorDialog*>(w) != nullptr; };
  const auto hexagon = [](QWidget* w) { return FormOf(w) && w->windowTitle() == "Select Color"; };
  Through(form->Label2, "Return", "the about box", about, {"Tab", "Escape"});
  Through(form->Label2, "space", "the about box", about, {"Return"});
  for (const char* close : {"Escape", "Return", "space"})
    Through(form->DelphiColorsBtn, "Return", "the chart", chart, {close});
  Through(form->DelphiColorsBtn, "space", "the chart", chart, {"Escape"});
  Through(form->ColorBtn2, "space", "the hexagon dialog", hexagon, {"Tab", "Tab", "Escape"});
  Through(form->ColorBtn1, "Return", "the system colour dialog", color, {"Escape"});

  KeysAt(form->ColorPanel, {"space"});
  EXPECT_FALSE(form->ButtonWeb216->Visible()) << "Space on the swatch hides its buttons";
  Keys({"Return"});
  EXPECT_TRUE(form->ButtonWeb216->Visible()) << "Enter shows them again";

  KeysAt(form->EditR, {"ctrl+a", "1", "2", "3"});
  EXPECT_EQ(form->EditR->Text(), u"123") << "typed keys reach the main window";
}

}  // namespace
