// Every text the program writes for a colour: the main window's fields and
// copy button, the "Copy as" forms, the magnifier's line, the hexagon panel's
// preview and hints, and what `velmora --pick` prints. Also the levels of the
// 216-colour web palette. Plain arithmetic, no window.
//
// Rounding: every decimal is rounded to its last written digit half away from
// zero (2.25 -> 2.3, 0.0625 -> 0.063). The whole-channel forms are exact. The
// HSL numbers are ratios of whole numbers and are rounded exactly, in integer
// arithmetic; OKLCH is computed in double precision and its value, scaled to
// the last digit, is rounded with std::round (half away from zero). The CSS
// forms drop trailing zeros after the point, write a powerless hue (a grey's)
// as none, and carry the fewest digits with which every colour of the cube
// reads back as itself.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "Types.h"

// Exactly six upper-case hexadecimal digits of the low 24 bits of `value`.
String HexDigits6(DWORD value);
// "#RRGGBB": red first.
String HtmlText(int r, int g, int b);
// "$00BBGGRR": the colour value, blue first.
String DelphiText(TColor c);
// The colour value in decimal digits.
String DecimalText(TColor c);
// "RRGGBB" of a colour value: red first, the high byte ignored.
String ColorToHex(TColor Color);
// "(R, G, B)" in decimal, as the hexagon panel's hint shows it.
String RgbTupleText(TColor Color);
// The nearest multiple of 51 to a channel value 0..255 (no ties: 51 is odd).
int WebSafeLevel(int Value);

// The forms a colour can be written in, in the order menus and help list them.
enum class TColorForm { Html, Delphi, Cpp, Vb, Integer, Rgb, CssRgb, CssHsl, Oklch, Vec3, QColor };

struct TColorFormInfo {
  TColorForm Form;
  const char* Name;         // the command line's name: "css-hsl"
  const char16_t* Caption;  // the menu's caption: "CSS hsl()"
};
extern const std::array<TColorFormInfo, 11> kColorForms;

// The form a command-line name stands for; none for an unknown name.
std::optional<TColorForm> ColorFormNamed(std::string_view Name);

// The colour (channels 0..255) in a form. For red 60, green 120, blue 180:
// #3C78B4, $00B4783C, 0x00B4783C, &B4783C, 11827260, 60,120,180,
// rgb(60 120 180), hsl(210 50% 47.1%), oklch(56.12% 0.11272 250.52),
// vec3(0.235, 0.471, 0.706), QColor(60, 120, 180).
String ColorFormText(TColorForm Form, int r, int g, int b);

// The unrounded numbers behind the css-hsl and oklch forms.
struct THsl {
  double H;  // degrees 0..360; 0 for an achromatic colour
  double S;  // percent
  double L;  // percent
};
THsl HslOf(int r, int g, int b);

struct TOklch {
  double L;  // 0..1
  double C;
  double H;  // degrees 0..360, from atan2 of OKLab's b and a (0 where both are 0)
};
// sRGB to linear light, then through CIE XYZ (D65) to OKLab with the matrices
// of CSS Color 4, which are OKLab's own at full precision.
TOklch OklchOf(int r, int g, int b);

// `Value` with `Decimals` digits after the point, rounded half away from zero,
// never "-0"; with DropTrailingZeros the zeros that end the fraction are left
// out, and the point with them when nothing is left ("50.10" -> "50.1", "50").
String FixedText(double Value, int Decimals, bool DropTrailingZeros);
