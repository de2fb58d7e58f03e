// One eyedropper tick on a real X screen: with the colour unchanged (pointer
// query, device-context exchange, one pixel read, three writes that change
// nothing), against one raw single-pixel read of the screen measured in the
// same run; and a tick that changes all three channels.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "OstrelMain.h"
#include "WinApi.h"

namespace {

TMainForm* form = nullptr;

void BM_RawPixelRead(benchmark::State& state) {
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  for (auto _ : state) {
    auto* r = xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 5, 5, 1, 1, ~0u), nullptr);
    benchmark::DoNotOptimize(r);
    std::free(r);
  }
  xcb_disconnect(c);
}
BENCHMARK(BM_RawPixelRead);

void BM_TickColourUnchanged(benchmark::State& state) {
  form->Timer1Timer(form->Timer1);  // the channels take the pixel's colour once
  for (auto _ : state) form->Timer1Timer(form->Timer1);
}
BENCHMARK(BM_TickColourUnchanged);

// A screen that alternates between two colours differing in every channel.
struct Alternating : IScreenReader {
  bool odd = false;
  DWORD Pixel(int, int) override {
    odd = !odd;
    return static_cast<DWORD>(odd ? RGB(10, 20, 30) : RGB(200, 150, 100));
  }
};

void BM_TickAllChannelsChange(benchmark::State& state) {
  auto real = SetScreenReader(std::make_unique<Alternating>());
  for (auto _ : state) form->Timer1Timer(form->Timer1);
  SetScreenReader(std::move(real));
}
BENCHMARK(BM_TickAllChannelsChange);

struct Reporter : benchmark::ConsoleReporter {
  double raw = 0, unchanged = 0, changed = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.benchmark_name() == "BM_RawPixelRead") raw = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "BM_TickColourUnchanged") unchanged = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "BM_TickAllChannelsChange") changed = r.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "needs an X display (run under xvfb-run -a)\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  TApplication app(argc, argv);
  Application->Initialize();
  Application->SetKeepClipboardOnExit(false);
  TMainForm mainForm(nullptr);
  form = &mainForm;
  mainForm.Show();
  Application->ProcessMessages();
  // As during a drag: the picture hidden, so ticks write what they sample, and
  // the mouse captured.
  mainForm.Image1->Hide();
  SetCapture(mainForm.Handle());
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.raw > 0)
    std::printf("tick, colour unchanged: %.1f us; raw pixel read: %.1f us; ratio %.2f (budget 2)\n"
                "tick, all three channels change: %.1f us\n",
                reporter.unchanged / 1000, reporter.raw / 1000, reporter.unchanged / reporter.raw,
                reporter.changed / 1000);
  benchmark::Shutdown();
  return 0;
}
