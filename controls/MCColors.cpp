#include "MCColors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Regions.h"

namespace {

// Nearest integer, ties to even: the FPU's default rounding, which nothing in
// the program changes. A hand-made floor-and-compare costs control-word
// switches on the x87 and made darkening the honeycomb ten times slower.
long long RoundEven(long double v) { return std::llrint(v); }

// Half width of a hexagon with a corner at top and bottom: the flat-side
// distance of a regular hexagon, plus one pixel so neighbours in a row share
// their vertical edges instead of leaving a gap.
int HexagonHalfWidth(int Radius) {
  const long long r = Radius;
  const long long half = r / 2;
  return static_cast<int>(RoundEven(std::sqrt(static_cast<long double>(r * r - half * half)))) + 1;
}

THexagonPoints HexagonAround(TPoint c, int radius, int halfWidth) {
  const int h = halfWidth / 2;
  return {{{c.X, c.Y + radius},
           {c.X + halfWidth, c.Y + h},
           {c.X + halfWidth, c.Y - h},
           {c.X, c.Y - radius},
           {c.X - halfWidth, c.Y - h},
           {c.X - halfWidth, c.Y + h}}};
}

// Layout of the panel, in pixels.
constexpr int kMargin = 2;          // preview, swatches and greys start this far in
constexpr int kPreviewBottom = 22;
constexpr int kSwatchSize = 12;
constexpr int kSwatchPitch = 14;    // row to row
constexpr int kSwatchesPerRow = 8;
constexpr int kGreyWidth = 3;
constexpr int kGreyHeight = 15;
constexpr int kThumbHeight = 9;     // the blackness thumb; a drag puts its top at the pointer
constexpr int kBarGrip = 3;         // a press this far beside the blackness bar still takes it
constexpr int kHintTimeout = 5000;  // ms a colour hint stays up

}  // namespace

const std::array<TPredefinedColor, 40> PredefinedColors = {{
    {u"Black", 0x000000},        {u"Brown", 0x003399},
    {u"Olive Green", 0x003333},  {u"Dark Green", 0x003300},
    {u"Dark Teal", 0x663300},    {u"Dark Blue", 0x800000},
    {u"Indigo", 0x993333},       {u"Gray-80%", 0x333333},
    {u"Dark Red", 0x000080},     {u"Orange", 0x0066FF},
    {u"Dark Yellow", 0x008080},  {u"Green", 0x008000},
    {u"Teal", 0x808000},         {u"Blue", 0xFF0000},
    {u"Blue-Gray", 0x996666},    {u"Gray-50%", 0x808080},
    {u"Red", 0x0000FF},          {u"Light Orange", 0x0099FF},
    {u"Lime", 0x00CC99},         {u"Sea Green", 0x669933},
    {u"Aqua", 0xCCCC33},         {u"Light Blue", 0xFF6633},
    {u"Violet", 0x800080},       {u"Gray-40%", 0x969696},
    {u"Pink", 0xFF00FF},         {u"Gold", 0x00CCFF},
    {u"Yellow", 0x00FFFF},       {u"Bright Green", 0x00FF00},
    {u"Turquoise", 0xFFFF00},    {u"Sky Blue", 0xFFCC00},
    {u"Plum", 0x663399},         {u"Gray-25%", 0xC0C0C0},
    {u"Rose", 0xCC99FF},         {u"Tan", 0x99CCFF},
    {u"Light Yellow", 0x99FFFF}, {u"Light Green", 0xCCFFCC},
    {u"Light Turquoise", 0xFFFFCC}, {u"Pale Blue", 0xFFCC99},
    {u"Lavender", 0xFF99CC},     {u"White", 0xFFFFFF},
}};

// ---- cell list -------------------------------------------------------------

TCellsList::~TCellsList() { TCellsList::Clear(); }

void TCellsList::Clear() {
  while (Count() > 0) {
    delete Cells(Count() - 1);
    Delete(Count() - 1);
  }
  TList::Clear();
}

// ---- free functions ----------------------------------------------------------

String ColorToHex(TColor Color) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  const auto c = static_cast<DWORD>(Color);
  String text(6, u'0');
  for (int i = 0; i < 3; ++i) {
    const DWORD byte = (c >> (8 * i)) & 0xFF;
    text[2 * i] = kDigits[byte >> 4];
    text[2 * i + 1] = kDigits[byte & 0xF];
  }
  return text;
}

