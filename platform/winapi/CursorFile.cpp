#include "CursorFile_p.h"

#include <QGuiApplication>

void CursorImage(const TCursorPicture& Picture, QImage& img, QPoint& hotSpot) {
  // On a scaled screen the picture is drawn at the screen's ratio, every
  // pixel a block of pixels with nothing smoothed; the toolkit takes the hot
  // spot in the image's own pixels, the middle of the hot pixel's block.
  const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
  const TCursorPicture p = Picture.Scaled(scale);
  img = QImage(p.Width, p.Height, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const char c = p.At(x, y);
      img.setPixel(x, y, c == '#' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0x00000000u);
    }
  img.setDevicePixelRatio(scale);
  hotSpot = QPoint(p.HotX, p.HotY);
}
