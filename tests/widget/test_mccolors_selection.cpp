// The hexagon panel as a control: its defaults, its bitmap, and its
// selection, colour and blackness with the events they fire.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MCColors.h"
#include "PanelAccess.h"
#include "PanelCells.h"

namespace {

using Panel = PanelAccess;

// Records every event with the state the handler saw when it ran.
struct Recorder {
  // Replaces whatever handlers the panel had. Both lambdas hold `this`, so a Recorder must stay
  // where it was built for as long as the panel can fire.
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
  // Counts OnChange alone, as that handler is the one that fills `seenSelection`; `senders` mixes
  // both events in the order they came.
  int changes() const { return static_cast<int>(seenSelection.size()); }
  Panel& panel;
  std::vector<TObject*> senders;
  std::vector<int> seenSelection;
  std::vector<int> seenBlackness;
  int selected = 0;
};

// Turns a colour into text so that a failed comparison prints hex digits and not a decimal number.
std::string Hex(TColor c) { return ToUtf8(ColorToHex(c)); }


}  // namespace

// ---- the panel as a control ---------------------------------------------------------

TEST(ColorPanel, NewPanelHasItsDefaultsAndBitmap) {
  Panel p;
  EXPECT_EQ(p.Width(), 120);
  EXPECT_EQ(p.Height(), 210);
  EXPECT_EQ(p.bm->Width(), 120);
  EXPECT_EQ(p.bm->Height(), 210);
  EXPECT_TRUE(p.ShowHint());
  EXPECT_TRUE(p.TabStop());
  EXPECT_TRUE(p.DoubleBuffered());
  EXPECT_FALSE(p.bTracking);
  EXPECT_EQ(p.rcPreview, Rect(2, 2, 118, 22));
  EXPECT_EQ(p.GetBlacknessRect(), Rect(110, 101, 115, 188));
}

TEST(ColorPanel, ResizeRebuildsTheCellsAndTheBitmapForTheNewSize) {
  Panel p;
  p.SetBounds(0, 0, 200, 100);
  EXPECT_EQ(p.bm->Width(), 200);
  EXPECT_EQ(p.bm->Height(), 100);
  EXPECT_EQ(p.rcPreview, Rect(2, 2, 198, 22));
  EXPECT_EQ(p.CellCount(), kFirstGrey + 66);
  // The bar keeps its distance from the right edge (120 - 110 = 200 - 190 = 10) but not from the
  // bottom: at a height of 100 it still spans 101 to 188, below the visible panel.
  EXPECT_EQ(p.GetBlacknessRect(), Rect(190, 101, 195, 188));
}

TEST(ColorPanel, DarkeningResolvesSystemColorsFirstAndBlacknessZeroLeavesEveryCellAlone) {
  // A system colour holds an index and not RGB values, so it has to be resolved before it can be
  // darkened.
  EXPECT_EQ(DarkenColor(clBtnFace, 30), DarkenColor(ColorToRGB(clBtnFace), 30));
  EXPECT_EQ(DarkenColor(clWindowText, 60), DarkenColor(ColorToRGB(clWindowText), 60));
  Panel p;
  for (int i = 0; i < p.CellCount(); ++i) EXPECT_EQ(p.GetCellColor(p.Cell(i)), p.Cell(i)->Color) << "cell " << i;
  p.SetBlackness(50);
  EXPECT_EQ(p.GetCellColor(p.Cell(kCentre)), 0x808080);
}

// ---- selection and properties --------------------------------------------------------

TEST(ColorPanelSelection, NewPanelSelectsTheWhiteSwatch) {
  Panel p;
  EXPECT_EQ(p.SelectedIndex(), 39);
  EXPECT_EQ(p.Color(), clWhite);
  EXPECT_EQ(p.GetColor(), clWhite);
  EXPECT_EQ(p.Blackness(), 0);
}

