// The hexagon panel's reference table (unit/data/panel_reference.txt): the
// domain it covers and how one layout is boiled down to one line. The test
// and the program that wrote the table share it, so both read a layout the
// same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "MCColorsModel.h"

namespace panel_reference {

// What the panel uses (TMCColorPanel): radius 4, seven cells a side, and
// radius 5 for the hit outline.
constexpr int kRadius = 4;
constexpr int kSide = 7;
// Widths: the few negative ones a control's width can hold, every width up
// to a 4K screen's and a little past.
constexpr int kFirstWidth = -16;
constexpr int kLastWidth = 4100;
// The blackness runs from 0 to 100; a channel from 0 to 255.
constexpr int kLastPercent = 100;
// HexagonHalfWidth from radius 0 to this.
constexpr int kLastRadius = 64;

// FNV-1a, 64 bits, fed little-endian bytes, so every architecture gets the same digest.
class Digest {
 public:
  void Add(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i, u >>= 8) h_ = (h_ ^ (u & 0xFF)) * 0x100000001b3ULL;
  }
  void Add(TPoint p) { Add(p.X), Add(p.Y); }
  void Add(const TRect& r) { Add(r.Left), Add(r.Top), Add(r.Right), Add(r.Bottom); }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// "layout WIDTH CELLS DIGEST": the panel's cells for the width, every field of
// every cell in list order, the preview, the honeycomb's band and the
// blackness bar.
inline std::string LayoutLine(int width) {
  TCellsList cells;
  const TPanelLayout layout = LayOutCells(cells, width, kRadius, kSide, HexagonHalfWidth(kRadius));
  Digest d;
  d.Add(layout.Preview);
  d.Add(layout.Hexagon);
  d.Add(BlacknessBarRect(width, layout.Hexagon));
  for (int i = 0; i < cells.Count(); ++i) {
    const TCell& c = *cells.Cells(i);
    d.Add(c.ck);
    d.Add(c.Color);
    d.Add(static_cast<std::int64_t>(c.Name.size()));
    for (char16_t u : c.Name) d.Add(u);
    d.Add(c.pt);
    for (const TPoint& p : c.Points) d.Add(p);
  }
  char line[80];
  std::snprintf(line, sizeof line, "layout %d %d %016llx", width, cells.Count(),
                static_cast<unsigned long long>(d.Value()));
  return line;
}

// "darken PERCENT" and then each channel value 0..255 darkened, two hex digits each.
inline std::string DarkenLine(int percent) {
  std::string line = "darken " + std::to_string(percent) + " ";
  for (int x = 0; x <= 255; ++x) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", GetRValue(DarkenPlainColor(RGB(x, 0, 0), percent)));
    line += hex;
  }
  return line;
}

// "halfwidth" and HexagonHalfWidth for radius 0, 1, ... kLastRadius.
inline std::string HalfWidthLine() {
  std::string line = "halfwidth";
  for (int r = 0; r <= kLastRadius; ++r) line += " " + std::to_string(HexagonHalfWidth(r));
  return line;
}

}  // namespace panel_reference
