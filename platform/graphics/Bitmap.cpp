// Bitmaps: an image device context of a size and scale, and PNG pictures read into it.
#include "Bitmap.h"

#include <QImageReader>
#include <algorithm>

#include "DeviceContext_p.h"

// Keeps a picture in an image device context, which also holds its logical size and scale; the
// canvas gets a raw pointer to that context. The size and scale setters go through Reallocate,
// which swaps in a new surface, while loading a PNG replaces image and size directly.
TBitmap::TBitmap() : dc_(std::make_unique<TImageDC>()), canvas_(std::make_unique<TCanvas>(dc_.get())) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return static_cast<TImageDC*>(dc_.get())->width; }
int TBitmap::Height() const { return static_cast<TImageDC*>(dc_.get())->height; }
void TBitmap::SetWidth(int w) { SetSize(w, Height()); }
void TBitmap::SetHeight(int h) { SetSize(Width(), h); }

void TBitmap::SetSize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == Width() && h == Height()) return;
  Reallocate(w, h, ScaleFactor());
}

double TBitmap::ScaleFactor() const { return static_cast<TImageDC*>(dc_.get())->scale; }

void TBitmap::SetScaleFactor(double scale) {
  if (scale <= 0 || scale == ScaleFactor()) return;
  Reallocate(Width(), Height(), scale);
}

void TBitmap::Reallocate(int w, int h, double scale) {
  auto* dc = static_cast<TImageDC*>(dc_.get());
  // Compared before dc->scale is overwritten below: rows laid out for another scale are not
  // carried over.
  const bool sameScale = scale == dc->scale;
  dc->width = w;
  dc->height = h;
  dc->scale = scale;
  // A resized bitmap keeps what it had where the sizes overlap; new area is white.
  QImage next = AllocateSurface(w, h, scale);
  if (next.isNull()) {
    dc->image = QImage();
    return;
  }
  next.fill(Qt::white);
  const QImage& old = dc->image;
  // Going from 100 by 50 to 80 by 60 at scale 1 copies 80 pixels in each of 50 rows; the last 10
  // rows stay white.
  if (sameScale)
    for (int y = 0; y < std::min(next.height(), old.height()); ++y)
      std::copy_n(reinterpret_cast<const QRgb*>(old.constScanLine(y)), std::min(next.width(), old.width()),
                  reinterpret_cast<QRgb*>(next.scanLine(y)));
  dc->image = std::move(next);
}

QImage ReadPng(const QString& name) {
  QImageReader reader(name, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

bool TBitmap::LoadFromResource(const std::string& path) {
  const QImage loaded = ReadPng(QString::fromStdString(path));
  // A failed read leaves the present picture and size untouched.
  if (loaded.isNull()) return false;
  // Reallocate copies rows as QRgb, so the image must have 32 bits per pixel.
  static_cast<TImageDC*>(dc_.get())->image = loaded.convertToFormat(QImage::Format_RGB32);
  static_cast<TImageDC*>(dc_.get())->width = loaded.width();
  static_cast<TImageDC*>(dc_.get())->height = loaded.height();
  return true;
}
