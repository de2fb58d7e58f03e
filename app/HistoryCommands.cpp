/*
 * Runs the history and palette commands on the stores handed in and returns text, errors and
 * status together, printing nothing itself. The history's problems are gathered after its entries
 * have been asked for, so one answer can carry both output and warnings.
 */
#include "HistoryCommands.h"

#include "PaletteImport.h"

namespace {

TCommandAnswer Failed(std::string problem) {
  TCommandAnswer a;
  a.Status = 2;
  a.Errors.push_back(std::move(problem));
  return a;
}

// The history's problems this run has not told yet; status 2 when the file could not be read at all.
void TellHistoryProblems(THistoryStore& history, TCommandAnswer& answer) {
  // Each call hands over one problem, and an empty string ends the loop.
  for (std::string p; !(p = history.TakeProblem()).empty();) answer.Errors.push_back(p);
  if (!history.Readable()) answer.Status = 2;
}

}  // namespace

TCommandAnswer PrintHistory(const TCommandLine& line, THistoryStore& history) {
  TCommandAnswer a;
  for (const THistoryEntry& e : history.Entries()) {
    const auto v = static_cast<DWORD>(e.Color);
    a.Out += PickText(line, GetRValue(v), GetGValue(v), GetBValue(v)) + "\n";
  }
  TellHistoryProblems(history, a);
  return a;
}

TCommandAnswer ExportPalette(const TCommandLine& line, THistoryStore& history, TPaletteStore& palettes) {
  if (line.ExportName == kHistoryName) {
    TCommandAnswer a;
    a.Out = PaletteFileBytes(line.ExportFormat, HistoryPalette(history.Entries()));
    TellHistoryProblems(history, a);
    // Status is set here when the history could not be read; the bytes are dropped so that an
    // empty palette does not pass for an export.
    if (a.Status) a.Out.clear();
    return a;
  }
  TPalette palette;
  std::string problem;
  if (!palettes.Load(line.ExportName, palette, problem)) return Failed("cannot export: " + problem);
  TCommandAnswer a;
  a.Out = PaletteFileBytes(line.ExportFormat, palette);
  return a;
}

TCommandAnswer ImportPalette(const TCommandLine& line, TPaletteStore& palettes) {
  TPalette palette;
  std::string problem;
  if (!ReadPaletteToImport(line.ImportFile, palette, problem)) return Failed(problem);
  // The name Import returns is printed, not palette.Name; an empty one means failure.
  const std::string name = palettes.Import(palette, palette.Name, problem);
  if (name.empty()) return Failed("cannot import: " + problem);
  TCommandAnswer a;
  a.Out = name + "\n";
  return a;
}
