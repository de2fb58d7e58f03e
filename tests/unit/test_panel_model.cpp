// The hexagon picker's model on its own: the layout of its cells for a width,
// hit tests, the blackness bar, the darkening and the keyboard's moves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MCColorsModel.h"
#include "PanelCells.h"

namespace {

// The cells of a panel of the given width, laid out as the panel lays them out.
struct Layout {
  // LayOutCells fills cells and returns the rectangles, so cells must stay declared above rects:
  // members are built in declaration order, and the list has to exist before it is filled. At the
  // default width of 120 the list holds 206 cells.
  explicit Layout(int width = 120) : rects(LayOutCells(cells, width, kRadius, kSide, HexagonHalfWidth(kRadius))) {}
  // The hit tests pass kRadius to CellAt again, so the outlines they search match the layout that
  // was built.
  static constexpr int kRadius = 4, kSide = 7;
  TCellsList cells;
  TPanelLayout rects;
  int CellCount() const { return cells.Count(); }
  PCell Cell(int i) const { return cells.Cells(i); }
  // A miss, which arrives as a null cell, becomes -1, so tables of expected indexes can state hits
  // and misses in one column.
  int IndexOf(PCell c) const { return c ? cells.IndexOf(c) : -1; }
};

std::string Hex(TColor c) { return ToUtf8(ColorToHex(c)); }

}  // namespace

// ---- cells and their layout -------------------------------------------------------

TEST(CellsList, ClearEmptiesTheListAndDisposesEveryRecord) {
  // Leaks show up in the sanitizer build, which runs this too.
  TCellsList list;
  // The long name gives each record a second heap block. Freeing a record without running its
  // destructor would leak that block.
  for (int i = 0; i < 3; ++i) list.Add(new TCell{ckPredefined, i, u"name that outgrows SSO buffers", {}, {}});
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // A cleared list has to be usable again and count from zero.
  list.Add(new TCell{ckHexagon, 1, u"", {}, {}});
  list.Add(new TCell{ckGrayscale, 2, u"", {}, {}});
  EXPECT_EQ(list.Count(), 2);
  // Covers the destructor, where no Clear comes first. There is nothing to expect here; only a
  // leak checker can see a record left behind.
  auto* owned = new TCellsList;
  owned->Add(new TCell{ckPredefined, 3, u"freed with the list itself", {}, {}});
  delete owned;
}

// The order fixes the index ranges the other tests rely on: 40 swatches at 0 to 39, 127 hexagons
// at 40 to 166, and at this width 39 greys at 167 to 205.
TEST(PanelLayout, CellsComeAsSwatchesThenHoneycombThenGreys) {
  const Layout p;
  EXPECT_EQ(p.rects.Preview, Rect(2, 2, 118, 22));
  ASSERT_EQ(p.CellCount(), 206);
  for (int i = 0; i < p.CellCount(); ++i) {
    const TCellKind want = i < kFirstHexagon ? ckPredefined : i < kFirstGrey ? ckHexagon : ckGrayscale;
    EXPECT_EQ(p.Cell(i)->ck, want) << "cell " << i;
    // The high byte has to stay clear because colours are compared as whole values; a stray bit
    // there would make equal colours differ.
    EXPECT_EQ(p.Cell(i)->Color & 0xFF000000, 0) << "cell " << i;
    if (want != ckPredefined) { EXPECT_TRUE(p.Cell(i)->Name.empty()) << "cell " << i; }
  }
}

