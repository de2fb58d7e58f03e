// The contrast between two colours as WCAG 2.2 measures it: relative
// luminance, the ratio of the lighter to the darker, and the five success
// criteria a pair is checked against. Plain arithmetic, no window.
//
// Not here: colour names (ColorNames.h) or reading a colour from text
// (ColorParse.h).
#pragma once

#include <array>
#include <string>

#include "Types.h"

// Relative luminance 0..1 of an sRGB colour: each channel linearised (the
// 0.04045 threshold), then 0.2126 R + 0.7152 G + 0.0722 B.
double RelativeLuminance(int R, int G, int B);
// (L1 + 0.05) / (L2 + 0.05), the lighter on top: 1 to 21. Colours are
// 0x00BBGGRR values.
double ContrastRatio(TColor A, TColor B);

enum class TWcagCheck { AaNormalText, AaLargeText, AaaNormalText, AaaLargeText, NonText };
struct TWcagCheckInfo {
  TWcagCheck Check;
  double Minimum;       // the ratio it asks for at least
  const char* Caption;  // "AA normal text"
};
extern const std::array<TWcagCheckInfo, 5> kWcagChecks;

// Whether a ratio meets a criterion, compared unrounded: 4.499 fails 4.5.
bool MeetsWcag(double Ratio, TWcagCheck Check);

// "4.48:1": two decimals, cut rather than rounded, so a ratio just under a
// criterion never reads as the criterion itself.
std::string ContrastRatioText(double Ratio);