int ToPercent(int Range, int Value) { return Range == 0 ? 0 : MulDiv(100, Value, Range); }

int FromPercent(int Range, int Percent) { return MulDiv(Range, Percent, 100); }

TColor DarkenColor(TColor Color, int Percent) {
  const auto c = static_cast<DWORD>(ColorToRGB(Color));
  // The fraction is formed first and rounded on its own; multiplying first
  // would land some channels on the other side of a tie.
  const long double fraction = static_cast<long double>(Percent) / 100;
  auto darken = [fraction](DWORD x) -> DWORD {
    const long long k = RoundEven(fraction * static_cast<long double>(x));
    // The +1 is deliberate: no darkened channel reaches zero, so full
    // blackness reads 0x010101, and a full 255 comes out at most 253.
    return static_cast<DWORD>(static_cast<long long>(x) - k + 1) & 0xFF;
  };
  return static_cast<TColor>(darken(c & 0xFF) | darken((c >> 8) & 0xFF) << 8 |
                             darken((c >> 16) & 0xFF) << 16);
}

THexagonPoints MakeHexagon(TPoint Center, int Radius) {
  return HexagonAround(Center, Radius, HexagonHalfWidth(Radius));
}

TColor MakeColor(long double R, long double G, long double B) {
  auto channel = [](long double v) { return static_cast<DWORD>(static_cast<long long>(v)) & 0xFF; };
  return static_cast<TColor>(channel(R) | channel(G) << 8 | channel(B) << 16);
}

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
  FColorCells->Clear();

  const int width = Width();
  rcPreview = Rect(kMargin, kMargin, width - kMargin, kPreviewBottom);

  int y = rcPreview.Bottom + 3;
  const long double swatchStep =
      static_cast<long double>(rcPreview.Right - rcPreview.Left) / kSwatchesPerRow;
  for (int k = 0; k < static_cast<int>(PredefinedColors.size()); ++k) {
    auto cell = std::make_unique<TCell>();
    cell->ck = ckPredefined;
    cell->Name = PredefinedColors[k].Name;
    cell->Color = PredefinedColors[k].Color;
    const int column = k % kSwatchesPerRow;
    const int left = static_cast<int>(RoundEven(column * swatchStep)) + kMargin;
    cell->Points[0] = Point(left, y);
    cell->Points[1] = Point(left + kSwatchSize, y + kSwatchSize);
    FColorCells->Add(cell.release());
    if ((k + 1) % kSwatchesPerRow == 0) y += kSwatchPitch;
  }

  // Honeycomb: rows grow from FSide cells to 2*FSide-1 in the middle and shrink
  // again. Clockwise from the top left its corners are cyan, blue, magenta,
  // red, yellow and green, with white at the centre; every cell keeps at
  // least one channel at full.
  const int s = FSide;
  const int rows = 2 * s - 1;
  const int rowAdvance = FMedian / 2 + FRadius + 1;
  const long double hueStep = 255.0L / (s - 1);
  const int x0 = (2 * FMedian * s) / 2 + 2;
  const int y0 = y + 6;
  rcHexagon.Top = y0;
  auto steps = [hueStep](int k) { return static_cast<long double>(k) * hueStep; };
  for (int r = 0; r < rows; ++r) {
    const int d = s - 1 - std::abs(r - (s - 1));
    for (int i = 0; i < s + d; ++i) {
      long double R, G, B;
      if (r <= s - 1) {
        if (i <= r) {
          R = steps(i); G = 255; B = 255 - steps(r - i);
        } else {
          R = steps(r); G = 255 - steps(i - r); B = 255;
        }
      } else {
        const int q = rows - 1 - r;
        if (i <= q) {
          R = steps(r - s + 1 + i); G = 255; B = steps(i);
        } else {
          R = 255; G = 255 - steps(i - q); B = steps(q);
        }
      }
      auto cell = std::make_unique<TCell>();
      cell->ck = ckHexagon;
      cell->pt = Point(x0 - FMedian * d + 2 * FMedian * i, y0 + r * rowAdvance);
      cell->Points = GetHexagonPoints(cell->pt);
      cell->Color = MakeColor(R, G, B);
      FColorCells->Add(cell.release());
    }
  }
  y = y0 + rows * rowAdvance;
  rcHexagon.Bottom = y;

  y += 1;
  const int count = (width - kMargin - kMargin) / kGreyWidth;
  // Narrow panels (widths 2 to 6) get a single white bar rather than a
  // division by zero; the first bar is white at every width anyway.
  const long double greyStep = count > 0 ? 255.0L / count : 0;
  for (int i = 1; i <= count + 1; ++i) {
    auto cell = std::make_unique<TCell>();
    cell->ck = ckGrayscale;
    const long double v = 255 - static_cast<long double>(i - 1) * greyStep;
    cell->Color = MakeColor(v, v, v);
    cell->Points[0] = Point(kMargin + kGreyWidth * (i - 1), y);
    cell->Points[1] = Point(kMargin + kGreyWidth * i, y + kGreyHeight);
    FColorCells->Add(cell.release());
  }

  SetColor(keep);
}

