#include "MCColors.h"

#include <algorithm>
#include <cstdio>

#include "Regions.h"

namespace {
constexpr int kHintTimeout = 5000;  // ms a colour hint stays up
}  // namespace

TColor DarkenColor(TColor Color, int Percent) { return DarkenPlainColor(ColorToRGB(Color), Percent); }

// ---- panel -------------------------------------------------------------------

TMCColorPanel::TMCColorPanel(TComponent* AOwner) : TWinControl(AOwner) {
  SetShowHint(true);
  SetTabStop(true);
  // The panel paints every pixel from its bitmap; erasing first would flicker.
  SetDoubleBuffered(true);
  FRadius = 4;
  FSide = 7;
  FMedian = HexagonHalfWidth(FRadius);
  // Resize runs here but finds no cells and no bitmap yet.
  SetWidth(120);
  SetHeight(210);
  bm = std::make_unique<TBitmap>();
  bm->SetWidth(Width());
  bm->SetHeight(Height());
  FColorCells = std::make_unique<TCellsList>();
  BuildCells();
  SetCaption(u"Colour hexagon");  // drawn nowhere: it names the panel for a screen reader
}

TMCColorPanel::~TMCColorPanel() {
  bm.reset();
  // The selection would dangle once the cells go; nobody is told any more.
  FSelectedCell = nullptr;
  FColorCells.reset();
}

void TMCColorPanel::Resize() {
  TWinControl::Resize();
  BuildCells();
  if (bm) bm->SetSize(Width(), Height());
}

void TMCColorPanel::BuildCells() {
  if (!FColorCells) return;

  // Cells are rebuilt from scratch, so the selection is carried across by
  // colour; it must not point into the old records while they are freed.
  const TColor keep = GetColor();
  if (GetSelectedCell()) SetSelectedCell(nullptr);
  // The change handler may have selected an old cell again (or rebuilt the
  // cells itself): the selection is cleared once more, without an event,
  // right before the records go.
  FSelectedCell = nullptr;
  const TPanelLayout layout = LayOutCells(*FColorCells, Width(), FRadius, FSide, FMedian);
  rcPreview = layout.Preview;
  rcHexagon.Top = layout.Hexagon.Top;
  rcHexagon.Bottom = layout.Hexagon.Bottom;
  SetColor(keep);
}

TRect TMCColorPanel::GetBlacknessRect() const { return BlacknessBarRect(ClientWidth(), rcHexagon); }

TColor TMCColorPanel::GetCellColor(PCell Cell) const { return EffectiveCellColor(Cell, FBlackness); }

// ---- selection and properties ----------------------------------------------

void TMCColorPanel::SetSelectedCell(PCell Value) {
  FSelectedCell = Value;
  DoChange();
  Invalidate();
  AccessibleSelectionChanged(this);
}

TColor TMCColorPanel::GetColor() const { return GetCellColor(GetSelectedCell()); }

void TMCColorPanel::SetColor(TColor Value) {
  const TColor c = ColorToRGB(Value);
  // Compared with the stored colour on purpose: a darkened honeycomb cell
  // stays selected when its own hue is set again.
  if (FSelectedCell && FSelectedCell->Color == c) return;
  SetSelectedCell(nullptr);
  // First match wins, so a swatch beats a honeycomb cell or grey of the same colour.
  if (PCell cell = FirstCellOfColor(*FColorCells, c, FBlackness)) SetSelectedCell(cell);
}

void TMCColorPanel::SetBlackness(Byte Value) {
  if (Value == FBlackness || Value > 100) return;
  FBlackness = Value;
  DoChange();
  Invalidate();
  AccessibleValueChanged(this);
}

void TMCColorPanel::DoSelected() {
  if (FOnSelected) FOnSelected(this);
}

void TMCColorPanel::DoChange() {
  if (FOnChange) FOnChange(this);
}

// ---- painting -----------------------------------------------------------------

