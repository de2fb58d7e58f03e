// Start-up: the command line and its answers, which need no display (help,
// the version, the contrast, the history and the palettes), then for a pick
// its grab, and then the toolkit's part of the program (ToolkitMain.cpp):
// the main window, or the pick with no window. Nothing here loads the
// toolkit, so the pick's cursor shows as the key is pressed.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "EyedropperCursor.h"
#include "HistoryCommands.h"
#include "StandardStreams.h"
#include "ToolkitMain.h"
#include "ToolkitPart.h"
#include "UserStores.h"
#include "Version.h"
#include "X11PickGrab.h"

namespace {

// Help or the version on standard output; one line on standard error when
// it cannot be written.
int Answer(const std::string& text) {
  const std::string why = WriteStandardOutput(text);
  if (why.empty()) return 0;
  std::fprintf(stderr, "velmora: standard output could not be written: %s\n", why.c_str());
  return 1;
}

// What the history and palette options print: the problems first, one line
// each, then the text (bytes, for ase) on standard output.
int Answer(const TCommandAnswer& answer) {
  for (const std::string& line : answer.Errors) std::fprintf(stderr, "velmora: %s\n", line.c_str());
  if (answer.Out.empty()) return answer.Status;
  if (const std::string why = WriteStandardOutput(answer.Out); !why.empty()) {
    std::fprintf(stderr, "velmora: standard output could not be written: %s\n", why.c_str());
    return 2;
  }
  return answer.Status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file or a connection that could take their numbers.
  MakeStandardStreamsSafe();
  // Help, the version and every mistake are answered before the toolkit
  // starts, so they need no display.
  const TCommandLine line = ParseCommandLine(argc, argv);
  switch (line.Action) {
    case TCommandLine::acHelp: return Answer(UsageText());
    case TCommandLine::acVersion: return Answer("velmora " VELMORA_VERSION "\n");
    case TCommandLine::acContrast: return Answer(ContrastReport(line.ContrastA, line.ContrastB));
    case TCommandLine::acHistory: return Answer(PrintHistory(line, UserHistory()));
    case TCommandLine::acExport: return Answer(ExportPalette(line, UserHistory(), UserPalettes()));
    case TCommandLine::acImport: return Answer(ImportPalette(line, UserPalettes()));
    case TCommandLine::acError:
      std::fprintf(stderr, "velmora: %s; try 'velmora --help'\n", line.Error.c_str());
      return 2;
    default: break;
  }
  // The pick takes the pointer first; the toolkit starts while it is held.
  TX11PickGrab* grab = nullptr;
  if (line.Action == TCommandLine::acPick) grab = GrabBeforeToolkit(kEyedropperCursor, line.Platform, line.Display);
  std::string why;
  if (auto* run = reinterpret_cast<TToolkitMain>(LoadToolkitPart(kToolkitMainName, why))) return run(argc, argv, grab);
  DropGrab(grab);
  std::fprintf(stderr, "velmora: the program is incomplete: %s\n", why.c_str());
  return 2;
}
