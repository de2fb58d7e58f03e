// The colour's text forms, the web palette's levels and the text helpers under them.
#include <gtest/gtest.h>

#include "ColorText.h"
#include "Types.h"
#include "WorkedExamples.h"

// Compares small helpers with fixed tables of input and expected result: scaled integer division,
// three text forms of a colour, the snap to web levels, hex digits, and conversion between UTF-8
// and UTF-16. The tests share no state, so their order does not matter.
TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesZeroDivisor) {
  // The product must not wrap at 32 bits: 0x40000000 * 4 / 4 comes back whole, while dividing by 2
  // gives 0x80000000, too big for an int, hence -1.
  struct Case { int a, b, c, want; } cases[] = {
      {100, 44, 87, 51}, {78, 50, 100, 39}, {78, 1, 100, 1}, {5, 1, 2, 3}, {-5, 1, 2, -3},
      {3, 1, 2, 2}, {1, 1, 4, 0}, {2, 1, 4, 1}, {7, 7, 0, -1}, {0x40000000, 4, 2, -1},
      {0x40000000, 4, 4, 0x40000000}, {-7, 3, -2, 11},
  };
  for (auto& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.want) << k.a << "*" << k.b << "/" << k.c;
}

TEST(ColorText, WorkedExamples) {
  for (const WorkedExample& k : kWorkedExamples) {
    EXPECT_EQ(HtmlText(k.r, k.g, k.b), k.html);
    EXPECT_EQ(DelphiText(RGB(k.r, k.g, k.b)), k.delphi);
    EXPECT_EQ(DecimalText(RGB(k.r, k.g, k.b)), k.dec);
  }
}

TEST(WebSafeLevel, SnapsToTheNearestMultipleOf51) {
  // Inputs sit in pairs either side of each midpoint: 25 is nearer 0, 26 nearer 51.
  const std::pair<int, int> cases[] = {{0, 0},     {25, 0},     {26, 51},    {76, 51},   {77, 102}, {127, 102},
                                       {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255}};
  for (auto [in, out] : cases) EXPECT_EQ(WebSafeLevel(in), out) << in;
}

TEST(IntToHex, PadsToTheDigitsAskedAndWritesMoreWhenNeeded) {
  EXPECT_EQ(IntToHex(0, 6), u"000000");
  EXPECT_EQ(IntToHex(0xABCDEF, 6), u"ABCDEF");
  EXPECT_EQ(IntToHex(0x1ABCDEF, 6), u"1ABCDEF");
  EXPECT_EQ(IntToHex(0xF, 1), u"F");
}

TEST(TextConversion, RoundTripsAndReplacesWhatIsNotUtf8) {
  const String texts[] = {u"", u"#C80000", u"caf\u00e9 \u65e5\u672c", u"\U0001F3A8 palette"};
  for (const String& t : texts) EXPECT_EQ(ToString16(ToUtf8(t)), t);
  EXPECT_EQ(ToUtf8(u"\u00e9"), "\xC3\xA9");
  // The literal is split because a hex escape would otherwise take the b as another digit.
  EXPECT_EQ(ToString16("a\xFF" "b"), u"a\uFFFD" u"b") << "a byte that starts nothing";
  EXPECT_EQ(ToString16("\xC0\xAF"), u"\uFFFD\uFFFD") << "an overlong form";
  EXPECT_EQ(ToString16("\xE2\x82"), u"\uFFFD\uFFFD") << "cut short";
  EXPECT_EQ(ToUtf8(String(1, u'\xD800')), "\xEF\xBF\xBD") << "a lone surrogate";
}
