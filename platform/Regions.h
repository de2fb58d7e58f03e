// Polygon regions and point-in-shape tests with the Win32 inclusion rules: a
// shape holds the pixels on its left and top edges, not those on its right and
// bottom edges, so neighbouring shapes that share an edge never share a pixel.
#pragma once

#include "Types.h"

struct TGdiObject;
using HGDIOBJ = TGdiObject*;
struct TRegion;
using HRGN = TRegion*;

enum : int { ALTERNATE = 1, WINDING = 2 };  // polygon fill modes

// A region bounded by the closed polygon through `count` points; null when it
// cannot be made (fewer than three points, or an unknown fill mode).
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
BOOL PtInRegion(HRGN region, int x, int y);
// Frees a region; 0 for null.
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteObject(HRGN region);
// Whether the point lies in [Left, Right) x [Top, Bottom).
BOOL PtInRect(const TRect* rect, TPoint point);
// Regions created and not yet deleted; a leak shows here.
int LiveRegions();

