// What the history costs the program: reading a full history (a hundred
// colours) as the first look at it does, against the floor of reading the
// same file's bytes with no parsing at all; and one colour added (the lock,
// the file read again, written in one step and flushed to the disk), which
// a pick or a copy pays. Plain C++: the store on a folder of the run's own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "HistoryFile.h"
#include "HistoryStore.h"
#include "TestFolder.h"

namespace {

TestFolder* folder = nullptr;

std::string FullHistoryText() {
  std::vector<THistoryEntry> entries;
  for (int i = 0; i < static_cast<int>(kHistoryCapacity); ++i) entries.push_back({RGB(i, 255 - i, 2 * i), 1799101800 + i});
  return HistoryFileText(entries);
}

// The first look: the folder opened, the file read and parsed.
void BM_ReadFullHistory(benchmark::State& state) {
  for (auto _ : state) {
    THistoryStore store({*folder / "velmora", {}});
    benchmark::DoNotOptimize(store.Entries().data());
  }
}
BENCHMARK(BM_ReadFullHistory);

// The floor: the file's bytes read, nothing made of them.
void BM_Floor_ReadTheFile(benchmark::State& state) {
  const std::string path = *folder / "velmora/history";
  char buffer[8192];
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
    ::close(fd);
  }
}
BENCHMARK(BM_Floor_ReadTheFile);

// A pick joining a full history, on the disk the run's temporary folder is on.
void BM_AddToFullHistory(benchmark::State& state) {
  THistoryStore store({*folder / "added/velmora", {}});
  for (int i = 0; i < static_cast<int>(kHistoryCapacity); ++i) store.Add(RGB(i, 0, 0), i);
  int i = 0;
  for (auto _ : state) store.Add(RGB(i++ % 200, 7, 7));
}
BENCHMARK(BM_AddToFullHistory)->Unit(benchmark::kMicrosecond);

struct Reporter : benchmark::ConsoleReporter {
  double read = 0, floor = 0, add = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const double ns = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond ? 1000 : 1);
      if (r.benchmark_name() == "BM_ReadFullHistory") read = ns;
      if (r.benchmark_name() == "BM_Floor_ReadTheFile") floor = ns;
      if (r.benchmark_name() == "BM_AddToFullHistory") add = ns;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  TestFolder own("velmora-bench");
  folder = &own;
  {
    ::mkdir((own / "velmora").c_str(), 0700);
    const std::string text = FullHistoryText();
    const int fd = ::open((own / "velmora/history").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 1;
    ::close(fd);
  }
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.read > 0 && reporter.floor > 0)
    std::printf("a full history read: %.1f us; ratio to reading its bytes alone: %.2f; one colour added: %.0f us\n",
                reporter.read / 1000.0, reporter.read / reporter.floor, reporter.add / 1000.0);
  benchmark::Shutdown();
  return 0;
}
