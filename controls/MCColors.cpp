#include "MCColors.h"

#include <cmath>
#include <cstdlib>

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
