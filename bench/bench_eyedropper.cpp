// One eyedropper tick on a real X screen: with the colour unchanged (pointer
// query, device-context exchange, one pixel read, three writes that change
// nothing), against one raw single-pixel read of the screen measured in the
// same run; and a tick that changes all three channels.
#include "DragBench.h"

namespace {

void BM_RawPixelRead(benchmark::State& state) { RawRootRead(state, 1, 1); }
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

}  // namespace

int main(int argc, char** argv) {
  return RunDragBenchmarks(
      argc, argv,
      [](TMainForm& f) {
        // As during a drag: the picture hidden, so ticks write what they
        // sample, and the mouse captured.
        f.Image1->Hide();
        SetCapture(f.Handle());
      },
      [](const TimesByName& t) {
        const double raw = t["BM_RawPixelRead"], unchanged = t["BM_TickColourUnchanged"];
        if (raw > 0)
          std::printf("tick, colour unchanged: %.1f us; raw pixel read: %.1f us; ratio %.2f (budget 2)\n"
                      "tick, all three channels change: %.1f us\n",
                      unchanged / 1000, raw / 1000, unchanged / raw, t["BM_TickAllChannelsChange"] / 1000);
      });
}
