// The pattern window's pixels (velmora-test-pattern), in its own logical
// pixels at scale 1: flat colour A, flat colour B, then a one-pixel
// checkerboard of white and black starting white at its top-left.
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
