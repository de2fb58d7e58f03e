// The hexagon picker's model, with no window: its cells and their layout for
// a width, hit tests, the blackness bar and its thumb, the darkening, the
// selection by colour and the keyboard's moves. TMCColorPanel is its view:
// its paint and input call these and then repaint.
//
// Geometry and colour arithmetic give, bit for bit and on every
// architecture, what they gave in x87 extended precision: some channel
// values sit on or next to a rounding tie that double precision breaks the
// other way (150 darkened by 7% is 141 here, 140 in double). How: the
// arithmetic's own comments in MCColorsModel.cpp.
#pragma once

#include "ColorText.h"  // ColorToHex: the panel writes colours through the program's texts

#include <array>

#include "Classes.h"
#include "Types.h"

enum TCellKind : Byte { ckPredefined = 0, ckHexagon = 1, ckGrayscale = 2 };

// Corners in drawing order. A rectangular cell keeps its left-top corner in
// [0] and its right-bottom corner (just outside) in [1]; the rest are unused.
using THexagonPoints = std::array<TPoint, 6>;

struct TCell {
  TCellKind ck = ckPredefined;
  TColor Color = 0;       // always plain RGB, high byte 0
  String Name;            // swatches only
  TPoint pt;              // centre, honeycomb cells only
  THexagonPoints Points{};
};
using PCell = TCell*;

// Owns its records: clearing or destroying the list frees every cell.
class TCellsList : public TList {
 public:
  ~TCellsList() override;
  void Clear() override;
  PCell Cells(int i) const { return static_cast<PCell>(Items(i)); }
};

struct TPredefinedColor {
  const char16_t* Name;
  TColor Color;
};
extern const std::array<TPredefinedColor, 40> PredefinedColors;

// ---- colour arithmetic ---------------------------------------------------------

// MulDiv-rounded percentage of Value in Range; 0 for an empty range.
int ToPercent(int Range, int Value);
int FromPercent(int Range, int Percent);
// Takes Percent of every channel of a plain colour away but never lets one
// fall below 1.
TColor DarkenPlainColor(TColor Color, int Percent);
// Channels are truncated towards zero, each kept to its low byte.
TColor MakeColor(long double R, long double G, long double B);
// A cell's colour as it shows: honeycomb cells darkened by the blackness,
// swatches and greys as they are; white for no cell.
TColor EffectiveCellColor(const TCell* Cell, Byte Blackness);

// ---- layout and hit tests ---------------------------------------------------------

// Half width of a hexagon with a corner at top and bottom: the flat-side
// distance of a regular hexagon, plus one pixel so neighbours in a row share
// their vertical edges instead of leaving a gap.
int HexagonHalfWidth(int Radius);
THexagonPoints HexagonAround(TPoint Center, int Radius, int HalfWidth);
// The hit-test outline of a cell: for a radius the half width is derived the
// same way the drawn cells derive theirs.
THexagonPoints MakeHexagon(TPoint Center, int Radius);

// The panel's cells for its width, swatches then honeycomb then greys, with
// the preview box and the honeycomb's band (rcHexagon's Left and Right stay 0).
struct TPanelLayout {
  TRect Preview;
  TRect Hexagon;
};
TPanelLayout LayOutCells(TCellsList& Cells, int Width, int Radius, int Side, int Median);

// A rectangular cell's rectangle.
TRect CellRect(const TCell& Cell);
// The first cell, in list order, whose area holds the point; null where none
// does. A honeycomb cell's area is one pixel larger all round than its drawn
// hexagon, so an earlier cell wins where neighbours overlap.
PCell CellAt(const TCellsList& Cells, int Radius, TPoint P);
// The first cell, in list order, whose effective colour is `Color`; null where none is.
PCell FirstCellOfColor(const TCellsList& Cells, TColor Color, Byte Blackness);
// The last cell of each kind whose effective colour is `Color`: the cells marked.
std::array<PCell, 3> MarkedCells(const TCellsList& Cells, TColor Color, Byte Blackness);

// ---- the blackness bar ---------------------------------------------------------------

constexpr int kBlacknessThumbHeight = 9;  // px; a drag puts the thumb's top at the pointer
constexpr int kBlacknessBarGrip = 3;      // px beside the bar that still take a press
TRect BlacknessBarRect(int ClientWidth, const TRect& rcHexagon);
// At 100 the thumb's bottom meets the bar's bottom.
TRect BlacknessThumbRect(const TRect& Bar, Byte Blackness);
// Whether a press at the point takes the bar (its grip beside it included).
bool OnBlacknessBar(const TRect& Bar, TPoint P);
// A press maps over the bar's full height; a drag over the height less the
// thumb, so the two can differ by a few percent.
Byte BlacknessAtPress(const TRect& Bar, int Y);
Byte BlacknessAtDrag(const TRect& Bar, int Y);

// ---- the keyboard --------------------------------------------------------------------

// Where an arrow key without Ctrl moves the selection from cell `Index`:
// left and right round the whole list, up and down a swatch row (the others
// stay); any other key stays.
int IndexAfterArrow(const TCellsList& Cells, int Index, Word Key);
// The first or last cell of a kind; -1 when the list holds none.
int EdgeOfKind(const TCellsList& Cells, TCellKind Kind, bool First);
// The kind Ctrl+Right (next) or Ctrl+Left (previous) jumps to from a kind, round the three.
TCellKind NeighbourKind(TCellKind Kind, bool Next);
