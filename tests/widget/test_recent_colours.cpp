// The main window's recent colours on the offscreen platform: what joins the
// history (a settled pick, a dialog's OK, every copy) and what does not, the
// strip in the bottom panel (newest first, a click through the up-downs, the
// keys, the focus frame, its menu, a drag out, what a screen reader hears),
// a problem with the files said once without stopping anything, and a window
// with an empty history as it always was.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QInputDialog>
#include <QMimeData>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Accessible_p.h"
#include "Clipboard.h"
#include "ClipboardBackend.h"
#include "ColorNames.h"
#include "DragOut_p.h"
#include "Placement_p.h"
#include "MainFormFixture.h"
#include "StoreFixture.h"
#include "WinApi.h"
#include "test_dialogs_support.h"
#include "Controls_p.h"

namespace {

struct RecordingClipboard : IClipboardBackend {
  std::vector<String> copies;
  bool fail = false;
  bool Open() override { return !fail; }
  bool SetText(const String& t) override {
    copies.push_back(t);
    return true;
  }
  String Text() override { return copies.empty() ? String() : copies.back(); }
  void Close() override {}
};

struct UniformScreen : IScreenReader {
  DWORD color;
  explicit UniformScreen(DWORD c) : color(c) {}
  DWORD Pixel(int, int) override { return color; }
};

std::vector<TColor> Colors(THistoryStore& h) {
  std::vector<TColor> out;
  for (const THistoryEntry& e : h.Entries()) out.push_back(e.Color);
  return out;
}

// A menu left open would take the next click for itself.
void CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  QApplication::processEvents();
}

QPoint Middle(int swatch) {
  const TRect r = SwatchRect(swatch);
  return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

struct Recent : MainFormFixture {
  RecordingClipboard* clipboard = nullptr;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    auto c = std::make_unique<RecordingClipboard>();
    clipboard = c.get();
    SetClipboardBackend(std::move(c));
  }
  void TearDown() override {
    SetClipboardBackend(nullptr);
    SetScreenReader(nullptr);
    SetDragOutHandler(nullptr);
    MainFormFixture::TearDown();
  }
  // The history as another run left it: oldest first in, so the last is the newest.
  void Have(std::initializer_list<TColor> oldestFirst) {
    std::int64_t t = 1000;
    for (TColor c : oldestFirst) form->History().Add(c, t++);
    form->StoresChanged();
  }
  TColor Channels() const { return RGB(form->UpDownR->Position(), form->UpDownG->Position(), form->UpDownB->Position()); }
  TColorStrip* Strip() const { return form->RecentStrip; }
};

// ---- what joins the history -------------------------------------------------------------

TEST_F(Recent, EveryCopyJoinsTheHistoryAtTheFrontAndAFailedOneDoesNot) {
  form->UpDownR->SetPosition(60);
  form->UpDownG->SetPosition(120);
  form->UpDownB->SetPosition(180);
  ClickOn(form->ColorPickBtn);
  ASSERT_EQ(clipboard->copies.size(), 1u);
  EXPECT_EQ(Colors(form->History()), std::vector<TColor>{RGB(60, 120, 180)});

  // "Copy as" with another colour: to the front; the first one copied again moves there.
  form->UpDownR->SetPosition(1);
  form->CopyAsClick(form->CopyAsMenu->Items(2 + static_cast<int>(TColorForm::CssHsl)));
  EXPECT_EQ(clipboard->copies.back(), ColorFormText(TColorForm::CssHsl, 1, 120, 180));
  EXPECT_EQ(Colors(form->History()), (std::vector<TColor>{RGB(1, 120, 180), RGB(60, 120, 180)}));
  form->UpDownR->SetPosition(60);
  ClickOn(form->ColorPickBtn);
  EXPECT_EQ(Colors(form->History()), (std::vector<TColor>{RGB(60, 120, 180), RGB(1, 120, 180)}));

  // A copy the clipboard refused is no copy (its error box answered).
  clipboard->fail = true;
  form->UpDownR->SetPosition(200);
  WhenModal([](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    box->accept();
  });
  ClickOn(form->ColorPickBtn);
  EXPECT_EQ(form->History().Entries().size(), 2u);
}

