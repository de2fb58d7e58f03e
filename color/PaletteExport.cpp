/*
 * Writes a palette as a style sheet or a JSON array, and hands the other two formats to their own
 * writers. PaletteFileBytes picks the writer; the two written here take a colour's label from
 * PaletteColorName, so an unnamed colour still gets one, and its value from LowerHex. Neither
 * reports an error: a name with odd bytes is made to fit the format instead.
 */
#include "PaletteExport.h"

#include <set>

#include "AdobeSwatchExchange.h"
#include "GimpPalette.h"
#include "Utf8Text.h"

namespace {

std::string LowerHex(TColor c) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Red sits in the lowest byte, so the digits come out in the reverse order of the number:
  // 0x00B48246 becomes "#4682b4".
  const auto v = static_cast<DWORD>(c);
  std::string out = "#";
  for (unsigned x : {unsigned(GetRValue(v)), unsigned(GetGValue(v)), unsigned(GetBValue(v))}) out += kHex[x >> 4], out += kHex[x & 15];
  return out;
}

// A JSON string: quotes, backslashes and control characters escaped, the
// line and paragraph separators too (JavaScript reads them as line ends),
// and any byte that is not UTF-8 as U+FFFD.
std::string JsonString(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t start = at;
    char32_t cp = 0;
    // The loop ends only if a failed read moves the position on as well.
    if (!NextCodePoint(s, at, cp)) {
      out += "\\ufffd";
      continue;
    }
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (cp < 0x20 || cp == 0x2028 || cp == 0x2029) {
          out += "\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 15];
        } else {
          out.append(s.substr(start, at - start));
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::optional<TPaletteFormat> PaletteFormatNamed(std::string_view name) {
  if (name == "gpl") return TPaletteFormat::Gpl;
  if (name == "css") return TPaletteFormat::Css;
  if (name == "json") return TPaletteFormat::Json;
  if (name == "ase") return TPaletteFormat::Ase;
  return std::nullopt;
}

std::string PaletteFileBytes(TPaletteFormat format, const TPalette& p) {
  switch (format) {
    case TPaletteFormat::Gpl: return GimpPaletteText(p);
    case TPaletteFormat::Css: return CssCustomProperties(p);
    case TPaletteFormat::Json: return PaletteJson(p);
    case TPaletteFormat::Ase: return AdobeSwatchExchange(p);
  }
  return {};
}

std::string CssIdentifierOf(std::string_view name) {
  std::string out;
  // A dash is owed, not yet written. It goes out only before a kept character and never first, so
  // "Header blue!" ends as "header-blue" with none at its end.
  bool dash = false;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_') {
      if (dash && !out.empty()) out += '-';
      dash = false;
      out += c;
    } else if (b >= 'A' && b <= 'Z') {
      if (dash && !out.empty()) out += '-';
      dash = false;
      out += static_cast<char>(b - 'A' + 'a');
    } else {
      // Bytes of 0x80 and up land here too, so "café au" becomes "caf-au".
      dash = true;  // '-' itself too: runs of them become one
    }
  }
  return out.empty() ? "color" : out;
}

std::string CssCustomProperties(const TPalette& p) {
  std::set<std::string> used;
  std::string out = ":root {\n";
  for (const TPaletteColor& c : p.Colors) {
    const std::string base = CssIdentifierOf(PaletteColorName(c));
    std::string name = base;
    // The set holds finished names, not bases, so a colour really called "red-2" counts: "red",
    // "red-2", "red" come out as red, red-2, red-3.
    for (int n = 2; used.count(name); ++n) name = base + "-" + std::to_string(n);
    used.insert(name);
    out += "  --" + name + ": " + LowerHex(c.Color) + ";\n";
  }
  return out + "}\n";
}

std::string PaletteJson(const TPalette& p) {
  if (p.Colors.empty()) return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < p.Colors.size(); ++i) {
    const TPaletteColor& c = p.Colors[i];
    out += "  {\"name\": " + JsonString(PaletteColorName(c)) + ", \"hex\": \"" + LowerHex(c.Color) + "\"}";
    // JSON allows no comma after the last object.
    out += i + 1 < p.Colors.size() ? ",\n" : "\n";
  }
  return out + "]\n";
}
