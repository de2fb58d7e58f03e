// Start-up: the application object, its title, the main window, the message loop.
#include <cstdio>
#include <cstring>

#include "Forms.h"
#include "OstrelMain.h"

namespace {

constexpr const char kUsage[] =
    "Usage: velmora [OPTION]\n"
    "Pick a colour with three RGB channel rows, a screen eyedropper or a colour\n"
    "dialog, and copy it as text for source code or a web page.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "The toolkit's own options (-platform, -display, ...) are accepted too.\n";

// Answers --help and --version before the toolkit starts, so both work
// without a display. Returns true when the program has nothing more to do.
bool AnsweredFromCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("velmora " VELMORA_VERSION);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredFromCommandLine(argc, argv)) return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  TApplication app(argc, argv);
  Application->SetApplicationId(VELMORA_APP_ID);
  Application->Initialize();
  Application->SetTitle(u"RGB Velmora");
  Application->CreateForm(MainForm);
  Application->Run();
  return 0;
}
