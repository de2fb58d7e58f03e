// The arithmetic of aiming, plain C++: the mean of a square of pixels, the
// magnifier's blocks at a scale, and where it goes beside a hot spot.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Aiming.h"

DWORD TPixelBlock::At(int X, int Y) const {
  if (X < Left || Y < Top || X >= Left + Width || Y >= Top + Height) return CLR_INVALID;
  const size_t i = static_cast<size_t>(Y - Top) * static_cast<size_t>(Width) + static_cast<size_t>(X - Left);
  return i < Pixels.size() ? Pixels[i] : CLR_INVALID;
}

DWORD TPixelBlock::Mean(int X, int Y, int Size) const {
  const int half = std::max(Size, 1) / 2;
  std::uint64_t r = 0, g = 0, b = 0, n = 0;
  for (int y = Y - half; y <= Y + half; ++y)
    for (int x = X - half; x <= X + half; ++x) {
      const DWORD p = At(x, y);
      if (p == CLR_INVALID) continue;  // off the screen: not part of the mean
      r += GetRValue(p);
      g += GetGValue(p);
      b += GetBValue(p);
      ++n;
    }
  if (n == 0) return CLR_INVALID;
  // sum / n to the nearest whole number, a half up, in integers.
  const auto nearest = [n](std::uint64_t sum) { return static_cast<int>((2 * sum + n) / (2 * n)); };
  return static_cast<DWORD>(RGB(nearest(r), nearest(g), nearest(b)));
}

TMagnifierLayout MagnifierLayout(double Scale) {
  const double s = Scale > 0 ? Scale : 1.0;
  const auto device = [s](double logical) { return std::max(1, static_cast<int>(std::lround(logical * s))); };
  TMagnifierLayout l{};
  l.Block = std::max(8, device(8));
  l.Border = device(1);
  l.Ring = std::max(1, static_cast<int>(std::floor(s)));
  l.GridLeft = l.GridTop = l.Border;
  l.TextTop = l.GridTop + kMagnifierSpan * l.Block;
  l.TextHeight = device(18);
  l.Width = 2 * l.Border + kMagnifierSpan * l.Block;
  l.Height = l.TextTop + l.TextHeight + l.Border;
  return l;
}

TRect MagnifierBounds(TPoint HotSpot, int Width, int Height, const TRect& ScreenRect, int Gap) {
  // On one axis: after the hot spot, else before it, else (no room on
  // either side) on the roomier side, kept on the screen.
  const auto place = [Gap](int hot, int size, int lo, int hi) {
    const int after = hot + Gap, before = hot - Gap - size + 1;
    if (after + size <= hi) return after;
    if (before >= lo) return before;
    const int at = hi - after >= (hot - Gap + 1) - lo ? after : before;
    return std::clamp(at, lo, std::max(lo, hi - size));
  };
  const int left = place(HotSpot.X, Width, ScreenRect.Left, ScreenRect.Right);
  const int top = place(HotSpot.Y, Height, ScreenRect.Top, ScreenRect.Bottom);
  return Rect(left, top, left + Width, top + Height);
}
