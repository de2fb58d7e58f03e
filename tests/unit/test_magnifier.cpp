// The arithmetic of aiming: the mean of a square of pixels, where the
// magnifier goes beside a hot spot, and its blocks at every scale.
#include <gtest/gtest.h>

#include "Aiming.h"

namespace {

// A block of w x h pixels from (left, top) whose colour comes from `at`.
template <class F>
TPixelBlock Block(int left, int top, int w, int h, F at) {
  TPixelBlock b{left, top, w, h, {}};
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x) b.Pixels.push_back(at(x, y));
  return b;
}
DWORD Checker(int x, int y) { return (x + y) % 2 == 0 ? 0x000000u : 0xFFFFFFu; }

TEST(PixelMean, EachChannelRoundsToTheNearestWholeNumber) {
  const TPixelBlock board = Block(0, 0, 11, 11, Checker);
  struct Case { int x, y, size; DWORD want; } cases[] = {
      {5, 5, 1, 0x000000u},      {6, 5, 1, 0xFFFFFFu},
      {5, 5, 3, 0x717171u},      // 4/9 of 255 = 113.3
      {6, 5, 3, 0x8E8E8Eu},      // 5/9 of 255 = 141.7
      {5, 5, 5, 0x7A7A7Au},      // 12/25 of 255 = 122.4
      {6, 5, 5, 0x858585u},      // 13/25 of 255 = 132.6
      {5, 5, 4, 0x7A7A7Au},      // an even side counts as the next odd one
  };
  for (const Case& c : cases) EXPECT_EQ(board.Mean(c.x, c.y, c.size), c.want) << c.x << "," << c.y << " side " << c.size;
  // Channels are averaged apart: red 10 and 11 over two pixels is 10.5, a half, rounded up.
  const TPixelBlock pair = Block(0, 0, 2, 1, [](int x, int) { return static_cast<DWORD>(RGB(10 + x, 200, 7 * x)); });
  EXPECT_EQ(pair.Mean(0, 0, 3), static_cast<DWORD>(RGB(11, 200, 4)));  // 10.5, 200, 3.5
}

TEST(PixelMean, PixelsThatCouldNotBeReadAreLeftOut) {
  // The screen's top-left corner: the block reaches past it, those pixels unread.
  const TPixelBlock corner = Block(-2, -2, 5, 5, [](int x, int y) { return x < 0 || y < 0 ? CLR_INVALID : Checker(x, y); });
  EXPECT_EQ(corner.Mean(0, 0, 3), 0x808080u);  // 2 black, 2 white: 127.5
  EXPECT_EQ(corner.Mean(0, 0, 5), 0x717171u);  // 5 black, 4 white
  EXPECT_EQ(corner.Mean(0, 0, 1), 0x000000u);
  EXPECT_EQ(corner.Mean(-1, -1, 1), CLR_INVALID);
  EXPECT_EQ(corner.Mean(-1, -1, 3), 0x000000u);  // (0, 0) alone
  EXPECT_EQ(corner.Mean(-2, -2, 3), CLR_INVALID);
  // Outside the block is unread too.
  EXPECT_EQ(corner.At(3, 0), CLR_INVALID);
  EXPECT_EQ(corner.Mean(10, 10, 5), CLR_INVALID);
}

TEST(MagnifierPlace, BesideTheHotSpotFlippedAtTheScreensEdgesAndAlwaysOnIt) {
  const TRect screen = Rect(0, 0, 1280, 1024);
  constexpr int w = 90, h = 108, gap = 16;
  struct Case { const char* where; TPoint hot; int left, top; } cases[] = {
      {"middle", Point(600, 500), 616, 516},
      {"top-left corner", Point(0, 0), 16, 16},
      {"right edge", Point(1279, 500), 1279 - 16 - 90 + 1, 516},
      {"bottom edge", Point(600, 1023), 616, 1023 - 16 - 108 + 1},
      {"bottom-right corner", Point(1279, 1023), 1174, 900},
      {"just fits on the right", Point(1280 - 16 - 90, 0), 1280 - 90, 16},
      {"one pixel too far", Point(1280 - 16 - 90 + 1, 0), 1280 - 16 - 90 + 1 - 16 - 90 + 1, 16},
  };
  for (const Case& c : cases) {
    const TRect r = MagnifierBounds(c.hot, w, h, screen, gap);
    EXPECT_EQ(r, Rect(c.left, c.top, c.left + w, c.top + h)) << c.where;
  }
  // Whatever the hot spot, on a screen with room on one side: the window is
  // on the screen, and clear of the hot spot's square by the gap.
  for (int y = 0; y < 1024; y += 31)
    for (int x = 0; x < 1280; x += 29) {
      const TRect r = MagnifierBounds(Point(x, y), w, h, screen, gap);
      ASSERT_GE(r.Left, 0);
      ASSERT_GE(r.Top, 0);
      ASSERT_LE(r.Right, 1280);
      ASSERT_LE(r.Bottom, 1024);
      const bool clearX = r.Left >= x + gap || r.Right <= x - gap + 1;
      const bool clearY = r.Top >= y + gap || r.Bottom <= y - gap + 1;
      ASSERT_TRUE(clearX && clearY) << x << "," << y;
    }
  // A screen with no room on either side keeps the window on it, on the roomier side.
  const TRect narrow = Rect(0, 0, 150, 1024);
  const TRect r = MagnifierBounds(Point(70, 500), w, h, narrow, gap);
  EXPECT_EQ(r.Left, 150 - 90);
  EXPECT_EQ(r.Top, 516);
}

TEST(MagnifierLayout, BlocksAreAtLeastEightDevicePixelsAndTheFrameLeavesTheirMiddles) {
  for (double s : {0.5, 1.0, 1.25, 1.5, 2.0, 3.0}) {
    const TMagnifierLayout l = MagnifierLayout(s);
    EXPECT_GE(l.Block, 8) << s;
    EXPECT_GE(l.Block, static_cast<int>(8 * s)) << s;
    // The two rings round the centre lie on the neighbours' edges and take
    // at most a quarter of each.
    EXPECT_GE(l.Ring, 1) << s;
    EXPECT_LE(2 * l.Ring, l.Block / 4) << s;
    EXPECT_EQ(l.Width, 2 * l.GridLeft + kMagnifierSpan * l.Block) << s;
    EXPECT_GE(l.TextTop, l.GridTop + kMagnifierSpan * l.Block) << s;
    EXPECT_GT(l.Height, l.TextTop + l.TextHeight - 1) << s;
  }
}

}  // namespace
