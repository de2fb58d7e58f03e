/*
 * Turns one colour text into three channels of 0 to 255, or a short phrase saying why it cannot.
 * ParseColor trims the text and picks a path: a leading # goes to the hex reader, text without an
 * opening bracket is looked up as a name, and the rest must be an rgb or hsl function. A
 * function's arguments are split into tokens, each token becomes a number with its unit, the alpha
 * is checked, and only then are the channels worked out. Helpers return false to stop the whole
 * reading, and the caller's channels are written only after everything has passed.
 */
#include "ColorParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "ColorNames.h"

namespace {

constexpr size_t kLongest = 200;  // characters: no colour text is longer

// CSS's letters, digits and white space are ASCII's, whatever the user's
// locale: the C library's tolower leaves 'I' as it is under a Turkish one,
// and strtod stops at the '.' under a German one.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool AsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool CssSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// The result is a view into the same characters, so it lives no longer than the text it came from.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && CssSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && CssSpace(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (AsciiDigit(c)) return c - '0';
  c = AsciiLower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// All characters are checked before the length, so the channel lambda never meets HexDigit's -1.
bool ParseHex(std::string_view digits, int& r, int& g, int& b, std::string& problem) {
  for (char c : digits)
    if (HexDigit(c) < 0) return problem = "a hex colour has only the digits 0-9 and A-F", false;
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return problem = "a hex colour has 3 or 6 digits", false;
  const bool shortForm = n <= 4;
  // A single digit stands for itself doubled, and times 17 does that: 3 gives 51, which is 0x33.
  // So #38B reads as 51, 136, 187.
  const auto channel = [&](size_t i) {
    return shortForm ? HexDigit(digits[i]) * 17 : HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]);
  };
  // Channel 3 is the alpha, present only with 4 or 8 digits; F and FF both come to 255 and pass.
  if ((n == 4 || n == 8) && channel(3) != 255) return problem = "a translucent colour has no one value on the screen", false;
  r = channel(0), g = channel(1), b = channel(2);
  return true;
}

// One value of a function's arguments: a number, a number with a unit or %,
// or none.
struct TValue {
  double Number = 0;
  std::string Unit;  // "", "%", "deg", ...
  bool None = false;
};

// Splits a token into number and unit. Whatever follows the number is kept as the unit in lower
// case, unchecked, since which units are allowed depends on the function: each caller has to test
// it.
bool ReadValue(std::string_view token, TValue& v) {
  const std::string t = Lower(token);
  if (t == "none") return v.None = true, true;
  // A CSS number: a sign, digits with at most one point, an exponent; no
  // words a C library reader would also take (inf, nan, hexadecimal). It is
  // read with from_chars, which reads the C locale's form in every locale.
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && AsciiDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && AsciiDigit(t[i])) ++i, ++digits;
  }
  // An empty token ends here as well, so t[0] further down exists.
  if (digits == 0) return false;
  // An e counts as an exponent only with a digit after it, or a sign and a digit. "1e3" is 1000,
  // while "1em" is 1 with the unit "em".
  if (i + 1 < t.size() && t[i] == 'e' &&
      (AsciiDigit(t[i + 1]) || ((t[i + 1] == '+' || t[i + 1] == '-') && i + 2 < t.size() && AsciiDigit(t[i + 2])))) {
    i += 2;
    while (i < t.size() && AsciiDigit(t[i])) ++i;
  }
  // from_chars takes no '+'; a number too large for a double is out of range.
  const char* first = t.data() + (t[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, t.data() + i, v.Number);
  // Both tests matter: the number must be in range, and from_chars must have used exactly the part
  // scanned above.
  if (error != std::errc() || end != t.data() + i) return false;
  v.Unit = t.substr(i);
  return std::isfinite(v.Number);
}

