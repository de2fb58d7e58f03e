// Layer-internal: the rasteriser. Single logical pixels, spans and lines of
// a surface at any scale, as the canvas and the frames plot them.
#pragma once

#include <QImage>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "DeviceContext_p.h"
#include "Types.h"

inline constexpr QRgb kRgbMask = 0x00FFFFFF;

// A surface seen in logical pixels. On a scaled surface each logical pixel
// is the block of device pixels it covers; a whole-number ratio takes a
// shortcut past the general mapping.
struct Raster {
  explicit Raster(QImage& img)
      : bits(reinterpret_cast<uchar*>(img.bits())), stride(img.bytesPerLine()), deviceWidth(img.width()),
        deviceHeight(img.height()), scale(ScaleOf(img)), whole(scale == std::floor(scale) ? static_cast<int>(scale) : 0),
        width(LogicalExtent(deviceWidth, scale)), height(LogicalExtent(deviceHeight, scale)) {}
  uchar* bits;
  qsizetype stride;
  int deviceWidth, deviceHeight;
  double scale;
  int whole;  // the ratio when it is a whole number, else 0
  int width, height;

  QRgb* Row(int deviceY) const { return reinterpret_cast<QRgb*>(bits + deviceY * stride); }
  int Device(int v) const { return whole ? v * whole : DevicePos(v, scale); }
  // Device columns [first, last) of logical columns [x0, x1), inside the surface.
  void Columns(int x0, int x1, int& first, int& last) const {
    first = Device(x0);
    last = std::min(Device(x1), deviceWidth);
  }
  void Rows(int y, int& first, int& last) const {
    first = Device(y);
    last = std::min(Device(y + 1), deviceHeight);
  }
  // Writes or inverts one logical pixel, clipped to the surface.
  void Plot(int x, int y, QRgb color, bool xorMode) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (whole == 1) {
      QRgb& px = Row(y)[x];
      px = xorMode ? (px ^ (color & kRgbMask)) : color;
      return;
    }
    int c0, c1, r0, r1;
    Columns(x, x + 1, c0, c1);
    Rows(y, r0, r1);
    for (int dy = r0; dy < r1; ++dy) {
      QRgb* row = Row(dy);
      for (int dx = c0; dx < c1; ++dx) row[dx] = xorMode ? (row[dx] ^ (color & kRgbMask)) : color;
    }
  }
  // Fills logical pixels [x0, x1) of logical row y.
  void Span(int y, int x0, int x1, QRgb color) const {
    if (y < 0 || y >= height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (x0 >= x1) return;
    int c0, c1, r0, r1;
    Columns(x0, x1, c0, c1);
    Rows(y, r0, r1);
    for (int dy = r0; dy < r1; ++dy) std::fill(Row(dy) + c0, Row(dy) + c1, color);
  }
};

// Writes or inverts single logical pixels of a surface in one colour.
struct Plotter {
  Plotter(QImage& img, QRgb c, bool x) : raster(img), color(c), xorMode(x) {}
  Raster raster;
  QRgb color;
  bool xorMode;
  void operator()(int x, int y) const { raster.Plot(x, y, color, xorMode); }
};

// Fills logical pixels [x0, x1) of logical row y.
inline void FillSpan(QImage& img, int y, int x0, int x1, QRgb color) { Raster(img).Span(y, x0, x1, color); }

// floor(p / q) rounded half up, for q > 0.
inline int RoundRatio(long long p, long long q) {
  const long long n = 2 * p + q, d = 2 * q;
  return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d));
}

// The pixels of a line from a up to, not including, b: one per step along
// the longer axis, the other coordinate rounded half up.
inline void LinePixels(TPoint a, TPoint b, std::vector<QPoint>& out) {
  const int dx = b.X - a.X, dy = b.Y - a.Y;
  const int n = std::max(std::abs(dx), std::abs(dy));
  for (int i = 0; i < n; ++i) {
    if (std::abs(dx) >= std::abs(dy)) {
      const int sx = dx > 0 ? 1 : -1;
      out.emplace_back(a.X + i * sx, a.Y + RoundRatio(static_cast<long long>(i) * dy, std::abs(dx)));
    } else {
      const int sy = dy > 0 ? 1 : -1;
      out.emplace_back(a.X + RoundRatio(static_cast<long long>(i) * dx, std::abs(dy)), a.Y + i * sy);
    }
  }
}

// A wide pen covers a square of its width around every pixel of the thin line.
inline void Widen(std::vector<QPoint>& pts, int width) {
  if (width <= 1) return;
  std::vector<QPoint> wide;
  wide.reserve(pts.size() * static_cast<size_t>(width * width));
  const int lo = -(width - 1) / 2;
  for (const QPoint& p : pts)
    for (int dy = lo; dy < lo + width; ++dy)
      for (int dx = lo; dx < lo + width; ++dx) wide.emplace_back(p.x() + dx, p.y() + dy);
  pts = std::move(wide);
}

inline void Unique(std::vector<QPoint>& pts) {
  auto less = [](const QPoint& a, const QPoint& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
  std::sort(pts.begin(), pts.end(), less);
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
}

inline bool Contains(const std::vector<QPoint>& sorted, int x, int y) {
  auto less = [](const QPoint& a, const QPoint& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
  return std::binary_search(sorted.begin(), sorted.end(), QPoint(x, y), less);
}
