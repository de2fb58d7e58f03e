/*
 * Scales integers through a 64-bit product, and converts text between UTF-8 and UTF-16 by way of
 * QString.
 */
#include "Types.h"

#include <QString>
#include <climits>
#include <cstdlib>

// A zero divisor or a quotient outside int gives -1, which can also be a real result. MulDiv(-5,
// 1, 2) takes (5 + 1) / 2 = 3 and returns -3.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const bool negative = (p < 0) != (c < 0);
  const unsigned long long ap = static_cast<unsigned long long>(p < 0 ? -p : p);
  const unsigned long long ac = static_cast<unsigned long long>(c < 0 ? -static_cast<long long>(c) : c);
  const unsigned long long q = (ap + ac / 2) / ac;  // half away from zero
  if (q > static_cast<unsigned long long>(INT_MAX) + (negative ? 1u : 0u)) return -1;
  return negative ? static_cast<int>(-static_cast<long long>(q)) : static_cast<int>(q);
}

String ToString16(const std::string& utf8) {
  return QString::fromStdString(utf8).toStdU16String();
}

std::string ToUtf8(const String& text) {
  return QString::fromStdU16String(text).toStdString();
}
