#include "MCColorsModel.h"

#include <cstdlib>
#include <utility>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "Coverage.h"

namespace {

// The panel's colours and layout were first computed in x87 extended
// precision, and some channel values sit on or next to a rounding tie that
// another precision breaks the other way (150 darkened by 7% is 141 there,
// 140 in double). Extended is that format in software, on every
// architecture: a 64-bit significand, every operation rounded to nearest,
// ties to even, as the x87 rounds by default.
using Extended = boost::multiprecision::cpp_bin_float_double_extended;

// Nearest integer, ties to even. v - floor(v) is exact in binary floating point.
long long RoundEven(const Extended& v) {
  const Extended whole = floor(v);
  const Extended part = v - whole;
  const long long n = whole.convert_to<long long>();
  return part > 0.5 || (part == 0.5 && (n & 1) != 0) ? n + 1 : n;
}

// n / d to the nearest integer, ties to even, in exact integer arithmetic (d > 0).
long long RoundEvenDiv(long long n, long long d) {
  long long q = n / d, r = n % d;
  if (r < 0) q -= 1, r += d;  // floor division: 0 <= r < d
  return 2 * r > d || (2 * r == d && (q & 1) != 0) ? q + 1 : q;
}

// Towards zero, as a conversion to an integer truncates. A NaN (the step of
// a one-cell honeycomb divides by zero) gives 0, the low byte of what the
// x87's conversion gave.
long long Truncate(const Extended& v) { return isnan(v) ? 0 : v.convert_to<long long>(); }

// k steps of 255 / n, up from 0 or down from 255, truncated, as computed
// with the step rounded on its own and then each operation. For 0 <= k <= n
// the exact quotient answers wherever the roundings cannot matter: where
// 255 / n is exact in binary (n's odd part divides 255) nothing is rounded,
// nor is anything at k = 0; where 255k / n is not a whole number it lies at
// least 1/n from one, and the roundings (below 2^-54 all told, n being under
// 2^31) cannot cross it. On a whole number they decide which side the result
// lands, so there (and for any other k) the 64-bit arithmetic answers.
class StepsOf255 {
 public:
  // Step: 255 / n as the caller forms it (for n = 0, whatever it stands for).
  StepsOf255(long long n, Extended step) : n_(n), step_(std::move(step)) {
    long long odd = n;
    while (odd > 0 && odd % 2 == 0) odd /= 2;
    stepExact_ = odd > 0 && 255 % odd == 0;
  }
  long long Up(long long k) const { return Exact(k) ? 255 * k / n_ : Truncate(k * step_); }
  long long Down(long long k) const {
    return Exact(k) ? 255 - (255 * k + n_ - 1) / n_ : Truncate(255 - k * step_);
  }

