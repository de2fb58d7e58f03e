// The pattern window's pixels (velmora-test-pattern), in its own logical
// pixels at scale 1: flat colour A, flat colour B, then a one-pixel
// checkerboard of white and black starting white at its top-left.
// With --device-grid it shows the device-pixel grid instead: every device
// pixel a colour of its own, so a pick tells exactly which device pixel it
// read at any scale.
#pragma once

#include <QPoint>
#include <QRgb>
#include <QSize>

inline constexpr QSize kPatternSize(240, 120);
inline constexpr int kEdgeB = 80, kEdgeChecks = 160;  // where B and the checkerboard start
inline constexpr QRgb kPatternA = 0xFFC82850, kPatternB = 0xFF28A03C;

inline QRgb PatternPixel(QPoint p) {
  if (p.x() < kEdgeB) return kPatternA;
  if (p.x() < kEdgeChecks) return kPatternB;
  return (p.x() - kEdgeChecks + p.y()) % 2 == 0 ? 0xFFFFFFFF : 0xFF000000;
}

// The device-pixel grid: logical size kDeviceGridSize; its device pixel
// (i, j) from the window's top-left, at any whole scale up to 3, is red i,
// green j and blue kDeviceGridBlue.
inline constexpr QSize kDeviceGridSize(80, 80);
inline constexpr int kDeviceGridBlue = 0x5A;
inline QRgb DeviceGridPixel(int i, int j) { return qRgb(i, j, kDeviceGridBlue); }
// The device pixel a colour of the grid names; false for a colour it has not.
inline bool DeviceGridCell(QRgb color, QPoint& cell) {
  if (qBlue(color) != kDeviceGridBlue) return false;
  cell = QPoint(qRed(color), qGreen(color));
  return true;
}
