// Start-up: the application object, its title, the main window, the message loop.
#include "Forms.h"
#include "OstrelMain.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  Application->Initialize();
  Application->SetTitle(u"RGB Velmora");
  Application->CreateForm(MainForm);
  Application->Run();
  return 0;
}
