#include "ColorTemplate.h"

#include <cstdio>

#include "MessageQuote.h"

namespace {

// The placeholder at the start of `rest` (just after a %): its length and
// text for the channels, or 0 when it is none of them.
size_t Placeholder(std::string_view rest, int r, int g, int b, std::string& out) {
  const auto channel = [&](char c) { return c == 'r' ? r : c == 'g' ? g : b; };
  const auto isChannel = [](char c) { return c == 'r' || c == 'g' || c == 'b'; };
  char text[16];
  if (rest.empty()) return 0;
  if (rest[0] == '%') return out = "%", 1;
  // Two letters first: %rr and %RR before %r.
  if (rest.size() >= 2 && isChannel(rest[0]) && rest[1] == rest[0]) {
    std::snprintf(text, sizeof text, "%02x", channel(rest[0]));
    return out = text, 2;
  }
  if (rest.size() >= 2 && rest[0] >= 'A' && rest[0] <= 'Z' && rest[1] == rest[0] && isChannel(static_cast<char>(rest[0] - 'A' + 'a'))) {
    std::snprintf(text, sizeof text, "%02X", channel(static_cast<char>(rest[0] - 'A' + 'a')));
    return out = text, 2;
  }
  if (rest.size() >= 2 && rest[0] == 'f' && isChannel(rest[1])) {
    // Thousandths of the channel / 255, rounded half up in integers.
    const int thousandths = (2000 * channel(rest[1]) + 255) / 510;
    std::snprintf(text, sizeof text, "%d.%03d", thousandths / 1000, thousandths % 1000);
    return out = text, 2;
  }
  if (isChannel(rest[0])) {
    std::snprintf(text, sizeof text, "%d", channel(rest[0]));
    return out = text, 1;
  }
  return 0;
}

// The bytes of the character at the start of `s`: a whole, well-formed UTF-8
// sequence, or one byte where none starts (overlong forms, surrogates and
// values past U+10FFFF start none; the quoting escapes such a byte).
size_t CharacterLength(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const size_t n = byte(0) >= 0xF8 ? 1 : byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : byte(0) >= 0xC0 ? 2 : 1;
  if (n == 1 || n > s.size()) return 1;
  char32_t cp = byte(0) & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < shortest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
  return n;
}

}  // namespace

bool IsColorTemplate(std::string_view Text) { return Text.find('%') != std::string_view::npos; }

bool CheckColorTemplate(std::string_view Template, std::string& Problem) {
  for (size_t i = 0; i < Template.size(); ++i) {
    if (Template[i] != '%') continue;
    std::string filled;
    const size_t n = Placeholder(Template.substr(i + 1), 0, 0, 0, filled);
    if (n == 0) {
      // The character is outside input: quoted whole, with its escapes where
      // it is no plain printable one.
      Problem = i + 1 < Template.size()
                    ? "unknown placeholder " + Quoted(Template.substr(i, 1 + CharacterLength(Template.substr(i + 1))))
                    : "a % with nothing after it";
      return false;
    }
    i += n;
  }
  return true;
}

std::string FillColorTemplate(std::string_view Template, int R, int G, int B) {
  std::string out;
  for (size_t i = 0; i < Template.size(); ++i) {
    if (Template[i] != '%') {
      out += Template[i];
      continue;
    }
    std::string filled;
    const size_t n = Placeholder(Template.substr(i + 1), R, G, B, filled);
    if (n == 0) {
      out += '%';
      continue;
    }
    out += filled;
    i += n;
  }
  return out;
}
