// The part of the program that runs on the toolkit: the display check, the
// application object, its title, and then the main window and the message
// loop, or a pick with no window.
#include "ToolkitMain.h"

#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Forms.h"
#include "OstrelMain.h"
#include "PickCommand.h"

// The one name the part shows the start.
extern "C" __attribute__((visibility("default"))) int VelmoraToolkitMain(int argc, char** argv, TX11PickGrab* Grab) {
  // The start has answered everything else: this is a window or a pick.
  const TCommandLine line = ParseCommandLine(argc, argv);
  if (const std::string missing = MissingDisplay(line.Platform, line.Display); !missing.empty()) {
    DropGrab(Grab);
    std::fprintf(stderr, "velmora: %s\n", missing.c_str());
    return 2;
  }
  ExitQuietlyIfTheToolkitCannotStart();
  TApplication app(argc, argv);
  ToolkitStarted();
  Application->SetApplicationId(VELMORA_APP_ID);
  if (line.Action == TCommandLine::acPick) return RunPick(line, Grab);
  DropGrab(Grab);
  Application->Initialize();
  Application->SetTitle(u"RGB Velmora");
  Application->CreateForm(MainForm);
  Application->Run();
  return 0;
}