 private:
  bool Exact(long long k) const {
    return n_ > 0 && 0 <= k && k <= n_ && (stepExact_ || k == 0 || (255 * k) % n_ != 0);
  }
  long long n_;
  Extended step_;
  bool stepExact_ = false;
};

TColor PackChannels(long long R, long long G, long long B) {
  auto channel = [](long long v) { return static_cast<DWORD>(v) & 0xFF; };
  return static_cast<TColor>(channel(R) | channel(G) << 8 | channel(B) << 16);
}

// What a channel of value x loses at Percent: (Percent / 100) * x to the
// nearest integer, with the fraction rounded on its own first, as the
// darkening always computed it.
long long DarkeningOf(int Percent, DWORD x) {
  // Off a tie, the fraction's rounding (relative error below 2^-63) cannot
  // move the product past a half: the exact quotient rounds the same way.
  const long long n = static_cast<long long>(Percent) * x;
  const long long r = n % 100;
  if (r != 50 && r != -50) return RoundEvenDiv(n, 100);
  // On a tie a fraction that is exact (a multiple of 25%) leaves the product
  // on it, and the tie goes to even.
  if (Percent % 25 == 0) return RoundEvenDiv(n, 100);
  // Otherwise the fraction's last bit decides which side the product lands,
  // or whether it rounds back onto the tie: the 64-bit arithmetic answers.
  return RoundEven(Extended(Percent) / 100 * x);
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

// ---- colour arithmetic ----------------------------------------------------------

int ToPercent(int Range, int Value) { return Range == 0 ? 0 : MulDiv(100, Value, Range); }

int FromPercent(int Range, int Percent) { return MulDiv(Range, Percent, 100); }

TColor DarkenPlainColor(TColor Color, int Percent) {
  const auto c = static_cast<DWORD>(Color);
  auto darken = [Percent](DWORD x) -> long long {
    // The +1 is deliberate: no darkened channel reaches zero, so full
    // blackness reads 0x010101, and a full 255 comes out at most 253.
    return static_cast<long long>(x) - DarkeningOf(Percent, x) + 1;
  };
  return PackChannels(darken(c & 0xFF), darken((c >> 8) & 0xFF), darken((c >> 16) & 0xFF));
}

TColor MakeColor(long double R, long double G, long double B) {
  // Truncation is exact in any floating-point format.
  return PackChannels(static_cast<long long>(R), static_cast<long long>(G), static_cast<long long>(B));
}

TColor EffectiveCellColor(const TCell* Cell, Byte Blackness) {
  if (!Cell) return clWhite;
  if (Cell->ck == ckHexagon && Blackness != 0) return DarkenPlainColor(Cell->Color, Blackness);
  return Cell->Color;
}

// ---- layout and hit tests ---------------------------------------------------------

int HexagonHalfWidth(int Radius) {
  const long long r = Radius;
  const long long half = r / 2;
  return static_cast<int>(RoundEven(sqrt(Extended(r * r - half * half)))) + 1;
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

THexagonPoints MakeHexagon(TPoint Center, int Radius) {
  return HexagonAround(Center, Radius, HexagonHalfWidth(Radius));
}

TPanelLayout LayOutCells(TCellsList& Cells, int Width, int Radius, int Side, int Median) {
  TPanelLayout layout;
  Cells.Clear();
  layout.Preview = Rect(kMargin, kMargin, Width - kMargin, kPreviewBottom);

  int y = layout.Preview.Bottom + 3;
  // Columns step by an eighth of the preview's width, which binary
  // arithmetic holds exactly, so the rounding is done on the exact quotient.
  const long long swatchSpan = layout.Preview.Right - layout.Preview.Left;
  for (int k = 0; k < static_cast<int>(PredefinedColors.size()); ++k) {
    auto* cell = new TCell;
    cell->ck = ckPredefined;
    cell->Name = PredefinedColors[k].Name;
    cell->Color = PredefinedColors[k].Color;
    const int column = k % kSwatchesPerRow;
    const int left = static_cast<int>(RoundEvenDiv(column * swatchSpan, kSwatchesPerRow)) + kMargin;
    cell->Points[0] = Point(left, y);
    cell->Points[1] = Point(left + kSwatchSize, y + kSwatchSize);
    Cells.Add(cell);
    if ((k + 1) % kSwatchesPerRow == 0) y += kSwatchPitch;
  }

  // Honeycomb: rows grow from Side cells to 2*Side-1 in the middle and shrink
  // again. Clockwise from the top left its corners are cyan, blue, magenta,
  // red, yellow and green, with white at the centre; every cell keeps at
  // least one channel at full.
  const int s = Side;
  const int rows = 2 * s - 1;
  const int rowAdvance = Median / 2 + Radius + 1;
  // A one-cell honeycomb divides by zero here, as it always did.
  const StepsOf255 hue(s - 1, Extended(255) / (s - 1));
  const int x0 = (2 * Median * s) / 2 + 2;
  const int y0 = y + 6;
  layout.Hexagon.Top = y0;
  for (int r = 0; r < rows; ++r) {
    const int d = s - 1 - std::abs(r - (s - 1));
    for (int i = 0; i < s + d; ++i) {
      long long R, G, B;
      if (r <= s - 1) {
        if (i <= r) {
          R = hue.Up(i); G = 255; B = hue.Down(r - i);
        } else {
          R = hue.Up(r); G = hue.Down(i - r); B = 255;
        }
      } else {
        const int q = rows - 1 - r;
        if (i <= q) {
          R = hue.Up(r - s + 1 + i); G = 255; B = hue.Up(i);
        } else {
          R = 255; G = hue.Down(i - q); B = hue.Up(q);
        }
      }
      auto* cell = new TCell;
      cell->ck = ckHexagon;
      cell->pt = Point(x0 - Median * d + 2 * Median * i, y0 + r * rowAdvance);
      cell->Points = HexagonAround(cell->pt, Radius, Median);
      cell->Color = PackChannels(R, G, B);
      Cells.Add(cell);
    }
  }
  y = y0 + rows * rowAdvance;
  layout.Hexagon.Bottom = y;

  y += 1;
  const int count = (Width - kMargin - kMargin) / kGreyWidth;
  // Narrow panels (widths 2 to 6) get a single white bar rather than a
  // division by zero; the first bar is white at every width anyway.
  const StepsOf255 grey(count, count > 0 ? Extended(255) / count : Extended(0));
  for (int i = 1; i <= count + 1; ++i) {
    auto* cell = new TCell;
    cell->ck = ckGrayscale;
    const long long v = grey.Down(i - 1);
    cell->Color = PackChannels(v, v, v);
    cell->Points[0] = Point(kMargin + kGreyWidth * (i - 1), y);
    cell->Points[1] = Point(kMargin + kGreyWidth * i, y + kGreyHeight);
    Cells.Add(cell);
  }
  return layout;
}

TRect CellRect(const TCell& Cell) {
  return Rect(Cell.Points[0].X, Cell.Points[0].Y, Cell.Points[1].X, Cell.Points[1].Y);
}

PCell CellAt(const TCellsList& Cells, int Radius, TPoint P) {
  for (int i = 0; i < Cells.Count(); ++i) {
    PCell cell = Cells.Cells(i);
    if (cell->ck == ckHexagon) {
      const THexagonPoints hit = MakeHexagon(cell->pt, Radius + 1);
      if (PolygonCovers(hit.data(), static_cast<int>(hit.size()), /*winding=*/true, P.X, P.Y)) return cell;
    } else {
      const TRect r = CellRect(*cell);
      if (r.Left <= P.X && P.X < r.Right && r.Top <= P.Y && P.Y < r.Bottom) return cell;
    }
  }
  return nullptr;
}

PCell FirstCellOfColor(const TCellsList& Cells, TColor Color, Byte Blackness) {
  for (int i = 0; i < Cells.Count(); ++i)
    if (EffectiveCellColor(Cells.Cells(i), Blackness) == Color) return Cells.Cells(i);
  return nullptr;
}

std::array<PCell, 3> MarkedCells(const TCellsList& Cells, TColor Color, Byte Blackness) {
  std::array<PCell, 3> marks{nullptr, nullptr, nullptr};
  for (int i = 0; i < Cells.Count(); ++i) {
    PCell cell = Cells.Cells(i);
    if (EffectiveCellColor(cell, Blackness) == Color) marks[cell->ck] = cell;
  }
  return marks;
}

// ---- the blackness bar ---------------------------------------------------------------

TRect BlacknessBarRect(int ClientWidth, const TRect& rcHexagon) {
  return Rect(ClientWidth - 10, rcHexagon.Top, ClientWidth - 5, rcHexagon.Bottom - 4);
}

TRect BlacknessThumbRect(const TRect& Bar, Byte Blackness) {
  const int t = FromPercent(Bar.Bottom - Bar.Top - kBlacknessThumbHeight, Blackness);
  return Rect(Bar.Left - kBlacknessBarGrip, Bar.Top + t, Bar.Right + kBlacknessBarGrip,
              Bar.Top + t + kBlacknessThumbHeight);
}

bool OnBlacknessBar(const TRect& Bar, TPoint P) {
  return Bar.Top <= P.Y && P.Y <= Bar.Bottom && Bar.Left - kBlacknessBarGrip <= P.X &&
         P.X <= Bar.Right + kBlacknessBarGrip;
}

Byte BlacknessAtPress(const TRect& Bar, int Y) {
  return static_cast<Byte>(ToPercent(Bar.Bottom - Bar.Top, Y - Bar.Top));
}

Byte BlacknessAtDrag(const TRect& Bar, int Y) {
  if (Y < Bar.Top) return 0;
  if (Y > Bar.Bottom - kBlacknessThumbHeight) return 100;
  return static_cast<Byte>(ToPercent(Bar.Bottom - Bar.Top - kBlacknessThumbHeight, Y - Bar.Top));
}

// ---- the keyboard --------------------------------------------------------------------

int IndexAfterArrow(const TCellsList& Cells, int Index, Word Key) {
  const int n = Cells.Count();
  const bool swatch = Cells.Cells(Index)->ck == ckPredefined;
  switch (Key) {
    case VK_LEFT: return Index == 0 ? n - 1 : Index - 1;
    case VK_RIGHT: return Index == n - 1 ? 0 : Index + 1;
    case VK_UP: return swatch && Index > 7 ? Index - 8 : Index;
    case VK_DOWN: return swatch && Index < 32 ? Index + 8 : Index;
    default: return Index;
  }
}

int EdgeOfKind(const TCellsList& Cells, TCellKind Kind, bool First) {
  const int n = Cells.Count();
  for (int i = 0; i < n; ++i) {
    if (Cells.Cells(i)->ck != Kind) continue;
    const bool edge = First ? (i == 0 || Cells.Cells(i - 1)->ck != Kind)
                            : (i == n - 1 || Cells.Cells(i + 1)->ck != Kind);
    if (edge) return i;
  }
  return -1;
}

TCellKind NeighbourKind(TCellKind Kind, bool Next) {
  return static_cast<TCellKind>(Next ? (Kind + 1) % 3 : (Kind + 2) % 3);
}
