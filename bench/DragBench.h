// What the eyedropper benchmarks share: the main window shown on a real X
// screen, a raw read of a block of the root window on a connection of its own
// as the floor, and the runs' times by name.
#pragma once

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "TestFolder.h"
#include "WinApi.h"

// The form the benchmarks tick; set while RunDragBenchmarks runs.
inline TMainForm* form = nullptr;

// One GetImage of a width x height block of the root window per iteration.
inline void RawRootRead(benchmark::State& state, uint16_t width, uint16_t height) {
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  for (auto _ : state) {
    auto* r = xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 5, 5, width, height, ~0u),
                                  nullptr);
    benchmark::DoNotOptimize(r);
    std::free(r);
  }
  xcb_disconnect(c);
}

// The console's report, keeping each run's real time per iteration (ns) by name.
struct TimesByName : benchmark::ConsoleReporter {
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  double operator[](const std::string& name) const {
    auto it = ns.find(name);
    return it == ns.end() ? 0 : it->second;
  }
};

// Starts and shows the program's window, lets `prepare` set the scene (as
// during a drag: the picture hidden, so ticks write what they sample, and the
// mouse captured), runs the registered benchmarks and hands their times to `report`.
inline int RunDragBenchmarks(int argc, char** argv, const std::function<void(TMainForm&)>& prepare,
                             const std::function<void(const TimesByName&)>& report) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "needs an X display (run under xvfb-run -a)\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  // A drag's pick joins a history: this run's own, never the user's.
  const OwnStoreFolders stores;
  TApplication app(argc, argv);
  Application->Initialize();
  Application->SetKeepClipboardOnExit(false);
  const auto mainForm = OpenMainForm();
  form = mainForm.get();
  prepare(*mainForm);
  benchmark::Initialize(&argc, argv);
  TimesByName times;
  benchmark::RunSpecifiedBenchmarks(&times);
  report(times);
  benchmark::Shutdown();
  form = nullptr;
  return 0;
}
