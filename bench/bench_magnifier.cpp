// One eyedropper tick with the magnifier showing, on a real X screen, against
// one raw read of the magnifier's 11 x 11 view (one GetImage of the root
// window) measured in the same run. With the view unchanged: the pointer from
// the captured events, the device-context exchange, one block read, the view
// compared with the last one, three writes that change nothing. And a tick
// whose view changes every time (the same read, every pixel but the sampled
// one altered): the view drawn again and put on the screen.
#include "DragBench.h"

namespace {

void BM_RawViewRead(benchmark::State& state) { RawRootRead(state, kMagnifierSpan, kMagnifierSpan); }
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

}  // namespace

int main(int argc, char** argv) {
  return RunDragBenchmarks(
      argc, argv,
      [](TMainForm& f) {
        // As during a drag with the magnifier: the picture hidden, so ticks
        // write what they sample, the mouse captured, the magnifier shown;
        // the pointer over the red bar, so the view holds more than one colour.
        const TPoint bar = f.RedBox->ClientToScreen(Point(64, 3));
        SetCursorPos(bar.X, bar.Y);
        f.Image1->Hide();
        SetCapture(f.Handle());
        f.Eyedropper->Magnifier1->Show();
        HDC dc = GetWindowDC(GetDesktopWindow());
        GetPixel(dc, 0, 0);  // the platform's reader made, for the altered one to wrap
        ReleaseDC(GetDesktopWindow(), dc);
      },
      [](const TimesByName& t) {
        const double raw = t["BM_RawViewRead"], unchanged = t["BM_TickViewUnchanged"], changes = t["BM_TickViewChanges"];
        if (raw > 0)
          std::printf("tick with the magnifier, view unchanged: %.1f us; raw 11 x 11 read: %.1f us; ratio %.2f (budget 2)\n"
                      "tick with the magnifier, view changes (drawn and sent): %.1f us; ratio %.2f\n",
                      unchanged / 1000, raw / 1000, unchanged / raw, changes / 1000, changes / raw);
      });
}
