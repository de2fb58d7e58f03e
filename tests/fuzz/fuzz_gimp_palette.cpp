// A GIMP palette file to import (GimpPalette.h's ParseGimpPalette): the
// outside bytes are the file. A refusal names its line in one safe line;
// what is accepted holds by the harness's own rules (names one line of
// UTF-8 text with no control character but a tab inside, trimmed, at most
// 200 bytes; channels and columns in range; no more colours than the cap),
// writes back as a file GIMP's rules read (the harness's reader of them)
// with the same colours, and reads again as itself. A file GIMP's rules
// accept that is plain ASCII and within the caps is accepted with the same
// colours.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzOracle.h"
#include "GimpPalette.h"

namespace {

struct Swatch {
  int r, g, b;
  std::string name;
  bool operator==(const Swatch&) const = default;
};
struct GimpFile {
  std::string name;
  int columns = 0;
  std::vector<Swatch> colors;
};

std::string Strip(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// GIMP's rules, strictly: line feeds only; "GIMP Palette"; "Name: " on the
// second line; "Columns: " right after; then comments, empty lines and
// "R G B name" lines of decimal numbers 0..255.
std::optional<GimpFile> ReadByGimpRules(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty() || lines[0] != "GIMP Palette") return std::nullopt;
  GimpFile f;
  size_t i = 1;
  if (i < lines.size() && lines[i].substr(0, 6) == "Name: ") f.name = Strip(lines[i++].substr(6));
  if (i < lines.size() && lines[i].substr(0, 9) == "Columns: ") {
    const std::string n(lines[i++].substr(9));
    if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos || std::atoi(n.c_str()) > 255)
      return std::nullopt;
    f.columns = std::atoi(n.c_str());
  }
  for (; i < lines.size(); ++i) {
    std::string_view l = lines[i];
    if (l.empty() || l[0] == '#') continue;
    int rgb[3];
    for (int& v : rgb) {
      while (!l.empty() && (l[0] == ' ' || l[0] == '\t')) l.remove_prefix(1);
      size_t n = 0;
      while (n < l.size() && l[n] >= '0' && l[n] <= '9') ++n;
      if (n == 0 || n > 3 || (n < l.size() && l[n] != ' ' && l[n] != '\t')) return std::nullopt;
      v = std::atoi(std::string(l.substr(0, n)).c_str());
      if (v > 255) return std::nullopt;
      l.remove_prefix(n);
    }
    f.colors.push_back({rgb[0], rgb[1], rgb[2], Strip(l)});
  }
  return f;
}

std::vector<Swatch> Swatches(const TPalette& p, bool spelledOut) {
  std::vector<Swatch> out;
  for (const TPaletteColor& c : p.Colors) {
    const auto v = static_cast<DWORD>(c.Color);
    out.push_back({GetRValue(v), GetGValue(v), GetBValue(v), spelledOut ? PaletteColorName(c) : c.Name});
  }
  return out;
}

// A name as the import may take it: UTF-8, one line, trimmed, within the cap.
void CheckName(std::string_view name, bool tabInside, std::string_view what) {
  std::u32string cps;
  fuzz::Check(fuzz::Decode(name, cps), std::string(what) + " is not UTF-8", name);
  for (char32_t c : cps)
    fuzz::Check(!((c < 0x20 && !(tabInside && c == '\t')) || c == 0x7F || (c >= 0x80 && c < 0xA0)),
                std::string(what) + " holds a control character", name);
  fuzz::Check(Strip(name) == name, std::string(what) + " is not trimmed", name);
  fuzz::Check(name.size() <= 200, std::string(what) + " is longer than 200 bytes", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TGimpPaletteRead read = ParseGimpPalette(bytes);
  size_t lines = 0;
  for (char c : bytes) lines += c == '\n';
  lines += !bytes.empty() && bytes.back() != '\n';

  if (!read.Ok) {
    // "line N: " with a quoted token of at most 60 characters, or the file as a whole.
    fuzz::CheckMessage(read.Message(), 200, "the refusal");
    fuzz::Check(read.Line <= lines, "the refusal names a line past the file's end", read.Message());
    fuzz::Check(read.Palette.Colors.empty() || read.Line > 0, "a refusal of the whole file came with colours");
    // What GIMP's rules take, in plain ASCII and within the caps, is taken.
    bool plain = size > 0;
    for (char c : bytes) plain = plain && ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t');
    if (plain) {
      if (const std::optional<GimpFile> gimp = ReadByGimpRules(bytes)) {
        bool withinCaps = gimp->colors.size() <= kMostPaletteColors && gimp->name.size() <= 200;
        for (const Swatch& s : gimp->colors) withinCaps = withinCaps && s.name.size() <= 200;
        // A later "Name:" or "Columns:" GIMP reads as a colour line, and refuses.
        fuzz::Check(!withinCaps, "a file GIMP's rules read was refused", read.Message());
      }
    }
    return 0;
  }

  const TPalette& p = read.Palette;
  fuzz::Check(p.Columns >= 0 && p.Columns <= 255, "columns out of range");
  fuzz::Check(p.Colors.size() <= kMostPaletteColors, "more colours than the cap");
  CheckName(p.Name, true, "the palette's name");
  for (const TPaletteColor& c : p.Colors) {
    fuzz::Check((c.Color & ~0xFFFFFF) == 0, "a colour with bits past 24");
    CheckName(c.Name, true, "a colour's name");
  }
  // Written as GIMP's rules read it, with every colour; and read again as itself.
  const std::string text = GimpPaletteText(p);
  const std::optional<GimpFile> gimp = ReadByGimpRules(text);
  fuzz::Check(gimp.has_value(), "what was read is written as a file GIMP's rules refuse", text);
  fuzz::Check(gimp->name == p.Name && gimp->columns == p.Columns && gimp->colors == Swatches(p, true),
              "GIMP's rules read other colours from what was written", text);
  const TGimpPaletteRead again = ParseGimpPalette(text);
  fuzz::Check(again.Ok, "what was written does not read again", again.Message());
  fuzz::Check(again.Palette.Name == p.Name && again.Palette.Columns == p.Columns &&
                  Swatches(again.Palette, false) == Swatches(p, true),
              "what was written reads again as another palette", text);
  return 0;
}