TEST_F(Recent, APickJoinsAtItsEndAndNotAtEachTickOfTheDrag) {
  SetScreenReader(std::make_unique<UniformScreen>(static_cast<DWORD>(RGB(9, 99, 199))));
  QTest::mousePress(WidgetOf(form->Image1), Qt::LeftButton, {}, QPoint(32, 19));
  for (int i = 0; i < 3; ++i) form->Timer1Timer(form->Timer1);
  SetScreenReader(std::make_unique<UniformScreen>(static_cast<DWORD>(RGB(10, 100, 200))));
  form->Timer1Timer(form->Timer1);
  EXPECT_TRUE(form->History().Entries().empty()) << "the ticks of a drag are no picks";
  QTest::mouseRelease(WidgetOf(form), Qt::LeftButton);
  EXPECT_EQ(Colors(form->History()), std::vector<TColor>{RGB(10, 100, 200)});
  EXPECT_TRUE(Strip()->Visible());
  EXPECT_EQ(Strip()->ItemColor(0), RGB(10, 100, 200));

  // A drag that never read the screen picked nothing.
  QTest::mousePress(WidgetOf(form->Image1), Qt::LeftButton, {}, QPoint(32, 19));
  QTest::mouseRelease(WidgetOf(form), Qt::LeftButton);
  EXPECT_EQ(form->History().Entries().size(), 1u);
}

TEST_F(Recent, OkInTheSystemColorDialogJoinsAndCancelDoesNot) {
  WhenModal([](QWidget* w) {
    auto* d = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->setCurrentColor(QColor(10, 20, 30));
    d->accept();
  });
  form->ColorBtn1Click(form->ColorBtn1);
  EXPECT_EQ(Colors(form->History()), std::vector<TColor>{RGB(10, 20, 30)});
  WhenModal([](QWidget* w) {
    auto* d = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->setCurrentColor(QColor(40, 50, 60));
    d->reject();
  });
  form->ColorBtn1Click(form->ColorBtn1);
  EXPECT_EQ(Colors(form->History()), std::vector<TColor>{RGB(10, 20, 30)});
}

TEST_F(Recent, OkInTheHexagonDialogJoins) {
  WhenModal([](QWidget* w) {
    TForm* dialog = FormOf(w);
    ASSERT_NE(dialog, nullptr);
    // The panel's first cell, then OK (its second control).
    auto* panel = dynamic_cast<TAccessibleItems*>(dialog->Controls(0));
    ASSERT_NE(panel, nullptr);
    panel->AccessibleSelectItem(0);
    static_cast<TButton*>(dialog->Controls(1))->Click();
  });
  form->ColorBtn2Click(form->ColorBtn2);
  ASSERT_EQ(form->History().Entries().size(), 1u);
  EXPECT_EQ(form->History().Entries()[0].Color, Channels());
}

// ---- the strip -----------------------------------------------------------------------------

TEST_F(Recent, TheStripShowsTheNewestTwelveNewestFirstBetweenTheCheckBoxAndTheLink) {
  EXPECT_FALSE(Strip()->Visible()) << "an empty history shows nothing";
  std::vector<TColor> added;
  for (int i = 0; i < 15; ++i) added.push_back(RGB(i * 10, 255 - i, 7));
  std::int64_t t = 1;
  for (TColor c : added) form->History().Add(c, t++);
  form->StoresChanged();
  ASSERT_TRUE(Strip()->Visible());
  ASSERT_EQ(Strip()->ShownCount(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Strip()->ItemColor(i), added[14 - static_cast<size_t>(i)]) << i;
  // Between the two, and no control moved.
  EXPECT_EQ(Strip()->Parent(), form->ConPanel);
  EXPECT_GE(Strip()->Left(), form->CheckBox1->Left() + form->CheckBox1->Width());
  EXPECT_LE(Strip()->Left() + Strip()->Width(), form->Label2->Left());
  EXPECT_LE(Strip()->Top() + Strip()->Height(), form->ConPanel->Height() - 2) << "inside the panel's bevel";
  EXPECT_EQ(form->CheckBox1->BoundsRect(), Rect(8, 8, 121, 25));
  EXPECT_EQ(form->Label2->BoundsRect(), Rect(361, 9, 461, 22));
  // The swatches, read back from the strip's face.
  const QImage face = WidgetOf(Strip())->grab().toImage();
  for (int i = 0; i < 12; ++i) {
    const QRgb p = face.pixel(Middle(i));
    EXPECT_EQ(RGB(qRed(p), qGreen(p), qBlue(p)), added[14 - static_cast<size_t>(i)]) << i;
  }
}

TEST_F(Recent, AClickSetsTheColorThroughTheThreeUpDownsInTurnAndLeavesTheHistoryAlone) {
  Have({RGB(1, 2, 3), RGB(60, 120, 180), RGB(200, 100, 50)});
  // Each channel edit's change, as the up-downs write them.
  std::vector<int> order;
  for (TEdit* e : {form->EditR, form->EditG, form->EditB}) {
    auto was = e->OnChange;
    e->OnChange = [&order, was, e](TObject* s) {
      order.push_back(e->Tag());
      was(s);
    };
  }
  QTest::mouseClick(WidgetOf(Strip()), Qt::LeftButton, {}, Middle(1));
  EXPECT_EQ(Channels(), RGB(60, 120, 180));
  EXPECT_EQ(form->HexOutEdit->Text(), u"#3C78B4");
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2})) << "red, green, blue";
  EXPECT_EQ(Colors(form->History()), (std::vector<TColor>{RGB(200, 100, 50), RGB(60, 120, 180), RGB(1, 2, 3)}))
      << "setting a colour is no new colour";
  // Between two swatches nothing happens; a press on one and a release on another is no click.
  QTest::mouseClick(WidgetOf(Strip()), Qt::LeftButton, {}, QPoint(SwatchRect(0).Right, Middle(0).y()));
  EXPECT_EQ(Channels(), RGB(60, 120, 180));
  QTest::mousePress(WidgetOf(Strip()), Qt::LeftButton, {}, Middle(0));
  QTest::mouseRelease(WidgetOf(Strip()), Qt::LeftButton, {}, Middle(2));
  EXPECT_EQ(Channels(), RGB(60, 120, 180));
  EXPECT_FALSE(Strip()->Focused()) << "a click takes no focus, as on the other faces";
}

