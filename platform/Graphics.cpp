/*
 * Draws figures, edges, text and blits in software on the QImage behind a device context. Each
 * drawing call asks the context for its surface, resolves colours through ColorToRGB and ToQRgb,
 * changes the pixels, then hands the touched logical rectangle to Flush. Raster turns logical
 * coordinates into blocks of 32-bit device pixels and clips them, while DrawTextW paints with
 * QPainter and StretchBlt copies device rows itself. A canvas registers itself with its context,
 * which is how DrawTextW finds the font and brush. TBitmap owns an image context with a canvas on
 * it, and system colours come from the application's palette.
 */
#include "Graphics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <string_view>
#include <vector>

#include "DeviceContext_p.h"
#include "QtHost_p.h"
#include "Bevel_p.h"
#include "Coverage.h"
#include "Regions.h"

// ---- pixel plotting --------------------------------------------------------

namespace {

// Inverting leaves the top byte of a pixel alone, so an opaque pixel stays opaque and a second
// inversion gives back the first value.
constexpr QRgb kRgbMask = 0x00FFFFFF;

// A surface seen in logical pixels. On a scaled surface each logical pixel
// is the block of device pixels it covers; a whole-number ratio takes a
// shortcut past the general mapping.
struct Raster {
  // The initialisers build on one another (scale, then whole, width and height), so the members
  // must stay declared in this order. A ratio of 2.0 gives whole = 2, while 1.5 gives 0. The
  // raster keeps a bare pointer into the image, so it must not outlive the image or a reallocation
  // of its pixels.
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
  // The first device position of logical position v. The end of one block is computed as the start
  // of the next, so blocks meet without gap or overlap: at ratio 2, logical 3 covers device [6,
  // 8).
  int Device(int v) const { return whole ? v * whole : DevicePos(v, scale); }
  // Device columns [first, last) of logical columns [x0, x1), inside the surface.
  void Columns(int x0, int x1, int& first, int& last) const {
    // Only the end is clamped here. Callers must pass x0 >= 0, which Plot and Span ensure by
    // clipping first.
    first = Device(x0);
    last = std::min(Device(x1), deviceWidth);
  }
  void Rows(int y, int& first, int& last) const {
    first = Device(y);
    last = std::min(Device(y + 1), deviceHeight);
  }
  // Writes or inverts one logical pixel, clipped to the surface.
  void Plot(int x, int y, QRgb colour, bool xorMode) const {
    // Outline points may lie anywhere, because LinePixels and Widen do no clipping; this test
    // keeps them off foreign memory.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (whole == 1) {
      QRgb& px = Row(y)[x];
      px = xorMode ? (px ^ (colour & kRgbMask)) : colour;
      return;
    }
    int c0, c1, r0, r1;
    Columns(x, x + 1, c0, c1);
    Rows(y, r0, r1);
    for (int dy = r0; dy < r1; ++dy) {
      QRgb* row = Row(dy);
      for (int dx = c0; dx < c1; ++dx) row[dx] = xorMode ? (row[dx] ^ (colour & kRgbMask)) : colour;
    }
  }
  // Fills logical pixels [x0, x1) of logical row y.
  void Span(int y, int x0, int x1, QRgb colour) const {
    // Both ends are clipped, and an empty or reversed span draws nothing. A span overwrites and
    // cannot invert, so xor fills have to go through Plot.
    if (y < 0 || y >= height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (x0 >= x1) return;
    int c0, c1, r0, r1;
    Columns(x0, x1, c0, c1);
    Rows(y, r0, r1);
    for (int dy = r0; dy < r1; ++dy) std::fill(Row(dy) + c0, Row(dy) + c1, colour);
  }
};

// Writes or inverts single logical pixels of a surface in one colour.
struct Plotter {
  Plotter(QImage& img, QRgb c, bool x) : raster(img), colour(c), xorMode(x) {}
  Raster raster;
  QRgb colour;
  bool xorMode;
  void operator()(int x, int y) const { raster.Plot(x, y, colour, xorMode); }
};

// Fills logical pixels [x0, x1) of logical row y.
void FillSpan(QImage& img, int y, int x0, int x1, QRgb colour) { Raster(img).Span(y, x0, x1, colour); }

// floor(p / q) rounded half up, for q > 0.
int RoundRatio(long long p, long long q) {
  // Adds one half by doubling: p/q + 1/2 = (2p + q) / 2q. C++ division truncates towards zero, so
  // a negative numerator needs its own branch to get the floor: -3/2 gives n = -4, d = 4 and -(7 /
  // 4) = -1. Because halves go up for either sign, a line traced backwards passes through the same
  // pixels between its ends.
  const long long n = 2 * p + q, d = 2 * q;
  return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d));
}

