// Ten thousand eyedropper ticks over a window whose colour keeps changing:
// every tick reads the real screen, at most one screen device context is held
// at any time, and memory does not grow.
#include <gtest/gtest.h>

#include <QCursor>
#include <QPalette>
#include <QWidget>
#include <memory>

#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "WinApi.h"
#include "X11Support.h"
#include "soak_support.h"
#include "Controls_p.h"

namespace {

TEST(Soak, TenThousandEyedropperTicksHoldOneContextAndDoNotGrowMemory) {
  QWidget target;  // the window under the pointer
  target.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  target.setGeometry(1000, 800, 120, 120);  // clear of the centred main window
  target.setAutoFillBackground(true);
  auto paint = [&target](QColor c) {
    QPalette p = target.palette();
    p.setColor(QPalette::Window, c);
    target.setPalette(p);
    target.repaint();
  };
  paint(QColor(1, 2, 3));
  target.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&target, kWindowWaitMs));

  auto form = OpenMainForm();
  ASSERT_TRUE(WaitExposed(form));
  const TPoint picture = form->Image1->ClientToScreen(Point(32, 19));
  Xdotool({"mousemove", QString::number(picture.X), QString::number(picture.Y), "mousedown", "1"});
  ASSERT_TRUE(WaitFor([&] { return !form->Image1->Visible(); })) << "the drag is under way";
  Xdotool({"mousemove", "1060", "860"});
  ASSERT_TRUE(InputHandled());

  constexpr int kTicks = 10000, kTicksPerColor = 500;
  long before = 0;
  int wrongSamples = 0, mostHeld = 0;
  for (int tick = 0; tick < kTicks; ++tick) {
    if (tick % kTicksPerColor == 0) {
      const int k = tick / kTicksPerColor;
      paint(QColor((k * 37) % 256, (k * 91) % 256, (k * 53) % 256));
      ShownAsItIs(&target);  // on the screen before the next tick reads it
    }
    if (tick == 1000) before = ResidentKb();  // after a first round of colours
    form->Timer1Timer(form->Timer1);
    mostHeld = std::max(mostHeld, HeldDeviceContexts());
    const QColor shown = target.palette().color(QPalette::Window);
    if (RGB(form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()) !=
        RGB(shown.red(), shown.green(), shown.blue()))
      ++wrongSamples;
  }
  const long growth = ResidentKb() - before;
  std::printf("%d eyedropper ticks: at most %d screen device context held, resident memory %+ld kB\n", kTicks,
              mostHeld, growth);
  EXPECT_EQ(wrongSamples, 0) << "every tick samples the colour under the pointer";
  EXPECT_EQ(mostHeld, 1);
  if (kJudgeMemory) {
    EXPECT_LT(growth, 1024) << "kB";
  }

  Xdotool({"mouseup", "1"});
  EXPECT_TRUE(WaitFor([&] { return form->Image1->Visible(); }));
  form->Close();
  EXPECT_EQ(HeldDeviceContexts(), 0) << "the close gives the last one back";
}

}  // namespace
