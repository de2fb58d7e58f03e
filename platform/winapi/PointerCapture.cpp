// The pointer's position, moving it, and capturing it for one window.
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <vector>

#include "Window_p.h"
#include "PointerCapture_p.h"
#include "ScreenMapping_p.h"
#include "X11Screen_p.h"

namespace {
HWND& Captured() {
  static HWND captured = nullptr;
  return captured;
}

// While the mouse is captured every pointer event comes to this program, so
// the pointer's position is known without asking the display server (a round
// trip each time, which would double the cost of an eyedropper sample). The
// events carry the exact device-independent position, which maps back to the
// physical pixel the server reported.
class PointerTracker : public QObject {
 public:
  QPoint physical;
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        physical = NativeFromLogical(static_cast<QMouseEvent*>(e)->globalPosition());
        break;
      default:
        break;
    }
    return QObject::eventFilter(o, e);
  }
};
PointerTracker& Tracker() {
  static PointerTracker* tracker = new PointerTracker;  // lives as long as the process
  return *tracker;
}
// The pointer asked of the display server, or (without an X11 server) the
// toolkit's whole-pixel position mapped to physical pixels.
QPoint AskPointer() {
  QPoint p;
  if (QueryPointerOnX11(p)) return p;
  return NativeFromLogical(QPointF(QCursor::pos()));
}
void TrackPointer(bool on) {
  if (!qApp) return;
  if (on) {
    Tracker().physical = AskPointer();
    qApp->installEventFilter(&Tracker());
  } else {
    qApp->removeEventFilter(&Tracker());
  }
}
std::vector<std::function<void()>>& CaptureLossListeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}
void CaptureLost() {
  auto listeners = std::move(CaptureLossListeners());
  CaptureLossListeners().clear();
  for (auto& l : listeners) l();
}
}  // namespace

BOOL GetCursorPos(TPoint* pt) {
  if (!pt) return 0;
  const QPoint p = Captured() ? Tracker().physical : AskPointer();
  *pt = Point(p.x(), p.y());
  return 1;
}

BOOL SetCursorPos(int X, int Y) {
  if (!WarpPointerOnX11(QPoint(X, Y))) QCursor::setPos(LogicalFromNative(QPoint(X, Y)).toPoint());
  // The server's report of the move comes later; the next tick must not wait
  // for it. Asking is one round trip, and answers where the server put the
  // pointer, kept on the screen.
  if (Captured()) Tracker().physical = AskPointer();
  return 1;
}

void OnCaptureLost(std::function<void()> listener) { CaptureLossListeners().push_back(std::move(listener)); }

HWND SetCapture(HWND wnd) {
  HWND previous = Captured();
  if (previous && previous != wnd) {
    if (previous->widget) previous->widget->releaseMouse();
    CaptureLost();
  }
  if (!previous && wnd) TrackPointer(true);
  if (previous && !wnd) TrackPointer(false);
  Captured() = wnd;
  if (wnd && wnd->widget) wnd->widget->grabMouse();
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = Captured();
  if (!previous) return 1;
  Captured() = nullptr;
  TrackPointer(false);
  if (previous->widget) previous->widget->releaseMouse();
  CaptureLost();
  return 1;
}

HWND GetCapture() { return Captured(); }
