#include "MessageQuote.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The length of the valid UTF-8 sequence at the start of `s`, 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
size_t Utf8Length(std::string_view s, char32_t& cp) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char lead = b(0);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  size_t n;
  char32_t min;
  if ((lead & 0xE0) == 0xC0) { n = 2; cp = lead & 0x1F; min = 0x80; }
  else if ((lead & 0xF0) == 0xE0) { n = 3; cp = lead & 0x0F; min = 0x800; }
  else if ((lead & 0xF8) == 0xF0) { n = 4; cp = lead & 0x07; min = 0x10000; }
  else return 0;
  for (size_t i = 1; i < n; ++i) {
    if (!cont(i)) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// The characters that change the order or the lines text is shown in: the
// bidirectional marks, embeddings, overrides and isolates (a name ending in
// U+202E shows the rest of the line backwards), and the line and paragraph
// separators, which break a line as \n does.
bool Reorders(char32_t cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0x2028 || cp == 0x2029;
}

std::string Hex(const char* format, unsigned value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

}  // namespace

std::string Escaped(std::string_view text, std::size_t maxChars) {
  // Characters as they will be written, each with the columns it takes (an
  // escape takes its length), so the cut never falls inside a character or
  // an escape. Reading stops once the text is known to be too long.
  struct Piece {
    std::string text;
    size_t width;
  };
  std::vector<Piece> pieces;
  size_t width = 0;
  while (!text.empty() && width <= maxChars) {
    char32_t cp = 0;
    const size_t n = Utf8Length(text, cp);
    std::string escape;
    if (n == 0) escape = Hex("\\x%02X", static_cast<unsigned char>(text[0]));
    else if (cp == '\n') escape = "\\n";
    else if (cp == '\t') escape = "\\t";
    else if (cp == '\r') escape = "\\r";
    else if (cp == 0x1B) escape = "\\e";
    else if (cp == '\\') escape = "\\\\";
    else if (cp < 0x20 || cp == 0x7F) escape = Hex("\\x%02X", static_cast<unsigned>(cp));
    else if ((cp >= 0x80 && cp < 0xA0) || Reorders(cp)) escape = Hex("\\u%04X", static_cast<unsigned>(cp));
    if (escape.empty()) pieces.push_back({std::string(text.substr(0, n)), 1});
    else pieces.push_back({escape, escape.size()});
    width += pieces.back().width;
    text.remove_prefix(n == 0 ? 1 : n);
  }
  std::string out;
  if (text.empty() && width <= maxChars) {
    for (const Piece& p : pieces) out += p.text;
    return out;
  }
  // The cut is marked with "...", or as much of it as the limit has room for.
  const std::string_view ellipsis = std::string_view("...").substr(0, std::min<size_t>(3, maxChars));
  size_t used = ellipsis.size();
  for (const Piece& p : pieces) {
    if (used + p.width > maxChars) break;
    out += p.text;
    used += p.width;
  }
  return out + std::string(ellipsis);
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kMaxChars = 60;
  return "'" + Escaped(text, kMaxChars) + "'";
}
