// The one rule for which pixels a polygon covers, shared by the canvas's
// polygon fills and the hit tests built on them.
//
// A pixel is sampled at its integer corner. An edge counts on the rows from
// its upper end up to, not including, its lower end, and a crossing counts
// when it lies at or left of the pixel: so a left or top edge holds its
// pixels and a right or bottom edge does not, exactly as for rectangles, and
// neighbouring shapes that share an edge never share a pixel.
#pragma once

#include <utility>
#include <vector>

#include "Types.h"

// The runs [first, last) of covered pixels on row y, left to right, under the
// alternate rule or, with `winding`, the nonzero winding rule.
void PolygonRowSpans(const TPoint* points, int count, bool winding, int y, std::vector<std::pair<int, int>>& out);
// Whether the polygon covers pixel (x, y).
bool PolygonCovers(const TPoint* points, int count, bool winding, int x, int y);
