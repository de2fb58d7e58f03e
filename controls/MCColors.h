// The hexagon colour picker's view: a windowed control that paints the
// model's cells (MCColorsModel.h), turns mouse, keys and hints into the
// model's operations, keeps the selection and the blackness and fires the
// panel's two events.
#pragma once

#include <memory>

#include "Accessible.h"
#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"
#include "MCColorsModel.h"
#include "Messages.h"
#include "Types.h"

// Resolves a system colour, then takes Percent of every channel away but
// never lets one fall below 1. The panel itself darkens its plain cell
// colours through the model; this stays for callers holding system colours.
TColor DarkenColor(TColor Color, int Percent);

// Assistive technologies read its cells as a list, each named as its hint
// names it, and the blackness as a slider beside them.
class TMCColorPanel : public TWinControl, public TAccessibleItems {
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

  String AccessibleItemsName() const override;
  int AccessibleItemCount() const override;
  String AccessibleItemName(int Index) const override;
  TRect AccessibleItemRect(int Index) const override;
  int AccessibleSelectedItem() const override;
  void AccessibleSelectItem(int Index) override;
  bool AccessibleValuePart(TValuePart& Part) const override;
  void AccessibleSetValue(int Value) override;

 protected:
  void BuildCells();
  // The steps of a paint, in this order, on the off-screen bitmap's canvas.
  void PaintBackground(TCanvas* C);
  void PaintPreview(TCanvas* C);
  void PaintCells(TCanvas* C);
  void PaintMarks(TCanvas* C);
  void PaintBlacknessBar(TCanvas* C);
  void PaintThumb(TCanvas* C);
  TRect GetBlacknessRect() const;
  TColor GetCellColor(PCell Cell) const;
  // What the hint and a screen reader say of a cell, the parts joined by `Between`.
  String CellText(PCell Cell, const String& Between) const;

  // The first cell, in list order, whose area holds the client point; null
  // where there is none. A honeycomb cell's area is one pixel larger all round
  // than its drawn hexagon, so an earlier cell wins where neighbours overlap.
  PCell CellAtPos(int X, int Y) const;
  // Selects the first or last cell of a kind; nothing when there is none.
  void SelectEdgeOfKind(TCellKind Kind, bool First);

  void WndProc(TMessage& Message) override;
  // Draws the whole panel off screen and copies it out in one go.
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
