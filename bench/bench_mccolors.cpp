// Cost of laying out the hexagon picker, of matching a colour against its
// cells, of hit-testing a point and of one full paint, each against a floor
// measured in the same run: for the cell work one walk over the cell list
// that only reads every cell's stored colour; for the paint, filling the
// panel's bitmap once and copying it out, the least any paint must do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "Forms.h"
#include "MCColors.h"
#include "Messages.h"
#include "PanelAccess.h"

namespace {

using Panel = PanelAccess;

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

// Left of the blackness bar, below the swatches and beside the honeycomb:
// every cell is tried, each honeycomb cell with its own region.
void CellAtPosNoCell(benchmark::State& state) {
  Panel p;
  for (auto _ : state) benchmark::DoNotOptimize(p.CellAtPos(107, 110));
  if (p.CellAtPos(107, 110)) state.SkipWithError("a cell lies at the probe point");
}

void PaintFloor(benchmark::State& state) {
  TBitmap picture, target;
  picture.SetSize(120, 210);
  target.SetSize(120, 210);
  for (auto _ : state) {
    picture.Canvas()->FillRect(Rect(0, 0, 120, 210));
    BitBlt(target.Canvas()->Handle(), 0, 0, 120, 210, picture.Canvas()->Handle(), 0, 0, SRCCOPY);
  }
}

// A default panel, White selected, drawn into a bitmap's device context.
void FullPaint(benchmark::State& state) {
  Panel p;
  TBitmap target;
  target.SetSize(p.Width(), p.Height());
  const auto dc = reinterpret_cast<WPARAM>(target.Canvas()->Handle());
  for (auto _ : state) p.Perform(WM_PAINT, dc);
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
  benchmark::RegisterBenchmark("CellAtPosNoCell", CellAtPosNoCell)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("PaintFloor", PaintFloor)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("FullPaint", FullPaint)->Unit(benchmark::kNanosecond);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The paint has its own floor; everything else walks the cells.
  auto floorOf = [](const std::string& name) {
    return name.rfind("FullPaint", 0) == 0 ? std::string("PaintFloor") : std::string("CellWalkFloor");
  };
  for (const auto& [name, ns] : reporter.nsPerOp) {
    if (name == "CellWalkFloor" || name == "PaintFloor") continue;
    const auto floor = reporter.nsPerOp.find(floorOf(name));
    if (floor == reporter.nsPerOp.end() || floor->second <= 0) continue;
    std::printf("ratio: %s %.1f ns / %s %.1f ns = %.2f\n", name.c_str(), ns, floor->first.c_str(),
                floor->second, ns / floor->second);
  }
  return 0;
}
