// The layer's canvas: the figures, edges and text the controls draw with,
// each pixel covered as Windows covers it.
#include <gtest/gtest.h>

#include <vector>

#include "Graphics.h"

namespace {

// Draws on a small bitmap in memory and compares its pixels with the expected colours. The fixture
// first paints the bitmap with kPaper, which is none of the pen or brush colours the tests set, so
// a pixel that still has it was left alone or inverted an even number of times. Pen, brush and
// font must be set before the call that draws with them; results are read with GetPixel or as rows
// of text from Mask.
constexpr TColor kPaper = 0x102030;

struct Canvas : ::testing::Test {
  TBitmap bmp;
  TCanvas* c = nullptr;
  void SetUp() override {
    bmp.SetSize(16, 16);
    c = bmp.Canvas();
    c->Brush.Color = kPaper;
    c->FillRect(Rect(0, 0, 16, 16));
  }
  // The pixels of the bitmap that changed colour, as a picture of '#'s.
  std::vector<std::string> Mask(TColor color, int w = 8, int h = 8) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
      std::string row;
      // Compares with one exact colour; paper and other drawn colours both come out as dots.
      for (int x = 0; x < w; ++x) row += bmp.Canvas()->GetPixel(x, y) == color ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(Canvas, RectangleAndFillRectLeaveOutTheRightAndBottomEdge) {
  c->Brush.Color = clRed;
  c->FillRect(Rect(1, 1, 4, 3));
  c->Pen.Color = clBlue;
  c->Brush.Color = clLime;
  // Covers x 4 to 7 and y 3 to 6, starting at the edges the red fill left out, so the figures meet
  // at a corner without overlapping.
  c->Rectangle(4, 3, 8, 7);
  const std::vector<std::string> want = {
      "........",
      ".RRR....",
      ".RRR....",
      "....BBBB",
      "....BGGB",
      "....BGGB",
      "....BBBB",
      "........",
  };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const char w = want[y][x];
      const TColor expect = w == 'R' ? clRed : w == 'B' ? clBlue : w == 'G' ? clLime : kPaper;
      EXPECT_EQ(c->GetPixel(x, y), expect) << x << "," << y;
    }
}

TEST_F(Canvas, ClearBrushOutlinesOnlyAndXorPenInvertsEachPixelOnce) {
  c->Brush.Style = TBrushStyle::bsClear;
  c->Pen.Mode = TPenMode::pmXor;
  // Inverting 0x102030 gives 0xEFDFCF and inverting that gives 0x102030 again, so a pixel drawn
  // twice would look untouched. The corner checks catch that.
  c->Pen.Color = 0xFFFFFF;
  c->Rectangle(1, 1, 5, 5);
  EXPECT_EQ(c->GetPixel(1, 1), kPaper ^ 0xFFFFFF) << "a corner shared by two sides";
  EXPECT_EQ(c->GetPixel(4, 4), kPaper ^ 0xFFFFFF);
  EXPECT_EQ(c->GetPixel(2, 2), kPaper) << "no fill";
  // A polygon with a repeated corner and a spike still inverts each pixel once.
  const TPoint spike[] = {{8, 1}, {12, 1}, {12, 1}, {12, 5}, {8, 5}, {10, 3}, {8, 5}};
  c->Polygon(spike, 7);
  EXPECT_EQ(c->GetPixel(12, 1), kPaper ^ 0xFFFFFF);
  EXPECT_EQ(c->GetPixel(9, 4), kPaper ^ 0xFFFFFF);
  // Drawn again, everything is back.
  c->Rectangle(1, 1, 5, 5);
  c->Polygon(spike, 7);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(c->GetPixel(x, y), kPaper) << x << "," << y;
}

TEST_F(Canvas, XorFillLeavesTheOutlineToThePen) {
  c->Pen.Mode = TPenMode::pmXor;
  c->Pen.Color = 0x0000FF;
  // The same colour as the pen, so a pixel reached by both fill and outline would go back to
  // paper. Inverted once, it is 0x1020CF.
  c->Brush.Color = 0x0000FF;
  c->Polygon(std::array<TPoint, 4>{{{1, 1}, {7, 1}, {7, 7}, {1, 7}}});
  EXPECT_EQ(c->GetPixel(1, 1), kPaper ^ 0x0000FF) << "outline";
  EXPECT_EQ(c->GetPixel(4, 4), kPaper ^ 0x0000FF) << "inside";
}

TEST_F(Canvas, PolygonFillsItsLeftAndTopEdgesAndTheOutlineClosesIt) {
  // Filled without a pen: the square's fill is [1, 5) x [1, 5), as a rectangle's.
  c->Pen.Style = TPenStyle::psClear;
  c->Brush.Color = clRed;
  c->Polygon(std::array<TPoint, 4>{{{1, 1}, {5, 1}, {5, 5}, {1, 5}}});
  EXPECT_EQ(Mask(clRed, 7, 7), (std::vector<std::string>{
      ".......", ".####..", ".####..", ".####..", ".####..", ".......", "......."}));
  // With a pen, the outline adds the right and bottom edges.
  c->Pen.Style = TPenStyle::psSolid;
  c->Pen.Color = clBlue;
  c->Polygon(std::array<TPoint, 4>{{{1, 1}, {5, 1}, {5, 5}, {1, 5}}});
  // The dots inside are the red fill, as Mask looks for blue alone. The outline runs along x 5 and
  // y 5, so the figure is 5 by 5 where the fill was 4 by 4.
  EXPECT_EQ(Mask(clBlue, 7, 7), (std::vector<std::string>{
      ".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."}));
}

TEST_F(Canvas, FocusRectDotsEveryOtherPixelAndUndoesItself) {
  const TRect r = Rect(0, 0, 6, 5);
  c->DrawFocusRect(r);
  // On the border, x 0 to 5 and y 0 to 4, the pixels where x + y is even are inverted: (4, 0) and
  // (5, 1), but not the corner (5, 0).
  EXPECT_EQ(Mask(kPaper ^ 0xFFFFFF, 7, 6), (std::vector<std::string>{
      "#.#.#..", ".....#.", "#......", ".....#.", "#.#.#..", "......."}));
  c->DrawFocusRect(r);
  EXPECT_EQ(Mask(kPaper, 7, 6), std::vector<std::string>(6, "#######"));
}

TEST_F(Canvas, DrawEdgeUsesTheSystemColorsWithDarkCornersTopRightAndBottomLeft) {
  const TColor light = ColorToRGB(cl3DLight), dk = ColorToRGB(cl3DDkShadow), hi = ColorToRGB(clBtnHighlight),
               sh = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
  // The outer ring lies at 1 and 6, the inner at 2 and 5. BF_SOFT exchanges the two light colours
  // of a raised edge; BDR_SUNKENOUTER has no inner part and leaves that ring as paper.
  struct Case { UINT edge, flags; TColor outerLT, outerRB, innerLT, innerRB; bool middle; } cases[] = {
      {EDGE_RAISED, BF_RECT, light, dk, hi, sh, false},
      {EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE, hi, dk, light, sh, true},
      {EDGE_BUMP, BF_RECT, light, dk, dk, light, false},
      {BDR_SUNKENOUTER, BF_RECT, sh, hi, kPaper, kPaper, false},
  };
  for (const Case& k : cases) {
    // Repaints the paper, as the edge of the case before would otherwise show where this one draws
    // nothing.
    SetUp();
    TRect r = Rect(1, 1, 7, 7);
    DrawEdge(c->Handle(), &r, k.edge, k.flags);
    const char* what = k.edge == EDGE_RAISED ? "raised" : k.edge == EDGE_BUMP ? "bump" : "sunken outer";
    EXPECT_EQ(c->GetPixel(1, 1), k.outerLT) << what;
    EXPECT_EQ(c->GetPixel(1, 5), k.outerLT) << what;
    EXPECT_EQ(c->GetPixel(6, 1), k.outerRB) << what << ": top-right corner";
    EXPECT_EQ(c->GetPixel(1, 6), k.outerRB) << what << ": bottom-left corner";
    EXPECT_EQ(c->GetPixel(6, 6), k.outerRB) << what;
    EXPECT_EQ(c->GetPixel(2, 2), k.innerLT) << what;
    EXPECT_EQ(c->GetPixel(5, 5), k.innerRB) << what;
    EXPECT_EQ(c->GetPixel(3, 3), k.middle ? face : kPaper) << what;
    EXPECT_EQ(c->GetPixel(7, 7), kPaper) << what << ": right and bottom stay outside";
  }
}

TEST_F(Canvas, SingleLineTextIsCentredInTheFontColorOnTheBrush) {
  // `c` was fetched before the resize and is used on, so the bitmap must keep the same canvas when
  // its size changes.
  bmp.SetSize(100, 30);
  c->Brush.Color = clWhite;
  c->FillRect(Rect(0, 0, 100, 30));
  c->Brush.Color = clYellow;
  c->Font.SetColor(clBlue);
  TRect r = Rect(10, 5, 90, 25);
  const int h = DrawTextW(c->Handle(), u"Hex: 123", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  EXPECT_GT(h, 0);
  // The bounds start inside out, so without a blue pixel `right` stays -1 and the ASSERT below
  // stops the test. A smoothed glyph edge would be a blend of colours and count in `other`.
  int left = 100, right = -1, top = 30, bottom = -1, other = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) {
      const TColor p = c->GetPixel(x, y);
      if (p == clBlue) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      } else if (p != clWhite && p != clYellow) {
        ++other;
      }
    }
  EXPECT_EQ(other, 0) << "unsmoothed";
  ASSERT_GE(right, left);
  EXPECT_GE(left, 10);
  EXPECT_LT(right, 90);
  // The rectangle holds x 10 to 89, so these are the gaps beside the ink: ink from 30 to 68 would
  // leave 20 and 21, a difference of 1.
  EXPECT_LE(std::abs((left - 10) - (89 - right)), 3) << "centred across";
  EXPECT_LE(std::abs((top - 5) - (24 - bottom)), 4) << "centred down";
  EXPECT_EQ(c->GetPixel(5, 15), clWhite) << "no background outside the text";
}

}  // namespace
