#include "Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QSettings>
#include <QWindow>
#include <xcb/xcb.h>

#include "AccessibleFactory_p.h"
#include "Accessible_p.h"
#include "ClassicStyle_p.h"
#include "ClipboardAfterExit.h"
#include "Fonts_p.h"
#include "Forms.h"
#include "Forms_p.h"
#include "Program.h"
#include "ProgramIcon_p.h"
#include "Signals_p.h"
#include "X11Screen_p.h"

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

// ---- the desktop's id ----------------------------------------------------------
// The id under which the desktop knows this program: Wayland's app id and the
// class part of X11's WM_CLASS, both matched against the desktop entry's name.

namespace {

// On X11 the toolkit takes the class from the application's name, which here
// is the program's title (the caption of a window without one), so each
// top-level window gets the id set on it as soon as it exists, before it is
// mapped, whoever created it (the toolkit's own dialogs included).
class WindowClassSetter : public QObject {
 public:
  WindowClassSetter(QObject* parent, const QByteArray& id) : QObject(parent) {
    // ICCCM: the instance name first (as the toolkit picks it), then the class.
    QByteArray instance = qgetenv("RESOURCE_NAME");
    if (instance.isEmpty()) instance = QFileInfo(QCoreApplication::arguments().value(0)).fileName().toLocal8Bit();
    if (instance.isEmpty()) instance = id;
    wmClass_ = instance + '\0' + id + '\0';
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
      auto* w = qobject_cast<QWindow*>(o);
      if (w && !w->parent()) SetClass(static_cast<xcb_window_t>(w->winId()));
    }
    return false;
  }

 private:
  void SetClass(xcb_window_t window) const {
    xcb_connection_t* c = ToolkitX11Connection();
    if (!c) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(wmClass_.size()), wmClass_.constData());
    xcb_flush(c);
  }

  QByteArray wmClass_;
};

}  // namespace

void TApplication::SetApplicationId(const std::string& id) {
  static QPointer<WindowClassSetter> setter;
  delete setter;
  const QString q = QString::fromStdString(id);
  QGuiApplication::setDesktopFileName(q);
  if (QGuiApplication::platformName() != QLatin1String("xcb") || id.empty()) return;
  setter = new WindowClassSetter(qApp, q.toUtf8());
  qApp->installEventFilter(setter);
}
