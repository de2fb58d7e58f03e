// Where a pointer position falls in a still image of the desktop: at every
// scale, with fractions of a device-independent pixel, and with two screens.
#include <gtest/gtest.h>

#include <array>

#include "StillImage.h"

namespace {

TEST(StillImage, ThePointerFallsOnThePhysicalPixelUnderIt) {
  // One screen of 1280 x 1024 physical pixels at each scale: its logical size
  // is the physical one divided by the scale, and the image is physical.
  struct Case {
    double scale, x, y;
    int px, py;
  } cases[] = {
      {1, 0, 0, 0, 0},           {1, 639.99, 511.5, 639, 511},  {1, 1279.9, 1023.9, 1279, 1023},
      {2, 100, 50, 200, 100},    {2, 100.49, 50.5, 200, 101},   {2, 100.5, 50.99, 201, 101},
      {2, 639.75, 511.75, 1279, 1023},
      {1.5, 10, 10, 15, 15},     {1.5, 10.3, 10.7, 15, 16},     {1.5, 2.0 / 3.0, 4.0 / 3.0, 1, 2},
      {1.5, 853.3, 682.6, 1279, 1023},
      {1.25, 0.8, 1.6, 1, 2},    {1.25, 0.79, 1.59, 0, 1},      {1.25, 1023.9, 819.1, 1279, 1023},
  };
  for (const Case& c : cases) {
    const TStillImageGeometry g = StillImageGeometry({{0, 0, 1280 / c.scale, 1024 / c.scale}}, 1280, 1024);
    EXPECT_DOUBLE_EQ(g.ScaleX, c.scale);
    EXPECT_DOUBLE_EQ(g.ScaleY, c.scale);
    const TPoint p = StillImagePixel(g, c.x, c.y);
    EXPECT_EQ(p.X, c.px) << "scale " << c.scale << " at " << c.x;
    EXPECT_EQ(p.Y, c.py) << "scale " << c.scale << " at " << c.y;
  }
}

TEST(StillImage, EveryPixelOfAScaledScreenIsReachedByTheFractionsOfOneLogicalPixel) {
  // At 1.5 each physical pixel is 2/3 of a logical one: stepping a pointer by
  // tenths of a logical pixel reaches each column once, in order.
  const TStillImageGeometry g = StillImageGeometry({{0, 0, 1280 / 1.5, 1024 / 1.5}}, 1280, 1024);
  int last = -1;
  for (int tenth = 0; tenth < 100; ++tenth) {
    const int px = StillImagePixel(g, tenth / 10.0, 0).X;
    EXPECT_GE(px, last);
    EXPECT_LE(px, last + 1) << "column skipped at " << tenth / 10.0;
    last = px;
  }
  EXPECT_EQ(last, 14);  // 9.9 * 1.5 = 14.85
}

TEST(StillImage, TwoScreensSideBySide) {
  // A screen of 1280 x 1024 at scale 2 left of one of 1920 x 1080 at scale 2,
  // both logical; the compositor's image is the union at scale 2.
  const TStillImageGeometry g = StillImageGeometry({{0, 0, 640, 512}, {640, 0, 960, 540}}, 3200, 1080);
  EXPECT_DOUBLE_EQ(g.Desktop.Width, 1600);
  EXPECT_DOUBLE_EQ(g.Desktop.Height, 540);
  EXPECT_DOUBLE_EQ(g.ScaleX, 2);
  EXPECT_EQ(StillImagePixel(g, 639.9, 10).X, 1279);
  EXPECT_EQ(StillImagePixel(g, 640, 10).X, 1280);
  EXPECT_EQ(StillImagePixel(g, 1000.25, 539.5).X, 2000);
  EXPECT_EQ(StillImagePixel(g, 1000.25, 539.5).Y, 1079);
  const TRect left = StillImageRect(g, {0, 0, 640, 512}), right = StillImageRect(g, {640, 0, 960, 540});
  EXPECT_EQ((std::array{left.Left, left.Top, left.Right, left.Bottom}), (std::array{0, 0, 1280, 1024}));
  EXPECT_EQ((std::array{right.Left, right.Top, right.Right, right.Bottom}), (std::array{1280, 0, 3200, 1080}));

  // A screen left of the origin and one at scale 1 beside it, an image at 1.
  const TStillImageGeometry h = StillImageGeometry({{-1280, 0, 1280, 1024}, {0, 0, 1280, 1024}}, 2560, 1024);
  EXPECT_EQ(StillImagePixel(h, -1280, 0).X, 0);
  EXPECT_EQ(StillImagePixel(h, -0.5, 3.5).X, 1279);
  EXPECT_EQ(StillImagePixel(h, 0, 3.5).X, 1280);
  EXPECT_EQ(StillImagePixel(h, 0, 3.5).Y, 3);
  // Off every screen: outside the image, where nothing is read.
  EXPECT_EQ(StillImagePixel(h, -1281, 0).X, -1);
}

TEST(StillImage, AScreensPixelsAtAFractionalScale) {
  // 1280 physical pixels at 1.25 are 1024 logical ones; the screen's edge
  // lands on a whole pixel however the ratio's last bit falls.
  const TStillImageGeometry g = StillImageGeometry({{0, 0, 1024, 819.2}}, 1280, 1024);
  const TRect r = StillImageRect(g, {0, 0, 1024, 819.2});
  EXPECT_EQ((std::array{r.Left, r.Top, r.Right, r.Bottom}), (std::array{0, 0, 1280, 1024}));
  EXPECT_EQ(StillImagePixel(g, 819.2, 0).X, 1024);
}

TEST(StillImage, NoScreensOrNoImageLeavesARatioOfOne) {
  const TStillImageGeometry none = StillImageGeometry({}, 100, 100);
  EXPECT_EQ(none.ScaleX, 1);
  const TStillImageGeometry empty = StillImageGeometry({{0, 0, 100, 100}}, 0, 0);
  EXPECT_EQ(empty.ScaleX, 1);
  EXPECT_EQ(StillImagePixel(empty, 5.5, 6.5).X, 5);
}

}  // namespace