THexagonPoints TMCColorPanel::GetHexagonPoints(TPoint Center) const {
  return HexagonAround(Center, FRadius, FMedian);
}

TRect TMCColorPanel::GetBlacknessRect() const {
  const int cw = ClientWidth();
  return Rect(cw - 10, rcHexagon.Top, cw - 5, rcHexagon.Bottom - 4);
}

TColor TMCColorPanel::ApplyBlackness(TColor Color) const {
  if (FBlackness == 0) return Color;
  return DarkenColor(Color, FBlackness);
}

TColor TMCColorPanel::GetCellColor(PCell Cell) const {
  if (!Cell) return clWhite;
  if (Cell->ck == ckHexagon) return ApplyBlackness(Cell->Color);
  return Cell->Color;
}

// ---- selection and properties ----------------------------------------------

void TMCColorPanel::SetSelectedCell(PCell Value) {
  FSelectedCell = Value;
  DoChange();
  Invalidate();
}

TColor TMCColorPanel::GetColor() const { return GetCellColor(GetSelectedCell()); }

void TMCColorPanel::SetColor(TColor Value) {
  const TColor c = ColorToRGB(Value);
  // Compared with the stored colour on purpose: a darkened honeycomb cell
  // stays selected when its own hue is set again.
  if (FSelectedCell && FSelectedCell->Color == c) return;
  SetSelectedCell(nullptr);
  // First match wins, so a swatch beats a honeycomb cell or grey of the same colour.
  for (int i = 0; i < FColorCells->Count(); ++i) {
    PCell cell = FColorCells->Cells(i);
    if (GetCellColor(cell) == c) {
      SetSelectedCell(cell);
      break;
    }
  }
}

void TMCColorPanel::SetBlackness(Byte Value) {
  if (Value == FBlackness || Value > 100) return;
  FBlackness = Value;
  DoChange();
  Invalidate();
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

TRect CellRect(const TCell& cell) {
  return Rect(cell.Points[0].X, cell.Points[0].Y, cell.Points[1].X, cell.Points[1].Y);
}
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
  const TRect client = ClientRect();

  c->Pen.Width = 1;
  c->Pen.Mode = TPenMode::pmCopy;
  auto* owner = dynamic_cast<TControl*>(Owner());
  c->Brush.Color = owner ? owner->Color() : clBtnFace;
  c->Brush.Style = TBrushStyle::bsSolid;
  c->FillRect(client);

  if (Focused()) c->DrawFocusRect(client);

  c->Pen.Color = clBtnShadow;
  c->Brush.Color = GetColor();
  c->Rectangle(rcPreview.Left, rcPreview.Top, rcPreview.Right, rcPreview.Bottom);

  // Each channel inverted keeps the text readable on any preview colour.
  const String text = u"Hex: " + ColorToHex(c->Brush.Color);
  c->Font.SetColor(c->Brush.Color ^ 0xFFFFFF);
  TRect textRect = rcPreview;
  DrawTextW(c->Handle(), text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_CENTER);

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

  // Marks: the last cell of each kind that shows the panel's colour.
  PCell marks[3] = {nullptr, nullptr, nullptr};
  PCell selected = GetSelectedCell();
  const TColor current = GetCellColor(selected);
  for (int i = 0; i < FColorCells->Count(); ++i) {
    PCell cell = FColorCells->Cells(i);
    if (GetCellColor(cell) == current) marks[cell->ck] = cell;
  }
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

  TRect bar = GetBlacknessRect();
  c->Brush.Color = cl3DLight;
  c->Brush.Style = TBrushStyle::bsSolid;
  c->FillRect(bar);
  DrawEdge(c->Handle(), &bar, BDR_SUNKENOUTER, BF_RECT);

  // At 100 the thumb's bottom meets the bar's bottom.
  const int t = FromPercent(bar.Bottom - bar.Top - kThumbHeight, FBlackness);
  TRect thumb = Rect(bar.Left - kBarGrip, bar.Top + t, bar.Right + kBarGrip, bar.Top + t + kThumbHeight);
  DrawEdge(c->Handle(), &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);

  BitBlt(target.dc(), 0, 0, Width(), Height(), c->Handle(), 0, 0, SRCCOPY);
}

