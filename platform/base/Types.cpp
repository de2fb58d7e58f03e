/*
 * Number formatting, scaled division and conversion between UTF-8 and UTF-16, all without shared
 * state. The two text conversions mirror each other for valid text; what is malformed turns into
 * U+FFFD instead of failing.
 */
#include "Types.h"

#include <climits>
#include <cstdlib>

String IntToHex(DWORD value, int digits) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  String s;
  // The body runs once even for 0, which gives "0". Digits come out lowest first, so each goes in
  // front: 0xAB with 4 digits becomes "AB", then "00AB".
  do {
    s.insert(s.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), u'0');
  return s;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const bool negative = (p < 0) != (c < 0);
  // The division works on magnitudes, as adding half the divisor rounds away from zero only there:
  // -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4. The divisor is widened before its sign changes,
  // because -INT_MIN does not fit an int.
  const unsigned long long ap = static_cast<unsigned long long>(p < 0 ? -p : p);
  const unsigned long long ac = static_cast<unsigned long long>(c < 0 ? -static_cast<long long>(c) : c);
  const unsigned long long q = (ap + ac / 2) / ac;  // half away from zero
  // A negative result may reach one further, to INT_MIN. An overflow answers -1, which a caller
  // cannot tell from a true -1.
  if (q > static_cast<unsigned long long>(INT_MAX) + (negative ? 1u : 0u)) return -1;
  return negative ? static_cast<int>(-static_cast<long long>(q)) : static_cast<int>(q);
}

// Malformed input becomes U+FFFD, one for each byte or unit that cannot be read.
String ToString16(const std::string& utf8) {
  String out;
  out.reserve(utf8.size());
  constexpr char16_t kReplacement = 0xFFFD;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the sequence length; 0 marks a continuation byte or an
    // invalid lead.
    const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kLeast[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!ok) {
      out.push_back(kReplacement);
      // Only one byte is skipped, so a good character after a broken sequence survives: E2 41
      // gives U+FFFD and "A".
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<size_t>(length);
  }
  return out;
}

std::string ToUtf8(const String& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // The bound is tested before the next unit is read, so a high surrogate at the end counts as
    // lone.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}