TEST(PanelLayout, SwatchesCarryTheNamedColors) {
  // The hex text has red first, while a TColor keeps red in its low byte. Brown, "993300", is
  // therefore 0x003399 as a TColor, and the comparison goes through Hex.
  const std::pair<const char16_t*, const char*> rows[40] = {
      {u"Black", "000000"}, {u"Brown", "993300"}, {u"Olive Green", "333300"},
      {u"Dark Green", "003300"}, {u"Dark Teal", "003366"}, {u"Dark Blue", "000080"},
      {u"Indigo", "333399"}, {u"Gray-80%", "333333"}, {u"Dark Red", "800000"},
      {u"Orange", "FF6600"}, {u"Dark Yellow", "808000"}, {u"Green", "008000"},
      {u"Teal", "008080"}, {u"Blue", "0000FF"}, {u"Blue-Gray", "666699"},
      {u"Gray-50%", "808080"}, {u"Red", "FF0000"}, {u"Light Orange", "FF9900"},
      {u"Lime", "99CC00"}, {u"Sea Green", "339966"}, {u"Aqua", "33CCCC"},
      {u"Light Blue", "3366FF"}, {u"Violet", "800080"}, {u"Gray-40%", "969696"},
      {u"Pink", "FF00FF"}, {u"Gold", "FFCC00"}, {u"Yellow", "FFFF00"},
      {u"Bright Green", "00FF00"}, {u"Turquoise", "00FFFF"}, {u"Sky Blue", "00CCFF"},
      {u"Plum", "993366"}, {u"Gray-25%", "C0C0C0"}, {u"Rose", "FF99CC"},
      {u"Tan", "FFCC99"}, {u"Light Yellow", "FFFF99"}, {u"Light Green", "CCFFCC"},
      {u"Light Turquoise", "CCFFFF"}, {u"Pale Blue", "99CCFF"}, {u"Lavender", "CC99FF"},
      {u"White", "FFFFFF"},
  };
  const Layout p;
  std::set<TColor> distinct;
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(ToUtf8(p.Cell(k)->Name), ToUtf8(rows[k].first)) << "swatch " << k;
    EXPECT_EQ(Hex(p.Cell(k)->Color), rows[k].second) << "swatch " << k;
    distinct.insert(p.Cell(k)->Color);
  }
  // A lookup by colour returns the first match, so a second swatch of the same colour could never
  // be the one found.
  EXPECT_EQ(distinct.size(), 40u);
}

TEST(PanelLayout, SwatchesLieInFiveRowsOfEight) {
  // The step is (120 - 4) / 8 = 14.5, and halves round to even before the margin of 2 is added:
  // 14.5 gives 14 + 2 = 16, but 43.5 gives 44 + 2 = 46. That is why the gaps alternate between 14
  // and 15.
  const int lefts[8] = {2, 16, 31, 46, 60, 74, 89, 104};
  const int tops[5] = {25, 39, 53, 67, 81};
  const Layout p;
  for (int k = 0; k < 40; ++k) {
    const TPoint want = Point(lefts[k % 8], tops[k / 8]);
    EXPECT_EQ(p.Cell(k)->Points[0], want) << "swatch " << k;
    EXPECT_EQ(p.Cell(k)->Points[1], Point(want.X + 12, want.Y + 12)) << "swatch " << k;
  }
}