namespace {
// Gives the window's paint back on every way out of a paint that began it.
class PaintGuard {
 public:
  PaintGuard(HWND wnd, HDC given) : wnd_(wnd), dc_(given) {
    if (!dc_) dc_ = BeginPaint(wnd_, &ps_);
    begun_ = given == nullptr;
  }
  ~PaintGuard() {
    if (begun_) EndPaint(wnd_, &ps_);
  }
  PaintGuard(const PaintGuard&) = delete;
  PaintGuard& operator=(const PaintGuard&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
  PAINTSTRUCT ps_;
  bool begun_ = false;
};
}  // namespace

void TMCColorPanel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_KILLFOCUS: WMKillFocus(Message); break;
    case WM_GETDLGCODE: WMGetDlgCode(Message); break;
    case CM_HINTSHOW: CMHintShow(Message); break;
    default: TWinControl::WndProc(Message); break;
  }
}

// The whole panel is drawn off screen and copied out in one blit, whatever
// part was asked for, so it never flickers.
void TMCColorPanel::WMPaint(TMessage& Message) {
  PaintGuard target(Handle(), PaintDCOf(Message));
  // Drawn at the screen's ratio, so a scaled screen shows it sharp.
  bm->SetScaleFactor(ScaleFactor());
  TCanvas* c = bm->Canvas();
  PaintBackground(c);
  PaintPreview(c);
  PaintCells(c);
  PaintMarks(c);
  PaintBlacknessBar(c);
  PaintThumb(c);
  BitBlt(target.dc(), 0, 0, Width(), Height(), c->Handle(), 0, 0, SRCCOPY);
}

// The owner's colour, and the focus frame round the edge when focused.
void TMCColorPanel::PaintBackground(TCanvas* c) {
  const TRect client = ClientRect();
  c->Pen.Width = 1;
  c->Pen.Mode = TPenMode::pmCopy;
  auto* owner = dynamic_cast<TControl*>(Owner());
  c->Brush.Color = owner ? owner->Color() : clBtnFace;
  c->Brush.Style = TBrushStyle::bsSolid;
  c->FillRect(client);
  if (Focused()) c->DrawFocusRect(client);
}

