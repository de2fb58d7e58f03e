// Layer-internal: the one 3-D frame the layer draws, for DrawEdge's rings,
// panel bevels and the track bar's groove.
#pragma once

#include "Graphics.h"
#include "Types.h"

// One bevel ring along the rectangle's inside edge: the top and left sides in
// `topLeft`, the right and bottom sides in `bottomRight`, which also takes the
// top-right and bottom-left corner pixels. `sides` picks the sides (BF_LEFT,
// BF_TOP, BF_RIGHT, BF_BOTTOM); `fill(rect, colour)` paints one side, a
// rectangle one logical pixel wide.
template <class Color, class Fill>
void Frame3D(const TRect& r, UINT sides, Color topLeft, Color bottomRight, Fill fill) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  if (sides & BF_TOP) fill(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1), topLeft);
  if (sides & BF_LEFT) fill(Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1), topLeft);
  if (sides & BF_RIGHT) fill(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), bottomRight);
  if (sides & BF_BOTTOM) fill(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), bottomRight);
}
