#include <gtest/gtest.h>

#include "ColorText.h"
#include "Types.h"

TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesZeroDivisor) {
  struct Case { int a, b, c, want; } cases[] = {
      {100, 44, 87, 51}, {78, 50, 100, 39}, {78, 1, 100, 1}, {5, 1, 2, 3}, {-5, 1, 2, -3},
      {3, 1, 2, 2}, {1, 1, 4, 0}, {2, 1, 4, 1}, {7, 7, 0, -1}, {0x40000000, 4, 2, -1},
      {0x40000000, 4, 4, 0x40000000}, {-7, 3, -2, 11},
  };
  for (auto& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.want) << k.a << "*" << k.b << "/" << k.c;
}

TEST(ColorText, WorkedExamples) {
  struct Case { int r, g, b; const char16_t *html, *delphi, *dec; } cases[] = {
      {0, 0, 0, u"#000000", u"$00000000", u"0"},
      {255, 128, 0, u"#FF8000", u"$000080FF", u"33023"},
      {18, 52, 86, u"#123456", u"$00563412", u"5649426"},
      {0, 0, 255, u"#0000FF", u"$00FF0000", u"16711680"},
      {255, 255, 255, u"#FFFFFF", u"$00FFFFFF", u"16777215"},
  };
  for (auto& k : cases) {
    EXPECT_EQ(HtmlText(k.r, k.g, k.b), k.html);
    EXPECT_EQ(DelphiText(RGB(k.r, k.g, k.b)), k.delphi);
    EXPECT_EQ(DecimalText(RGB(k.r, k.g, k.b)), k.dec);
  }
}