// Rows grow from 7 cells to 13 and shrink again, 127 in all. Centres are 8 apart across, twice the
// half width of 4, so neighbours in a row share an edge, and rows are 7 apart down.
TEST(PanelLayout, HoneycombRowsAreCentredAroundTheWhiteCell) {
  const int lengths[13] = {7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7};
  const Layout p;
  int i = kFirstHexagon;
  for (int r = 0; r < 13; ++r) {
    const int y = 101 + 7 * r;
    const int first = i;
    for (int c = 0; c < lengths[r]; ++c, ++i) {
      ASSERT_EQ(p.Cell(i)->ck, ckHexagon);
      EXPECT_EQ(p.Cell(i)->pt.Y, y) << "row " << r << " cell " << c;
      if (c > 0) { EXPECT_EQ(p.Cell(i)->pt.X - p.Cell(i - 1)->pt.X, 8) << "row " << r << " cell " << c; }
    }
    // The first and last centres must average 54. Comparing the sum also suits rows of even
    // length, which have no cell at 54: row 1 runs from 26 to 82, and 26 + 82 = 108.
    EXPECT_EQ(p.Cell(first)->pt.X + p.Cell(i - 1)->pt.X, 2 * 54) << "row " << r;
  }
  EXPECT_EQ(i, kFirstGrey);

  EXPECT_EQ(p.Cell(kFirstHexagon)->pt, Point(30, 101));
  EXPECT_EQ(p.Cell(kFirstHexagon + 6)->pt, Point(78, 101));
  // Corners are compared one by one, so the order counts as well: from the bottom corner up the
  // right side to the top, then down the left.
  const THexagonPoints firstCorners = {{{30, 105}, {34, 103}, {34, 99}, {30, 97}, {26, 99}, {26, 103}}};
  EXPECT_EQ(p.Cell(kFirstHexagon)->Points, firstCorners);
  // The six rows above hold 57 cells, so the widest row starts at 40 + 57 = 97. Its seventh cell,
  // 6 + 6 * 8 = 54 across, is the white centre.
  EXPECT_EQ(p.Cell(97)->pt, Point(6, 143));
  EXPECT_EQ(p.Cell(109)->pt, Point(102, 143));
  EXPECT_EQ(p.Cell(kCentre)->pt, Point(54, 143));
  EXPECT_EQ(p.Cell(kCentre)->Color, clWhite);
}

TEST(PanelLayout, HoneycombRowColors) {
  // Four of the thirteen rows are spelled out: the first two, the middle one and the last. The
  // checks below the loop cover all 127 cells by rule instead.
  struct Row { int firstCell; std::vector<const char*> colors; } rows[] = {
      {40, {"00FFFF", "00D4FF", "00AAFF", "007FFF", "0055FF", "002AFF", "0000FF"}},
      {47, {"00FFD4", "2AFFFF", "2AD4FF", "2AAAFF", "2A7FFF", "2A55FF", "2A2AFF", "2A00FF"}},
      {97, {"00FF00", "2AFF2A", "55FF55", "7FFF7F", "AAFFAA", "D4FFD4", "FFFFFF", "FFD4FF",
            "FFAAFF", "FF7FFF", "FF55FF", "FF2AFF", "FF00FF"}},
      {160, {"FFFF00", "FFD400", "FFAA00", "FF7F00", "FF5500", "FF2A00", "FF0000"}},
  };
  const Layout p;
  for (auto& row : rows)
    for (size_t c = 0; c < row.colors.size(); ++c)
      EXPECT_EQ(Hex(p.Cell(row.firstCell + static_cast<int>(c))->Color), row.colors[c])
          << "cell " << row.firstCell + static_cast<int>(c);

  std::set<TColor> distinct;
  // Sixths of 255 with the fraction cut off: 42.5 gives 42, 127.5 gives 127 and 212.5 gives 212.
  // Rounding to nearest would put other values here.
  const std::set<int> levels = {0, 42, 85, 127, 170, 212, 255};
  for (int i = kFirstHexagon; i < kFirstGrey; ++i) {
    const TColor c = p.Cell(i)->Color;
    distinct.insert(c);
    // One channel is always full, so the stored colours hold no darkened shade; darker ones come
    // from applying the blackness to them.
    EXPECT_TRUE(GetRValue(c) == 255 || GetGValue(c) == 255 || GetBValue(c) == 255) << "cell " << i;
    EXPECT_TRUE(levels.count(GetRValue(c)) && levels.count(GetGValue(c)) && levels.count(GetBValue(c)))
        << "cell " << i << " " << Hex(c);
  }
  EXPECT_EQ(distinct.size(), 127u);
}

// The band starts at the first row's centres, not at their top corners (97), and spans 13 rows of
// 7: 101 + 91 = 192. The bar ends 4 above that and keeps 10 and 5 px from the panel's right edge.
TEST(PanelLayout, HoneycombBandAndBlacknessBar) {
  const Layout p;
  EXPECT_EQ(p.rects.Hexagon.Top, 101);
  EXPECT_EQ(p.rects.Hexagon.Bottom, 192);
  EXPECT_EQ(BlacknessBarRect(120, p.rects.Hexagon), Rect(110, 101, 115, 188));
}

