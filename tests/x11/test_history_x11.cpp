// The recent colours on a real X server, driven by real input: the swatches
// on the screen, a click that sets the colour, the right click's menu and
// the History and palettes window it opens beside the main one, and a
// swatch dragged out into another program's window, which receives it as
// text and as application/x-color.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(form)));
    Settle();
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

TEST_F(HistoryX11, TheSwatchesShowAClickSetsTheColourAndTheMenuOpensTheWindowBeside) {
  const QImage shot = Screenshot();
  for (int i = 0; i < 3; ++i) {
    const TPoint p = SwatchOnScreen(i);
    EXPECT_EQ(PixelAt(shot, p.X, p.Y), kHistory[2 - i]) << "swatch " << i << ", newest first";
  }
  const TPoint second = SwatchOnScreen(1);
  Xdotool({"mousemove", QString::number(second.X), QString::number(second.Y), "click", "1"});
  Settle();
  EXPECT_EQ(Channels(), RGB(70, 130, 180));
  EXPECT_EQ(form->RecentStrip->ItemColor(0), RGB(60, 120, 180)) << "a click moves nothing";

  const TPoint third = SwatchOnScreen(2);
  Xdotool({"mousemove", QString::number(third.X), QString::number(third.Y), "click", "3"});
  Settle();
  ASSERT_TRUE(form->RecentMenu->Showing());
  EXPECT_EQ(form->RecentStrip->MenuIndex(), 2);
  // The last item by the keys.
  Xdotool({"key", "--delay", "120", "Up", "Return"});
  Settle(500);
  ASSERT_NE(form->HistoryForm, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form->HistoryForm)));
  Settle();
  const QRect main = OuterFrame(WidgetOf(form)), history = OuterFrame(WidgetOf(form->HistoryForm));
  std::printf("placement: main window %d,%d %dx%d, history window %d,%d %dx%d\n", main.x(), main.y(), main.width(),
              main.height(), history.x(), history.y(), history.width(), history.height());
  EXPECT_FALSE(main.intersects(history)) << "beside the main window, not over it";
  EXPECT_EQ(history.left(), main.right() + 1 + 8) << "right of it, the screen having room there";
  EXPECT_EQ(history.top(), main.top());
  // Its colours are the history's; Escape closes it.
  ASSERT_EQ(form->HistoryForm->ColoursBox->Count(), 3);
  EXPECT_EQ(form->HistoryForm->ColoursBox->Items(0).Swatch, RGB(60, 120, 180));
  WidgetOf(form->HistoryForm)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(form->HistoryForm)));
  Xdotool({"key", "Escape"});
  Settle();
  EXPECT_FALSE(form->HistoryForm->Visible());
}

TEST_F(HistoryX11, ASwatchDraggedIntoAnotherProgramArrivesAsTextAndAsAColour) {
  constexpr int kTargetLeft = 700, kTargetTop = 50;
  QProcess target;
  target.start(VELMORA_DROP_TARGET, {QString::number(kTargetLeft), QString::number(kTargetTop)});
  ASSERT_TRUE(target.waitForStarted(5000));
  QByteArray out;
  QElapsedTimer waited;
  waited.start();
  while (!out.contains("ready\n") && waited.elapsed() < 10000) {
    QTest::qWait(20);
    out += target.readAllStandardOutput();
  }
  ASSERT_TRUE(out.contains("ready\n")) << "the other program never showed its window";
  Settle(500);

  // The whole drag is one run of xdotool in the background: while the drag
  // lasts, this process runs the toolkit's drag loop, not the test.
  const TPoint from = SwatchOnScreen(0);
  const QString x = QString::number(from.X), y = QString::number(from.Y);
  const QString tx = QString::number(kTargetLeft + 100), ty = QString::number(kTargetTop + 100);
  QProcess drag;
  drag.start("xdotool", {"mousemove", x, y, "sleep", "0.3", "mousedown", "1", "sleep", "0.3",
                         "mousemove", x, QString::number(from.Y + 20), "sleep", "0.3",
                         "mousemove", QString::number(kTargetLeft + 90), QString::number(kTargetTop + 90), "sleep", "0.3",
                         "mousemove", tx, ty, "sleep", "0.5", "mouseup", "1"});
  ASSERT_TRUE(drag.waitForStarted(5000));
  waited.restart();
  while (target.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
    QTest::qWait(20);
    out += target.readAllStandardOutput();
  }
  out += target.readAllStandardOutput();
  if (target.state() != QProcess::NotRunning) {
    target.kill();
    target.waitForFinished(5000);
  }
  while (drag.state() != QProcess::NotRunning) QTest::qWait(20);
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
