#include "Coverage.h"

#include <algorithm>

namespace {

long long FloorDiv(long long n, long long d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

struct Crossing {
  int column;     // the first pixel column at or right of the edge
  int direction;  // +1 for an edge going down, -1 going up
};

// Where each edge that spans row y crosses it, sorted left to right.
void RowCrossings(const TPoint* points, int count, int y, std::vector<Crossing>& out) {
  out.clear();
  for (int i = 0; i < count; ++i) {
    TPoint a = points[i], b = points[(i + 1) % count];
    if (a.Y == b.Y) continue;
    const int direction = b.Y > a.Y ? 1 : -1;
    if (a.Y > b.Y) std::swap(a, b);
    if (y < a.Y || y >= b.Y) continue;
    const long long d = b.Y - a.Y;
    const long long n = static_cast<long long>(y - a.Y) * (b.X - a.X);
    out.push_back({static_cast<int>(a.X + FloorDiv(n + d - 1, d)), direction});
  }
  std::sort(out.begin(), out.end(), [](const Crossing& l, const Crossing& r) { return l.column < r.column; });
}

bool Inside(int wind, bool winding) { return winding ? wind != 0 : (wind & 1) != 0; }

}  // namespace

void PolygonRowSpans(const TPoint* points, int count, bool winding, int y, std::vector<std::pair<int, int>>& out) {
  out.clear();
  std::vector<Crossing> crossings;
  RowCrossings(points, count, y, crossings);
  int wind = 0;
  for (size_t i = 0; i < crossings.size(); ++i) {
    const bool before = Inside(wind, winding);
    wind += crossings[i].direction;
    if (!before && Inside(wind, winding)) out.push_back({crossings[i].column, crossings[i].column});
    if (before && !Inside(wind, winding)) out.back().second = crossings[i].column;
  }
  // Empty runs (two edges crossing at one column) hold no pixel.
  out.erase(std::remove_if(out.begin(), out.end(), [](const auto& s) { return s.first >= s.second; }), out.end());
}

bool PolygonCovers(const TPoint* points, int count, bool winding, int x, int y) {
  std::vector<Crossing> crossings;
  RowCrossings(points, count, y, crossings);
  int wind = 0;
  for (const Crossing& c : crossings)
    if (c.column <= x) wind += c.direction;
  return Inside(wind, winding);
}
