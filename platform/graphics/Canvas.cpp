// The canvas: pixels, filled rectangles, frames and polygons on a device context.
#include "Canvas.h"

#include <algorithm>
#include <vector>

#include "Coverage.h"
#include "DeviceContext_p.h"
#include "Raster_p.h"

// The canvas enters itself in the device context, so a second canvas made on the same context
// replaces the first there. A null context is accepted: reads then answer CLR_INVALID, and
// SetPixel, FillRect, Rectangle and Polygon return without drawing.
TCanvas::TCanvas(HDC dc) : dc_(dc) {
  if (dc_) dc_->canvas = this;
}

TColor TCanvas::GetPixel(int x, int y) const {
  return static_cast<TColor>(dc_ ? dc_->ReadPixel(x, y) : CLR_INVALID);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  if (!img) return;
  const QRgb px = ToQRgb(ColorToRGB(c));
  // At scale 1 a logical pixel is one image pixel and can be written directly; at another scale it
  // goes through FillSpan as the half-open run [x, x + 1).
  if (ScaleOf(*img) == 1.0) {
    if (!img->valid(x, y)) return;
    // Direct scan-line write: a strip of single-pixel writes is a hot path.
    reinterpret_cast<QRgb*>(img->scanLine(y))[x] = px;
  } else {
    if (!LogicallyValid(*img, x, y)) return;
    FillSpan(*img, y, x, x + 1, px);
  }
  dc_->Flush(QRect(x, y, 1, 1));
}

void TCanvas::FillRect(const TRect& r) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  if (!img || Brush.Style == TBrushStyle::bsClear) return;
  const double scale = ScaleOf(*img);
  const QRect logical(0, 0, LogicalExtent(img->width(), scale), LogicalExtent(img->height(), scale));
  // Clipping in logical units bounds the row loop and the flushed area by the surface, however
  // large r is.
  QRect q = QRect(r.Left, r.Top, r.Width(), r.Height()).intersected(logical);
  if (q.isEmpty()) return;
  const QRgb px = ToQRgb(ColorToRGB(Brush.Color));
  const Raster raster(*img);
  // QRect's right() and bottom() are inclusive, while Span takes an exclusive end: Left 2 and
  // Right 5 give right() 4, so 5 is passed.
  for (int y = q.top(); y <= q.bottom(); ++y) raster.Span(y, q.left(), q.right() + 1, px);
  dc_->Flush(q);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  if (!img) return;
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X2 - X1 < 1 || Y2 - Y1 < 1) return;
  const bool pen = Pen.Style != TPenStyle::psClear;
  const bool xorPen = Pen.Mode == TPenMode::pmXor;
  // Inside the frame; without a pen the figure ends one pixel short, as on Windows.
  const int inset = pen ? 1 : 0;
  // right and bottom are exclusive here. For X1 = 0, X2 = 10 the pen's frame takes columns 0 and 9
  // and the fill 1 to 8; without a pen the fill takes 0 to 8.
  if (Brush.Style == TBrushStyle::bsSolid) {
    const QRgb fill = ToQRgb(ColorToRGB(Brush.Color));
    const int right = X2 - 1, bottom = Y2 - 1;
    const Plotter plot{*img, fill, xorPen};
    for (int y = Y1 + inset; y < bottom; ++y) {
      if (xorPen) {
        for (int x = X1 + inset; x < right; ++x) plot(x, y);
      } else {
        plot.raster.Span(y, X1 + inset, right, fill);
      }
    }
  }
  if (pen) {
    const TPoint corners[4] = {{X1, Y1}, {X2 - 1, Y1}, {X2 - 1, Y2 - 1}, {X1, Y2 - 1}};
    std::vector<QPoint> outline;
    // Each side leaves out its end point, which the next side supplies as its start, so the
    // corners aren't doubled.
    for (int i = 0; i < 4; ++i) LinePixels(corners[i], corners[(i + 1) % 4], outline);
    if (outline.empty()) outline.emplace_back(X1, Y1);  // a 1 x 1 rectangle
    Widen(outline, Pen.Width);
    // Widening can repeat pixels, and a rectangle one pixel high is traced there and back. Under
    // pmXor a pixel plotted twice would return to its old colour.
    if (xorPen || Pen.Width > 1) Unique(outline);
    const Plotter plot{*img, ToQRgb(ColorToRGB(Pen.Color)), xorPen};
    for (const QPoint& p : outline) plot(p.x(), p.y());
  }
  dc_->Flush(QRect(X1 - Pen.Width, Y1 - Pen.Width, X2 - X1 + 2 * Pen.Width, Y2 - Y1 + 2 * Pen.Width));
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  if (!img || !Points || Count < 2) return;
  const bool pen = Pen.Style != TPenStyle::psClear;
  const bool xorMode = Pen.Mode == TPenMode::pmXor;
  std::vector<QPoint> outline;
  if (pen) {
    // The modulo joins the last point to the first. The outline is collected before the fill
    // because an inverting fill has to know which pixels to leave out.
    for (int i = 0; i < Count; ++i) LinePixels(Points[i], Points[(i + 1) % Count], outline);
    Widen(outline, Pen.Width);
    if (xorMode || Pen.Width > 1) Unique(outline);
  }
  int left = Points[0].X, top = Points[0].Y, right = left, bottom = top;
  for (int i = 1; i < Count; ++i) {
    left = std::min(left, Points[i].X);
    top = std::min(top, Points[i].Y);
    right = std::max(right, Points[i].X);
    bottom = std::max(bottom, Points[i].Y);
  }
  if (Brush.Style == TBrushStyle::bsSolid && Count >= 3) {
    const QRgb fill = ToQRgb(ColorToRGB(Brush.Color));
    const Plotter plot{*img, fill, xorMode};
    std::vector<std::pair<int, int>> spans;
    const int rows = plot.raster.height;
    // The bottom row is excluded because an edge doesn't count on the row of its lower end;
    // clamping to the surface's rows avoids work on rows outside it.
    for (int y = std::max(top, 0); y < std::min(bottom, rows); ++y) {
      PolygonRowSpans(Points, Count, /*winding=*/false, y, spans);
      for (const auto& [first, last] : spans) {
        if (!xorMode) {
          plot.raster.Span(y, first, last, fill);
          continue;
        }
        // Inverting here and again with the pen would mix both colours on the outline. In copy
        // mode the pen simply paints over the fill, so whole spans will do.
        for (int x = first; x < last; ++x)
          if (!Contains(outline, x, y)) plot(x, y);
      }
    }
  }
  const Plotter plot{*img, ToQRgb(ColorToRGB(Pen.Color)), xorMode};
  for (const QPoint& p : outline) plot(p.x(), p.y());
  // right and bottom are the largest vertex coordinates, inclusive, hence the + 1: left 2, right 5
  // and width 1 flush columns 1 to 6.
  dc_->Flush(QRect(left - Pen.Width, top - Pen.Width, right - left + 2 * Pen.Width + 1,
                   bottom - top + 2 * Pen.Width + 1));
}

void TCanvas::DrawFocusRect(const TRect& r) { ::DrawFocusRect(dc_, &r); }
