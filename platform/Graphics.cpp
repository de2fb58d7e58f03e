#include "Graphics.h"

#include <QApplication>
#include <QPalette>

#include "DeviceContext_p.h"

// ---- canvas --------------------------------------------------------------

TColor TCanvas::GetPixel(int x, int y) const {
  return static_cast<TColor>(dc_ ? dc_->ReadPixel(x, y) : CLR_INVALID);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  if (!img || !img->valid(x, y)) return;
  // Direct scan-line write: a strip of single-pixel writes is a hot path.
  reinterpret_cast<QRgb*>(img->scanLine(y))[x] = ToQRgb(ColorToRGB(c));
  dc_->Flush(QRect(x, y, 1, 1));
}

void TCanvas::FillRect(const TRect& r) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  if (!img || Brush.Style == TBrushStyle::bsClear) return;
  QRect q = QRect(r.Left, r.Top, r.Width(), r.Height()).intersected(img->rect());
  if (q.isEmpty()) return;
  const QRgb px = ToQRgb(ColorToRGB(Brush.Color));
  for (int y = q.top(); y <= q.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img->scanLine(y));
    std::fill(line + q.left(), line + q.right() + 1, px);
  }
  dc_->Flush(q);
}

// ---- bitmap --------------------------------------------------------------

TBitmap::TBitmap() : dc_(std::make_unique<TImageDC>()), canvas_(std::make_unique<TCanvas>(dc_.get())) {}
TBitmap::~TBitmap() = default;

QImage& TBitmap::Image() { return static_cast<TImageDC*>(dc_.get())->image; }
const QImage& TBitmap::Image() const { return static_cast<TImageDC*>(dc_.get())->image; }
int TBitmap::Width() const { return static_cast<TImageDC*>(dc_.get())->width; }
int TBitmap::Height() const { return static_cast<TImageDC*>(dc_.get())->height; }
void TBitmap::SetWidth(int w) { SetSize(w, Height()); }
void TBitmap::SetHeight(int h) { SetSize(Width(), h); }

void TBitmap::SetSize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == Width() && h == Height()) return;
  auto* dc = static_cast<TImageDC*>(dc_.get());
  dc->width = w;
  dc->height = h;
  // A resized bitmap keeps what it had where the sizes overlap; new area is white.
  QImage next(w, h, QImage::Format_RGB32);
  if (next.isNull()) {
    Image() = QImage();
    return;
  }
  next.fill(Qt::white);
  const QImage& old = Image();
  for (int y = 0; y < std::min(h, old.height()); ++y)
    std::copy_n(reinterpret_cast<const QRgb*>(old.constScanLine(y)), std::min(w, old.width()),
                reinterpret_cast<QRgb*>(next.scanLine(y)));
  Image() = std::move(next);
}

bool TBitmap::LoadFromResource(const std::string& path) {
  QImage loaded(QString::fromStdString(path));
  if (loaded.isNull()) return false;
  Image() = loaded.convertToFormat(QImage::Format_RGB32);
  static_cast<TImageDC*>(dc_.get())->width = loaded.width();
  static_cast<TImageDC*>(dc_.get())->height = loaded.height();
  return true;
}

// ---- system colours ------------------------------------------------------

DWORD GetSysColor(int index) {
  if (!qApp) return 0;
  const QPalette pal = QApplication::palette();
  auto role = [&](QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active) {
    return pal.color(g, r);
  };
  QColor c;
  switch (index) {
    case COLOR_SCROLLBAR: c = role(QPalette::Mid); break;
    case COLOR_BACKGROUND: case COLOR_APPWORKSPACE: c = role(QPalette::Dark); break;
    case COLOR_ACTIVECAPTION: case COLOR_GRADIENTACTIVECAPTION: case COLOR_HIGHLIGHT:
    case COLOR_MENUHILIGHT: case COLOR_HOTLIGHT: c = role(QPalette::Highlight); break;
    case COLOR_INACTIVECAPTION: case COLOR_GRADIENTINACTIVECAPTION:
      c = role(QPalette::Highlight, QPalette::Inactive); break;
    case COLOR_MENU: case COLOR_MENUBAR: case COLOR_BTNFACE: case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER: c = role(QPalette::Button); break;
    case COLOR_WINDOW: c = role(QPalette::Base); break;
    case COLOR_WINDOWFRAME: case COLOR_3DDKSHADOW: c = role(QPalette::Shadow); break;
    case COLOR_MENUTEXT: case COLOR_WINDOWTEXT: c = role(QPalette::WindowText); break;
    case COLOR_CAPTIONTEXT: case COLOR_HIGHLIGHTTEXT: c = role(QPalette::HighlightedText); break;
    case COLOR_BTNSHADOW: c = role(QPalette::Dark); break;
    case COLOR_GRAYTEXT: c = role(QPalette::Text, QPalette::Disabled); break;
    case COLOR_BTNTEXT: c = role(QPalette::ButtonText); break;
    case COLOR_INACTIVECAPTIONTEXT: c = role(QPalette::HighlightedText, QPalette::Inactive); break;
    case COLOR_BTNHIGHLIGHT: c = role(QPalette::Light); break;
    case COLOR_3DLIGHT: c = role(QPalette::Midlight); break;
    case COLOR_INFOTEXT: c = role(QPalette::ToolTipText); break;
    case COLOR_INFOBK: c = role(QPalette::ToolTipBase); break;
    default: return 0;
  }
  return static_cast<DWORD>(RGB(c.red(), c.green(), c.blue()));
}

TColor ColorToRGB(TColor c) {
  if (c < 0) return static_cast<TColor>(GetSysColor(c & 0xFF));
  return c;
}

// ---- blits ---------------------------------------------------------------

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  if (!dst || !src || rop != SRCCOPY || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  QImage* d = dst->Surface();
  QImage* s = src->Surface();
  if (!d || !s) return 0;
  // Nearest-neighbour mapping of each destination pixel onto the source, as
  // GDI's plain stretch does: no smoothing, the source pixels copied as they are.
  const QRect clip = QRect(x, y, w, h).intersected(d->rect());
  if (clip.isEmpty()) return 1;
  for (int dy = clip.top(); dy <= clip.bottom(); ++dy) {
    const int syy = sy + static_cast<int>((static_cast<long long>(dy - y) * sh) / h);
    if (syy < 0 || syy >= s->height()) continue;
    const auto* sl = reinterpret_cast<const QRgb*>(s->constScanLine(syy));
    auto* dl = reinterpret_cast<QRgb*>(d->scanLine(dy));
    if (sw == w) {  // one to one across: a straight row copy
      int from = clip.left(), to = clip.right();
      for (int dx = from; dx <= to; ++dx) {
        const int sxx = sx + (dx - x);
        if (sxx >= 0 && sxx < s->width()) dl[dx] = sl[sxx];
      }
    } else {
      for (int dx = clip.left(); dx <= clip.right(); ++dx) {
        const int sxx = sx + static_cast<int>((static_cast<long long>(dx - x) * sw) / w);
        if (sxx >= 0 && sxx < s->width()) dl[dx] = sl[sxx];
      }
    }
  }
  dst->Flush(clip);
  return 1;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}