// ---- input ----------------------------------------------------------------------

PCell TMCColorPanel::CellAtPos(int X, int Y) const {
  const TPoint p = Point(X, Y);
  for (int i = 0; i < FColorCells->Count(); ++i) {
    PCell cell = FColorCells->Cells(i);
    if (cell->ck == ckHexagon) {
      const THexagonPoints hit = MakeHexagon(cell->pt, FRadius + 1);
      HRGN rgn = CreatePolygonRgn(hit.data(), static_cast<int>(hit.size()), WINDING);
      if (!rgn) continue;
      const bool inside = PtInRegion(rgn, X, Y);
      DeleteObject(rgn);
      if (inside) return cell;
    } else {
      const TRect r = CellRect(*cell);
      if (PtInRect(&r, p)) return cell;
    }
  }
  return nullptr;
}

void TMCColorPanel::SelectEdgeOfKind(TCellKind Kind, bool First) {
  const int n = FColorCells->Count();
  for (int i = 0; i < n; ++i) {
    PCell cell = FColorCells->Cells(i);
    if (cell->ck != Kind) continue;
    const bool edge = First ? (i == 0 || FColorCells->Cells(i - 1)->ck != Kind)
                            : (i == n - 1 || FColorCells->Cells(i + 1)->ck != Kind);
    if (edge) {
      SetSelectedCell(cell);
      return;
    }
  }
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
  const TRect r = GetBlacknessRect();
  if (r.Top <= Y && Y <= r.Bottom && r.Left - kBarGrip <= X && X <= r.Right + kBarGrip) {
    // A press maps over the bar's full height; a drag (MouseMove) over the
    // height less the thumb, so the two can differ by a few percent.
    SetBlackness(static_cast<Byte>(ToPercent(r.Bottom - r.Top, Y - r.Top)));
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
  const TRect r = GetBlacknessRect();
  if (Y < r.Top) SetBlackness(0);
  else if (Y > r.Bottom - kThumbHeight) SetBlackness(100);
  else SetBlackness(static_cast<Byte>(ToPercent(r.Bottom - r.Top - kThumbHeight, Y - r.Top)));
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
    const int n = FColorCells->Count();
    int i = FColorCells->IndexOf(selected);
    switch (Key) {
      case VK_LEFT: i = i == 0 ? n - 1 : i - 1; break;
      case VK_RIGHT: i = i == n - 1 ? 0 : i + 1; break;
      case VK_UP:
        if (selected->ck == ckPredefined && i > 7) i -= 8;
        break;
      case VK_DOWN:
        if (selected->ck == ckPredefined && i < 32) i += 8;
        break;
      default: break;
    }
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
      const int k = selected->ck;
      const auto kind = static_cast<TCellKind>(right ? (k + 1) % 3 : (k + 2) % 3);
      SelectEdgeOfKind(kind, right);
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
    const auto colour = static_cast<DWORD>(GetCellColor(cell));
    String hint = cell->ck == ckPredefined ? u"Name: " + cell->Name + u"\r" : String();
    char rgb[48];
    std::snprintf(rgb, sizeof rgb, "RGB (%u, %u, %u)\rHTML: #", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    hint += ToString16(rgb) + ColorToHex(static_cast<TColor>(colour));
    info->HintStr = hint;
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