TEST_F(Recent, OneTabStopArrowsWithinEnterAndSpacePickAndTheFocusFrameFollows) {
  Have({RGB(10, 10, 10), RGB(20, 20, 20), RGB(30, 30, 30), RGB(40, 40, 40)});
  // The Tab walk: the check box, the strip, the link; the strip once.
  form->CheckBox1->SetFocus();
  PressKey(WidgetOf(form), Qt::Key_Tab);
  ASSERT_TRUE(Strip()->Focused());
  EXPECT_EQ(form->FindNextControl(Strip(), true), form->Label2);
  EXPECT_EQ(form->FindNextControl(Strip(), false), form->CheckBox1);
  EXPECT_EQ(Strip()->ItemIndex(), 0);

  // The frame's rows above and below a swatch: dotted where the keys are, untouched elsewhere.
  const auto frameDots = [&](const QImage& a, const QImage& b, int swatch) {
    const TRect r = SwatchRect(swatch);
    int n = 0;
    for (int x = r.Left; x < r.Right; ++x)
      for (int y : {r.Top - kSwatchGap, r.Bottom + kSwatchGap - 1}) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  };
  PressKey(WidgetOf(form), Qt::Key_Tab);
  ASSERT_TRUE(form->Label2->Focused());
  const QImage unfocused = WidgetOf(Strip())->grab().toImage();
  PressKey(WidgetOf(form), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(Strip()->Focused());
  const QImage atFirst = WidgetOf(Strip())->grab().toImage();
  EXPECT_EQ(frameDots(unfocused, atFirst, 0), kSwatchSide) << "every other pixel of both rows";
  EXPECT_EQ(frameDots(unfocused, atFirst, 1), 0);

  PressKey(WidgetOf(form), Qt::Key_Right);
  EXPECT_EQ(Strip()->ItemIndex(), 1);
  const QImage atSecond = WidgetOf(Strip())->grab().toImage();
  EXPECT_EQ(frameDots(unfocused, atSecond, 0), 0) << "the frame left the first swatch";
  EXPECT_EQ(frameDots(unfocused, atSecond, 1), kSwatchSide) << "and went with the keys";

  PressKey(WidgetOf(form), Qt::Key_End);
  EXPECT_EQ(Strip()->ItemIndex(), 3);
  PressKey(WidgetOf(form), Qt::Key_Right);
  EXPECT_EQ(Strip()->ItemIndex(), 3) << "no wrap at the end";
  PressKey(WidgetOf(form), Qt::Key_Return);
  EXPECT_EQ(Channels(), RGB(10, 10, 10)) << "the oldest, last";
  PressKey(WidgetOf(form), Qt::Key_Home);
  PressKey(WidgetOf(form), Qt::Key_Space);
  EXPECT_EQ(Channels(), RGB(40, 40, 40));
  EXPECT_TRUE(Strip()->Focused()) << "the keys stayed in the strip";
}

TEST_F(Recent, TheMenuCopiesInAnyFormAddsToAPaletteRemovesAndOpensTheWindow) {
  Have({RGB(1, 2, 3), RGB(60, 120, 180), RGB(9, 9, 9)});
  // A right click on the second swatch: the menu is for it.
  QTest::mouseClick(WidgetOf(Strip()), Qt::RightButton, {}, Middle(1));
  ASSERT_TRUE(form->RecentMenu->Showing());
  EXPECT_EQ(Strip()->MenuIndex(), 1);
  CloseMenus();
  std::vector<String> captions;
  for (int i = 0; i < form->RecentMenu->Count(); ++i) captions.push_back(form->RecentMenu->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<String>{u"Copy as", u"Add to palette", u"Remove", u"-", u"History and palettes..."}));

  // Copy as: the eleven forms, each copying this swatch's colour, which moves to the front.
  ASSERT_EQ(form->RecentCopyAsItem->Count(), static_cast<int>(kColorForms.size()));
  for (size_t f = 0; f < kColorForms.size(); ++f) {
    EXPECT_EQ(form->RecentCopyAsItem->Items(static_cast<int>(f))->Caption(), kColorForms[f].Caption);
    Strip()->SetItemIndex(0);
    const int index = [&] {
      for (int i = 0; i < Strip()->ShownCount(); ++i)
        if (Strip()->ItemColor(i) == RGB(60, 120, 180)) return i;
      return -1;
    }();
    ASSERT_GE(index, 0);
    QTest::mouseClick(WidgetOf(Strip()), Qt::RightButton, {}, Middle(index));
    CloseMenus();
    form->RecentCopyAsItem->Items(static_cast<int>(f))->Click();
    EXPECT_EQ(clipboard->copies.back(), ColorFormText(kColorForms[f].Form, 60, 120, 180)) << kColorForms[f].Name;
    EXPECT_EQ(form->History().Entries()[0].Color, RGB(60, 120, 180));
  }
  EXPECT_EQ(Channels(), clBlack) << "a copy from the menu sets no colour";

  // Add to palette: the palettes as they are when the menu opens, then "New palette...".
  std::string problem;
  ASSERT_TRUE(form->Palettes().Create("Web page", problem)) << problem;
  QTest::mouseClick(WidgetOf(Strip()), Qt::RightButton, {}, Middle(2));
  CloseMenus();
  ASSERT_EQ(form->RecentAddToPaletteItem->Count(), 3);
  EXPECT_EQ(form->RecentAddToPaletteItem->Items(0)->Caption(), u"Web page");
  EXPECT_TRUE(form->RecentAddToPaletteItem->Items(1)->IsLine());
  EXPECT_EQ(form->RecentAddToPaletteItem->Items(2)->Caption(), u"New palette...");
  const TColor third = Strip()->ItemColor(2);
  form->RecentAddToPaletteItem->Items(0)->Click();
  TPalette web;
  ASSERT_TRUE(form->Palettes().Load("Web page", web, problem)) << problem;
  ASSERT_EQ(web.Colors.size(), 1u);
  EXPECT_EQ(web.Colors[0].Color, third);
  // A new palette asks its name first.
  WhenModal([](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->setTextValue("Brand");
    d->accept();
  });
  form->RecentAddToPaletteItem->Items(2)->Click();
  TPalette brand;
  ASSERT_TRUE(form->Palettes().Load("Brand", brand, problem)) << problem;
  ASSERT_EQ(brand.Colors.size(), 1u);
  EXPECT_EQ(brand.Colors[0].Color, third);

  // Remove: from the history and the strip.
  QTest::mouseClick(WidgetOf(Strip()), Qt::RightButton, {}, Middle(0));
  CloseMenus();
  const TColor first = Strip()->ItemColor(0);
  form->RecentRemoveItem->Click();
  EXPECT_EQ(form->History().Entries().size(), 2u);
  for (const THistoryEntry& e : form->History().Entries()) EXPECT_NE(e.Color, first);
  EXPECT_EQ(Strip()->ShownCount(), 2);

  // History and palettes...: the window, beside this one.
  form->RecentHistoryItem->Click();
  ASSERT_NE(form->HistoryForm, nullptr);
  EXPECT_TRUE(form->HistoryForm->Visible());
  QWidget* history = WidgetOf(form->HistoryForm);
  const QRect screen = WidgetOf(form)->screen()->availableGeometry();
  EXPECT_EQ(OuterFrame(history).topLeft(), BesideFrame(OuterFrame(WidgetOf(form)), screen, OuterFrame(history).size(), 8));
  form->HistoryForm->Close();
}

