// One eyedropper tick with the magnifier showing, on a real X screen, against
// one raw read of the magnifier's 11 x 11 view (one GetImage of the root
// window) measured in the same run. With the view unchanged: the pointer from
// the captured events, the device-context exchange, one block read, the view
// compared with the last one, three writes that change nothing. And a tick
// whose view changes every time (the same read, every pixel but the sampled
// one altered): the view drawn again and put on the screen.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "OstrelMain.h"
#include "WinApi.h"

namespace {

TMainForm* form = nullptr;

void BM_RawViewRead(benchmark::State& state) {
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  for (auto _ : state) {
    auto* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 5, 5, kMagnifierSpan, kMagnifierSpan, ~0u), nullptr);
    benchmark::DoNotOptimize(r);
    std::free(r);
  }
  xcb_disconnect(c);
}
BENCHMARK(BM_RawViewRead);

void BM_TickViewUnchanged(benchmark::State& state) {
  form->Timer1Timer(form->Timer1);  // the channels take the sample once
  Application->ProcessMessages();
  for (auto _ : state) form->Timer1Timer(form->Timer1);
}
BENCHMARK(BM_TickViewUnchanged);

// The real screen's block, every pixel but the centre inverted on every other read.
struct Altered : IScreenReader {
  std::unique_ptr<IScreenReader> real;
  bool odd = false;
  DWORD Pixel(int x, int y) override { return real->Pixel(x, y); }
  void Block(int x, int y, int w, int h, DWORD* out) override {
    real->Block(x, y, w, h, out);
    odd = !odd;
    if (!odd) return;
    for (int i = 0; i < w * h; ++i)
      if (i != (h / 2) * w + w / 2 && out[i] != CLR_INVALID) out[i] ^= 0xFFFFFFu;
  }
};

void BM_TickViewChanges(benchmark::State& state) {
  auto altered = std::make_unique<Altered>();
  Altered* a = altered.get();
  a->real = SetScreenReader(std::move(altered));
  for (auto _ : state) {
    form->Timer1Timer(form->Timer1);
    Application->ProcessMessages();  // the paint, and its pixels sent to the server
  }
  SetScreenReader(std::move(a->real));
}
BENCHMARK(BM_TickViewChanges);

struct Reporter : benchmark::ConsoleReporter {
  double raw = 0, unchanged = 0, changes = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.benchmark_name() == "BM_RawViewRead") raw = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "BM_TickViewUnchanged") unchanged = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "BM_TickViewChanges") changes = r.GetAdjustedRealTime();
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
  // As during a drag with the magnifier: the picture hidden, so ticks write
  // what they sample, the mouse captured, the magnifier shown; the pointer
  // over the red bar, so the view holds more than one colour.
  const TPoint bar = mainForm.RedBox->ClientToScreen(Point(64, 3));
  SetCursorPos(bar.X, bar.Y);
  mainForm.Image1->Hide();
  SetCapture(mainForm.Handle());
  mainForm.Magnifier1->Show();
  HDC dc = GetWindowDC(GetDesktopWindow());
  GetPixel(dc, 0, 0);  // the platform's reader made, for the altered one to wrap
  ReleaseDC(GetDesktopWindow(), dc);
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.raw > 0)
    std::printf("tick with the magnifier, view unchanged: %.1f us; raw 11 x 11 read: %.1f us; ratio %.2f (budget 2)\n"
                "tick with the magnifier, view changes (drawn and sent): %.1f us; ratio %.2f\n",
                reporter.unchanged / 1000, reporter.raw / 1000, reporter.unchanged / reporter.raw,
                reporter.changes / 1000, reporter.changes / reporter.raw);
  benchmark::Shutdown();
  return 0;
}
