#include "ColorContrast.h"

#include <charconv>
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

std::string WcagCheckText(const TWcagCheckInfo& Check) {
  // The shortest form that reads back as the minimum, with a point in every
  // locale (printf's %g writes "4,5" under a German one).
  char number[32];
  const auto [end, error] = std::to_chars(number, number + sizeof number, Check.Minimum);
  return std::string(Check.Caption) + " (" + std::string(number, error == std::errc() ? end : number) + ":1)";
}