TEST_F(Recent, TheMenuKeyOpensTheMenuForTheSwatchTheKeysAreOn) {
  Have({RGB(1, 2, 3), RGB(4, 5, 6)});
  form->SelectNext(form->CheckBox1, true);
  ASSERT_TRUE(Strip()->Focused());
  PressKey(WidgetOf(form), Qt::Key_Right);
  PressKey(WidgetOf(form), Qt::Key_Menu);
  ASSERT_TRUE(form->RecentMenu->Showing());
  EXPECT_EQ(Strip()->MenuIndex(), 1);
  CloseMenus();
  form->RecentRemoveItem->Click();
  EXPECT_EQ(Colors(form->History()), std::vector<TColor>{RGB(4, 5, 6)});
}

TEST_F(Recent, AScreenReaderHearsEachSwatchAsRecentColorNOfMWithItsTextAndName) {
  Have({RGB(200, 0, 0), RGB(70, 130, 180), RGB(60, 120, 180)});
  QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(WidgetOf(Strip()));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->text(QAccessible::Name), "Recent colours");
  ASSERT_GE(strip->childCount(), 1);
  QAccessibleInterface* list = strip->child(0);
  EXPECT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->child(0)->text(QAccessible::Name), QString::fromUtf8("Recent colour 1 of 3, #3C78B4, \u2248 steelblue"));
  EXPECT_EQ(list->child(1)->text(QAccessible::Name), "Recent colour 2 of 3, #4682B4, steelblue");
  EXPECT_EQ(list->child(2)->text(QAccessible::Name).toStdString(), "Recent colour 3 of 3, " + ToUtf8(SwatchText(RGB(200, 0, 0))));
  EXPECT_EQ(list->child(1)->role(), QAccessible::ListItem);

  // The keys' moves are told as the focus going from swatch to swatch.
  std::vector<QString> focused;
  ListenToAccessibility([&](QAccessibleEvent* e) {
    if (e->type() == QAccessible::Focus && e->accessibleInterface())
      focused.push_back(e->accessibleInterface()->text(QAccessible::Name));
  });
  form->SelectNext(form->CheckBox1, true);
  QApplication::processEvents();
  PressKey(WidgetOf(form), Qt::Key_Right);
  ListenToAccessibility(nullptr);
  ASSERT_FALSE(focused.empty());
  EXPECT_EQ(focused.back(), "Recent colour 2 of 3, #4682B4, steelblue");
  // A press picks the swatch, as a click does.
  list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(Channels(), RGB(200, 0, 0));
}

