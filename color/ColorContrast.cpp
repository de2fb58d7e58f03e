#include "ColorContrast.h"

#include <cmath>
#include <cstdio>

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
  return false;
}

std::string ContrastRatioText(double Ratio) {
  const long long hundredths = static_cast<long long>(std::floor(Ratio * 100));
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld:1", hundredths / 100, hundredths % 100);
  return text;
}
