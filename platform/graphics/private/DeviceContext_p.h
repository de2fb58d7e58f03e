// Layer-internal: what stands behind an HDC.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cmath>

#include "Graphics.h"
#include "ScreenReader.h"
#include "Types.h"

inline QRgb ToQRgb(TColor c) {
  auto u = static_cast<DWORD>(c);
  return qRgb(GetRValue(u), GetGValue(u), GetBValue(u));
}
inline TColor FromQRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }
inline QColor ToQColor(TColor c) { return QColor(ToQRgb(ColorToRGB(c))); }

// Surfaces are allocated at the screen's device pixel ratio, and the canvas
// speaks logical pixels: logical pixel x of a surface at `scale` covers the
// device columns [DevicePos(x), DevicePos(x + 1)), with no gaps and no
// overlaps at any ratio. At ratio 1 the two are the same.
inline int DevicePos(int v, double scale) {
  return scale == 1.0 ? v : static_cast<int>(std::floor(v * scale + 0.5));
}
inline double ScaleOf(const QImage& img) { return img.devicePixelRatio(); }
// The logical size of a surface allocated by AllocateSurface.
inline int LogicalExtent(int device, double scale) {
  return scale == 1.0 ? device : static_cast<int>(std::floor(device / scale + 0.5));
}
inline QImage AllocateSurface(int w, int h, double scale, QImage::Format format = QImage::Format_RGB32) {
  QImage img(DevicePos(std::max(w, 0), scale), DevicePos(std::max(h, 0), scale), format);
  img.setDevicePixelRatio(scale);
  return img;
}
// Whether logical pixel (x, y) lies on the surface.
inline bool LogicallyValid(const QImage& img, int x, int y) {
  const double s = ScaleOf(img);
  return x >= 0 && y >= 0 && x < LogicalExtent(img.width(), s) && y < LogicalExtent(img.height(), s);
}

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
  // `to` is in logical pixels, `from` in the source's device pixels.
  virtual bool DrawImage(const QRect& to, const QImage& src, const QRect& from) {
    (void)to, (void)src, (void)from;
    return false;
  }
  // A logical pixel reads as the top-left device pixel it covers.
  virtual DWORD ReadPixel(int x, int y) {
    QImage* img = Surface();
    if (!img || !LogicallyValid(*img, x, y)) return CLR_INVALID;
    const double s = ScaleOf(*img);
    return static_cast<DWORD>(FromQRgb(img->pixel(DevicePos(x, s), DevicePos(y, s))));
  }
  // Width x Height logical pixels from (x, y), row by row, as ReadPixel reads them.
  virtual void ReadBlock(int x, int y, int w, int h, DWORD* out) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) out[j * w + i] = ReadPixel(x + i, y + j);
  }
  // What turns the values read at (x, y) into sRGB (ScreenReader.h); a
  // surface of the program's own holds sRGB already.
  virtual IColorConversion* ColorConversion(int x, int y) {
    (void)x, (void)y;
    return nullptr;
  }
};

// A device context over an image it owns (bitmaps).
// The logical size is kept apart from the image: a bitmap may be 128 x 0 for a
// moment (width set, height not yet), which an image cannot hold.
struct TImageDC : TDeviceContext {
  QImage image;
  int width = 0, height = 0;  // logical
  double scale = 1.0;
  QImage* Surface() override { return image.isNull() ? nullptr : &image; }
};

// A PNG picture of the program's resources (or a file), read by the toolkit's
// own PNG reader: naming the format keeps the toolkit from loading every
// image plugin it has to ask whether it knows the file. Null when missing.
QImage ReadPng(const QString& name);

// The pixels of a bitmap (the layer's and the tests' way in).
inline QImage& ImageOf(TBitmap& b) { return static_cast<TImageDC*>(b.Canvas()->Handle())->image; }
