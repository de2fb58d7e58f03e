// Cost of laying out the hexagon picker and of matching a colour against its
// cells, each against a floor measured in the same run: one walk over the
// cell list that only reads every cell's stored colour.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "Forms.h"
#include "MCColors.h"

namespace {

class Panel : public TMCColorPanel {
 public:
  Panel() : TMCColorPanel(nullptr) {}
  using TMCColorPanel::BuildCells;
  const TCellsList& Cells() const { return *FColorCells; }
};

constexpr TColor kNoCellHasIt = 0x123456;

void CellWalkFloor(benchmark::State& state) {
  Panel p;
  const TCellsList& cells = p.Cells();
  for (auto _ : state) {
    TColor sum = 0;
    for (int i = 0; i < cells.Count(); ++i) sum ^= cells.Cells(i)->Color;
    benchmark::DoNotOptimize(sum);
  }
}

void BuildCells(benchmark::State& state) {
  Panel p;
  for (auto _ : state) p.BuildCells();
}

// Every call clears the (empty) selection and walks all cells without a match.
void SetColorFullWalk(benchmark::State& state) {
  Panel p;
  p.SetBlackness(static_cast<Byte>(state.range(0)));
  for (auto _ : state) p.SetColor(kNoCellHasIt);
  if (p.Color() != clWhite) state.SkipWithError("a cell matched the colour");
}

// Keeps each benchmark's time per iteration so the ratios can be printed; with
// repetitions the median stands for the benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Iteration && !medians.count(name))
        nsPerOp[name] = r.GetAdjustedRealTime();
      else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians.insert(name), nsPerOp[name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nsPerOp;
  std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  benchmark::RegisterBenchmark("CellWalkFloor", CellWalkFloor)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("BuildCells", BuildCells)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("SetColorFullWalk", SetColorFullWalk)
      ->ArgName("blackness")->Arg(0)->Arg(50)->Unit(benchmark::kNanosecond);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto floor = reporter.nsPerOp.find("CellWalkFloor");
  if (floor == reporter.nsPerOp.end() || floor->second <= 0) return 0;
  for (const auto& [name, ns] : reporter.nsPerOp)
    if (name != floor->first)
      std::printf("ratio: %s %.1f ns / floor %.1f ns = %.2f\n", name.c_str(), ns, floor->second,
                  ns / floor->second);
  return 0;
}