// The pixels of a line from a up to, not including, b: one per step along
// the longer axis, the other coordinate rounded half up.
void LinePixels(TPoint a, TPoint b, std::vector<QPoint>& out) {
  // Leaving out b lets the edges of a closed figure be chained with each corner plotted by one
  // edge. From (0,0) to (4,2) the pixels are (0,0), (1,1), (2,1), (3,2). When a equals b, n is 0
  // and nothing is added, which also avoids a division by zero.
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
void Widen(std::vector<QPoint>& pts, int width) {
  // The squares of neighbouring pixels overlap, so the result holds duplicates until Unique
  // removes them.
  if (width <= 1) return;
  std::vector<QPoint> wide;
  wide.reserve(pts.size() * static_cast<size_t>(width * width));
  // Division truncates, so an even width extends one pixel further right and down: width 3 covers
  // offsets -1 to 1, width 2 covers 0 to 1, width 4 covers -1 to 2.
  const int lo = -(width - 1) / 2;
  for (const QPoint& p : pts)
    for (int dy = lo; dy < lo + width; ++dy)
      for (int dx = lo; dx < lo + width; ++dx) wide.emplace_back(p.x() + dx, p.y() + dy);
  pts = std::move(wide);
}

// Sorts by row, then column, and drops repeated points. Under xor a point plotted twice would be
// restored instead of inverted. Contains relies on this order too.
void Unique(std::vector<QPoint>& pts) {
  auto less = [](const QPoint& a, const QPoint& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
  std::sort(pts.begin(), pts.end(), less);
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
}

// The points must be in the order Unique leaves them in, since this is a binary search with the
// same comparison. An empty list contains nothing.
bool Contains(const std::vector<QPoint>& sorted, int x, int y) {
  auto less = [](const QPoint& a, const QPoint& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
  return std::binary_search(sorted.begin(), sorted.end(), QPoint(x, y), less);
}

}  // namespace

// ---- canvas --------------------------------------------------------------

TCanvas::TCanvas(HDC dc) : dc_(dc) {
  // DrawTextW takes its font and background from this pointer. If several canvases are made on one
  // context, the latest one is used.
  if (dc_) dc_->canvas = this;
}

TColor TCanvas::GetPixel(int x, int y) const {
  return static_cast<TColor>(dc_ ? dc_->ReadPixel(x, y) : CLR_INVALID);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  // Without a context or surface the call does nothing. Pen and brush play no part: the colour is
  // written as it is, even under pmXor.
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  if (!img) return;
  const QRgb px = ToQRgb(ColorToRGB(c));
  if (ScaleOf(*img) == 1.0) {
    if (!img->valid(x, y)) return;
    // Direct scan-line write: a strip of single-pixel writes is a hot path.
    reinterpret_cast<QRgb*>(img->scanLine(y))[x] = px;
  } else {
    // The bounds are tested in logical pixels here, and returning early also spares a flush for a
    // pixel that is off the surface.
    if (!LogicallyValid(*img, x, y)) return;
    FillSpan(*img, y, x, x + 1, px);
  }
  dc_->Flush(QRect(x, y, 1, 1));
}

void TCanvas::FillRect(const TRect& r) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  // The pen's mode is not consulted, so this fill overwrites even when the pen is set to xor.
  if (!img || Brush.Style == TBrushStyle::bsClear) return;
  const double scale = ScaleOf(*img);
  // Clipping to the logical surface first bounds the row loop and the flushed area, however large
  // the rectangle is.
  const QRect logical(0, 0, LogicalExtent(img->width(), scale), LogicalExtent(img->height(), scale));
  QRect q = QRect(r.Left, r.Top, r.Width(), r.Height()).intersected(logical);
  if (q.isEmpty()) return;
  const QRgb px = ToQRgb(ColorToRGB(Brush.Color));
  const Raster raster(*img);
  // QRect's bottom() and right() are the last pixels inside, hence <= for the rows and + 1 for the
  // exclusive end of the span.
  for (int y = q.top(); y <= q.bottom(); ++y) raster.Span(y, q.left(), q.right() + 1, px);
  dc_->Flush(q);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  if (!img) return;
  // The corners may come in any order; after the swaps a rectangle without width or height draws
  // nothing.
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X2 - X1 < 1 || Y2 - Y1 < 1) return;
  const bool pen = Pen.Style != TPenStyle::psClear;
  const bool xorPen = Pen.Mode == TPenMode::pmXor;
  // Inside the frame; without a pen the figure ends one pixel short, as on Windows.
  const int inset = pen ? 1 : 0;
  if (Brush.Style == TBrushStyle::bsSolid) {
    const QRgb fill = ToQRgb(ColorToRGB(Brush.Color));
    // For (0, 0, 5, 4) with a pen, the outline runs over x 0 to 4 and y 0 to 3, and the fill
    // covers x 1 to 3 and y 1 to 2. Without a pen the fill covers x 0 to 3 and y 0 to 2.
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
    // X2 and Y2 are exclusive, so the outline runs through X2 - 1 and Y2 - 1. The four lines form
    // a ring in which each leaves its end corner to the next.
    const TPoint corners[4] = {{X1, Y1}, {X2 - 1, Y1}, {X2 - 1, Y2 - 1}, {X1, Y2 - 1}};
    std::vector<QPoint> outline;
    for (int i = 0; i < 4; ++i) LinePixels(corners[i], corners[(i + 1) % 4], outline);
    if (outline.empty()) outline.emplace_back(X1, Y1);  // a 1 x 1 rectangle
    Widen(outline, Pen.Width);
    // A thin xor outline can also repeat pixels: a rectangle one pixel wide is traced down and
    // then back up the same column, which would cancel the inversion.
    if (xorPen || Pen.Width > 1) Unique(outline);
    const Plotter plot{*img, ToQRgb(ColorToRGB(Pen.Color)), xorPen};
    for (const QPoint& p : outline) plot(p.x(), p.y());
  }
  // The margin of one pen width on each side takes in what Widen adds outside the rectangle.
  dc_->Flush(QRect(X1 - Pen.Width, Y1 - Pen.Width, X2 - X1 + 2 * Pen.Width, Y2 - Y1 + 2 * Pen.Width));
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
  QImage* img = dc_ ? dc_->Surface() : nullptr;
  // Two points are enough for an outline, but the fill below needs three.
  if (!img || !Points || Count < 2) return;
  const bool pen = Pen.Style != TPenStyle::psClear;
  const bool xorMode = Pen.Mode == TPenMode::pmXor;
  std::vector<QPoint> outline;
  if (pen) {
    // The modulo joins the last point to the first, which closes the figure.
    for (int i = 0; i < Count; ++i) LinePixels(Points[i], Points[(i + 1) % Count], outline);
    Widen(outline, Pen.Width);
    if (xorMode || Pen.Width > 1) Unique(outline);
  }
  // The bounding box of the corner points gives the range of rows to fill and the area to flush.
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
    // The row at `bottom` is left out, so a figure does not fill its lowest edge; rows off the
    // surface are skipped.
    for (int y = std::max(top, 0); y < std::min(bottom, rows); ++y) {
      PolygonRowSpans(Points, Count, /*winding=*/false, y, spans);
      for (const auto& [first, last] : spans) {
        // A copying fill may run over the outline, because the pen is drawn afterwards and covers
        // it.
        if (!xorMode) {
          plot.raster.Span(y, first, last, fill);
          continue;
        }
        // Under xor the outline's pixels must be skipped, or fill and pen would both change them.
        // The list was sorted by Unique in this mode, as Contains needs. Without a pen it is empty
        // and the whole span is filled.
        for (int x = first; x < last; ++x)
          if (!Contains(outline, x, y)) plot(x, y);
      }
    }
  }
  const Plotter plot{*img, ToQRgb(ColorToRGB(Pen.Color)), xorMode};
  for (const QPoint& p : outline) plot(p.x(), p.y());
  // The extremes are points on the figure, not exclusive edges as in Rectangle, hence the extra 1
  // in each size.
  dc_->Flush(QRect(left - Pen.Width, top - Pen.Width, right - left + 2 * Pen.Width + 1,
                   bottom - top + 2 * Pen.Width + 1));
}

