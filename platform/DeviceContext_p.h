// Layer-internal: what stands behind an HDC.
#pragma once

#include <QImage>
#include <QRect>

#include "Graphics.h"
#include "Types.h"

inline QRgb ToQRgb(TColor c) {
  auto u = static_cast<DWORD>(c);
  return qRgb(GetRValue(u), GetGValue(u), GetBValue(u));
}
inline TColor FromQRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }
inline QColor ToQColor(TColor c) { return QColor(ToQRgb(ColorToRGB(c))); }

struct TDeviceContext {
  virtual ~TDeviceContext() = default;
  // The canvas over this context, whose font and brush text drawing uses; may be null.
  TCanvas* canvas = nullptr;
  // The pixels to draw on, or null where there are none.
  virtual QImage* Surface() = 0;
  // Called after a drawing operation changed `r` of the surface.
  virtual void Flush(const QRect& r) { (void)r; }
  // A context without pixels of its own (a window being painted) takes a
  // picture here; false where it cannot.
  virtual bool DrawImage(int x, int y, const QImage& src, const QRect& from) {
    (void)x, (void)y, (void)src, (void)from;
    return false;
  }
  virtual DWORD ReadPixel(int x, int y) {
    QImage* img = Surface();
    if (!img || !img->valid(x, y)) return CLR_INVALID;
    return static_cast<DWORD>(FromQRgb(img->pixel(x, y)));
  }
};

// A device context over an image it owns (bitmaps).
// The logical size is kept apart from the image: a bitmap may be 128 x 0 for a
// moment (width set, height not yet), which an image cannot hold.
struct TImageDC : TDeviceContext {
  QImage image;
  int width = 0, height = 0;
  QImage* Surface() override { return image.isNull() ? nullptr : &image; }
};
