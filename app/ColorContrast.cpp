/*
 * Turns a pair of colours into WCAG figures: channels are linearised and weighted into luminances,
 * whose ratio is then judged against a table of minimums or written as text.
 */
#include "ColorContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(int R, int G, int B) {
  return 0.2126 * Linear(R) + 0.7152 * Linear(G) + 0.0722 * Linear(B);
}

double ContrastRatio(TColor A, TColor B) {
  const auto a = static_cast<DWORD>(A), b = static_cast<DWORD>(B);
  const double la = RelativeLuminance(GetRValue(a), GetGValue(a), GetBValue(a));
  const double lb = RelativeLuminance(GetRValue(b), GetGValue(b), GetBValue(b));
  // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const std::array<TWcagCheckInfo, 5> kWcagChecks = {{
    {TWcagCheck::AaNormalText, 4.5, "AA normal text"},
    {TWcagCheck::AaLargeText, 3.0, "AA large text"},
    {TWcagCheck::AaaNormalText, 7.0, "AAA normal text"},
    {TWcagCheck::AaaLargeText, 4.5, "AAA large text"},
    {TWcagCheck::NonText, 3.0, "Non-text"},
}};

bool MeetsWcag(double Ratio, TWcagCheck Check) {
  for (const TWcagCheckInfo& c : kWcagChecks)
    if (c.Check == Check) return Ratio >= c.Minimum;
  // A check absent from the table is never met.
  return false;
}

std::string ContrastRatioText(double Ratio) {
  // Flooring whole hundredths does the cutting: 3.055 becomes 305, and %02lld keeps the zero in
  // "3.05:1".
  const long long hundredths = static_cast<long long>(std::floor(Ratio * 100));
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld:1", hundredths / 100, hundredths % 100);
  return text;
}
