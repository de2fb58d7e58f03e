// One eyedropper tick on a real X screen: with the colour unchanged (pointer
// query, device-context exchange, one pixel read, three writes that change
// nothing), against one raw single-pixel read of the screen measured in the
// same run; a tick that changes all three channels; and the same tick, alone
// and over a 5 x 5 average, on a display with a colour profile (colord's
// AdobeRGB1998.icc on the root window: every pixel converted into sRGB)
// against the tick without one: over the same pixels tick after tick, and
// over pixels of colours never read before (each converted afresh).
#include <fstream>
#include <iterator>
#include <vector>

#include "DragBench.h"

namespace {

constexpr const char* kProfile = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

void BM_RawPixelRead(benchmark::State& state) { RawRootRead(state, 1, 1); }
BENCHMARK(BM_RawPixelRead);

void BM_TickColorUnchanged(benchmark::State& state) {
  form->Timer1Timer(form->Timer1);  // the channels take the pixel's colour once
  for (auto _ : state) form->Timer1Timer(form->Timer1);
}
BENCHMARK(BM_TickColorUnchanged);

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

// The display's profile set on the root window (or removed, with no bytes),
// and the program's event loop turned so it hears of it.
void SetRootProfile(const std::vector<char>& bytes) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_ICC_PROFILE"), nullptr);
  if (bytes.empty()) xcb_delete_property(c, root, r->atom);
  else
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, r->atom, XCB_ATOM_CARDINAL, 8,
                        static_cast<uint32_t>(bytes.size()), bytes.data());
  std::free(r);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  for (int i = 0; i < 20; ++i) Application->ProcessMessages();
}

std::vector<char> Profile() {
  std::ifstream f(kProfile, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The real screen, each pixel read turned into a colour not read before, so
// a profiled tick converts every one afresh (and the channels change).
struct NeverTheSame : IScreenReader {
  IScreenReader* real = nullptr;
  std::uint32_t next = 0;
  DWORD Fresh(DWORD p) { return p == CLR_INVALID ? p : (p ^ (++next & 0xFFFFFFu)); }
  DWORD Pixel(int x, int y) override { return Fresh(real->Pixel(x, y)); }
  void Block(int x, int y, int w, int h, DWORD* out) override {
    real->Block(x, y, w, h, out);
    for (int i = 0; i < w * h; ++i) out[i] = Fresh(out[i]);
  }
  IColorConversion* ColorConversion(int x, int y) override { return real->ColorConversion(x, y); }
};

void Tick(benchmark::State& state, int sampleSize, bool profiled, bool fresh) {
  (sampleSize == 5 ? form->Eyedropper->Sample5Item : form->Eyedropper->SamplePixelItem)->SetChecked(true);
  if (profiled) SetRootProfile(Profile());
  form->Timer1Timer(form->Timer1);  // the profile read and its conversion built, once
  std::unique_ptr<IScreenReader> real;
  auto* never = new NeverTheSame;
  if (fresh) {
    real = SetScreenReader(std::unique_ptr<IScreenReader>(never));
    never->real = real.get();
  } else {
    delete never;
  }
  for (auto _ : state) form->Timer1Timer(form->Timer1);
  if (fresh) SetScreenReader(std::move(real));
  if (profiled) SetRootProfile({});
  form->Timer1Timer(form->Timer1);
  form->Eyedropper->SamplePixelItem->SetChecked(true);
}

void BM_TickPixel(benchmark::State& state) { Tick(state, 1, false, false); }
void BM_TickPixelProfiled(benchmark::State& state) { Tick(state, 1, true, false); }
void BM_TickAverage5(benchmark::State& state) { Tick(state, 5, false, false); }
void BM_TickAverage5Profiled(benchmark::State& state) { Tick(state, 5, true, false); }
void BM_TickAverage5Fresh(benchmark::State& state) { Tick(state, 5, false, true); }
void BM_TickAverage5FreshProfiled(benchmark::State& state) { Tick(state, 5, true, true); }
BENCHMARK(BM_TickPixel);
BENCHMARK(BM_TickPixelProfiled);
BENCHMARK(BM_TickAverage5);
BENCHMARK(BM_TickAverage5Profiled);
BENCHMARK(BM_TickAverage5Fresh);
BENCHMARK(BM_TickAverage5FreshProfiled);

}  // namespace

int main(int argc, char** argv) {
  if (Profile().empty()) {
    std::fprintf(stderr, "%s is missing (colord-data, tools/setup.sh test)\n", kProfile);
    return 1;
  }
  return RunDragBenchmarks(
      argc, argv,
      [](TMainForm& f) {
        // As during a drag: the picture hidden, so ticks write what they
        // sample, and the mouse captured.
        f.Image1->Hide();
        SetCapture(f.Handle());
      },
      [](const TimesByName& times) {
        // With --benchmark_repetitions, the medians.
        const auto t = [&times](const std::string& name) {
          const double median = times[name + "_median"];
          return median > 0 ? median : times[name];
        };
        const double raw = t("BM_RawPixelRead"), unchanged = t("BM_TickColorUnchanged");
        if (raw > 0)
          std::printf("tick, colour unchanged: %.1f us; raw pixel read: %.1f us; ratio %.2f (budget 2)\n"
                      "tick, all three channels change: %.1f us\n",
                      unchanged / 1000, raw / 1000, unchanged / raw, t("BM_TickAllChannelsChange") / 1000);
        const auto against = [&t](const char* what, const std::string& name) {
          const double with = t(name + "Profiled"), without = t(name);
          if (with > 0 && without > 0)
            std::printf("tick with a display profile (AdobeRGB1998.icc) against none, %s: %.1f us against %.1f us, "
                        "ratio %.2f (budget 1.5)\n",
                        what, with / 1000, without / 1000, with / without);
        };
        against("1 pixel", "BM_TickPixel");
        against("5 x 5 average", "BM_TickAverage5");
        against("5 x 5 average, every pixel a new colour", "BM_TickAverage5Fresh");
      });
}
