// The one pixel-coverage rule of polygons, as regions and the row spans the
// canvas fills see it.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "Coverage.h"
#include "Regions.h"

namespace {

TEST(Regions, WindingAndAlternateDifferOnlyWhereThePolygonOverlapsItself) {
  // A star drawn in one stroke: its centre is wound twice.
  const TPoint star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  ASSERT_TRUE(winding && alternate);
  EXPECT_TRUE(PtInRegion(winding, 10, 10));
  EXPECT_FALSE(PtInRegion(alternate, 10, 10));
  EXPECT_TRUE(PtInRegion(winding, 10, 3));
  EXPECT_TRUE(PtInRegion(alternate, 10, 3));
  EXPECT_FALSE(PtInRegion(winding, 1, 18));
  EXPECT_TRUE(DeleteObject(winding));
  EXPECT_TRUE(DeleteObject(alternate));
  EXPECT_EQ(CreatePolygonRgn(star, 2, WINDING), nullptr);
  EXPECT_FALSE(PtInRegion(nullptr, 0, 0));
  EXPECT_FALSE(DeleteObject(static_cast<HRGN>(nullptr)));
}

TEST(Regions, SquareRegionAndPtInRectHoldTheSamePixels) {
  const TPoint square[] = {{2, 3}, {6, 3}, {6, 8}, {2, 8}};
  HRGN rgn = CreatePolygonRgn(square, 4, WINDING);
  const TRect r = Rect(2, 3, 6, 8);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool want = x >= 2 && x < 6 && y >= 3 && y < 8;
      EXPECT_EQ(static_cast<bool>(PtInRegion(rgn, x, y)), want) << x << "," << y;
      EXPECT_EQ(static_cast<bool>(PtInRect(&r, Point(x, y))), want) << x << "," << y;
    }
  DeleteObject(rgn);
}

// The canvas fills rows from the spans and regions test single pixels: on
// any polygon, self-crossing ones included, the two hold the same pixels.
TEST(Coverage, RowSpansHoldExactlyThePixelsThePointTestHolds) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-3, 24), corners(3, 7);
  for (int shape = 0; shape < 200; ++shape) {
    std::vector<TPoint> pts(static_cast<size_t>(corners(rng)));
    for (TPoint& p : pts) p = Point(coord(rng), coord(rng));
    const int n = static_cast<int>(pts.size());
    for (bool winding : {false, true}) {
      std::vector<std::pair<int, int>> spans;
      for (int y = -4; y < 26; ++y) {
        PolygonRowSpans(pts.data(), n, winding, y, spans);
        std::set<int> fromSpans;
        for (size_t k = 0; k < spans.size(); ++k) {
          ASSERT_LT(spans[k].first, spans[k].second) << "no empty spans";
          if (k > 0) ASSERT_LT(spans[k - 1].second, spans[k].first + 1) << "spans in order, apart";
          for (int x = spans[k].first; x < spans[k].second; ++x) fromSpans.insert(x);
        }
        for (int x = -4; x < 26; ++x)
          ASSERT_EQ(fromSpans.count(x) == 1, PolygonCovers(pts.data(), n, winding, x, y))
              << "shape " << shape << (winding ? " winding" : " alternate") << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
