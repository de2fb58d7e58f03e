/*
 * Turns a palette's name into a file name and back. Going back, the stem is decoded and the result
 * encoded again, and the file is accepted only if that gives the same spelling. So no two accepted
 * files stand for one name.
 */
#include "PaletteFileName.h"

namespace {

constexpr std::string_view kExtension = ".gpl";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case is not what PaletteFileName writes
}

}  // namespace

std::string PaletteFileName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    // The percent sign must be escaped as well, or the names "/" and "%2F" would share a file.
    if (b == '%' || b == '/' || b < 0x20 || b == 0x7F || (i == 0 && b == '.')) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += static_cast<char>(b);
    }
  }
  return out + std::string(kExtension);
}

std::optional<std::string> PaletteNameOfFile(std::string_view file) {
  if (file.size() <= kExtension.size() || !file.ends_with(kExtension) || file[0] == '.') return std::nullopt;
  const std::string_view stem = file.substr(0, file.size() - kExtension.size());
  std::string name;
  for (std::size_t i = 0; i < stem.size(); ++i) {
    if (stem[i] != '%') {
      name += stem[i];
      continue;
    }
    // Two digits must follow the sign: in the stem "a%2" it stands at 1, and 1 + 2 reaches the
    // length 3.
    if (i + 2 >= stem.size()) return std::nullopt;
    const int hi = HexDigit(stem[i + 1]), lo = HexDigit(stem[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    name += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Only the one spelling of each name: "%41.gpl" is not the palette "A".
  if (PaletteFileName(name) != file) return std::nullopt;
  return name;
}
