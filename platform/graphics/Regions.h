// The point-in-rectangle test with the Win32 inclusion rule: a rectangle holds
// the pixels on its left and top edges, not those on its right and bottom
// edges, so neighbouring rectangles that share an edge never share a pixel.
// Polygons follow the same rule through Coverage.h.
#pragma once

#include "Types.h"

// Whether the point lies in [Left, Right) x [Top, Bottom).
BOOL PtInRect(const TRect* rect, TPoint point);
