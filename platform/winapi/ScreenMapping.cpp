// The toolkit places windows and reports the pointer in device-independent
// pixels; the display server's screen is in physical ones. On a scaled
// screen the two differ by the screen's ratio, measured from the screen's
// own top-left corner, which both share. Everything that touches the screen
// (the pointer, the pixels read, the cursor) goes through these.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "ScreenMapping_p.h"
#include "X11Screen_p.h"

namespace {

// The screen whose device-independent area holds the point, else the primary one.
QScreen* ScreenOfLogical(QPointF p) {
  for (QScreen* s : QGuiApplication::screens())
    if (QRectF(s->geometry()).contains(p)) return s;
  return QGuiApplication::primaryScreen();
}

// A screen's rectangle in physical pixels. Its device-independent size times
// the ratio can miss by a pixel at a fractional ratio (1024 / 1.5 is no whole
// number), so a lone screen on X11 takes the root window's own size.
QRect NativeGeometry(const QScreen* s) {
  const QRect g = s->geometry();
  QSize root;
  if (QGuiApplication::screens().size() == 1 && X11RootSize(root)) return QRect(g.topLeft(), root);
  const qreal f = s->devicePixelRatio();
  return QRect(g.topLeft(), QSize(static_cast<int>(std::lround(g.width() * f)), static_cast<int>(std::lround(g.height() * f))));
}

QScreen* ScreenOfNative(QPoint p) {
  for (QScreen* s : QGuiApplication::screens())
    if (NativeGeometry(s).contains(p)) return s;
  return QGuiApplication::primaryScreen();
}

}  // namespace

QRect NativeScreenGeometry(const QScreen* s) { return s ? NativeGeometry(s) : QRect(); }

QPoint NativeFromLogical(QPointF p) {
  const QScreen* s = qApp ? ScreenOfLogical(p) : nullptr;
  if (!s || s->devicePixelRatio() == 1.0) return p.toPoint();
  const QPointF origin = s->geometry().topLeft();
  const QPointF native = origin + (p - origin) * s->devicePixelRatio();
  // Positions from the server are whole pixels; the division and the
  // multiplication leave only a rounding error to take away.
  return QPoint(static_cast<int>(std::floor(native.x() + 0.5)), static_cast<int>(std::floor(native.y() + 0.5)));
}

QPointF LogicalFromNative(QPoint p) {
  const QScreen* s = qApp ? ScreenOfNative(p) : nullptr;
  if (!s || s->devicePixelRatio() == 1.0) return QPointF(p);
  const QPointF origin = s->geometry().topLeft();
  return origin + (QPointF(p) - origin) / s->devicePixelRatio();
}

QScreen* NativeScreenAt(QPoint p, QRect* nativeRect) {
  QScreen* s = qApp ? ScreenOfNative(p) : nullptr;
  if (nativeRect) *nativeRect = s ? NativeGeometry(s) : QRect();
  return s;
}