void TMCColorPanel::PaintPreview(TCanvas* c) {
  c->Pen.Color = clBtnShadow;
  c->Brush.Color = GetColor();
  c->Rectangle(rcPreview.Left, rcPreview.Top, rcPreview.Right, rcPreview.Bottom);
  // Each channel inverted keeps the text readable on any preview colour.
  const String text = u"Hex: " + ColorToHex(c->Brush.Color);
  c->Font.SetColor(c->Brush.Color ^ 0xFFFFFF);
  TRect textRect = rcPreview;
  DrawTextW(c->Handle(), text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void TMCColorPanel::PaintCells(TCanvas* c) {
  for (int i = 0; i < FColorCells->Count(); ++i) {
    PCell cell = FColorCells->Cells(i);
    switch (cell->ck) {
      case ckHexagon:
        c->Brush.Color = GetCellColor(cell);
        c->Pen.Color = c->Brush.Color;
        c->Polygon(cell->Points);
        break;
      case ckPredefined:
        c->Brush.Color = cell->Color;
        c->Pen.Color = clBtnShadow;
        c->Rectangle(CellRect(*cell));
        break;
      case ckGrayscale:
        c->Brush.Color = cell->Color;
        c->Pen.Color = cell->Color;
        c->Rectangle(CellRect(*cell));
        break;
    }
  }
}

// Marks: the last cell of each kind that shows the panel's colour.
void TMCColorPanel::PaintMarks(TCanvas* c) {
  PCell selected = GetSelectedCell();
  const std::array<PCell, 3> marks = MarkedCells(*FColorCells, GetCellColor(selected), FBlackness);
  for (TCellKind kind : {ckPredefined, ckHexagon, ckGrayscale}) {
    PCell cell = marks[kind];
    if (!cell) continue;
    c->Pen.Width = 1;
    c->Pen.Mode = TPenMode::pmXor;
    c->Brush.Style = TBrushStyle::bsClear;
    c->Pen.Color = GetCellColor(cell);
    if (kind == ckHexagon && cell == selected) {
      // Raised: a light outline over a dark one shifted down and right.
      c->Pen.Mode = TPenMode::pmCopy;
      c->Pen.Color = clBtnShadow;
      THexagonPoints shadow = cell->Points;
      for (TPoint& p : shadow) p = Point(p.X + 1, p.Y + 1);
      c->Polygon(shadow);
      c->Pen.Color = clBtnHighlight;
      c->Polygon(cell->Points);
    } else if (kind == ckHexagon) {
      c->Polygon(cell->Points);
    } else {
      TRect r = CellRect(*cell);
      r = Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
      if (cell == selected) DrawEdge(c->Handle(), &r, EDGE_BUMP, BF_RECT);
      else c->Rectangle(r);
    }
  }
}

void TMCColorPanel::PaintBlacknessBar(TCanvas* c) {
  TRect bar = GetBlacknessRect();
  c->Brush.Color = cl3DLight;
  c->Brush.Style = TBrushStyle::bsSolid;
  c->FillRect(bar);
  DrawEdge(c->Handle(), &bar, BDR_SUNKENOUTER, BF_RECT);
}

void TMCColorPanel::PaintThumb(TCanvas* c) {
  TRect thumb = BlacknessThumbRect(GetBlacknessRect(), FBlackness);
  DrawEdge(c->Handle(), &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
}

// ---- input ----------------------------------------------------------------------

PCell TMCColorPanel::CellAtPos(int X, int Y) const { return CellAt(*FColorCells, FRadius, Point(X, Y)); }

void TMCColorPanel::SelectEdgeOfKind(TCellKind Kind, bool First) {
  const int i = EdgeOfKind(*FColorCells, Kind, First);
  if (i >= 0) SetSelectedCell(FColorCells->Cells(i));
}

void TMCColorPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (!Focused()) SetFocus();
  // The preview box confirms the colour as it is, even with nothing selected.
  if (PtInRect(&rcPreview, Point(X, Y))) {
    DoSelected();
    return;
  }
  if (PCell cell = CellAtPos(X, Y)) {
    SetSelectedCell(cell);
    if (Shift & ssDouble) DoSelected();
    return;
  }
  const TRect bar = GetBlacknessRect();
  if (OnBlacknessBar(bar, Point(X, Y))) {
    SetBlackness(BlacknessAtPress(bar, Y));
    bTracking = true;
  }
}

void TMCColorPanel::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  // Checked before tracking: a drag across the preview box leaves the blackness alone.
  if (PtInRect(&rcPreview, Point(X, Y))) {
    SetCursor(crHandPoint);
    return;
  }
  SetCursor(crDefault);
  if (!bTracking) return;
  SetBlackness(BlacknessAtDrag(GetBlacknessRect(), Y));
}

void TMCColorPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  bTracking = false;
}

void TMCColorPanel::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (!(Shift & ssCtrl)) {
    PCell selected = GetSelectedCell();
    if (!selected) return;
    const int i = IndexAfterArrow(*FColorCells, FColorCells->IndexOf(selected), Key);
    // Also when nothing moved: every key on a selection reports a change.
    SetSelectedCell(FColorCells->Cells(i));
    return;
  }
  switch (Key) {
    case VK_RETURN:
      if (GetSelectedCell()) DoSelected();
      break;
    case VK_UP:
      if (FBlackness > 0) SetBlackness(static_cast<Byte>(FBlackness - 1));
      break;
    case VK_DOWN:
      SetBlackness(static_cast<Byte>(FBlackness + 1));  // 101 is refused
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      // Ctrl+Right: first cell of the next kind; Ctrl+Left: last cell of the
      // previous kind, round the three kinds.
      const bool right = Key == VK_RIGHT;
      PCell selected = GetSelectedCell();
      if (!selected) {
        SelectEdgeOfKind(right ? ckGrayscale : ckPredefined, !right);
        break;
      }
      SelectEdgeOfKind(NeighbourKind(selected->ck, right), right);
      break;
    }
    default: break;
  }
}

