// The one pixel-coverage rule of polygons, as the hit tests and the row spans
// the canvas fills see it, and the same rule for rectangles.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "Coverage.h"
#include "Regions.h"

namespace {

TEST(Coverage, WindingAndAlternateDifferOnlyWhereThePolygonOverlapsItself) {
  // A star drawn in one stroke: its centre is wound twice.
  const TPoint star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  EXPECT_TRUE(PolygonCovers(star, 5, /*winding=*/true, 10, 10));
  EXPECT_FALSE(PolygonCovers(star, 5, /*winding=*/false, 10, 10));
  EXPECT_TRUE(PolygonCovers(star, 5, /*winding=*/true, 10, 3));
  EXPECT_TRUE(PolygonCovers(star, 5, /*winding=*/false, 10, 3));
  EXPECT_FALSE(PolygonCovers(star, 5, /*winding=*/true, 1, 18));
  // Fewer than three points, or none, enclose nothing.
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 20; ++x)
      for (bool winding : {false, true}) {
        EXPECT_FALSE(PolygonCovers(star, 2, winding, x, y)) << x << "," << y;
        EXPECT_FALSE(PolygonCovers(nullptr, 0, winding, x, y)) << x << "," << y;
      }
}

TEST(Regions, SquarePolygonAndPtInRectHoldTheSamePixels) {
  const TPoint square[] = {{2, 3}, {6, 3}, {6, 8}, {2, 8}};
  const TRect r = Rect(2, 3, 6, 8);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool want = x >= 2 && x < 6 && y >= 3 && y < 8;
      EXPECT_EQ(PolygonCovers(square, 4, /*winding=*/true, x, y), want) << x << "," << y;
      EXPECT_EQ(static_cast<bool>(PtInRect(&r, Point(x, y))), want) << x << "," << y;
    }
  EXPECT_FALSE(PtInRect(nullptr, Point(3, 4)));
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
          if (k > 0) {
            ASSERT_LT(spans[k - 1].second, spans[k].first + 1) << "spans in order, apart";
          }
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
