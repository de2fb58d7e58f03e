// The hexagon panel in a real window under X: real clicks, a real double
// click and a real drag, checked on the screen's pixels.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <memory>

#include "Forms.h"
#include "MCColors.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

// Differs from the colours the panel's cells and frames are checked for, so a pixel of this colour
// shows that nothing is painted there.
constexpr TColor kOwnerColor = 0x40A060;

struct PanelX11 : ::testing::Test {
  std::unique_ptr<TForm> form;
  TMCColorPanel* panel = nullptr;
  // Clicks and pixel reads both add this offset. It is taken once, so the window must stay where
  // it is for the whole test.
  TPoint origin;  // the panel's client origin on the screen
  int changes = 0, selected = 0;

  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsToolWindow);
    form->SetColor(kOwnerColor);
    form->SetLeft(100);
    form->SetTop(80);
    form->SetClientSize(140, 230);
    panel = new TMCColorPanel(form.get());
    panel->SetLeft(10);
    panel->SetTop(10);
    panel->SetParent(form.get());
    panel->SetOnChange([this](TObject*) { ++changes; });
    panel->SetOnSelected([this](TObject*) { ++selected; });
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form), kWindowWaitMs));
    // Has to come before the origin is read: a window still being placed would leave every later
    // click and pixel check off by the distance it moved.
    ASSERT_TRUE(WaitPlaced(WidgetOf(form)));
    origin = panel->ClientToScreen(Point(0, 0));
  }
  void TearDown() override {
    form->Close();
    form.reset();
  }
  // The screen showing the window as the program has it now.
  QImage Shot() const {
    ShownAsItIs(WidgetOf(form));
    return Screenshot();
  }
  QString X(int x) const { return QString::number(origin.X + x); }
  QString Y(int y) const { return QString::number(origin.Y + y); }
  TColor At(const QImage& shot, int x, int y) const { return PixelAt(shot, origin.X + x, origin.Y + y); }
};

TEST_F(PanelX11, ClickAndDoubleClickOnCellsShowOnTheScreen) {
  const QImage before = Shot();
  ASSERT_FALSE(before.isNull()) << "no screenshot";
  EXPECT_EQ(At(before, 6, 6), clWhite) << "preview of the white swatch";
  EXPECT_EQ(At(before, 105, 80), ColorToRGB(cl3DLight)) << "bump frame over White's edge";
  EXPECT_EQ(At(before, 8, 59), clRed) << "swatch Red";
  EXPECT_EQ(At(before, 125, 100), kOwnerColor) << "the window around the panel";

  // One click on "Red" (2, 53, 14, 65).
  Xdotool({"mousemove", X(8), Y(59), "click", "1"});
  // xdotool sends its events through the X server from another process, so the counters and the
  // colour mean nothing until the program has handled them.
  ASSERT_TRUE(InputHandled());
  EXPECT_EQ(panel->Color(), clRed);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(selected, 0);
  const QImage red = Shot();
  EXPECT_EQ(At(red, 6, 6), clRed) << "preview";
  EXPECT_EQ(At(red, 2, 52), ColorToRGB(cl3DLight)) << "bump frame over Red's edge";
  // The frame is drawn outside the swatch, so once the selection moves on, the window's colour
  // shows there again.
  EXPECT_EQ(At(red, 105, 80), kOwnerColor) << "the white swatch lost its frame";

  // A real double click on the honeycomb's white centre (54, 143).
  changes = 0;
  // The second click reports a change too, though the colour is already white; only the pair as a
  // whole counts as a selection.
  Xdotool({"mousemove", X(54), Y(143), "click", "--repeat", "2", "--delay", "80", "1"});
  ASSERT_TRUE(InputHandled());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(panel->Color(), clWhite);
  const QImage centre = Shot();
  if (const char* dump = std::getenv("VELMORA_DUMP_PANEL"))
    centre.copy(origin.X - 10, origin.Y - 10, 140, 230).save(dump);
  EXPECT_EQ(At(centre, 6, 6), clWhite);
  EXPECT_EQ(At(centre, 54, 139), ColorToRGB(clBtnHighlight)) << "raised outline of the selected cell";
  EXPECT_EQ(At(centre, 55, 148), ColorToRGB(clBtnShadow)) << "its shadow";
  EXPECT_TRUE(panel->Focused());
  // The frame inverts what lies under it: 0x40A060 becomes 0xBF5F9F.
  EXPECT_EQ(At(centre, 0, 0), kOwnerColor ^ 0xFFFFFF) << "focus frame";
}

TEST_F(PanelX11, DraggingTheBlacknessKeepsTrackingOutsideTheWindow) {
  // Bar (110, 101, 115, 188): press beside it, drag far below the window, release there.
  Xdotool({"mousemove", X(108), Y(140), "mousedown", "1"});
  ASSERT_TRUE(InputHandled());
  // 39 is 140 - 101, the distance below the bar's top, and 87 is the bar's full height; 44.8
  // rounds to 45.
  EXPECT_EQ(panel->Blackness(), 45);  // MulDiv(100, 39, 87)
  Xdotool({"mousemove", X(108), Y(400)});
  ASSERT_TRUE(InputHandled());
  // 299 below the bar's top would give 383, so the value is held at 100.
  EXPECT_EQ(panel->Blackness(), 100);
  Xdotool({"mousemove", X(300), Y(140)});
  ASSERT_TRUE(InputHandled());
  // The same height gave 45 on the press: a drag divides by 78, not 87. The sideways distance
  // plays no part.
  EXPECT_EQ(panel->Blackness(), 50);  // MulDiv(100, 39, 78)
  Xdotool({"mouseup", "1"});
  ASSERT_TRUE(InputHandled());
  const QImage shot = Shot();
  EXPECT_EQ(At(shot, 107, 140), ColorToRGB(clBtnHighlight)) << "thumb at 50";
  EXPECT_EQ(At(shot, 54, 143), 0x808080) << "the centre darkened";
  // Were the drag still tracked, this height would give 12: MulDiv(100, 9, 78).
  Xdotool({"mousemove", X(108), Y(110)});
  ASSERT_TRUE(InputHandled());
  EXPECT_EQ(panel->Blackness(), 50) << "moves after the release change nothing";
}

}  // namespace