TEST(PanelLayout, GreyRowRunsFromWhiteToBlack) {
  // Each level is 255 less g steps of 255 / 38, cut to an integer: bar 1 is 248.29, so 248, and
  // the middle bar is 127.5, so 127.
  const int levels[39] = {255, 248, 241, 234, 228, 221, 214, 208, 201, 194, 187, 181, 174,
                          167, 161, 154, 147, 140, 134, 127, 120, 114, 107, 100, 93, 87,
                          80, 73, 67, 60, 53, 46, 40, 33, 26, 20, 13, 6, 0};
  const Layout p;
  ASSERT_EQ(p.CellCount() - kFirstGrey, 39);
  for (int g = 0; g < 39; ++g) {
    const PCell cell = p.Cell(kFirstGrey + g);
    EXPECT_EQ(cell->Color, RGB(levels[g], levels[g], levels[g])) << "bar " << g;
    EXPECT_EQ(cell->Points[0], Point(2 + 3 * g, 193)) << "bar " << g;
    EXPECT_EQ(cell->Points[1], Point(5 + 3 * g, 208)) << "bar " << g;
  }
  // The last bar starts at 2 + 3 * 38 = 116 and is a full 3 px wide, so it reaches one pixel past
  // the preview's right edge at 118.
  EXPECT_EQ(p.Cell(205)->Points[1].X, 119);
}

TEST(PanelLayout, AnotherWidthMovesTheSwatchesAndGreysButNotTheHoneycomb) {
  const Layout p(200);
  EXPECT_EQ(p.rects.Preview, Rect(2, 2, 198, 22));
  // Step 24.5: 24.5 and 122.5 round down to even, 73.5 and 171.5 up.
  const int lefts[8] = {2, 26, 51, 76, 100, 124, 149, 174};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(p.Cell(k)->Points[0].X, lefts[k]) << "swatch " << k;
  EXPECT_EQ(p.Cell(kCentre)->pt, Point(54, 143));
  EXPECT_EQ(BlacknessBarRect(200, p.rects.Hexagon), Rect(190, 101, 195, 188));
  // The counts fit (width - 4) / 3 + 1 in integer division: 116 / 3 + 1 = 39 at width 120, and 196
  // / 3 + 1 = 66 here. The last bar must still end on black.
  EXPECT_EQ(p.CellCount(), kFirstGrey + 66);
  EXPECT_EQ(p.Cell(p.CellCount() - 1)->Color, clBlack);
}

TEST(PanelLayout, NarrowPanelsKeepAWhiteBarOrNone) {
  // These widths sit on the edges of the count. Width 7 is the first with two bars; at 6 a single
  // bar remains and is white; at 2 the quotient -2 / 3 truncates to 0 and still leaves one; at 1
  // it is -1 and leaves none.
  struct Case { int width; std::vector<TColor> greys; } cases[] = {
      {7, {clWhite, clBlack}}, {6, {clWhite}}, {2, {clWhite}}, {1, {}}, {0, {}},
  };
  for (auto& k : cases) {
    const Layout p(k.width);
    ASSERT_EQ(p.CellCount() - kFirstGrey, static_cast<int>(k.greys.size())) << "width " << k.width;
    for (size_t g = 0; g < k.greys.size(); ++g)
      EXPECT_EQ(p.Cell(kFirstGrey + static_cast<int>(g))->Color, k.greys[g]) << "width " << k.width;
  }
}

// ---- hit tests ---------------------------------------------------------------------

