#include "ColorText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

String Ascii(const std::string& s) { return String(s.begin(), s.end()); }
String Decimal(long long v) { return Ascii(std::to_string(v)); }

// A tenths count as text: "471" -> "47.1", "500" -> "50" (a trailing zero dropped).
String TenthsText(long long tenths) {
  String s = Decimal(tenths / 10);
  if (tenths % 10) s += u"." + Decimal(tenths % 10);
  return s;
}

// n / d rounded half away from zero, for n >= 0 and d > 0.
long long RoundRatio(long long n, long long d) { return (2 * n + d) / (2 * d); }

// HSL in tenths of a degree and of a percent, rounded exactly.
struct TTenths {
  long long H, S, L;
};
TTenths HslTenths(int r, int g, int b) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn, sum = mx + mn;
  TTenths t{};
  t.L = RoundRatio(1000LL * sum, 510);
  if (d == 0) return t;
  t.S = RoundRatio(1000LL * d, 255 - std::abs(sum - 255));
  long long h;  // tenths of a degree, times d
  if (mx == r)
    h = 600LL * (g - b) + (g < b ? 3600LL * d : 0);
  else if (mx == g)
    h = 600LL * (b - r) + 1200LL * d;
  else
    h = 600LL * (r - g) + 2400LL * d;
  t.H = RoundRatio(h, d) % 3600;
  return t;
}

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

String HexDigits6(DWORD value) { return IntToHex(value & 0xFFFFFF, 6); }

String HtmlText(int r, int g, int b) {
  return u"#" + HexDigits6(static_cast<DWORD>(r * 65536 + g * 256 + b));
}

String DelphiText(TColor c) { return u"$00" + HexDigits6(static_cast<DWORD>(c)); }

