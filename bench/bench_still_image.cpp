// The Wayland eyedropper, on a real compositor (run by still_image.sh inside
// the wayland tier's headless session): from the press to the still image
// shown against the screen copy's own time measured alone in the same run;
// one tick of the aim against reading one pixel of the image; resident
// memory after aiming ends against before.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ScreenCapture_p.h"
#include "StillImageWindows_p.h"

namespace {

constexpr int kRuns = 15;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;  // 4 kB pages
}

// The screen copy alone: grim, as the program runs it, to its end.
double ScreenCopyMs() {
  const QString grim = QStandardPaths::findExecutable(QStringLiteral("grim"));
  QElapsedTimer t;
  t.start();
  QProcess p;
  p.start(grim, {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
  p.waitForFinished(10000);
  const QByteArray out = p.readAllStandardOutput();
  benchmark::DoNotOptimize(out.size());
  return t.nsecsElapsed() / 1e6;
}

// From the press (the capture asked for) to the image on the screen: the
// overlay's first paint done and flushed.
struct PaintSeen : QObject {
  QEventLoop loop;  // blocks as the program's own loop does: no polling beside the capture
  bool painted = false;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("StillImageWindow") && !painted) {
      painted = true;
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);  // once the paint is done
    }
    return false;
  }
};

double PressToShownMs(ScreenCapture& capture, StillImageWindows& aim, double& capturedMs) {
  PaintSeen seen;
  qApp->installEventFilter(&seen);
  QElapsedTimer t;
  t.start();
  capture.Start(nullptr, [&](QImage image, const std::vector<std::string>&) {
    capturedMs = t.nsecsElapsed() / 1e6;
    aim.Start(std::move(image), {});
  });
  QTimer::singleShot(10000, &seen.loop, &QEventLoop::quit);
  seen.loop.exec();
  const double ms = t.nsecsElapsed() / 1e6;
  qApp->removeEventFilter(&seen);
  return ms;
}

void EndAim(StillImageWindows& aim) {
  aim.End(false);
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

StillImageWindows* ticking = nullptr;  // the aim the tick benchmarks move over

// Two points of the background, a logical pixel apart: each tick aims at
// another pixel of the same colour, so nothing is written.
void BM_Tick(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) ticking->PointerAt(QPointF(40 + (++i & 1), 40));
}
void BM_ReadOnePixel(benchmark::State& state) {
  const QImage& image = ticking->Image();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(image.pixel(40 + (++i & 1), 40));
}
void BM_ReadMagnifierBlock(benchmark::State& state) {
  const QImage& image = ticking->Image();
  int i = 0;
  for (auto _ : state) {
    const int x0 = 35 + (++i & 1);
    for (int y = 35; y < 46; ++y)
      for (int x = x0; x < x0 + 11; ++x) benchmark::DoNotOptimize(image.pixel(x, y));
  }
}
BENCHMARK(BM_Tick)->Name("tick");
BENCHMARK(BM_ReadOnePixel)->Name("read one pixel");
BENCHMARK(BM_ReadMagnifierBlock)->Name("read 11 x 11 pixels");

struct TimesByName : benchmark::ConsoleReporter {
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
};

double TickRatio(StillImageWindows& aim, bool magnifier, const char* floorName, int argc, char** argv) {
  ScreenCapture capture;
  QImage image;
  QEventLoop loop;
  capture.Start(nullptr, [&](QImage i, const std::vector<std::string>&) {
    image = std::move(i);
    loop.quit();
  });
  loop.exec();
  StillImageWindows::Options options;
  options.Magnifier = magnifier;
  aim.Start(std::move(image), options);
  QCoreApplication::processEvents();
  ticking = &aim;
  benchmark::Initialize(&argc, argv);
  TimesByName times;
  benchmark::RunSpecifiedBenchmarks(&times);
  ticking = nullptr;
  EndAim(aim);
  return times.ns["tick"] / std::max(1e-9, times.ns[floorName]);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "runs inside a Wayland session: bash bench/still_image.sh BUILD\n");
    return 1;
  }
  QApplication app(argc, argv);
  const QSize screen = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
  std::printf("screen %d x %d physical pixels, platform %s\n", screen.width(), screen.height(),
              qPrintable(QGuiApplication::platformName()));

  // A window of the program's is on the screen before any press, and with it
  // the toolkit's graphics stack.
  QWidget window;
  window.resize(469, 217);
  window.show();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  ScreenCapture capture;
  StillImageWindows aim;
  // Memory: before any aim, after the first, and over the runs that follow.
  const long before = ResidentKb();
  std::vector<double> shown, copy, captured;
  long afterFirst = 0;
  for (int i = 0; i < kRuns; ++i) {
    copy.push_back(ScreenCopyMs());
    double capturedMs = 0;
    shown.push_back(PressToShownMs(capture, aim, capturedMs));
    captured.push_back(capturedMs);
    EndAim(aim);
    if (i == 0) afterFirst = ResidentKb();
  }
  const long after = ResidentKb();
  const double copyMs = Median(copy), shownMs = Median(shown);
  std::printf("press to still image shown (median of %d): %.1f ms; the screen copy alone: %.1f ms; "
              "difference %.1f ms (budget 60)\n",
              kRuns, shownMs, copyMs, shownMs - copyMs);
  std::printf("  of which the image in hand (read and decoded): %.1f ms\n", Median(captured));
  std::printf("resident memory: %ld kB before aiming, %ld kB after the first aim ended (%+ld kB), "
              "%ld kB after %d (%+ld kB since the first; budget 1024)\n",
              before, afterFirst, afterFirst - before, after, kRuns, after - afterFirst);

  const double plain = TickRatio(aim, false, "read one pixel", argc, argv);
  const double magnified = TickRatio(aim, true, "read 11 x 11 pixels", argc, argv);
  std::printf("tick, colour unchanged, against reading one pixel of the image: ratio %.2f (budget 2)\n", plain);
  std::printf("tick with the magnifier against reading its 11 x 11 pixels: ratio %.2f\n", magnified);
  return 0;
}