TEST(CellAt, RectangleCellsHoldTheirLeftAndTopEdgesOnly) {
  // Swatch 0 covers x 2 to 13 and y 25 to 36, so 14 and 37 already miss. For the greys, which
  // touch, this rule gives a shared edge to one bar only: x = 5 belongs to the second.
  struct Case { int x, y, index; } cases[] = {
      {2, 25, 0}, {13, 36, 0}, {14, 25, -1}, {2, 37, -1}, {16, 25, 1}, {104, 81, 39}, {115, 92, 39},
      {116, 92, -1}, {2, 193, kFirstGrey}, {4, 207, kFirstGrey}, {5, 200, kFirstGrey + 1}, {3, 208, -1},
      {116, 193, kLastCell}, {119, 193, -1},
  };
  const Layout p;
  for (const Case& c : cases)
    EXPECT_EQ(p.IndexOf(CellAt(p.cells, Layout::kRadius, Point(c.x, c.y))), c.index) << c.x << "," << c.y;
}

// The hit areas reach 6 px to each side, 24 to 36 for the first cell and 32 to 44 for the second.
// They overlap, and list order decides. The right edge is outside, so x = 36 falls to the second
// cell.
TEST(CellAt, OverlappingHitAreasGoToTheEarlierHexagon) {
  // Centres (30, 101) and (38, 101): 5 px right of the first lies inside the
  // second's drawn hexagon, and inside the first's larger hit area.
  struct Case { int x, y, index; } cases[] = {
      {35, 101, kFirstHexagon}, {36, 101, kFirstHexagon + 1}, {24, 101, kFirstHexagon}, {23, 101, -1},
      // The hit area's top corner (30, 96) is a single point, which holds no pixel.
      {30, 97, kFirstHexagon}, {30, 96, -1}, {60, 10, -1},
  };
  const Layout p;
  for (const Case& c : cases)
    EXPECT_EQ(p.IndexOf(CellAt(p.cells, Layout::kRadius, Point(c.x, c.y))), c.index) << c.x << "," << c.y;
}

TEST(CellsOfAColor, FirstMatchSelectsAndTheLastOfEachKindIsMarked) {
  const Layout p;
  EXPECT_EQ(p.IndexOf(FirstCellOfColor(p.cells, clWhite, 0)), 39) << "the swatch before the centre and the greys";
  EXPECT_EQ(p.IndexOf(FirstCellOfColor(p.cells, 0x123456, 0)), -1);
  // White occurs once in each kind, so all three entries are filled. The result is indexed by cell
  // kind.
  const auto marks = MarkedCells(p.cells, clWhite, 0);
  EXPECT_EQ(p.IndexOf(marks[ckPredefined]), 39);
  EXPECT_EQ(p.IndexOf(marks[ckHexagon]), kCentre);
  EXPECT_EQ(p.IndexOf(marks[ckGrayscale]), kFirstGrey);
  // At 50 the centre shows grey 50%, the swatch "Gray-50%" comes first.
  EXPECT_EQ(p.IndexOf(FirstCellOfColor(p.cells, 0x808080, 50)), 15);
}

TEST(MakeHexagon, HitOutlineIsLargerThanTheDrawnCell) {
  // A radius of 5 gives a half width of 6, against 4 for the drawn radius of 4. CellAt's results
  // at x = 24 and 36 agree with this outline.
  const THexagonPoints want = {{{30, 106}, {36, 104}, {36, 98}, {30, 96}, {24, 98}, {24, 104}}};
  EXPECT_EQ(MakeHexagon(Point(30, 101), 5), want);
}

// ---- the blackness bar -----------------------------------------------------------------