// The arguments between the brackets: comma-separated (the legacy syntax) or
// space-separated with an optional "/ alpha".
bool SplitArguments(std::string_view inside, std::vector<std::string_view>& values, std::string_view& alpha,
                    bool& legacy, std::string& problem) {
  // A single comma anywhere selects the legacy syntax for the whole list, and the later checks on
  // units and none depend on it.
  legacy = inside.find(',') != std::string_view::npos;
  if (legacy) {
    size_t start = 0;
    for (;;) {
      const size_t comma = inside.find(',', start);
      values.push_back(Trim(inside.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    // The fourth value is the alpha. It is taken off first, so that three remain for the count at
    // the end.
    if (values.size() == 4) alpha = values.back(), values.pop_back();
    // Trim has already removed outer spaces, so a space still inside a value means two values
    // without a comma, as in "1 2, 3". An empty value comes from doubled commas.
    for (std::string_view v : values)
      if (v.empty() || v.find_first_of(" \t/") != std::string_view::npos)
        return problem = "the values are separated by commas or by spaces, not both", false;
  } else {
    const size_t slash = inside.find('/');
    if (slash != std::string_view::npos) {
      alpha = Trim(inside.substr(slash + 1));
      if (alpha.empty() || alpha.find_first_of(" \t/") != std::string_view::npos)
        return problem = "one alpha value follows the slash", false;
      // The slash and alpha are cut off so that the loop below sees only the channel values.
      inside = inside.substr(0, slash);
    }
    size_t i = 0;
    while (i < inside.size()) {
      while (i < inside.size() && CssSpace(inside[i])) ++i;
      const size_t start = i;
      while (i < inside.size() && !CssSpace(inside[i])) ++i;
      if (i > start) values.push_back(inside.substr(start, i - start));
    }
  }
  // ParseColor and the channel readers index 0 to 2 without checking, and rely on this count.
  if (values.size() != 3) return problem = "three values are needed", false;
  return true;
}

// An empty alpha means none was given, which counts as opaque. Values above 1 or 100% pass too, as
// only those below full opacity are refused.
bool OpaqueAlpha(std::string_view alpha, std::string& problem) {
  if (alpha.empty()) return true;
  TValue a;
  if (!ReadValue(alpha, a) || a.None || !(a.Unit.empty() || a.Unit == "%"))
    return problem = "the alpha value is not a number or percentage", false;
  const double opacity = a.Unit == "%" ? a.Number / 100 : a.Number;
  if (opacity < 1) return problem = "a translucent colour has no one value on the screen", false;
  return true;
}

int ToChannel(double v) { return static_cast<int>(std::floor(std::clamp(v, 0.0, 255.0) + 0.5)); }

bool ParseRgb(const std::vector<TValue>& v, bool legacy, int& r, int& g, int& b, std::string& problem) {
  int percents = 0;
  for (const TValue& x : v) {
    if (x.None && legacy) return problem = "none is not allowed between commas", false;
    if (!(x.Unit.empty() || x.Unit == "%")) return problem = "rgb() takes numbers or percentages", false;
    percents += x.Unit == "%";
  }
  // Counting the percentages finds a mixture: with commas only 0 or 3 will do, while the space
  // syntax may mix them.
  if (legacy && percents != 0 && percents != 3) return problem = "rgb() with commas takes all numbers or all percentages", false;
  // A percentage is scaled to 255 before rounding: 50% is 127.5 and becomes 128. A none counts as
  // 0.
  const auto channel = [](const TValue& x) { return ToChannel(x.None ? 0 : x.Unit == "%" ? x.Number * 255 / 100 : x.Number); };
  r = channel(v[0]), g = channel(v[1]), b = channel(v[2]);
  return true;
}

bool ParseHsl(const std::vector<TValue>& v, bool legacy, int& r, int& g, int& b, std::string& problem) {
  for (const TValue& x : v)
    if (x.None && legacy) return problem = "none is not allowed between commas", false;
  double h = v[0].None ? 0 : v[0].Number;
  const std::string& unit = v[0].Unit;
  // Every unit is brought to degrees: 200grad and 0.5turn both become 180.
  if (unit == "grad") h *= 0.9;
  else if (unit == "rad") h *= 180 / std::acos(-1.0);
  else if (unit == "turn") h *= 360;
  else if (!(unit.empty() || unit == "deg")) return problem = "the hue is a number or an angle", false;
  for (int i = 1; i < 3; ++i)
    if (!(v[i].Unit == "%" || (!legacy && v[i].Unit.empty())))
      return problem = "saturation and lightness are percentages", false;
  // fmod keeps the sign of its first argument, so a negative hue needs a full turn added: -30
  // becomes 330.
  h = std::fmod(h, 360.0);
  if (h < 0) h += 360;
  const double s = std::clamp(v[1].None ? 0 : v[1].Number, 0.0, 100.0) / 100;
  const double l = std::clamp(v[2].None ? 0 : v[2].Number, 0.0, 100.0) / 100;
  // CSS Color 4's conversion from HSL to sRGB.
  const auto f = [&](double n) {
    const double k = std::fmod(n + h / 30, 12.0);
    // Traced for hsl(210 50% 40%): a is 0.2, and k is 7, 3 and 11 for red, green and blue. That
    // gives 0.2, 0.4 and 0.6, so the channels are 51, 102 and 153.
    const double a = s * std::min(l, 1 - l);
    return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
  };
  r = ToChannel(f(0) * 255), g = ToChannel(f(8) * 255), b = ToChannel(f(4) * 255);
  return true;
}

}  // namespace

// On failure R, G and B keep what they held before; on success Problem is left untouched.
bool ParseColor(std::string_view Text, int& R, int& G, int& B, std::string& Problem) {
  const std::string_view text = Trim(Text);
  if (text.empty()) return Problem = "no colour given", false;
  if (text.size() > kLongest) return Problem = "far too long for a colour", false;
  int r = 0, g = 0, b = 0;
  if (text.front() == '#') {
    if (!ParseHex(text.substr(1), r, g, b, Problem)) return false;
    R = r, G = g, B = b;
    return true;
  }
  const size_t open = text.find('(');
  if (open == std::string_view::npos) {
    if (const auto v = CssColorNamed(text)) {
      // The table's values hold red in the high byte, the reverse of a TColor.
      R = int(*v >> 16 & 0xFF), G = int(*v >> 8 & 0xFF), B = int(*v & 0xFF);
      return true;
    }
    if (Lower(text) == "transparent") return Problem = "a translucent colour has no one value on the screen", false;
    return Problem = "not a colour name, #RGB, #RRGGBB, rgb() or hsl()", false;
  }
  const std::string name = Lower(Trim(text.substr(0, open)));
  const bool rgb = name == "rgb" || name == "rgba", hsl = name == "hsl" || name == "hsla";
  if (!rgb && !hsl) return Problem = "only rgb() and hsl() are read", false;
  // The first closing bracket must also be the last character, which refuses nested brackets and
  // text after the function.
  if (text.back() != ')' || text.find(')') != text.size() - 1) return Problem = "the brackets do not close at the end", false;
  std::vector<std::string_view> tokens;
  std::string_view alpha;
  bool legacy = false;
  // The length leaves out both brackets. It cannot go below zero, because the closing bracket was
  // just found to be last and so lies after the opening one.
  if (!SplitArguments(text.substr(open + 1, text.size() - open - 2), tokens, alpha, legacy, Problem)) return false;
  std::vector<TValue> values(3);
  for (size_t i = 0; i < 3; ++i)
    if (!ReadValue(tokens[i], values[i])) return Problem = "a value is not a number", false;
  if (!OpaqueAlpha(alpha, Problem)) return false;
  if (!(rgb ? ParseRgb(values, legacy, r, g, b, Problem) : ParseHsl(values, legacy, r, g, b, Problem))) return false;
  R = r, G = g, B = b;
  return true;
}