TEST(ColorPanelSelection, SetColorClearsThenSelectsTheFirstMatch) {
  // `seen` is the selection at each OnChange. A new colour first clears the selection (-1), then
  // selects the first match, so a handler runs twice; with no match it runs once and the colour
  // reads white. Setting the colour already selected fires nothing. 0xFFFF00 is both a swatch and
  // a honeycomb cell, and the swatch at 28 comes first.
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

TEST(ColorPanelSelection, SetColorComparesTheStoredColorNotTheDarkenedOne) {
  Panel p;
  p.SetSelectedCell(p.Cell(41));  // 00D4FF, unique to the honeycomb
  p.SetBlackness(30);
  // Attached only now, so the events of the two setup calls above are not counted.
  Recorder events(p);
  p.SetColor(0xFFD400);
  EXPECT_EQ(events.changes(), 0);
  EXPECT_EQ(p.SelectedIndex(), 41);
  EXPECT_EQ(p.Color(), DarkenColor(0xFFD400, 30));
  EXPECT_NE(p.Color(), 0xFFD400);
}

TEST(ColorPanelSelection, SystemColorsAreMatchedByTheirResolvedValue) {
  int matched = 0;
  for (int index = 0; index <= COLOR_MENUBAR; ++index) {
    const TColor sys = SysColor(index);
    const TColor resolved = ColorToRGB(sys);
    Panel p;
    // Moves the selection off the default white. Otherwise a system colour that resolves to white
    // would equal the stored colour, and SetColor would return without searching.
    p.SetColor(clRed);
    int want = -1;
    // Works out the expected cell independently: the lowest index whose stored colour equals the
    // resolved one, or -1.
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
  // The rows share one panel, so each starts from the value the row before it left. Values over
  // 100 are ignored, not clamped: 101 leaves 0 at 0. Repeating the current value fires nothing.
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
    // The handler must already see the new value, so the blackness has to be stored before the
    // event fires.
    if (s.events) { EXPECT_EQ(events.seenBlackness.back(), s.blackness) << "set " << s.value; }
  }
  EXPECT_EQ(events.senders, std::vector<TObject*>(events.senders.size(), &p));
}

TEST(ColorPanelSelection, BlacknessChangesColorOnlyForAHoneycombSelection) {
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
  // Cell 39 is selected already, yet both calls fire. SetColor differs here: it stays silent when
  // the colour is the one selected.
  p.SetSelectedCell(p.Cell(39));
  p.SetSelectedCell(p.Cell(39));
  p.SetSelectedCell(nullptr);
  EXPECT_EQ(events.seenSelection, (std::vector<int>{39, 39, -1}));
  EXPECT_EQ(p.GetSelectedCell(), nullptr);
  EXPECT_EQ(p.Color(), clWhite);
}

TEST(ColorPanelSelection, DoSelectedRaisesOnSelectedOnlyWhenAssigned) {
  Panel p;
  // Has to come before the Recorder, which assigns the handler.
  p.DoSelected();  // nothing assigned: nothing happens
  Recorder events(p);
  p.DoSelected();
  EXPECT_EQ(events.selected, 1);
  EXPECT_EQ(events.changes(), 0);
  EXPECT_EQ(events.senders, std::vector<TObject*>{&p});
}

// A rebuild keeps the colour and re-selects the first cell that shows it.
TEST(ColorPanelSelection, ResizeReselectsByColor) {
  // The rebuild looks for the colour as shown, darkening included, and takes the first cell that
  // matches. So the honeycomb centre at blackness 50 shows 0x808080 and the selection moves to the
  // grey swatch at 15. With nothing selected the colour reads white, which selects 39.
  struct Case { const char* what; int blackness; int select; int after; TColor color; } cases[] = {
      {"nothing selected", 0, -1, 39, clWhite},
      {"white centre", 0, kCentre, 39, clWhite},
      {"centre at 50 shows grey 50%", 50, kCentre, 15, 0x808080},
      // 00D4FF and 00AAFF both darken to 010304 at 99.
      {"shared darkened colour", 99, 42, 41, 0x040301},
  };
  for (auto& k : cases) {
    Panel p;
    p.SetBlackness(static_cast<Byte>(k.blackness));
    // No cell has the colour 0x123456, so setting it leaves nothing selected.
    if (k.select >= 0) p.SetSelectedCell(p.Cell(k.select));
    else p.SetColor(0x123456);
    p.SetWidth(121);
    EXPECT_EQ(p.SelectedIndex(), k.after) << k.what;
    EXPECT_EQ(Hex(p.Color()), Hex(k.color)) << k.what;
  }
}

TEST(ColorPanelSelection, ResizeAtBlackness40KeepsEveryHoneycombCell) {
  Panel p;
  p.SetBlackness(40);
  for (int i = kFirstHexagon; i < kFirstGrey; ++i) {
    p.SetSelectedCell(p.Cell(i));
    const TColor before = p.Color();
    // Switches between 120 and 121 so that each pass is a real change of size and rebuilds the
    // cells. At blackness 40 each honeycomb cell must be found again by its own colour, unlike at
    // 99, where neighbours darken to the same one.
    p.SetWidth(p.Width() == 120 ? 121 : 120);
    EXPECT_EQ(p.SelectedIndex(), i);
    EXPECT_EQ(p.Color(), before) << "cell " << i;
  }
}