// Paint and input share these: the thumb drawn where a drag puts it.
TEST(BlacknessBar, ThumbAndPointerMapOntoTheSameScale) {
  const TRect bar = Rect(110, 101, 115, 188);  // 87 high; 78 of it for the thumb's top
  // The thumb is 9 high, so its top travels 87 - 9 = 78: 50% is 39 px, or 140. It also stands out
  // 3 px on each side of the bar.
  struct Case { Byte blackness; int thumbTop; } thumbs[] = {{0, 101}, {50, 140}, {100, 179}};
  for (const Case& c : thumbs) {
    const TRect t = BlacknessThumbRect(bar, c.blackness);
    EXPECT_EQ(t, Rect(107, c.thumbTop, 118, c.thumbTop + 9)) << int(c.blackness);
    EXPECT_EQ(BlacknessAtDrag(bar, t.Top), c.blackness) << "a drag to the thumb's top gives its value";
  }
  // A press maps the bar's whole height, a drag the height less the thumb.
  struct Press { int y; Byte press, drag; } presses[] = {
      {101, 0, 0}, {145, 51, 56}, {179, 90, 100}, {188, 100, 100},
  };
  for (const Press& p : presses) {
    EXPECT_EQ(BlacknessAtPress(bar, p.y), p.press) << "press at " << p.y;
    EXPECT_EQ(BlacknessAtDrag(bar, p.y), p.drag) << "drag at " << p.y;
  }
  EXPECT_EQ(BlacknessAtDrag(bar, 60), 0) << "a drag above the bar";
  EXPECT_EQ(BlacknessAtDrag(bar, 250), 100) << "a drag below it";
  EXPECT_TRUE(OnBlacknessBar(bar, Point(107, 101)));
  // Unlike the cells, the bar's area includes its right and bottom edges. Only a press at y = 188
  // gives 100; one pixel higher, 86 / 87 rounds to 99.
  EXPECT_TRUE(OnBlacknessBar(bar, Point(118, 188)));
  EXPECT_FALSE(OnBlacknessBar(bar, Point(106, 150)));
  EXPECT_FALSE(OnBlacknessBar(bar, Point(112, 189)));
}

// ---- the keyboard ---------------------------------------------------------------------

TEST(Keyboard, ArrowsMoveRoundTheListAndUpDownOnlyAmongSwatches) {
  // Up and down move by 8, one swatch row, and stay put when that would leave the swatches: 3 - 8
  // is negative, and 35 + 8 = 43 is a hexagon. Any start outside the swatches, or a key that is no
  // arrow, also returns the start.
  struct Case { int start; Word key; int index; } cases[] = {
      {kLastCell, VK_RIGHT, 0}, {0, VK_LEFT, kLastCell}, {10, VK_RIGHT, 11}, {16, VK_UP, 8}, {16, VK_DOWN, 24},
      {3, VK_UP, 3}, {35, VK_DOWN, 35}, {60, VK_UP, 60}, {180, VK_DOWN, 180}, {10, VK_SPACE, 10},
  };
  const Layout p;
  for (const Case& c : cases) EXPECT_EQ(IndexAfterArrow(p.cells, c.start, c.key), c.index) << c.start << " " << c.key;
  EXPECT_EQ(EdgeOfKind(p.cells, ckHexagon, true), kFirstHexagon);
  EXPECT_EQ(EdgeOfKind(p.cells, ckHexagon, false), kFirstGrey - 1);
  EXPECT_EQ(EdgeOfKind(Layout(1).cells, ckGrayscale, true), -1) << "a narrow panel has no greys";
  // The kinds form a ring, so going forward from the last leads to the first, and going back from
  // the first leads to the last.
  EXPECT_EQ(NeighbourKind(ckGrayscale, true), ckPredefined);
  EXPECT_EQ(NeighbourKind(ckPredefined, false), ckGrayscale);
}

// ---- colour arithmetic ----------------------------------------------------------------

