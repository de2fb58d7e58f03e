// "Color Dialog 2" with real input under X: open the hexagon dialog from the
// main window, pick a honeycomb cell, press OK, and read the main window back
// from the screen. And the main window refusing clicks while a modal window stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "../widget/test_dialogs_support.h"
#include "MCColors.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "PanelAccess.h"
#include "PanelCells.h"
#include "U_about.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

constexpr int kHoneycombCell = kFirstHexagon + 30;  // a cell of the honeycomb, away from white at its centre

void ClickAt(TPoint screen) {
  Xdotool({"mousemove", QString::number(screen.X), QString::number(screen.Y), "click", "1"});
}

TPoint Middle(const TControl* c) { return c->ClientToScreen(Point(c->Width() / 2, c->Height() / 2)); }

struct Dialog2X11 : MainFormFixture {
  TPoint origin;
  Dialog2X11() : MainFormFixture(MainFormRole::ApplicationMain) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    ASSERT_TRUE(WaitPlaced(WidgetOf(form)));
    origin = form->ClientToScreen(Point(0, 0));
  }
};

TEST_F(Dialog2X11, PickingACellAndOkShowsItsColorInTheMainWindow) {
  PanelAccess probe;  // a default panel: the dialog's panel has the same layout
  const PCell cell = probe.Cell(kHoneycombCell);
  ASSERT_EQ(cell->ck, ckHexagon);
  const TColor picked = probe.GetCellColor(cell);
  const auto c = static_cast<DWORD>(picked);

  bool answered = false;
  WhenModal([&](QWidget* w) {
    TForm* dlg = FormOf(w);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWindowWaitMs));
    ASSERT_TRUE(WaitPlaced(w));
    auto* panel = dynamic_cast<TMCColorPanel*>(dlg->Controls(0));
    ASSERT_NE(panel, nullptr);
    ClickAt(panel->ClientToScreen(cell->pt));
    EXPECT_EQ(Eventually([panel] { return panel->Color(); }, picked), picked) << "the click selected the cell";
    ASSERT_TRUE(InputHandled());
    EXPECT_TRUE(w->isVisible()) << "a single click only selects";
    ClickAt(Middle(dlg->Controls(1)));  // OK
    answered = true;
  });
  ClickAt(Middle(form->ColorBtn2));
  WaitFor([&] { return answered && !QApplication::activeModalWidget(); });
  ASSERT_TRUE(answered);
  ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "OK closed the dialog";

  EXPECT_EQ(form->TrackR->Position(), GetRValue(c));
  EXPECT_EQ(form->TrackG->Position(), GetGValue(c));
  EXPECT_EQ(form->TrackB->Position(), GetBValue(c));
  EXPECT_EQ(form->HexOutEdit->Text(), u"#" + ColorToHex(picked));
  EXPECT_EQ(form->DecOutEdit->Text(), ToString16(std::to_string(picked)));
  const QImage shot =
      ScreenshotWhen([&](const QImage& s) { return PixelAt(s, origin.X + 230, origin.Y + 30) == picked; });
  ASSERT_FALSE(shot.isNull());
  // Inside the swatch, clear of its two buttons.
  for (auto [x, y] : {std::pair{202, 10}, {257, 50}, {230, 30}})
    EXPECT_EQ(PixelAt(shot, origin.X + x, origin.Y + y), picked) << "swatch at " << x << "," << y;
}

TEST_F(Dialog2X11, MainWindowTakesNoClicksWhileTheAboutBoxIsShown) {
  bool answered = false;
  WhenModal([&](QWidget* w) {
    auto* box = FormOf<TAboutBox>(w);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWindowWaitMs));
    ASSERT_TRUE(WaitPlaced(w));
    const int forms = Screen->FormCount();
    // "Color Dialog 2" and the check box lie outside the box: the clicks must open and change nothing.
    ASSERT_FALSE(w->frameGeometry().contains(WidgetOf(form->ColorBtn2)->mapToGlobal(QPoint(0, 0))));
    ASSERT_FALSE(w->frameGeometry().contains(WidgetOf(form->CheckBox1)->mapToGlobal(QPoint(8, 8))));
    ClickAt(Middle(form->ColorBtn2));
    ClickAt(form->CheckBox1->ClientToScreen(Point(8, 8)));
    ASSERT_TRUE(InputHandled());
    EXPECT_EQ(Screen->FormCount(), forms);
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_TRUE(w->isVisible());
    ClickAt(Middle(box->Button1));
    answered = true;
  });
  ClickAt(Middle(form->Label2));
  WaitFor([&] { return answered && !QApplication::activeModalWidget(); });
  EXPECT_TRUE(answered);
  ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "the box closed";
  // Once the box is gone the main window answers again.
  ClickAt(form->CheckBox1->ClientToScreen(Point(8, 8)));
  EXPECT_TRUE(WaitFor([&] { return form->CheckBox1->Checked(); }));
}

}  // namespace
