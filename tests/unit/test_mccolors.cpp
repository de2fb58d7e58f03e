/*
 * Builds real TMCColorPanel objects and checks their cell list, layout, colour arithmetic and
 * events. Panel opens the protected state, and Recorder notes what a handler could read at the
 * moment it ran, which shows whether state changed before the event. Cells are addressed by index
 * in one list: swatches 0 to 39, honeycomb 40 to 166, greys from 167; the layout tests pin the
 * positions that the selection tests rely on. Setting a colour searches that list from the front,
 * blackness darkens what a honeycomb cell reports, and a resize rebuilds the list and selects
 * again by reported colour.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MCColors.h"

namespace {

// Opens the panel's inner state the way its painting and input code see it.
class Panel : public TMCColorPanel {
 public:
  // The using-declarations below only widen access and nothing is overridden, so the tests run the
  // panel's own code. A member renamed in TMCColorPanel has to be renamed here as well.
  Panel() : TMCColorPanel(nullptr) {}
  using TMCColorPanel::ApplyBlackness;
  using TMCColorPanel::bm;
  using TMCColorPanel::bTracking;
  using TMCColorPanel::DoSelected;
  using TMCColorPanel::FMedian;
  using TMCColorPanel::FRadius;
  using TMCColorPanel::FSide;
  using TMCColorPanel::GetBlacknessRect;
  using TMCColorPanel::GetCellColor;
  using TMCColorPanel::GetHexagonPoints;
  using TMCColorPanel::GetSelectedCell;
  using TMCColorPanel::rcHexagon;
  using TMCColorPanel::rcPreview;
  using TMCColorPanel::SetSelectedCell;

  int CellCount() const { return FColorCells->Count(); }
  PCell Cell(int i) const { return FColorCells->Cells(i); }
  // No selection gives -1. Comparing indexes rather than cell pointers lets one expected number
  // hold before and after a rebuild of the list.
  int SelectedIndex() const { return FSelectedCell ? FColorCells->IndexOf(FSelectedCell) : -1; }
};

// Records every event with the state the handler saw when it ran.
struct Recorder {
  // Both handlers capture this recorder, so a copy would leave the panel reporting to the first
  // object. Tests that prepare a panel attach the recorder afterwards, which keeps the events of
  // the preparation out of the counts.
  explicit Recorder(Panel& p) : panel(p) {
    p.SetOnChange([this](TObject* s) {
      senders.push_back(s);
      seenSelection.push_back(panel.SelectedIndex());
      seenBlackness.push_back(panel.Blackness());
    });
    p.SetOnSelected([this](TObject* s) {
      senders.push_back(s);
      ++selected;
    });
  }
  // Only OnChange adds to seenSelection, so its size is the number of change events; senders grows
  // with both kinds of event.
  int changes() const { return static_cast<int>(seenSelection.size()); }
  Panel& panel;
  std::vector<TObject*> senders;
  std::vector<int> seenSelection;
  std::vector<int> seenBlackness;
  int selected = 0;
};

std::string Hex(TColor c) { return ToUtf8(ColorToHex(c)); }

// The indexes follow from the layout: 5 rows of 8 swatches end at 39, the honeycomb's 127 cells
// run from 40 to 166, and the centre is 40 + 57 cells in the six rows above + 6 = 103.
constexpr int kFirstHexagon = 40;
constexpr int kFirstGrey = 167;
constexpr int kCentre = 103;  // seventh cell of the middle row

}  // namespace

// ---- cell model ---------------------------------------------------------------

TEST(CellsList, ClearEmptiesTheListAndDisposesEveryRecord) {
  // Leaks show up in the sanitizer build, which runs this too.
  TCellsList list;
  // The list takes over the raw pointers, so the test deletes no record itself. The long name owns
  // a heap buffer, which would leak too if a record were released without its destructor.
  for (int i = 0; i < 3; ++i) list.Add(new TCell{ckPredefined, i, u"name that outgrows SSO buffers", {}, {}});
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // A cleared list must accept new records; these two are left for the list's destructor at the
  // end of the scope.
  list.Add(new TCell{ckHexagon, 1, u"", {}, {}});
  list.Add(new TCell{ckGrayscale, 2, u"", {}, {}});
  EXPECT_EQ(list.Count(), 2);
  auto* owned = new TCellsList;
  owned->Add(new TCell{ckPredefined, 3, u"freed with the list itself", {}, {}});
  delete owned;
}

TEST(CellKind, FitsOneByteWithFixedValues) {
  // The numbers matter beyond this enum: the result of MarkedCells is subscripted by kind, so
  // reordering the kinds would move its entries.
  EXPECT_EQ(sizeof(TCellKind), 1u);
  EXPECT_EQ(ckPredefined, 0);
  EXPECT_EQ(ckHexagon, 1);
  EXPECT_EQ(ckGrayscale, 2);
}

// ---- layout of a default panel ----------------------------------------------------

TEST(ColorPanelLayout, NewPanelHasItsDefaultsAndBitmap) {
  Panel p;
  EXPECT_EQ(p.Width(), 120);
  EXPECT_EQ(p.Height(), 210);
  EXPECT_EQ(p.bm->Width(), 120);
  EXPECT_EQ(p.bm->Height(), 210);
  EXPECT_TRUE(p.ShowHint());
  EXPECT_TRUE(p.TabStop());
  EXPECT_TRUE(p.DoubleBuffered());
  EXPECT_EQ(p.FRadius, 4);
  EXPECT_EQ(p.FSide, 7);
  EXPECT_EQ(p.FMedian, 4);
  EXPECT_FALSE(p.bTracking);
  EXPECT_EQ(p.rcPreview, Rect(2, 2, 118, 22));
}

TEST(ColorPanelLayout, CellsComeAsSwatchesThenHoneycombThenGreys) {
  Panel p;
  // 40 swatches + 127 honeycomb cells + 39 greys. The loop's bounds depend on this count, hence
  // ASSERT rather than EXPECT.
  ASSERT_EQ(p.CellCount(), 206);
  for (int i = 0; i < p.CellCount(); ++i) {
    const TCellKind want = i < kFirstHexagon ? ckPredefined : i < kFirstGrey ? ckHexagon : ckGrayscale;
    EXPECT_EQ(p.Cell(i)->ck, want) << "cell " << i;
    // A set high byte marks a system colour such as clBtnFace, 0xFF00000F. Cells hold plain
    // colours only, so they can be compared directly with a resolved value.
    EXPECT_EQ(p.Cell(i)->Color & 0xFF000000, 0) << "cell " << i;
    if (want != ckPredefined) { EXPECT_TRUE(p.Cell(i)->Name.empty()) << "cell " << i; }
  }
}

TEST(ColorPanelLayout, SwatchesCarryTheNamedColours) {
  // The table is in list order, eight entries to a panel row, and its strings are red first,
  // whereas a TColor literal has blue in the higher byte.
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
  Panel p;
  std::set<TColor> distinct;
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(ToUtf8(p.Cell(k)->Name), ToUtf8(rows[k].first)) << "swatch " << k;
    EXPECT_EQ(Hex(p.Cell(k)->Color), rows[k].second) << "swatch " << k;
    distinct.insert(p.Cell(k)->Color);
  }
  // Setting a colour selects the first match, so a swatch that repeated an earlier colour could
  // not be reached that way.
  EXPECT_EQ(distinct.size(), 40u);
}

TEST(ColorPanelLayout, SwatchesLieInFiveRowsOfEight) {
  // The step is (120 - 4) / 8 = 14.5, with halves rounded to even before the margin of 2 is added:
  // 14.5 gives 14 + 2 = 16, and 43.5 gives 44 + 2 = 46. That is why the gaps between swatches vary
  // between 2 and 3 pixels.
  const int lefts[8] = {2, 16, 31, 46, 60, 74, 89, 104};
  const int tops[5] = {25, 39, 53, 67, 81};
  Panel p;
  for (int k = 0; k < 40; ++k) {
    const TPoint want = Point(lefts[k % 8], tops[k / 8]);
    EXPECT_EQ(p.Cell(k)->Points[0], want) << "swatch " << k;
    EXPECT_EQ(p.Cell(k)->Points[1], Point(want.X + 12, want.Y + 12)) << "swatch " << k;
  }
}

TEST(ColorPanelLayout, HoneycombRowsAreCentredAroundTheWhiteCell) {
  const int lengths[13] = {7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7};
  Panel p;
  // The index runs on through all the rows without a reset, so ending at kFirstGrey proves that
  // the row lengths add up to 127.
  int i = kFirstHexagon;
  for (int r = 0; r < 13; ++r) {
    const int y = 101 + 7 * r;
    const int first = i;
    for (int c = 0; c < lengths[r]; ++c, ++i) {
      ASSERT_EQ(p.Cell(i)->ck, ckHexagon);
      EXPECT_EQ(p.Cell(i)->pt.Y, y) << "row " << r << " cell " << c;
      if (c > 0) { EXPECT_EQ(p.Cell(i)->pt.X - p.Cell(i - 1)->pt.X, 8) << "row " << r << " cell " << c; }
      // The hit-test outline at the drawing radius is the drawn outline.
      EXPECT_EQ(p.Cell(i)->Points, MakeHexagon(p.Cell(i)->pt, p.FRadius));
    }
    // The first and last centres must add up to twice the middle x, which avoids halving. Row 1
    // has 8 cells from x = 26 to 82, and 26 + 82 = 108.
    EXPECT_EQ(p.Cell(first)->pt.X + p.Cell(i - 1)->pt.X, 2 * 54) << "row " << r;
  }
  EXPECT_EQ(i, kFirstGrey);

  EXPECT_EQ(p.Cell(kFirstHexagon)->pt, Point(30, 101));
  EXPECT_EQ(p.Cell(kFirstHexagon + 6)->pt, Point(78, 101));
  // The corners start at the bottom, since y grows downwards, go up the right side to the top and
  // come down the left.
  const THexagonPoints firstCorners = {{{30, 105}, {34, 103}, {34, 99}, {30, 97}, {26, 99}, {26, 103}}};
  EXPECT_EQ(p.Cell(kFirstHexagon)->Points, firstCorners);
  EXPECT_EQ(p.Cell(97)->pt, Point(6, 143));
  EXPECT_EQ(p.Cell(109)->pt, Point(102, 143));
  EXPECT_EQ(p.Cell(kCentre)->pt, Point(54, 143));
  EXPECT_EQ(p.Cell(kCentre)->Color, clWhite);
}

TEST(ColorPanelLayout, HoneycombRowColours) {
  // The rows checked are the top one, the second, the middle one (40 + 57 = 97) and the bottom one
  // (167 - 7 = 160).
  struct Row { int firstCell; std::vector<const char*> colours; } rows[] = {
      {40, {"00FFFF", "00D4FF", "00AAFF", "007FFF", "0055FF", "002AFF", "0000FF"}},
      {47, {"00FFD4", "2AFFFF", "2AD4FF", "2AAAFF", "2A7FFF", "2A55FF", "2A2AFF", "2A00FF"}},
      {97, {"00FF00", "2AFF2A", "55FF55", "7FFF7F", "AAFFAA", "D4FFD4", "FFFFFF", "FFD4FF",
            "FFAAFF", "FF7FFF", "FF55FF", "FF2AFF", "FF00FF"}},
      {160, {"FFFF00", "FFD400", "FFAA00", "FF7F00", "FF5500", "FF2A00", "FF0000"}},
  };
  Panel p;
  for (auto& row : rows)
    for (size_t c = 0; c < row.colours.size(); ++c)
      EXPECT_EQ(Hex(p.Cell(row.firstCell + static_cast<int>(c))->Color), row.colours[c])
          << "cell " << row.firstCell + static_cast<int>(c);

  std::set<TColor> distinct;
  // The levels are multiples of 42.5 with the fraction cut off: 42.5 gives 42, 127.5 gives 127 and
  // 212.5 gives 212. Rounding to nearest instead would shift these colours and break searches by
  // exact value.
  const std::set<int> levels = {0, 42, 85, 127, 170, 212, 255};
  for (int i = kFirstHexagon; i < kFirstGrey; ++i) {
    const TColor c = p.Cell(i)->Color;
    distinct.insert(c);
    EXPECT_TRUE(GetRValue(c) == 255 || GetGValue(c) == 255 || GetBValue(c) == 255) << "cell " << i;
    EXPECT_TRUE(levels.count(GetRValue(c)) && levels.count(GetGValue(c)) && levels.count(GetBValue(c)))
        << "cell " << i << " " << Hex(c);
  }
  EXPECT_EQ(distinct.size(), 127u);
}

TEST(ColorPanelLayout, HoneycombBandAndBlacknessBar) {
  Panel p;
  EXPECT_EQ(p.rcHexagon.Top, 101);
  EXPECT_EQ(p.rcHexagon.Bottom, 192);
  // The bar hangs on the panel's right edge, from width - 10 to width - 5, and begins at the top
  // of the honeycomb band.
  EXPECT_EQ(p.GetBlacknessRect(), Rect(110, 101, 115, 188));
}

TEST(ColorPanelLayout, GreyRowRunsFromWhiteToBlack) {
  // Bar g is 255 - g * 255 / 38, truncated: g = 1 gives 248.3, so 248, and g = 19 gives 127.5, so
  // 127. The divisor is one less than the number of bars, which makes the last one exactly black.
  const int levels[39] = {255, 248, 241, 234, 228, 221, 214, 208, 201, 194, 187, 181, 174,
                          167, 161, 154, 147, 140, 134, 127, 120, 114, 107, 100, 93, 87,
                          80, 73, 67, 60, 53, 46, 40, 33, 26, 20, 13, 6, 0};
  Panel p;
  ASSERT_EQ(p.CellCount() - kFirstGrey, 39);
  for (int g = 0; g < 39; ++g) {
    const PCell cell = p.Cell(kFirstGrey + g);
    EXPECT_EQ(cell->Color, RGB(levels[g], levels[g], levels[g])) << "bar " << g;
    EXPECT_EQ(cell->Points[0], Point(2 + 3 * g, 193)) << "bar " << g;
    EXPECT_EQ(cell->Points[1], Point(5 + 3 * g, 208)) << "bar " << g;
  }
  EXPECT_EQ(p.Cell(205)->Points[1].X, 119);
}

TEST(ColorPanelLayout, ResizeRebuildsForTheNewWidth) {
  Panel p;
  // The height of 100 lies above the end of the blackness bar at 188, so the expectations below
  // also show that vertical positions do not shrink with the panel.
  p.SetBounds(0, 0, 200, 100);
  EXPECT_EQ(p.bm->Width(), 200);
  EXPECT_EQ(p.bm->Height(), 100);
  EXPECT_EQ(p.rcPreview, Rect(2, 2, 198, 22));
  // Step 24.5: 24.5 and 122.5 round down to even, 73.5 and 171.5 up.
  const int lefts[8] = {2, 26, 51, 76, 100, 124, 149, 174};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(p.Cell(k)->Points[0].X, lefts[k]) << "swatch " << k;
  // The honeycomb does not follow the width; the grey row and the bar do.
  EXPECT_EQ(p.Cell(kCentre)->pt, Point(54, 143));
  EXPECT_EQ(p.GetBlacknessRect(), Rect(190, 101, 195, 188));
  EXPECT_EQ(p.CellCount(), kFirstGrey + 66);
  EXPECT_EQ(p.Cell(p.CellCount() - 1)->Color, clBlack);
}

TEST(ColorPanelLayout, NarrowPanelsKeepAWhiteBarOrNone) {
  // The counts agree with (width - 4) / 3 + 1 in truncating integer division: 7 gives 2, 6 and 2
  // give 1, and 1 gives 0. A single bar has no step towards black and stays white.
  struct Case { int width; std::vector<TColor> greys; } cases[] = {
      {7, {clWhite, clBlack}}, {6, {clWhite}}, {2, {clWhite}}, {1, {}}, {0, {}},
  };
  for (auto& k : cases) {
    Panel p;
    p.SetWidth(k.width);
    ASSERT_EQ(p.CellCount() - kFirstGrey, static_cast<int>(k.greys.size())) << "width " << k.width;
    for (size_t g = 0; g < k.greys.size(); ++g)
      EXPECT_EQ(p.Cell(kFirstGrey + static_cast<int>(g))->Color, k.greys[g]) << "width " << k.width;
  }
}

// ---- colour and geometry functions ------------------------------------------------

TEST(MakeHexagon, HitOutlineIsLargerThanTheDrawnCell) {
  // One more in radius widens the half-width from 4 to 6. Neighbouring centres are 8 apart, so
  // drawn cells meet at their edges while hit outlines overlap.
  const THexagonPoints want = {{{30, 106}, {36, 104}, {36, 98}, {30, 96}, {24, 98}, {24, 104}}};
  EXPECT_EQ(MakeHexagon(Point(30, 101), 5), want);
}

TEST(DarkenColor, RoundsInExtendedPrecisionTiesToEven) {
  // The results follow x - round(x * percent / 100) + 1 for each channel. With 150 at 7 percent
  // the loss is 10.5, rounded to 10, which leaves 141; a zero channel loses nothing and becomes 1.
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
    EXPECT_EQ(Hex(DarkenColor(k.in, k.percent)), Hex(k.want)) << Hex(k.in) << " at " << k.percent;
  for (int percent = 1; percent <= 100; ++percent)
    EXPECT_EQ(DarkenColor(clBlack, percent), 0x010101) << percent;
}

TEST(DarkenColor, NeverWrapsAChannelAbovePercentZero) {
  for (int percent = 1; percent <= 100; ++percent)
    for (int x = 0; x <= 255; ++x) {
      // The upper bound x + 1 is met when the loss rounds to 0. For 255 at 1 percent the loss is
      // 2.55, rounded to 3, so the added one cannot carry the channel past 255.
      const int out = GetGValue(DarkenColor(RGB(0, x, 0), percent));
      ASSERT_GE(out, 1) << x << " at " << percent;
      ASSERT_LE(out, x + 1) << x << " at " << percent;
    }
  EXPECT_EQ(GetRValue(DarkenColor(RGB(255, 0, 0), 1)), 253);
}

TEST(DarkenColor, ResolvesSystemColoursFirst) {
  // The low byte of a system colour is an index, not a red level, so it has to be resolved before
  // any channel arithmetic.
  EXPECT_EQ(DarkenColor(clBtnFace, 30), DarkenColor(ColorToRGB(clBtnFace), 30));
  EXPECT_EQ(DarkenColor(clWindowText, 60), DarkenColor(ColorToRGB(clWindowText), 60));
}

TEST(ColorToHex, WritesRedFirstAndIgnoresTheHighByte) {
  struct Case { TColor in; const char* want; } cases[] = {
      {0x0000FF, "FF0000"}, {0x123456, "563412"}, {static_cast<TColor>(0xFF00000F), "0F0000"},
      {0, "000000"}, {0xABCDEF, "EFCDAB"},
  };
  for (auto& k : cases) EXPECT_EQ(Hex(k.in), k.want);
}

TEST(Percent, ConvertsWithMulDivRounding) {
  EXPECT_EQ(ToPercent(0, 5), 0);
  // The whole comes first: 100 * 44 / 87 = 50.6, rounded to 51. A whole of 0 must give 0, although
  // MulDiv answers -1 for a zero divisor.
  EXPECT_EQ(ToPercent(87, 44), 51);
  EXPECT_EQ(ToPercent(87, 87), 100);
  EXPECT_EQ(FromPercent(78, 50), 39);
  EXPECT_EQ(FromPercent(78, 1), 1);
  EXPECT_EQ(FromPercent(0, 50), 0);
}

TEST(MakeColor, TruncatesEachChannelToItsLowByte) {
  // Fractions are dropped before the low byte is taken: 257.5 becomes 257 and then 1, and -0.5
  // becomes 0.
  EXPECT_EQ(MakeColor(42.5L, 254.999L, 0.9L), RGB(42, 254, 0));
  EXPECT_EQ(MakeColor(256, 257.5L, -0.5L), RGB(0, 1, 0));
}

TEST(CellColour, OnlyHoneycombCellsFollowTheBlackness) {
  Panel p;
  EXPECT_EQ(p.GetCellColor(nullptr), clWhite);
  // Blackness 0 has to bypass the darkening, which adds one to each channel and would push 255 to
  // 256.
  EXPECT_EQ(p.ApplyBlackness(clBtnFace), clBtnFace);  // not even resolved at 0
  EXPECT_EQ(p.ApplyBlackness(0x123456), 0x123456);
  EXPECT_EQ(p.GetCellColor(p.Cell(kCentre)), clWhite);

  p.SetBlackness(50);
  EXPECT_EQ(p.GetCellColor(nullptr), clWhite);
  EXPECT_EQ(p.GetCellColor(p.Cell(kCentre)), 0x808080);
  EXPECT_EQ(p.ApplyBlackness(clWhite), 0x808080);
  EXPECT_EQ(p.GetCellColor(p.Cell(16)), clRed);
  EXPECT_EQ(p.GetCellColor(p.Cell(kFirstGrey)), clWhite);
}

// ---- selection and properties --------------------------------------------------------

TEST(ColorPanelSelection, NewPanelSelectsTheWhiteSwatch) {
  Panel p;
  // The centre cell and the first grey are white as well; index 39 wins because swatches come
  // first.
  EXPECT_EQ(p.SelectedIndex(), 39);
  EXPECT_EQ(p.Color(), clWhite);
  EXPECT_EQ(p.GetColor(), clWhite);
  EXPECT_EQ(p.Blackness(), 0);
}

TEST(ColorPanelSelection, SetColorClearsThenSelectsTheFirstMatch) {
  // The literals are blue first, so 0xD4FF00 is 00FFD4, cell 47. A new colour raises one event
  // with the selection cleared (-1) and, if a cell matches, a second with the cell selected;
  // without a match Color falls back to white.
  struct Case { const char* what; TColor value; int index; std::vector<int> seen; TColor reads; } cases[] = {
      {"swatch", clRed, 16, {-1, 16}, clRed},
      {"honeycomb only", 0xD4FF00, 47, {-1, 47}, 0xD4FF00},
      {"swatch before honeycomb", 0xFFFF00, 28, {-1, 28}, 0xFFFF00},
      {"grey only", 0xF8F8F8, kFirstGrey + 1, {-1, kFirstGrey + 1}, 0xF8F8F8},
      {"no cell", 0x123456, -1, {-1}, clWhite},
      {"stored colour of the selection", clWhite, 39, {}, clWhite},
  };
  for (auto& k : cases) {
    Panel p;
    Recorder events(p);
    p.SetColor(k.value);
    EXPECT_EQ(p.SelectedIndex(), k.index) << k.what;
    EXPECT_EQ(events.seenSelection, k.seen) << k.what;
    EXPECT_EQ(p.Color(), k.reads) << k.what;
    EXPECT_EQ(events.senders, std::vector<TObject*>(k.seen.size(), &p)) << k.what;
    EXPECT_EQ(events.selected, 0) << k.what;
  }
}

TEST(ColorPanelSelection, SetColorComparesTheStoredColourNotTheDarkenedOne) {
  Panel p;
  // The selected cell stores green 212, but at blackness 30 it reports 212 - 64 + 1 = 149. Passing
  // the stored colour must count as no change.
  p.SetSelectedCell(p.Cell(41));  // 00D4FF, unique to the honeycomb
  p.SetBlackness(30);
  Recorder events(p);
  p.SetColor(0xFFD400);
  EXPECT_EQ(events.changes(), 0);
  EXPECT_EQ(p.SelectedIndex(), 41);
  EXPECT_EQ(p.Color(), DarkenColor(0xFFD400, 30));
  EXPECT_NE(p.Color(), 0xFFD400);
}

TEST(ColorPanelSelection, SystemColoursAreMatchedByTheirResolvedValue) {
  int matched = 0;
  for (int index = 0; index <= COLOR_MENUBAR; ++index) {
    const TColor sys = SysColor(index);
    const TColor resolved = ColorToRGB(sys);
    Panel p;
    // Starting from red makes a SetColor that does nothing visible, because index 16 would remain
    // where -1 or another match is expected.
    p.SetColor(clRed);
    // The expected index is searched for here, not tabled, because system colours depend on the
    // machine's theme.
    int want = -1;
    for (int i = 0; i < p.CellCount() && want < 0; ++i)
      if (p.Cell(i)->Color == resolved) want = i;
    p.SetColor(sys);
    EXPECT_EQ(p.SelectedIndex(), want) << "system colour " << index << " = " << Hex(resolved);
    EXPECT_EQ(p.Color(), want >= 0 ? resolved : clWhite) << "system colour " << index;
    matched += want >= 0;
  }
  // The theme's text colours are black or white, so some index must land on a cell.
  EXPECT_GT(matched, 0);
}

TEST(ColorPanelSelection, SetBlacknessTakesZeroToHundredAndFiresOnChanges) {
  // The steps share one panel, so each starts from the blackness the step before left. Values
  // above 100 are ignored, not clamped: 101 leaves 0 at 0 and 100 at 100.
  struct Step { int value; int blackness; int events; } steps[] = {
      {101, 0, 0}, {255, 0, 0}, {0, 0, 0}, {40, 40, 1}, {40, 40, 0},
      {100, 100, 1}, {101, 100, 0}, {0, 0, 1}, {1, 1, 1},
  };
  Panel p;
  Recorder events(p);
  for (auto& s : steps) {
    const int before = events.changes();
    p.SetBlackness(static_cast<Byte>(s.value));
    EXPECT_EQ(p.Blackness(), s.blackness) << "set " << s.value;
    ASSERT_EQ(events.changes() - before, s.events) << "set " << s.value;
    // The handler already sees the new value, so it is stored before the event is raised.
    if (s.events) { EXPECT_EQ(events.seenBlackness.back(), s.blackness) << "set " << s.value; }
  }
  EXPECT_EQ(events.senders, std::vector<TObject*>(events.senders.size(), &p));
}

TEST(ColorPanelSelection, BlacknessChangesColourOnlyForAHoneycombSelection) {
  struct Case { int cell; TColor at50; } cases[] = {
      {kCentre, 0x808080}, {16, clRed}, {kFirstGrey + 1, 0xF8F8F8},
  };
  for (auto& k : cases) {
    Panel p;
    p.SetSelectedCell(p.Cell(k.cell));
    p.SetBlackness(50);
    EXPECT_EQ(p.SelectedIndex(), k.cell);
    EXPECT_EQ(Hex(p.Color()), Hex(k.at50)) << "cell " << k.cell;
  }
}

TEST(ColorPanelSelection, SetSelectedCellFiresEvenWithoutAChange) {
  Panel p;
  Recorder events(p);
  // Unlike SetColor, this call does not compare with the current cell: selecting 39 twice raises
  // two events, and clearing raises a third.
  p.SetSelectedCell(p.Cell(39));
  p.SetSelectedCell(p.Cell(39));
  p.SetSelectedCell(nullptr);
  EXPECT_EQ(events.seenSelection, (std::vector<int>{39, 39, -1}));
  EXPECT_EQ(p.GetSelectedCell(), nullptr);
  EXPECT_EQ(p.Color(), clWhite);
}

TEST(ColorPanelSelection, DoSelectedRaisesOnSelectedOnlyWhenAssigned) {
  Panel p;
  p.DoSelected();  // nothing assigned: nothing happens
  Recorder events(p);
  p.DoSelected();
  EXPECT_EQ(events.selected, 1);
  EXPECT_EQ(events.changes(), 0);
  EXPECT_EQ(events.senders, std::vector<TObject*>{&p});
}

// A rebuild keeps the colour and re-selects the first cell that shows it.
TEST(ColorPanelSelection, ResizeReselectsByColour) {
  // A rebuild searches by the reported colour. At 99, green 212 loses 210 and 170 loses 168, so
  // cells 41 and 42 both report 3 there, and the earlier one is selected.
  struct Case { const char* what; int blackness; int select; int after; TColor colour; } cases[] = {
      {"nothing selected", 0, -1, 39, clWhite},
      {"white centre", 0, kCentre, 39, clWhite},
      {"centre at 50 shows grey 50%", 50, kCentre, 15, 0x808080},
      // 00D4FF and 00AAFF both darken to 010304 at 99.
      {"shared darkened colour", 99, 42, 41, 0x040301},
  };
  for (auto& k : cases) {
    Panel p;
    p.SetBlackness(static_cast<Byte>(k.blackness));
    if (k.select >= 0) p.SetSelectedCell(p.Cell(k.select));
    else p.SetColor(0x123456);
    p.SetWidth(121);
    EXPECT_EQ(p.SelectedIndex(), k.after) << k.what;
    EXPECT_EQ(Hex(p.Color()), Hex(k.colour)) << k.what;
  }
}

TEST(ColorPanelSelection, ResizeAtBlackness40KeepsEveryHoneycombCell) {
  Panel p;
  p.SetBlackness(40);
  // This works at 40 because the seven levels darken to seven different values, and 255 becomes
  // 154, a level no swatch has. The grey of 154 comes after the honeycomb, so the centre cell is
  // still found first.
  for (int i = kFirstHexagon; i < kFirstGrey; ++i) {
    p.SetSelectedCell(p.Cell(i));
    const TColor before = p.Color();
    // The width alternates so that each pass really changes it and causes a rebuild.
    p.SetWidth(p.Width() == 120 ? 121 : 120);
    EXPECT_EQ(p.SelectedIndex(), i);
    EXPECT_EQ(p.Color(), before) << "cell " << i;
  }
}