TEST(DarkenPlainColor, RoundsInExtendedPrecisionTiesToEven) {
  // The results fit x - round(x * percent / 100) + 1 for each channel. 150 at 7% is 150 - 10 + 1 =
  // 141, and an empty channel becomes 1, which is why full darkening ends at 0x010101 and not at
  // black.
  struct Case { TColor in; int percent; TColor want; } cases[] = {
      {RGB(150, 0, 0), 7, RGB(141, 1, 1)},      // 10.5 exactly: down to even
      {RGB(0, 190, 0), 15, RGB(1, 162, 1)},     // just above 28.5: up
      {RGB(0, 0, 150), 7, RGB(1, 1, 141)},
      {RGB(150, 190, 255), 100, 0x010101},
      {clWhite, 100, 0x010101},
      {clWhite, 50, 0x808080},                  // 127.5 rounds to 128
      {clWhite, 1, 0xFDFDFD},
      {0x123456, 100, 0x010101},
  };
  for (auto& k : cases)
    EXPECT_EQ(Hex(DarkenPlainColor(k.in, k.percent)), Hex(k.want)) << Hex(k.in) << " at " << k.percent;
  for (int percent = 1; percent <= 100; ++percent)
    EXPECT_EQ(DarkenPlainColor(clBlack, percent), 0x010101) << percent;
}

TEST(DarkenPlainColor, NeverWrapsAChannelAbovePercentZero) {
  for (int percent = 1; percent <= 100; ++percent)
    for (int x = 0; x <= 255; ++x) {
      // The channel is read back as a byte, so a wrap shows only as an odd value: 256 would read
      // as 0 and fail the lower bound. The added 1 cannot overflow from 1% up, since 255 already
      // loses 3 there.
      const int out = GetGValue(DarkenPlainColor(RGB(0, x, 0), percent));
      ASSERT_GE(out, 1) << x << " at " << percent;
      ASSERT_LE(out, x + 1) << x << " at " << percent;
    }
  EXPECT_EQ(GetRValue(DarkenPlainColor(RGB(255, 0, 0), 1)), 253);
}

TEST(ColorToHex, WritesRedFirstAndIgnoresTheHighByte) {
  struct Case { TColor in; const char* want; } cases[] = {
      {0x0000FF, "FF0000"}, {0x123456, "563412"}, {static_cast<TColor>(0xFF00000F), "0F0000"},
      {0, "000000"}, {0xABCDEF, "EFCDAB"},
  };
  for (auto& k : cases) EXPECT_EQ(Hex(k.in), k.want);
}

TEST(Percent, ConvertsWithMulDivRounding) {
  // A zero range must give 0; MulDiv itself returns -1 for a zero divisor. The other cases round
  // to nearest: 4400 / 87 is 50.57, so 51, and 78 / 100 becomes 1.
  EXPECT_EQ(ToPercent(0, 5), 0);
  EXPECT_EQ(ToPercent(87, 44), 51);
  EXPECT_EQ(ToPercent(87, 87), 100);
  EXPECT_EQ(FromPercent(78, 50), 39);
  EXPECT_EQ(FromPercent(78, 1), 1);
  EXPECT_EQ(FromPercent(0, 50), 0);
}

TEST(MakeColor, TruncatesEachChannelToItsLowByte) {
  EXPECT_EQ(MakeColor(42.5L, 254.999L, 0.9L), RGB(42, 254, 0));
  // Truncation goes toward zero before the low byte is taken: 257.5 becomes 257 and then 1, and
  // -0.5 becomes 0, where rounding down would give -1 and so 255.
  EXPECT_EQ(MakeColor(256, 257.5L, -0.5L), RGB(0, 1, 0));
}

TEST(CellColor, OnlyHoneycombCellsFollowTheBlackness) {
  const Layout p;
  // No cell counts as white at any blackness tried, so callers get a usable colour without a
  // selection.
  EXPECT_EQ(EffectiveCellColor(nullptr, 0), clWhite);
  EXPECT_EQ(EffectiveCellColor(nullptr, 50), clWhite);
  EXPECT_EQ(EffectiveCellColor(p.Cell(kCentre), 0), clWhite);
  EXPECT_EQ(EffectiveCellColor(p.Cell(kCentre), 50), 0x808080);
  // The red swatch keeps its colour at 50, as does the white grey bar below; only the centre
  // hexagon darkens.
  EXPECT_EQ(EffectiveCellColor(p.Cell(16), 50), clRed);
  EXPECT_EQ(EffectiveCellColor(p.Cell(kFirstGrey), 50), clWhite);
}
