// Start-up: the command line, the application object, its title, and then
// the main window and the message loop, or a pick with no window. What
// needs no display (help, the version, the contrast, the history and the
// palettes) is answered before the toolkit starts.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Forms.h"
#include "HistoryCommands.h"
#include "OstrelMain.h"
#include "PickCommand.h"
#include "StandardStreams.h"
#include "UserStores.h"
#include "Version.h"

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
  if (const std::string missing = MissingDisplay(line.Platform, line.Display); !missing.empty()) {
    std::fprintf(stderr, "velmora: %s\n", missing.c_str());
    return 2;
  }
  ExitQuietlyIfTheToolkitCannotStart();
  TApplication app(argc, argv);
  ToolkitStarted();
  Application->SetApplicationId(VELMORA_APP_ID);
  if (line.Action == TCommandLine::acPick) return RunPick(line);
  Application->Initialize();
  Application->SetTitle(u"RGB Velmora");
  Application->CreateForm(MainForm);
  Application->Run();
  return 0;
}
