/*
 * Decodes and checks UTF-8 in place: both scans step through the text with the one strict decoder,
 * while trimming and cutting return views into the caller's buffer, which must outlive them. The
 * decoder reads the byte at its position without a bounds check, so callers test for the end
 * first.
 */
#include "Utf8Text.h"

bool NextCodePoint(std::string_view s, std::size_t& at, char32_t& cp) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(at);
  std::size_t n;
  char32_t min;
  if (lead < 0x80) {
    cp = lead;
    ++at;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) { n = 2; cp = lead & 0x1F; min = 0x80; }
  else if ((lead & 0xF0) == 0xE0) { n = 3; cp = lead & 0x0F; min = 0x800; }
  else if ((lead & 0xF8) == 0xF0) { n = 4; cp = lead & 0x07; min = 0x10000; }
  else return ++at, false;
  for (std::size_t i = 1; i < n; ++i) {
    if (at + i >= s.size() || (b(at + i) & 0xC0) != 0x80) return ++at, false;
    cp = (cp << 6) | (b(at + i) & 0x3F);
  }
  // Overlong forms fall below min: C0 80 decodes to 0, under the 0x80 a two-byte form must reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ++at, false;
  at += n;
  return true;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t cp;
    if (!NextCodePoint(text, at, cp)) return false;
  }
  return true;
}

bool HasControlCharacter(std::string_view text, bool allowTab) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t cp = 0;
    // Malformed bytes are stepped over, not reported: a lone 85 is skipped, while C2 85 decodes to
    // U+0085 and counts.
    if (!NextCodePoint(text, at, cp)) continue;
    if (cp == '\t' && allowTab) continue;
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return true;
  }
  return false;
}

std::string_view TrimmedText(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte left out; while it continues a character the cut moves back, so C3
  // A9 cut at 1 gives an empty view.
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}
