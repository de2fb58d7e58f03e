// Layer-internal: the toolkit's device-independent coordinates and the
// display server's physical pixels, one into the other.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>

class QScreen;

// Between the toolkit's device-independent global coordinates and the display
// server's physical pixels.
QPoint NativeFromLogical(QPointF p);
QPointF LogicalFromNative(QPoint p);
// A screen's rectangle in the display server's physical pixels.
QRect NativeScreenGeometry(const QScreen* s);
// The screen that shows a physical point (else the primary one), and its
// rectangle in physical pixels.
QScreen* NativeScreenAt(QPoint physical, QRect* nativeRect);