// The :: is needed to reach the free function, since this member hides it by name.
void TCanvas::DrawFocusRect(const TRect& r) { ::DrawFocusRect(dc_, &r); }

// ---- bitmap --------------------------------------------------------------

TBitmap::TBitmap() : dc_(std::make_unique<TImageDC>()), canvas_(std::make_unique<TCanvas>(dc_.get())) {}
// canvas_ is declared after dc_, so it is created once the context exists and destroyed before it.
// Keep that order in the class.
TBitmap::~TBitmap() = default;

// The constructor creates a TImageDC, which makes this cast valid. The size kept there is logical;
// the image itself is measured in device pixels.
int TBitmap::Width() const { return static_cast<TImageDC*>(dc_.get())->width; }
int TBitmap::Height() const { return static_cast<TImageDC*>(dc_.get())->height; }
void TBitmap::SetWidth(int w) { SetSize(w, Height()); }
void TBitmap::SetHeight(int h) { SetSize(Width(), h); }

// Negative sizes count as 0. An unchanged size returns early and leaves the picture as it is.
// Setting both sizes here reallocates once, where SetWidth followed by SetHeight may do so twice.
void TBitmap::SetSize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == Width() && h == Height()) return;
  Reallocate(w, h, ScaleFactor());
}

double TBitmap::ScaleFactor() const { return static_cast<TImageDC*>(dc_.get())->scale; }