void TMCColorPanel::SetFocus() {
  TWinControl::SetFocus();
  Refresh();
}

void TMCColorPanel::WMKillFocus(TMessage& Message) {
  TWinControl::WndProc(Message);
  Refresh();
}

// Arrows stay with the panel; Tab, Enter and Escape keep their meaning in the
// window around it.
void TMCColorPanel::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TMCColorPanel::CMHintShow(TMessage& Message) {
  Message.Result = 0;
  THintInfo* info = HintInfoOf(Message);
  if (!info) return;
  const TPoint p = info->CursorPos;
  // An empty rectangle at the pointer makes the next move ask again, so the
  // hint follows the cell under the pointer.
  const TRect here = Rect(p.X, p.Y, p.X, p.Y);
  if (PCell cell = CellAtPos(p.X, p.Y)) {
    info->HintStr = CellText(cell, u"\r");
    info->HideTimeout = kHintTimeout;
    info->CursorRect = here;
    return;
  }
  const TRect bar = GetBlacknessRect();
  if (PtInRect(&bar, p)) {
    info->HintStr = u"Blackness " + ToString16(std::to_string(FBlackness)) + u"%";
    info->CursorRect = here;
    return;
  }
  info->HintStr = Hint();
}

// ---- for assistive technologies -------------------------------------------------

// The hint's lines; a screen reader reads them as one name.
String TMCColorPanel::CellText(PCell Cell, const String& Between) const {
  const TColor color = GetCellColor(Cell);
  const String named = Cell->ck == ckPredefined ? u"Name: " + Cell->Name + Between : String();
  return named + u"RGB " + RgbTupleText(color) + Between + u"HTML: #" + ColorToHex(color);
}

String TMCColorPanel::AccessibleItemsName() const { return u"Colours"; }

int TMCColorPanel::AccessibleItemCount() const { return FColorCells ? FColorCells->Count() : 0; }

String TMCColorPanel::AccessibleItemName(int Index) const {
  return Index >= 0 && Index < AccessibleItemCount() ? CellText(FColorCells->Cells(Index), u", ") : String();
}

TRect TMCColorPanel::AccessibleItemRect(int Index) const {
  if (Index < 0 || Index >= AccessibleItemCount()) return {};
  const TCell& cell = *FColorCells->Cells(Index);
  if (cell.ck != ckHexagon) return CellRect(cell);
  TRect r = Rect(cell.Points[0].X, cell.Points[0].Y, cell.Points[0].X, cell.Points[0].Y);
  for (const TPoint& p : cell.Points)
    r = Rect(std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X + 1), std::max(r.Bottom, p.Y + 1));
  return r;
}

int TMCColorPanel::AccessibleSelectedItem() const {
  return FSelectedCell && FColorCells ? FColorCells->IndexOf(FSelectedCell) : -1;
}

// As a click on the cell selects it.
void TMCColorPanel::AccessibleSelectItem(int Index) {
  if (Index >= 0 && Index < AccessibleItemCount()) SetSelectedCell(FColorCells->Cells(Index));
}

bool TMCColorPanel::AccessibleValuePart(TValuePart& Part) const {
  Part.Name = u"Blackness";
  Part.Value = FBlackness;
  Part.Min = 0;
  Part.Max = 100;
  Part.Step = 1;
  Part.Rect = GetBlacknessRect();
  return true;
}

void TMCColorPanel::AccessibleSetValue(int Value) { SetBlackness(static_cast<Byte>(std::clamp(Value, 0, 100))); }
