// The id under which the desktop knows this program: Wayland's app id and the
// class part of X11's WM_CLASS, both matched against the desktop entry's name.
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWindow>
#include <xcb/xcb.h>

#include "Forms.h"
#include "WinApi_p.h"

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
