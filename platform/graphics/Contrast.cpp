/*
 * Undoes the sRGB curve per channel, weighs the results into a luminance, and picks text colours
 * by the ratio of two luminances.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double Linear(Byte channel) {
  const double c = channel / 255.0;
  // Channels 0 to 10 take the straight segment (10 / 255 = 0.0392), 11 and up the power curve.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double RelativeLuminance(TColor Color) {
  const auto c = static_cast<DWORD>(Color);
  return 0.2126 * Linear(GetRValue(c)) + 0.7152 * Linear(GetGValue(c)) + 0.0722 * Linear(GetBValue(c));
}

double ContrastRatio(TColor A, TColor B) {
  const double a = RelativeLuminance(A), b = RelativeLuminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor BlackOrWhiteOn(TColor Background) {
  return ContrastRatio(clBlack, Background) >= ContrastRatio(clWhite, Background) ? clBlack : clWhite;
}

TColor ReadableTextOn(TColor Text, TColor Background) {
  return ContrastRatio(Text, Background) >= kTextContrast ? Text : BlackOrWhiteOn(Background);
}
