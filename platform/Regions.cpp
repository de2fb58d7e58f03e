/*
 * Polygon regions live on the heap from CreatePolygonRgn until DeleteObject, which keep a shared
 * live count in step; a point test tries the bounding box before the costlier polygon test.
 */
#include "Regions.h"

#include "Coverage.h"

#include <algorithm>
#include <vector>

struct TGdiObject {
  // Virtual so that deleting through the base frees the whole region, and so that dynamic_cast
  // works on it.
  virtual ~TGdiObject() = default;
};

struct TRegion : TGdiObject {
  std::vector<TPoint> points;
  bool winding = false;
  TRect bounds;  // half-open box around every pixel the region can hold
};

namespace {
int& Live() {
  static int live = 0;
  return live;
}
}  // namespace

HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode) {
  if (!points || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  auto* r = new TRegion;
  r->points.assign(points, points + count);
  r->winding = fillMode == WINDING;
  TRect& b = r->bounds;
  b = Rect(points[0].X, points[0].Y, points[0].X, points[0].Y);
  // Vertices (0,0), (4,0), (0,4) give Right = 4 and Bottom = 4, so x = 4 is already outside.
  for (const TPoint& p : r->points) {
    b.Left = std::min(b.Left, p.X);
    b.Top = std::min(b.Top, p.Y);
    b.Right = std::max(b.Right, p.X);
    b.Bottom = std::max(b.Bottom, p.Y);
  }
  ++Live();
  return r;
}

BOOL PtInRegion(HRGN region, int x, int y) {
  if (!region) return 0;
  const TRect& b = region->bounds;
  if (x < b.Left || x >= b.Right || y < b.Top || y >= b.Bottom) return 0;
  return PolygonCovers(region->points.data(), static_cast<int>(region->points.size()), region->winding, x, y);
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return 0;
  // Must precede the delete, since the cast reads the live object.
  if (dynamic_cast<TRegion*>(object)) --Live();
  delete object;
  return 1;
}

// The cast selects the overload above; without it this would call itself forever.
BOOL DeleteObject(HRGN region) { return DeleteObject(static_cast<HGDIOBJ>(region)); }

BOOL PtInRect(const TRect* rect, TPoint point) {
  return rect && point.X >= rect->Left && point.X < rect->Right && point.Y >= rect->Top &&
         point.Y < rect->Bottom;
}

int LiveRegions() { return Live(); }
