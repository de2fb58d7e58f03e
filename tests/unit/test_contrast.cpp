// The contrast of two colours as WCAG 2 measures it, and the text colour the
// layer keeps or replaces over a background the layout fixes.
#include <gtest/gtest.h>

#include "Contrast.h"

namespace {

TEST(Contrast, RatiosOfKnownPairs) {
  const struct {
    TColor a, b;
    double ratio;
  } cases[] = {
      {clBlack, clWhite, 21.0},
      {clWhite, clBlack, 21.0},                 // either order
      {RGB(0x76, 0x76, 0x76), clWhite, 4.54},   // the lightest grey that passes on white
      {RGB(0x77, 0x77, 0x77), clWhite, 4.48},   // the next one does not
      {clWhite, RGB(0xF2, 0xF2, 0xF2), 1.12},  // the reported white on the window's grey
      {clRed, clWhite, 4.00},
      {RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56), 1.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005) << std::hex << c.a << " on " << c.b;
}

TEST(Contrast, BlackOrWhiteTakesTheOneThatStandsOutMore) {
  EXPECT_EQ(BlackOrWhiteOn(RGB(0xF2, 0xF2, 0xF2)), clBlack);
  EXPECT_EQ(BlackOrWhiteOn(RGB(0x2A, 0x2E, 0x32)), clWhite);
  EXPECT_EQ(BlackOrWhiteOn(clLime), clBlack);
  EXPECT_EQ(BlackOrWhiteOn(clBlue), clWhite);
  // Every grey is readable in one of the two.
  for (int v = 0; v < 256; ++v) {
    const TColor grey = RGB(v, v, v);
    EXPECT_GE(ContrastRatio(BlackOrWhiteOn(grey), grey), 4.58) << v;
  }
}

TEST(Contrast, DesktopTextIsKeptWhereItReadsAndReplacedWhereNot) {
  const TColor window = RGB(0xF2, 0xF2, 0xF2);
  EXPECT_EQ(ReadableTextOn(clBlack, window), clBlack) << "the default palette's text stays";
  EXPECT_EQ(ReadableTextOn(RGB(0xFC, 0xFC, 0xFC), window), clBlack) << "a dark desktop's white text";
  EXPECT_EQ(ReadableTextOn(RGB(0x76, 0x76, 0x76), clWhite), RGB(0x76, 0x76, 0x76)) << "4.54:1 is enough";
  EXPECT_EQ(ReadableTextOn(RGB(0x77, 0x77, 0x77), clWhite), clBlack) << "4.48:1 is not";
  EXPECT_EQ(ReadableTextOn(RGB(0x30, 0x30, 0x30), RGB(0x20, 0x20, 0x20)), clWhite);
}

}  // namespace