void TBitmap::SetScaleFactor(double scale) {
  // A ratio of zero or less is ignored, and so is the present one, which therefore keeps the
  // picture.
  if (scale <= 0 || scale == ScaleFactor()) return;
  Reallocate(Width(), Height(), scale);
}

void TBitmap::Reallocate(int w, int h, double scale) {
  auto* dc = static_cast<TImageDC*>(dc_.get());
  // This must be compared before dc->scale is overwritten below. Old rows are copied only at an
  // equal ratio, because they hold device pixels that would stand for other logical positions at a
  // new one.
  const bool sameScale = scale == dc->scale;
  dc->width = w;
  dc->height = h;
  dc->scale = scale;
  // A resized bitmap keeps what it had where the sizes overlap; new area is white.
  QImage next = AllocateSurface(w, h, scale);
  // Without a new surface the old picture is dropped too, while the context keeps the requested
  // size and ratio.
  if (next.isNull()) {
    dc->image = QImage();
    return;
  }
  next.fill(Qt::white);
  const QImage& old = dc->image;
  if (sameScale)
    for (int y = 0; y < std::min(next.height(), old.height()); ++y)
      std::copy_n(reinterpret_cast<const QRgb*>(old.constScanLine(y)), std::min(next.width(), old.width()),
                  reinterpret_cast<QRgb*>(next.scanLine(y)));
  dc->image = std::move(next);
}