TEST_F(Recent, ASwatchDraggedOutCarriesItsTextAndTheColor) {
  Have({RGB(1, 2, 3), RGB(60, 120, 180)});
  std::vector<TDragOutData> drags;
  SetDragOutHandler([&](TControl* source, const TDragOutData& d) {
    EXPECT_EQ(source, Strip());
    drags.push_back(d);
    return true;
  });
  QWidget* w = WidgetOf(Strip());
  QTest::mousePress(w, Qt::LeftButton, {}, Middle(0));
  QMouseEvent move(QEvent::MouseMove, QPointF(Middle(0) + QPoint(0, QApplication::startDragDistance() + 1)),
                   w->mapToGlobal(QPointF(Middle(0) + QPoint(0, QApplication::startDragDistance() + 1))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QTest::mouseRelease(w, Qt::LeftButton, {}, Middle(0));
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].Text, u"#3C78B4");
  EXPECT_EQ(drags[0].Color, RGB(60, 120, 180));
  EXPECT_EQ(Channels(), clBlack) << "a drag is no click";

  // What the drag hands to other programs: the text, and the colour as a colour.
  const std::unique_ptr<QMimeData> mime = DragOutMime(drags[0]);
  EXPECT_EQ(mime->text(), "#3C78B4");
  ASSERT_TRUE(mime->hasFormat("application/x-color"));
  EXPECT_EQ(qvariant_cast<QColor>(mime->colorData()), QColor(60, 120, 180));
  // A move under the desktop's distance is an unsteady click.
  QTest::mousePress(w, Qt::LeftButton, {}, Middle(1));
  QMouseEvent small(QEvent::MouseMove, QPointF(Middle(1) + QPoint(1, 0)), w->mapToGlobal(QPointF(Middle(1) + QPoint(1, 0))),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &small);
  QTest::mouseRelease(w, Qt::LeftButton, {}, Middle(1) + QPoint(1, 0));
  EXPECT_EQ(drags.size(), 1u);
  EXPECT_EQ(Channels(), RGB(1, 2, 3));
}

