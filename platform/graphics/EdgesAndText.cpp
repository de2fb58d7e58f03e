// The focus rectangle, DrawEdge's 3-D frames and DrawTextW.
#include "EdgesAndText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <string_view>

#include "Bevel_p.h"
#include "DeviceContext_p.h"
#include "Fonts_p.h"
#include "Raster_p.h"

BOOL DrawFocusRect(HDC dc, const TRect* rc) {
  QImage* img = dc ? dc->Surface() : nullptr;
  if (!img || !rc || rc->Right <= rc->Left || rc->Bottom <= rc->Top) return 0;
  // Every other pixel of the frame is inverted, on a checkerboard fixed to the
  // surface; each pixel once, so a second call restores the picture.
  const Plotter invert{*img, 0xFFFFFFFFu, true};
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) invert(x, y);
  };
  const int l = rc->Left, t = rc->Top, r = rc->Right - 1, b = rc->Bottom - 1;
  for (int x = l; x <= r; ++x) dot(x, t);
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

void EdgeRing(QImage& img, const TRect& r, UINT sides, QRgb light, QRgb dark) {
  const Raster raster(img);
  Frame3D(r, sides, light, dark, [&raster](const TRect& side, QRgb color) {
    for (int y = side.Top; y < side.Bottom; ++y) raster.Span(y, side.Left, side.Right, color);
  });
}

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
  TRect r = *rc;
  const UINT sides = flags & BF_RECT;
  const bool soft = flags & BF_SOFT;
  const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  if (outer) {
    const bool raised = outer & BDR_RAISEDOUTER;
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
  if (format & DT_CENTER) x = rc->Left + (rc->Width() - width) / 2;
  else if (format & DT_RIGHT) x = rc->Right - width;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rc->Top + (rc->Height() - height) / 2;
    else if (format & DT_BOTTOM) y = rc->Bottom - height;
  }
  QPainter p(img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (!(format & DT_NOCLIP)) p.setClipRect(QRect(rc->Left, rc->Top, rc->Width(), rc->Height()));
  if (canvas && canvas->Brush.Style == TBrushStyle::bsSolid)
    p.fillRect(QRect(x, y, width, height), QColor(ToQRgb(ColorToRGB(canvas->Brush.Color))));
  p.setFont(qf);
  p.setPen(QColor(ToQRgb(ColorToRGB(font.Color()))));
  p.drawText(QPoint(x, y + fm.ascent()), s);
  p.end();
  dc->Flush(QRect(rc->Left, rc->Top, rc->Width(), rc->Height()));
  return height;
}