QImage ReadPng(const QString& name) {
  // Naming the format and switching detection off restricts the reader to PNG. A missing or
  // unreadable picture comes back as a null image.
  QImageReader reader(name, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

bool TBitmap::LoadFromResource(const std::string& path) {
  const QImage loaded = ReadPng(QString::fromStdString(path));
  // On failure the bitmap keeps its former picture and size.
  if (loaded.isNull()) return false;
  // The pixel code here treats rows as arrays of 32-bit QRgb, so whatever depth the file has is
  // converted to that layout.
  static_cast<TImageDC*>(dc_.get())->image = loaded.convertToFormat(QImage::Format_RGB32);
  static_cast<TImageDC*>(dc_.get())->width = loaded.width();
  static_cast<TImageDC*>(dc_.get())->height = loaded.height();
  return true;
}

// ---- system colours ------------------------------------------------------

DWORD GetSysColor(int index) {
  // The palette belongs to the application object, so before that exists every index answers 0.
  if (!qApp) return 0;
  const QPalette pal = QApplication::palette();
  auto role = [&](QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active) {
    return pal.color(g, r);
  };
  QColor c;
  // Several Windows colours share one palette role, because the palette has fewer distinct ones.
  // Inactive captions and greyed text use the same roles as their active counterparts, taken from
  // the Inactive or Disabled group.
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
  // A set top bit makes the signed value negative, and the low byte is then the index: 0x8000000F
  // asks for index 15.
  if (c < 0) return static_cast<TColor>(GetSysColor(c & 0xFF));
  return c;
}

// ---- blits ---------------------------------------------------------------

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  // Only plain copying is supported. Empty or negative sizes are refused, so mirroring is not
  // available.
  if (!dst || !src || rop != SRCCOPY || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  QImage* d = dst->Surface();
  QImage* s = src->Surface();
  if (!s) return 0;
  // Rectangles are logical on both sides; each surface holds them at its own ratio.
  const double ss = ScaleOf(*s);
  // The size is the difference of two mapped edges, not a mapped width, so adjoining rectangles
  // still meet exactly at a fractional ratio.
  const int fx = DevicePos(sx, ss), fy = DevicePos(sy, ss);
  const int fw = DevicePos(sx + sw, ss) - fx, fh = DevicePos(sy + sh, ss) - fy;
  // A window being painted takes the picture in one go.
  if (!d) return sw == w && sh == h && dst->DrawImage(QRect(x, y, w, h), *s, QRect(fx, fy, fw, fh)) ? 1 : 0;
  // Nearest-neighbour mapping of each destination pixel onto the source, as
  // GDI's plain stretch does: no smoothing, the source pixels copied as they are.
  const double ds = ScaleOf(*d);
  const int tx = DevicePos(x, ds), ty = DevicePos(y, ds);
  const int tw = DevicePos(x + w, ds) - tx, th = DevicePos(y + h, ds) - ty;
  const QRect clip = QRect(tx, ty, tw, th).intersected(d->rect());
  // A destination wholly off the surface counts as success with nothing to draw.
  if (clip.isEmpty() || fw <= 0 || fh <= 0) return 1;
  for (int dy = clip.top(); dy <= clip.bottom(); ++dy) {
    // Rows are measured from the unclipped top, so clipping does not shift the picture. With fh =
    // 2 and th = 4, destination rows 0 to 3 read source rows 0, 0, 1, 1. The product is formed in
    // 64 bits to avoid overflow.
    const int syy = fy + static_cast<int>((static_cast<long long>(dy - ty) * fh) / th);
    // Destination pixels whose source lies outside the source surface keep what they had.
    if (syy < 0 || syy >= s->height()) continue;
    const auto* sl = reinterpret_cast<const QRgb*>(s->constScanLine(syy));
    auto* dl = reinterpret_cast<QRgb*>(d->scanLine(dy));
    if (fw == tw) {  // one to one across: a straight row copy
      // Only the columns that have a source pixel are copied.
      const int first = std::max(clip.left(), tx - fx);
      // Source column 0 lands on device column tx - fx. With tx = 10, fx = 2, a width of 4 and a
      // source 5 pixels wide, source columns 2 to 4 go to 10 to 12 and column 13 stays untouched.
      const int last = std::min(clip.right(), tx - fx + s->width() - 1);
      if (first <= last) std::copy(sl + fx + (first - tx), sl + fx + (last - tx) + 1, dl + first);
    } else {
      for (int dx = clip.left(); dx <= clip.right(); ++dx) {
        const int sxx = fx + static_cast<int>((static_cast<long long>(dx - tx) * fw) / tw);
        if (sxx >= 0 && sxx < s->width()) dl[dx] = sl[sxx];
      }
    }
  }
  dst->Flush(QRect(x, y, w, h));
  return 1;
}

// ---- frames and text ----------------------------------------------------------

BOOL DrawFocusRect(HDC dc, const TRect* rc) {
  QImage* img = dc ? dc->Surface() : nullptr;
  if (!img || !rc || rc->Right <= rc->Left || rc->Bottom <= rc->Top) return 0;
  // Every other pixel of the frame is inverted, on a checkerboard fixed to the
  // surface; each pixel once, so a second call restores the picture.
  const Plotter invert{*img, 0xFFFFFFFFu, true};
  // The parity depends on surface coordinates, not on the rectangle's corner, so the same
  // rectangle hits the same dots each time.
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) invert(x, y);
  };
  // From here on r and b are the last column and row inside the frame.
  const int l = rc->Left, t = rc->Top, r = rc->Right - 1, b = rc->Bottom - 1;
  for (int x = l; x <= r; ++x) dot(x, t);
  // A frame one row high has the same top and bottom row, and a second pass would undo the first.
  // The test r > l below does the same for a single column, and the side loop leaves the corners
  // to the rows.
  if (b > t)
    for (int x = l; x <= r; ++x) dot(x, b);
  for (int y = t + 1; y < b; ++y) {
    dot(l, y);
    if (r > l) dot(r, y);
  }
  dc->Flush(QRect(l, t, r - l + 1, b - t + 1));
  return 1;
}

