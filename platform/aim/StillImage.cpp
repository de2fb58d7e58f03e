/*
 * Measures the union of the screens and the image's ratio to it, then places a screen in the image
 * through the same rounding a single point gets.
 */
#include "StillImage.h"

#include <algorithm>


TStillImageGeometry StillImageGeometry(const std::vector<TRectF>& Screens, int ImageWidth, int ImageHeight) {
  TStillImageGeometry g;
  g.ImageWidth = std::max(ImageWidth, 0);
  g.ImageHeight = std::max(ImageHeight, 0);
  if (Screens.empty()) return g;
  double left = Screens[0].Left, top = Screens[0].Top;
  double right = left + Screens[0].Width, bottom = top + Screens[0].Height;
  for (const TRectF& s : Screens) {
    left = std::min(left, s.Left);
    top = std::min(top, s.Top);
    right = std::max(right, s.Left + s.Width);
    bottom = std::max(bottom, s.Top + s.Height);
  }
  g.Desktop = TRectF{left, top, right - left, bottom - top};
  // Each axis has its own ratio: 3840 image pixels over a desktop 3072 wide give 1.25. An empty
  // side keeps 1 and is never divided by.
  if (g.Desktop.Width > 0 && g.ImageWidth > 0) g.ScaleX = g.ImageWidth / g.Desktop.Width;
  if (g.Desktop.Height > 0 && g.ImageHeight > 0) g.ScaleY = g.ImageHeight / g.Desktop.Height;
  return g;
}

TRect StillImageRect(const TStillImageGeometry& G, const TRectF& Screen) {
  const TPoint topLeft = StillImagePixel(G, Screen.Left, Screen.Top);
  const TPoint end = StillImagePixel(G, Screen.Left + Screen.Width, Screen.Top + Screen.Height);
  // With an empty image the ratio stays 1, and this cut brings the far edges down to 0.
  return Rect(topLeft.X, topLeft.Y, std::min(end.X, G.ImageWidth), std::min(end.Y, G.ImageHeight));
}
