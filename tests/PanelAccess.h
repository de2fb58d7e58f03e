// The hexagon panel with its inner state opened the way its painting and
// input code see it: the one subclass the tests, the random runs and the
// benchmarks reach it through.
#pragma once

#include "MCColors.h"

class PanelAccess : public TMCColorPanel {
 public:
  explicit PanelAccess(TComponent* owner = nullptr) : TMCColorPanel(owner) {}

  using TMCColorPanel::bm;
  using TMCColorPanel::bTracking;
  using TMCColorPanel::BuildCells;
  using TMCColorPanel::CellAtPos;
  using TMCColorPanel::DoSelected;
  using TMCColorPanel::FRadius;
  using TMCColorPanel::GetBlacknessRect;
  using TMCColorPanel::GetCellColor;
  using TMCColorPanel::GetSelectedCell;
  using TMCColorPanel::KeyDown;
  using TMCColorPanel::MouseDown;
  using TMCColorPanel::MouseMove;
  using TMCColorPanel::MouseUp;
  using TMCColorPanel::rcHexagon;
  using TMCColorPanel::rcPreview;
  using TMCColorPanel::SelectEdgeOfKind;
  using TMCColorPanel::SetSelectedCell;

  const TCellsList& Cells() const { return *FColorCells; }
  int CellCount() const { return FColorCells->Count(); }
  PCell Cell(int i) const { return FColorCells->Cells(i); }
  int IndexOf(PCell c) const { return c ? FColorCells->IndexOf(c) : -1; }
  int SelectedIndex() const { return IndexOf(FSelectedCell); }
  void Select(int i) { SetSelectedCell(i < 0 ? nullptr : Cell(i)); }
};