namespace {
QRgb SysRgb(int index) { return ToQRgb(static_cast<TColor>(GetSysColor(index))); }

// Frame3D decides which strip gets which colour; the callback fills each strip row by row as a
// half-open rectangle, and Span clips it.
void EdgeRing(QImage& img, const TRect& r, UINT sides, QRgb light, QRgb dark) {
  const Raster raster(img);
  Frame3D(r, sides, light, dark, [&raster](const TRect& side, QRgb colour) {
    for (int y = side.Top; y < side.Bottom; ++y) raster.Span(y, side.Left, side.Right, colour);
  });
}

// Only the sides that were drawn move inwards, so the next ring or the middle starts right beside
// them: left and top on (0, 0, 10, 10) leave (1, 1, 10, 10).
void Shrink(TRect& r, UINT sides) {
  if (sides & BF_LEFT) ++r.Left;
  if (sides & BF_TOP) ++r.Top;
  if (sides & BF_RIGHT) --r.Right;
  if (sides & BF_BOTTOM) --r.Bottom;
}
}  // namespace

// The classic 3-D look: a raised border is light at the top left and dark at
// the bottom right, a sunken one the other way round; the outer ring uses the
// outer pair of system colours, the inner ring the inner pair. A soft edge
// swaps the top-left colours of the two rings.
BOOL DrawEdge(HDC dc, TRect* rc, UINT edge, UINT flags) {
  QImage* img = dc ? dc->Surface() : nullptr;
  if (!img || !rc) return 0;
  // The rings shrink a copy, so the caller's rectangle changes only when BF_ADJUST asks for it.
  TRect r = *rc;
  const UINT sides = flags & BF_RECT;
  const bool soft = flags & BF_SOFT;
  const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  if (outer) {
    const bool raised = outer & BDR_RAISEDOUTER;
    // Here `light` means the colour of the top left sides, which is the darker one on a sunken
    // border. EDGE_SUNKEN without BF_SOFT gives COLOR_BTNSHADOW and COLOR_BTNHIGHLIGHT outside,
    // then COLOR_3DDKSHADOW and COLOR_3DLIGHT inside. If both raised and sunken bits are set,
    // raised wins.
    const int light = raised ? (soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT) : (soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
    const int dark = raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
    EdgeRing(*img, r, sides, SysRgb(light), SysRgb(dark));
    Shrink(r, sides);
  }
  if (inner) {
    const bool raised = inner & BDR_RAISEDINNER;
    const int light = raised ? (soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT) : (soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
    const int dark = raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT;
    EdgeRing(*img, r, sides, SysRgb(light), SysRgb(dark));
    Shrink(r, sides);
  }
  // r has been shrunk by the rings drawn above, so the fill does not cover them.
  if (flags & BF_MIDDLE)
    for (int y = r.Top; y < r.Bottom; ++y) FillSpan(*img, y, r.Left, r.Right, SysRgb(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rc = r;
  dc->Flush(QRect(rc->Left, rc->Top, rc->Right - rc->Left, rc->Bottom - rc->Top));
  return 1;
}

int DrawTextW(HDC dc, const char16_t* text, int count, TRect* rc, UINT format) {
  QImage* img = dc ? dc->Surface() : nullptr;
  if (!img || !text || !rc) return 0;
  if (count < 0) count = static_cast<int>(std::u16string_view(text).size());
  const QString s = QString::fromUtf16(text, count);
  // Used when no canvas is attached to the context; the text then gets the default font and no
  // background.
  TFont fallback;
  TCanvas* canvas = dc->canvas;
  TFont& font = canvas ? canvas->Font : fallback;
  QFont qf = ToQFont(font);
  // Pixel-exact text: every text pixel in the font colour, as with the
  // platform's unsmoothed bitmap fonts.
  qf.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics fm(qf);
  const int width = fm.horizontalAdvance(s);
  const int height = fm.height();
  int x = rc->Left, y = rc->Top;
  // In a rectangle 100 wide, a text of 40 starts 30 from the left. A text wider than the rectangle
  // overhangs on both sides. DT_CENTER takes precedence over DT_RIGHT.
  if (format & DT_CENTER) x = rc->Left + (rc->Width() - width) / 2;
  else if (format & DT_RIGHT) x = rc->Right - width;
  // The vertical flags count only together with DT_SINGLELINE; otherwise the text starts at the
  // top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rc->Top + (rc->Height() - height) / 2;
    else if (format & DT_BOTTOM) y = rc->Bottom - height;
  }
  QPainter p(img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (!(format & DT_NOCLIP)) p.setClipRect(QRect(rc->Left, rc->Top, rc->Width(), rc->Height()));
  // The background fills just the box of the text, not the whole rectangle. A canvas starts with a
  // solid white brush, so set it to bsClear to keep what lies behind the text.
  if (canvas && canvas->Brush.Style == TBrushStyle::bsSolid)
    p.fillRect(QRect(x, y, width, height), QColor(ToQRgb(ColorToRGB(canvas->Brush.Color))));
  p.setFont(qf);
  p.setPen(QColor(ToQRgb(ColorToRGB(font.Color()))));
  // QPainter places text by its baseline, so the ascent is added to the top of the line.
  p.drawText(QPoint(x, y + fm.ascent()), s);
  // Painting has to be finished before the context is told to flush the surface.
  p.end();
  dc->Flush(QRect(rc->Left, rc->Top, rc->Width(), rc->Height()));
  return height;
}

// Equal logical sizes do not guarantee a plain row copy: between surfaces of different ratios the
// device sizes differ, and StretchBlt then resamples.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}
