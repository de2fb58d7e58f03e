// Copying rectangles of pixels between device contexts.
#include "Blits.h"

#include <algorithm>

#include "DeviceContext_p.h"

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  if (!dst || !src || rop != SRCCOPY || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  QImage* d = dst->Surface();
  QImage* s = src->Surface();
  if (!s) return 0;
  // Rectangles are logical on both sides; each surface holds them at its own ratio.
  const double ss = ScaleOf(*s);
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
  if (clip.isEmpty() || fw <= 0 || fh <= 0) return 1;
  for (int dy = clip.top(); dy <= clip.bottom(); ++dy) {
    const int syy = fy + static_cast<int>((static_cast<long long>(dy - ty) * fh) / th);
    if (syy < 0 || syy >= s->height()) continue;
    const auto* sl = reinterpret_cast<const QRgb*>(s->constScanLine(syy));
    auto* dl = reinterpret_cast<QRgb*>(d->scanLine(dy));
    if (fw == tw) {  // one to one across: a straight row copy
      // Only the columns that have a source pixel are copied.
      const int first = std::max(clip.left(), tx - fx);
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

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}
