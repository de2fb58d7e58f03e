// The 148 named colours of CSS Color 4 and the name nearest to a colour, by
// the distance of the two in OKLab (deltaE OK). A colour with a name of its
// own is called by it; any other by its nearest name marked as near
// ("≈ steelblue"), so a name is never mistaken for the value. Plain
// arithmetic, no window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Types.h"

struct TNamedColor {
  const char* Name;    // lower case, as CSS writes it
  unsigned long Rgb;   // 0xRRGGBB
};
// In alphabetical order; where two names share a value (aqua and cyan, gray
// and grey) the first is the one a colour is called by.
extern const std::array<TNamedColor, 148> kCssNamedColors;

// The value of a name, in any letter case; none for a name CSS does not know.
std::optional<unsigned long> CssColorNamed(std::string_view Name);

struct TColorName {
  const char* Name;  // the nearest name
  bool Exact;        // the colour is that name's own value
  double DeltaE;     // the distance in OKLab, 0 for an exact one
};
TColorName NearestColorName(int R, int G, int B);
// "steelblue" for an exact match, else "≈ steelblue".
std::string ColorNameText(int R, int G, int B);
// The same for a colour value.
String ColorNameText(TColor c);
// What a screen reader hears of a swatch after its label: the HTML text and
// the name, "#3C78B4, ≈ steelblue".
String SwatchText(TColor c);
