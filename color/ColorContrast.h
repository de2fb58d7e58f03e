// The contrast between two colours as WCAG 2.2 measures it, for the user:
// the five success criteria a pair is checked against, and the ratio as
// text. Relative luminance and the ratio itself are the layer's
// (Contrast.h), which checks its own texts by them too. Plain arithmetic,
// no window.
//
// Not here: colour names (ColorNames.h) or reading a colour from text
// (ColorParse.h).
#pragma once

#include <array>
#include <string>

#include "Contrast.h"
#include "Types.h"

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

// A criterion with the ratio it asks for: "AA normal text (4.5:1)".
std::string WcagCheckText(const TWcagCheckInfo& Check);
