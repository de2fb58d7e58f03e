#include "Application.h"

#include <QApplication>
#include <QSettings>

#include "Accessible_p.h"
#include "ClassicStyle_p.h"
#include "Clipboard.h"
#include "Fonts_p.h"
#include "Forms.h"
#include "Forms_p.h"
#include "Program.h"
#include "ProgramIcon_p.h"
#include "Signals_p.h"

TApplication* Application = nullptr;

// ---- application ---------------------------------------------------------------

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
  if (!qApp) {
    new QApplication(argc, argv);
    ownsToolkit_ = true;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  InstallAccessibility();
  Application = this;
  Screen = new TScreen(this);
}

TApplication::~TApplication() {
  DestroyComponents();
  if (keepClipboard_) KeepClipboardAfterExit();
  Screen = nullptr;
  if (Application == this) Application = nullptr;
  if (ownsToolkit_) delete qApp;
}

bool TApplication::KeepClipboardNow() {
  keepClipboard_ = false;
  return KeepClipboardAfterExit();
}

void TApplication::Initialize() {
  // The program keeps nothing between runs, but Qt's own dialogs remember
  // state (the colour dialog its custom colours) in the user's settings.
  // Their user-scope settings go where the program says nothing can be kept.
  if (const std::string& none = Program().NoSettingsPath; !none.empty())
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(none));
  QApplication::setStyle(MakeClassicMetricsStyle());
  InitializeFonts();
  QApplication::setWindowIcon(ProgramIcon(qApp->devicePixelRatio()));
}

void TApplication::SetTitle(const String& t) {
  title_ = t;
  // Not the display name: the toolkit would append that to every window caption.
  QGuiApplication::setApplicationName(QString::fromStdU16String(t));
}

void TApplication::Run() {
  // A signal ends the program the way the close box does: the main window's
  // close runs, and a copy on the clipboard is handed on at exit.
  OnTerminationSignals([] {
    if (!Application || Application->Terminated()) return;
    if (TForm* main = Application->MainForm()) main->Close();
    // A window that refuses to close does not keep a signalled program alive.
    if (!Application->Terminated()) Application->Terminate();
  });
  CloseWhenMainWindowDestroyed();
  if (mainForm_) mainForm_->Show();
  if (!terminated_) QApplication::exec();
}

void TApplication::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() {
  terminated_ = true;
  QApplication::quit();
}
