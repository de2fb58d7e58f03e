// The recent colours on a real X server, driven by real input: the swatches
// on the screen, a click that sets the colour, the right click's menu and
// the History and palettes window it opens beside the main one, and a
// swatch dragged out into another program's window, which receives it as
// text and as application/x-color.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>

#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "Placement_p.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

constexpr TColor kHistory[] = {RGB(255, 140, 0), RGB(70, 130, 180), RGB(60, 120, 180)};  // oldest first

struct HistoryX11 : MainFormFixture {
  HistoryX11() : MainFormFixture(MainFormRole::ApplicationMain) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    std::int64_t t = 1;
    for (TColor c : kHistory) form->History().Add(c, t++);
    form->StoresChanged();
    WidgetOf(form)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(form), kWindowWaitMs));
    ASSERT_TRUE(WaitPlaced(WidgetOf(form)));
    ShownAsItIs(WidgetOf(form));
  }
  void TearDown() override {
    Xdotool({"mouseup", "1"});
    MainFormFixture::TearDown();
  }
  // The middle of a swatch on the screen, in physical pixels.
  TPoint SwatchOnScreen(int i) const {
    const TRect r = SwatchRect(i);
    return form->RecentStrip->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  TColor Channels() const { return RGB(form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()); }
};

TEST_F(HistoryX11, TheSwatchesShowAClickSetsTheColorAndTheMenuOpensTheWindowBeside) {
  const QImage shot = ScreenshotWhen([this](const QImage& s) {
    for (int i = 0; i < 3; ++i)
      if (PixelAt(s, SwatchOnScreen(i).X, SwatchOnScreen(i).Y) != kHistory[2 - i]) return false;
    return true;
  });
  for (int i = 0; i < 3; ++i) {
    const TPoint p = SwatchOnScreen(i);
    EXPECT_EQ(PixelAt(shot, p.X, p.Y), kHistory[2 - i]) << "swatch " << i << ", newest first";
  }
  const TPoint second = SwatchOnScreen(1);
  Xdotool({"mousemove", QString::number(second.X), QString::number(second.Y), "click", "1"});
  ASSERT_TRUE(InputHandled());
  EXPECT_EQ(Channels(), RGB(70, 130, 180));
  EXPECT_EQ(form->RecentStrip->ItemColor(0), RGB(60, 120, 180)) << "a click moves nothing";

  const TPoint third = SwatchOnScreen(2);
  Xdotool({"mousemove", QString::number(third.X), QString::number(third.Y), "click", "3"});
  ASSERT_TRUE(WaitFor([this] { return form->RecentMenu->Showing(); })) << "the right click opens the menu";
  EXPECT_EQ(form->RecentStrip->MenuIndex(), 2);
  // The last item by the keys.
  Xdotool({"key", "--delay", "120", "Up", "Return"});
  ASSERT_TRUE(WaitFor([this] { return form->HistoryForm && form->HistoryForm->Visible(); }))
      << "the menu's last item opens the History and palettes window";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form->HistoryForm), kWindowWaitMs));
  ASSERT_TRUE(WaitPlaced(WidgetOf(form->HistoryForm)));
  const QRect main = OuterFrame(WidgetOf(form)), history = OuterFrame(WidgetOf(form->HistoryForm));
  std::printf("placement: main window %d,%d %dx%d, history window %d,%d %dx%d\n", main.x(), main.y(), main.width(),
              main.height(), history.x(), history.y(), history.width(), history.height());
  EXPECT_FALSE(main.intersects(history)) << "beside the main window, not over it";
  EXPECT_EQ(history.left(), main.right() + 1 + 8) << "right of it, the screen having room there";
  EXPECT_EQ(history.top(), main.top());
  // Its colours are the history's; Escape closes it.
  ASSERT_EQ(form->HistoryForm->ColorsBox->Count(), 3);
  EXPECT_EQ(form->HistoryForm->ColorsBox->Items(0).Swatch, RGB(60, 120, 180));
  WidgetOf(form->HistoryForm)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(form->HistoryForm), kWindowWaitMs));
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(WaitFor([this] { return !form->HistoryForm->Visible(); })) << "Escape closes it";
}

TEST_F(HistoryX11, ASwatchDraggedIntoAnotherProgramArrivesAsTextAndAsAColor) {
  constexpr int kTargetLeft = 700, kTargetTop = 50;
  QProcess target;
  target.start(VELMORA_DROP_TARGET, {QString::number(kTargetLeft), QString::number(kTargetTop)});
  ASSERT_TRUE(target.waitForStarted(5000));
  QByteArray out;
  ASSERT_TRUE(WaitFor(
      [&] {
        out += target.readAllStandardOutput();
        return out.contains("ready\n");
      },
      kWindowWaitMs))
      << "the other program never showed its window";

  // The press on the swatch and the move off it start the drag; from then on
  // this process runs the toolkit's drag loop, not the test, and a timer in
  // that loop stirs the pointer over the other window until the window has
  // answered a position (it says "over"), then lets the button go.
  const TPoint from = SwatchOnScreen(0);
  const QString x = QString::number(from.X), y = QString::number(from.Y);
  const int tx = kTargetLeft + 100, ty = kTargetTop + 100;
  bool released = false;
  int stirs = 0;
  const QDeadlineTimer deadline(kWindowWaitMs);
  QTimer drag;
  QObject::connect(&drag, &QTimer::timeout, [&] {
    out += target.readAllStandardOutput();
    if (released) return;
    if (out.contains("over\n") || deadline.hasExpired()) {
      released = true;
      RunTool("xdotool", {"mouseup", "1"});
      return;
    }
    ++stirs;
    RunTool("xdotool", {"mousemove", QString::number(tx + stirs % 2), QString::number(ty)});
  });
  drag.start(20);
  Xdotool({"mousemove", x, y, "mousedown", "1", "mousemove", x, QString::number(from.Y + 20), "mousemove",
           QString::number(tx - 10), QString::number(ty - 10)});
  EXPECT_TRUE(WaitFor([&] { return target.state() == QProcess::NotRunning; }, kWindowWaitMs))
      << "the other program never had the drop";
  drag.stop();
  if (!released) RunTool("xdotool", {"mouseup", "1"});
  EXPECT_TRUE(out.contains("over\n")) << "the other window never answered the drag";
  out += target.readAllStandardOutput();
  if (target.state() != QProcess::NotRunning) {
    target.kill();
    target.waitForFinished(5000);
  }
  const std::string received = out.toStdString();
  std::printf("drop received:\n%s", received.c_str());
  // The text, and the colour: offered as application/x-color, which the
  // other program's toolkit reads back as the colour itself.
  EXPECT_NE(received.find("text/plain " + QByteArray("#3C78B4").toHex().toStdString() + "\n"), std::string::npos);
  EXPECT_NE(received.find("application/x-color "), std::string::npos);
  EXPECT_NE(received.find("colour #3c78b4\n"), std::string::npos);
  EXPECT_EQ(Channels(), clBlack) << "a drag sets no colour";
}

}  // namespace
