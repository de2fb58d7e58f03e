// The program's cursor files read with no toolkit: the picture, its hot
// spot, what is refused, and the picture drawn at a screen's ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CursorPicture.h"

namespace {

constexpr const char* kSmall =
    "hotspot 1 2\n"
    "#o.\n"
    ".#o\n"
    "o.#\n";

TEST(CursorPicture, ReadsThePixelsAndTheHotSpot) {
  TCursorPicture p;
  ASSERT_TRUE(ParseCursorText(kSmall, p));
  EXPECT_EQ(p.Width, 3);
  EXPECT_EQ(p.Height, 3);
  EXPECT_EQ(p.HotX, 1);
  EXPECT_EQ(p.HotY, 2);
  EXPECT_EQ(std::string(p.Pixels.begin(), p.Pixels.end()), "#o..#oo.#");
  // Blank lines, a hot spot after the rows and Windows line ends change nothing.
  TCursorPicture q;
  ASSERT_TRUE(ParseCursorText("\r\n#o.\r\n\r\n.#o\r\no.#\r\nhotspot 1 2\r\n", q));
  EXPECT_EQ(q.Pixels, p.Pixels);
  EXPECT_EQ(q.HotX, 1);
  EXPECT_EQ(q.HotY, 2);
}

TEST(CursorPicture, TextThatIsNoCursorIsRefused) {
  for (const char* text : {"", "hotspot 1 2\n", "#o.\n#o\n", "hotspot 1\n#o.\n", "hotspot 1 x\n#o.\n",
                           "hotspot -1 2\n#o.\n", "hotspot 1 2 3\n#o.\n"}) {
    TCursorPicture p;
    EXPECT_FALSE(ParseCursorText(text, p)) << text;
  }
}

TEST(CursorPicture, ScaledEachPixelIsABlockAndTheHotSpotInItsMiddle) {
  TCursorPicture p;
  ASSERT_TRUE(ParseCursorText(kSmall, p));
  for (double scale : {2.0, 1.5, 1.25}) {
    SCOPED_TRACE(scale);
    const TCursorPicture s = p.Scaled(scale);
    ASSERT_EQ(s.Width, std::lround(3 * scale));
    ASSERT_EQ(s.Height, std::lround(3 * scale));
    // Every pixel is the picture's pixel its centre falls in (the sizes
    // are whole, so the ratio between them is the one that counts).
    const double ratio = s.Width / 3.0;
    for (int y = 0; y < s.Height; ++y)
      for (int x = 0; x < s.Width; ++x)
        EXPECT_EQ(s.At(x, y), p.At(static_cast<int>((x + 0.5) / ratio), static_cast<int>((y + 0.5) / ratio)))
            << x << "," << y;
    // The hot spot lies in the block of the hot pixel (1, 2).
    EXPECT_EQ(static_cast<int>((s.HotX + 0.5) / ratio), 1);
    EXPECT_EQ(static_cast<int>((s.HotY + 0.5) / ratio), 2);
  }
  const TCursorPicture same = p.Scaled(1.0);
  EXPECT_EQ(same.Pixels, p.Pixels);
  EXPECT_EQ(same.HotX, p.HotX);
}

}  // namespace
