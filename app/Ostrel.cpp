// Start-up: the command line, the application object, its title, and then
// the main window and the message loop, or a pick with no window.
#include <cstdio>

#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Forms.h"
#include "OstrelMain.h"
#include "PickCommand.h"

namespace {

bool Flushed() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace

int main(int argc, char** argv) {
  // Help, the version and every mistake are answered before the toolkit
  // starts, so they need no display.
  const TCommandLine line = ParseCommandLine(argc, argv);
  switch (line.Action) {
    case TCommandLine::acHelp: std::fputs(UsageText().c_str(), stdout); return Flushed() ? 0 : 1;
    case TCommandLine::acVersion: std::puts("velmora " VELMORA_VERSION); return Flushed() ? 0 : 1;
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
