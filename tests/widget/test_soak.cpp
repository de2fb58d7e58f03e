// A thousand openings of each secondary window: every one is freed after its
// showing, with everything the toolkit keeps about its controls (a control
// that cut all of its widget's connections once left the accessibility
// cache an entry per control, 2.6 MB per thousand cycles), and with what it
// started itself (a follow-up timer left to the event dispatcher outlived a
// window closed at once by a second, 0.4 to 0.9 MB per thousand cycles,
// more on a faster machine), so memory does not grow.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "soak_support.h"

namespace {

// Runs `open`, closing the modal window it shows as soon as it is up.
void OpenAndClose(const std::function<void()>& open) {
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) w->close();
  });
  poll.start();
  open();
  poll.stop();
}

TEST(Soak, OpeningAndClosingTheSecondaryWindowsDoesNotGrowMemory) {
  auto form = OpenMainForm();
  ASSERT_TRUE(WaitExposed(form));
  TMainForm* f = form.get();
  const std::function<void()> windows[] = {
      [f] { f->ColorBtn2Click(f->ColorBtn2); },
      [f] { f->Label2Click(f->Label2); },
      [f] { f->DelphiColorsBtnClick(f->DelphiColorsBtn); },
  };
  auto cycle = [&] {
    for (auto& open : windows) OpenAndClose(open);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // as the main loop would
  };
  // What the event dispatcher holds for others: single-shot timers and
  // their slots are its children until they fire. However fast the cycles
  // run, nothing a closed window started is left there.
  auto pending = [] { return QAbstractEventDispatcher::instance()->children().size(); };
  for (int i = 0; i < 100; ++i) cycle();  // caches and pools settle first
  const auto pendingBefore = pending();
  const long before = ResidentKb();
  for (int i = 0; i < 1000; ++i) cycle();
  const long growth = ResidentKb() - before;
  std::printf("1000 cycles of the hexagon dialog, the about box and the chart: resident memory %+ld kB, "
              "%lld objects pending in the event dispatcher before, %lld after\n",
              growth, static_cast<long long>(pendingBefore), static_cast<long long>(pending()));
  EXPECT_EQ(Screen->FormCount(), 1) << "every secondary window is gone";
  EXPECT_EQ(pending(), pendingBefore) << "objects left to the event dispatcher by the windows' showings";
  // The fault this guards against grew 2.6 MB per thousand cycles.
  if (kJudgeMemory) {
    EXPECT_LT(growth, 256) << "kB";
  }
  CloseMainForm(form);
}

}  // namespace
