// One channel change: the cascade through up-down, edit and track bar, two
// gradient bars redrawn, three texts and the swatch written.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "MainFormFixture.h"
#include "OstrelMain.h"

namespace {

TMainForm* form = nullptr;
constexpr double kBudgetNs = 100'000;  // 100 microseconds for one change

// One pass of the cascade per iteration: red alternates between two values.
void BM_ChannelChange(benchmark::State& state) {
  int v = 100;
  for (auto _ : state) {
    v = v == 100 ? 101 : 100;
    form->UpDownR->SetPosition(v);
  }
}
BENCHMARK(BM_ChannelChange);

// The floor: the bare pixel work of the two bars, filling the strip and
// stretching it, with no controls involved.
void BM_Floor_TwoBarsOfPixels(benchmark::State& state) {
  TBitmap strip, bar;
  strip.SetSize(128, 1);
  bar.SetSize(128, 7);
  int v = 0;
  for (auto _ : state) {
    for (int b = 0; b < 2; ++b) {
      for (int i = 0; i < 128; ++i) strip.Canvas()->SetPixel(i, 0, RGB(v & 0xFF, 2 * i, 0));
      StretchBlt(bar.Canvas()->Handle(), 0, 0, 128, 7, strip.Canvas()->Handle(), 0, 0, 128, 1, SRCCOPY);
    }
    ++v;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor_TwoBarsOfPixels);

struct Reporter : benchmark::ConsoleReporter {
  double change = 0, floor = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const double ns = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "BM_ChannelChange") change = ns;
      if (r.benchmark_name() == "BM_Floor_TwoBarsOfPixels") floor = ns;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication app(argc, argv);
  Application->Initialize();
  const auto mainForm = OpenMainForm();
  form = mainForm.get();
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.change > 0 && reporter.floor > 0) {
    std::printf("channel change: %.2f us; ratio to the 100 us budget: %.3f; ratio to the bare pixel floor: %.2f\n",
                reporter.change / 1000.0, reporter.change / kBudgetNs, reporter.change / reporter.floor);
  }
  benchmark::Shutdown();
  return 0;
}
