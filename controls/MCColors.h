// The hexagon colour picker: named swatches, a honeycomb of hues around white,
// a row of greys and a blackness bar that darkens the honeycomb.
//
// Geometry and colour arithmetic runs in x87 extended precision: some channel
// values sit on or next to a rounding tie that double precision breaks the
// other way (150 darkened by 7% is 141 here, 140 in double).
#pragma once

#include <array>
#include <limits>
#include <memory>

#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"
#include "Messages.h"
#include "Types.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the picker's layout and darkening need 80-bit extended long double (x87)");

enum TCellKind : Byte { ckPredefined = 0, ckHexagon = 1, ckGrayscale = 2 };
static_assert(sizeof(TCellKind) == 1);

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

// Six upper-case hex digits, red first as in HTML; the high byte is ignored.
String ColorToHex(TColor Color);
// MulDiv-rounded percentage of Value in Range; 0 for an empty range.
int ToPercent(int Range, int Value);
int FromPercent(int Range, int Percent);
// Takes Percent of every channel away but never lets one fall below 1.
TColor DarkenColor(TColor Color, int Percent);
// The hit-test outline of a cell: for a radius the half width is derived the
// same way the drawn cells derive theirs.
THexagonPoints MakeHexagon(TPoint Center, int Radius);
// Channels are truncated, each kept to its low byte.
TColor MakeColor(long double R, long double G, long double B);

class TMCColorPanel : public TWinControl {
 public:
  explicit TMCColorPanel(TComponent* AOwner);
  ~TMCColorPanel() override;

  void Resize() override;
  // Focuses the panel and repaints it at once, so the focus frame shows.
  void SetFocus() override;

  Byte Blackness() const { return FBlackness; }
  void SetBlackness(Byte Value);

  // The panel's colour is the selected cell's; these hide the control's
  // background colour, which the picker never uses for itself.
  TColor Color() const { return GetColor(); }
  TColor GetColor() const;
  void SetColor(TColor Value);

  const TNotifyEvent& OnSelected() const { return FOnSelected; }
  void SetOnSelected(TNotifyEvent Handler) { FOnSelected = std::move(Handler); }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Handler) { FOnChange = std::move(Handler); }

 protected:
  void BuildCells();
  THexagonPoints GetHexagonPoints(TPoint Center) const;
  TRect GetBlacknessRect() const;
  TColor ApplyBlackness(TColor Color) const;
  TColor GetCellColor(PCell Cell) const;

  // The first cell, in list order, whose area holds the client point; null
  // where there is none. A honeycomb cell's area is one pixel larger all round
  // than its drawn hexagon, so an earlier cell wins where neighbours overlap.
  PCell CellAtPos(int X, int Y) const;
  // Selects the first or last cell of a kind; nothing when there is none.
  void SelectEdgeOfKind(TCellKind Kind, bool First);

  void WndProc(TMessage& Message) override;
  void WMPaint(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  PCell GetSelectedCell() const { return FSelectedCell; }
  void SetSelectedCell(PCell Value);

  virtual void DoSelected();
  virtual void DoChange();

  std::unique_ptr<TBitmap> bm;
  Byte FBlackness = 0;
  int FRadius = 0;
  int FSide = 0;
  int FMedian = 0;
  TRect rcHexagon;
  TRect rcPreview;
  std::unique_ptr<TCellsList> FColorCells;
  PCell FSelectedCell = nullptr;
  TNotifyEvent FOnSelected;
  TNotifyEvent FOnChange;
  bool bTracking = false;
};
