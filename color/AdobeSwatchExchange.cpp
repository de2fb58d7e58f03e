/*
 * Builds the bytes of a swatch file in memory as one string. Fixed header fields come first, then
 * a group start holding the palette's name, one block for each colour in palette order, and a
 * group end. A block's body is put together in full before Block writes it, because its length
 * stands ahead of it. Multi-byte numbers go through Put16, high byte first.
 */
#include "AdobeSwatchExchange.h"

#include <bit>
#include <cstdint>

#include "Utf8Text.h"

namespace {

constexpr std::uint16_t kGroupStart = 0xC001, kGroupEnd = 0xC002, kColorEntry = 0x0001;
constexpr std::uint16_t kNormalColor = 2;

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 8 & 0xFF);
  out += static_cast<char>(v & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}

// The name as the format holds it: its UTF-16 units with the closing zero,
// counted first; a byte that is not UTF-8 becomes U+FFFD.
std::string Name(std::string_view utf8) {
  // The loop ends only if NextCodePoint moves `at` forward even when it returns false.
  std::u16string units;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t cp = 0;
    if (!NextCodePoint(utf8, at, cp)) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // Above U+FFFF a character takes two units: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
      units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
  }
  if (units.size() > 0xFFFE) units.resize(0xFFFE);  // the count is 16 bits, the zero included
  std::string out;
  Put16(out, static_cast<std::uint32_t>(units.size() + 1));
  for (char16_t u : units) Put16(out, u);
  Put16(out, 0);
  return out;
}

void Block(std::string& out, std::uint16_t type, const std::string& body) {
  Put16(out, type);
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
}

}  // namespace

std::string AdobeSwatchExchange(const TPalette& p) {
  std::string out = "ASEF";
  Put16(out, 1);
  Put16(out, 0);
  // The two extra blocks are the group's start and end.
  Put32(out, static_cast<std::uint32_t>(p.Colors.size() + 2));
  Block(out, kGroupStart, Name(p.Name));
  for (const TPaletteColor& c : p.Colors) {
    const auto v = static_cast<DWORD>(c.Color);
    std::string body = Name(PaletteColorName(c)) + "RGB ";
    // The float's bit pattern is written as an integer: 255 becomes 1.0f, bytes 3F 80 00 00.
    for (unsigned x : {unsigned(GetRValue(v)), unsigned(GetGValue(v)), unsigned(GetBValue(v))})
      Put32(body, std::bit_cast<std::uint32_t>(static_cast<float>(x) / 255.0f));
    Put16(body, kNormalColor);
    Block(out, kColorEntry, body);
  }
  Block(out, kGroupEnd, {});
  return out;
}