String ColorToHex(TColor Color) {
  const auto c = static_cast<DWORD>(Color);
  return HexDigits6((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

String RgbTupleText(TColor Color) {
  const auto c = static_cast<DWORD>(Color);
  return u"(" + Decimal(c & 0xFF) + u", " + Decimal((c >> 8) & 0xFF) + u", " + Decimal((c >> 16) & 0xFF) + u")";
}

int WebSafeLevel(int Value) {
  constexpr int kStep = 51;  // 255 / 5: six levels per channel
  return (Value / kStep + (Value % kStep > kStep / 2 ? 1 : 0)) * kStep;
}

String DecimalText(TColor c) { return Decimal(static_cast<DWORD>(c) & 0xFFFFFFu); }

String FixedText(double Value, int Decimals, bool DropTrailingZeros) {
  double scale = 1;
  for (int i = 0; i < Decimals; ++i) scale *= 10;
  const long long n = std::llround(Value * scale);  // half away from zero
  const unsigned long long a = static_cast<unsigned long long>(n < 0 ? -n : n);
  const auto whole = static_cast<unsigned long long>(a / static_cast<unsigned long long>(scale));
  const auto fraction = static_cast<unsigned long long>(a % static_cast<unsigned long long>(scale));
  String s = n < 0 ? u"-" : u"";
  s += Ascii(std::to_string(whole));
  if (Decimals > 0) {
    std::string f = std::to_string(fraction);
    f.insert(0, static_cast<size_t>(Decimals) - f.size(), '0');
    if (DropTrailingZeros) f.erase(f.find_last_not_of('0') + 1);
    if (!f.empty()) s += u"." + Ascii(f);
  }
  return s;
}

const std::array<TColorFormInfo, 11> kColorForms = {{
    {TColorForm::Html, "html", u"HTML"},
    {TColorForm::Delphi, "delphi", u"Delphi"},
    {TColorForm::Cpp, "cpp", u"C++"},
    {TColorForm::Vb, "vb", u"Visual Basic"},
    {TColorForm::Integer, "integer", u"Integer"},
    {TColorForm::Rgb, "rgb", u"RGB triple"},
    {TColorForm::CssRgb, "css-rgb", u"CSS rgb()"},
    {TColorForm::CssHsl, "css-hsl", u"CSS hsl()"},
    {TColorForm::Oklch, "oklch", u"CSS oklch()"},
    {TColorForm::Vec3, "vec3", u"GLSL vec3"},
    {TColorForm::QColor, "qcolor", u"QColor"},
}};

std::optional<TColorForm> ColorFormNamed(std::string_view Name) {
  for (const TColorFormInfo& f : kColorForms)
    if (Name == f.Name) return f.Form;
  return std::nullopt;
}

THsl HslOf(int r, int g, int b) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn, sum = mx + mn;
  THsl h{0, 0, sum * 100.0 / 510};
  if (d == 0) return h;
  h.S = d * 100.0 / (255 - std::abs(sum - 255));
  if (mx == r)
    h.H = 60.0 * (g - b) / d + (g < b ? 360 : 0);
  else if (mx == g)
    h.H = 60.0 * (b - r) / d + 120;
  else
    h.H = 60.0 * (r - g) / d + 240;
  return h;
}

TOklch OklchOf(int r, int g, int b) {
  const double lr = Linear(r), lg = Linear(g), lb = Linear(b);
  // Linear sRGB to XYZ (D65), as CSS Color 4 gives it in exact ratios.
  const double x = 506752.0 / 1228815 * lr + 87881.0 / 245763 * lg + 12673.0 / 70218 * lb;
  const double y = 87098.0 / 409605 * lr + 175762.0 / 245763 * lg + 12673.0 / 175545 * lb;
  const double z = 7918.0 / 409605 * lr + 87881.0 / 737289 * lg + 1001167.0 / 1053270 * lb;
  // XYZ to the cone responses, their cube roots, and those to OKLab.
  const double l = std::cbrt(0.8190224379967030 * x + 0.3619062600528904 * y - 0.1288737815209879 * z);
  const double m = std::cbrt(0.0329836539323885 * x + 0.9292868615863434 * y + 0.0361446663506424 * z);
  const double s = std::cbrt(0.0481771893596242 * x + 0.2642395317527308 * y + 0.6335478284694309 * z);
  const double L = 0.2104542683093140 * l + 0.7936177747023054 * m - 0.0040720430116193 * s;
  const double A = 1.9779985324311684 * l - 2.4285922420485799 * m + 0.4505937096174110 * s;
  const double B = 0.0259040424655478 * l + 0.7827717124575296 * m - 0.8086757549230774 * s;
  double hue = std::atan2(B, A) * 180 / 3.14159265358979323846;
  if (hue < 0) hue += 360;
  return TOklch{L, std::hypot(A, B), hue};
}

String ColorFormText(TColorForm Form, int r, int g, int b) {
  const TColor value = RGB(r, g, b);
  const String R = Decimal(r), G = Decimal(g), B = Decimal(b);
  switch (Form) {
    case TColorForm::Html: return HtmlText(r, g, b);
    case TColorForm::Delphi: return DelphiText(value);
    case TColorForm::Cpp: return u"0x00" + HexDigits6(static_cast<DWORD>(value));
    case TColorForm::Vb: return u"&" + HexDigits6(static_cast<DWORD>(value));
    case TColorForm::Integer: return DecimalText(value);
    case TColorForm::Rgb: return R + u"," + G + u"," + B;
    case TColorForm::CssRgb: return u"rgb(" + R + u" " + G + u" " + B + u")";
    case TColorForm::CssHsl: {
      // A grey's hue is powerless: CSS writes it as none.
      const TTenths t = HslTenths(r, g, b);
      const String hue = t.S == 0 ? String(u"none") : TenthsText(t.H);
      return u"hsl(" + hue + u" " + TenthsText(t.S) + u"% " + TenthsText(t.L) + u"%)";
    }
    case TColorForm::Oklch: {
      // The fewest digits that read back to the same 8-bit colour for the
      // whole cube: lightness (in percent) and hue to two decimals, chroma to
      // five. A chroma written as 0 (the greys alone: every other colour has
      // more than 0.001) has a powerless hue, written none; a hue that
      // rounds up to a full turn is 0.
      constexpr int kLightness = 2, kChroma = 5, kHue = 2;
      const TOklch o = OklchOf(r, g, b);
      const String chroma = FixedText(o.C, kChroma, true);
      String hue = chroma == u"0" ? String(u"none") : FixedText(o.H, kHue, true);
      if (hue == u"360") hue = u"0";
      return u"oklch(" + FixedText(o.L * 100, kLightness, true) + u"% " + chroma + u" " + hue + u")";
    }
    case TColorForm::Vec3: {
      // Each channel / 255 in thousandths, rounded exactly.
      const auto part = [](int v) { return FixedText(RoundRatio(1000LL * v, 255) / 1000.0, 3, false); };
      return u"vec3(" + part(r) + u", " + part(g) + u", " + part(b) + u")";
    }
    case TColorForm::QColor: return u"QColor(" + R + u", " + G + u", " + B + u")";
  }
  return String();
}