// With an empty history the window is the one it always was: the same
// pixels as the window without the strip at all, and the same Tab walk.
TEST_F(Recent, AnEmptyHistoryLeavesTheWindowPixelForPixelAsItWas) {
  QApplication::processEvents();
  const QImage with = WidgetOf(form)->grab().toImage();
  EXPECT_EQ(form->FindNextControl(form->CheckBox1, true), form->Label2);
  delete form->RecentStrip;
  form->RecentStrip = nullptr;
  QApplication::processEvents();
  const QImage without = WidgetOf(form)->grab().toImage();
  ASSERT_EQ(with.size(), without.size());
  int differ = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) differ += with.pixel(x, y) != without.pixel(x, y);
  EXPECT_EQ(differ, 0) << "at scale " << form->ScaleFactor();
}

// Right of the other frame where the screen has room, else left, else the
// side with more room, kept on the screen; tops level.
TEST(BesideFrame, RightThenLeftThenTheRoomierSideAlwaysOnTheScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize outer(400, 380);
  struct Case {
    const char* what;
    QRect other;
    QPoint corner;
  } cases[] = {
      {"room on the right", QRect(400, 300, 400, 240), QPoint(808, 300)},
      {"room on the right but for 3 pixels, none on the left", QRect(400, 300, 475, 240), QPoint(880, 300)},
      {"room on the left only", QRect(800, 300, 475, 240), QPoint(392, 300)},
      {"room on neither, more on the left", QRect(500, 100, 700, 240), QPoint(92, 100)},
      {"room on neither, more on the right", QRect(100, 100, 700, 240), QPoint(808, 100)},
      {"too low for its height", QRect(400, 900, 400, 100), QPoint(808, 644)},
      {"above the screen", QRect(400, -50, 400, 100), QPoint(808, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(BesideFrame(c.other, screen, outer, 8), c.corner) << c.what;
  // A screen smaller than the window: its top-left corner.
  EXPECT_EQ(BesideFrame(QRect(0, 0, 100, 100), QRect(0, 0, 300, 300), outer, 8), QPoint(0, 0));
}

// ---- a problem with the files ---------------------------------------------------------------

QMessageBox* OpenNotice() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) return b;
  return nullptr;
}

TEST(RecentProblems, AHistoryThatCannotBeKeptIsSaidOnceInABoxThatDoesNotWait) {
  TestFolder own;
  // The history's folder cannot be made: a file stands where it would go.
  ASSERT_TRUE(WriteFile(own / "state", "not a folder"));
  THistoryStore history(TXdgFolder{own / "state/velmora", {}});
  TPaletteStore palettes(TXdgFolder{own / "data/velmora/palettes", {}});
  auto form = std::make_unique<TMainForm>(nullptr, history, palettes);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form)));
  auto c = std::make_unique<RecordingClipboard>();
  RecordingClipboard* clipboard = c.get();
  SetClipboardBackend(std::move(c));

  form->UpDownR->SetPosition(5);
  ClickOn(form->ColorPickBtn);
  EXPECT_EQ(clipboard->copies.size(), 1u) << "the copy went ahead";
  QMessageBox* notice = OpenNotice();
  ASSERT_NE(notice, nullptr);
  int boxes = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) boxes += qobject_cast<QMessageBox*>(w) && w->isVisible();
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(notice->isModal()) << "nothing waits for it";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(notice->text().startsWith("The history folder")) << notice->text().toStdString();
  EXPECT_TRUE(notice->text().contains("kept in memory")) << notice->text().toStdString();
  EXPECT_EQ(form->RecentStrip->ShownCount(), 1) << "the colour is kept all the same";
  notice->button(QMessageBox::Ok)->click();
  QApplication::processEvents();
  EXPECT_EQ(OpenNotice(), nullptr) << "its OK closes it";

  form->UpDownR->SetPosition(6);
  ClickOn(form->ColorPickBtn);
  EXPECT_EQ(OpenNotice(), nullptr) << "once a run: " << (OpenNotice() ? OpenNotice()->text().toStdString() : "");
  EXPECT_EQ(form->RecentStrip->ShownCount(), 2);
  SetClipboardBackend(nullptr);
  form->Close();
}

}  // namespace
