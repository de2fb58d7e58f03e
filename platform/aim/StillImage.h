// Where the pixels of a still image of the whole desktop lie. The image
// covers the union of the screens' device-independent rectangles at a
// uniform ratio of image pixels to device-independent ones (the compositor
// takes it at its screens' scale), so on a scaled screen one logical pixel
// spans several image pixels and a pointer position's fraction decides
// which. Plain arithmetic: no screen, no image.
#pragma once

#include <vector>

#include "Types.h"

// A rectangle in device-independent pixels, which need not be whole.
struct TRectF {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TStillImageGeometry {
  TRectF Desktop;                // the union of the screens
  double ScaleX = 1, ScaleY = 1;  // image pixels per device-independent pixel
  int ImageWidth = 0, ImageHeight = 0;
};

// The geometry of an image of ImageWidth x ImageHeight pixels taken of the
// desktop made of Screens. No screens or an empty image: a ratio of 1.
TStillImageGeometry StillImageGeometry(const std::vector<TRectF>& Screens, int ImageWidth, int ImageHeight);
// The whole number at or below an image position. Products of a ratio like
// 1.25 and a position can miss a whole number by the last bit; a position on
// a pixel's edge belongs to the pixel after it. No call into the maths
// library: every pointer move pays for two of these.
inline int StillImagePixelOf(double ImagePosition) {
  const double v = ImagePosition + 1e-7;
  const int i = static_cast<int>(v);
  return v < i ? i - 1 : i;
}
// The image pixel under the point (X, Y): the one whose square holds it. It
// may lie outside the image, for a point off every screen.
inline TPoint StillImagePixel(const TStillImageGeometry& G, double X, double Y) {
  return Point(StillImagePixelOf((X - G.Desktop.Left) * G.ScaleX), StillImagePixelOf((Y - G.Desktop.Top) * G.ScaleY));
}
// The image pixels a screen shows, right and bottom edges excluded, the
// edges on the pixel grid as StillImagePixel draws it.
TRect StillImageRect(const TStillImageGeometry& G, const TRectF& Screen);
