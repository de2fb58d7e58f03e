// The hexagon panel's model against the table amd64 wrote while the model
// computed in x87 extended precision (data/panel_reference.txt, written by
// data/make_panel_reference.cpp): every architecture must give the same
// colours and the same layout, bit for bit.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PanelReference.h"

namespace {

using namespace panel_reference;

// The table's lines by their first word, in file order.
std::map<std::string, std::vector<std::string>> ReadTable() {
  std::map<std::string, std::vector<std::string>> lines;
  std::ifstream in(VELMORA_PANEL_REFERENCE);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    lines[line.substr(0, line.find(' '))].push_back(line);
  }
  return lines;
}

const std::map<std::string, std::vector<std::string>>& Table() {
  static const auto table = ReadTable();
  return table;
}

std::vector<std::string> Lines(const char* kind) {
  const auto it = Table().find(kind);
  return it == Table().end() ? std::vector<std::string>{} : it->second;
}

TEST(PanelReference, HexagonHalfWidths) {
  const auto lines = Lines("halfwidth");
  ASSERT_EQ(lines.size(), 1u) << "table " << VELMORA_PANEL_REFERENCE;
  EXPECT_EQ(HalfWidthLine(), lines[0]);
}

TEST(PanelReference, DarkeningOfEveryChannelValueAtEveryBlackness) {
  const auto lines = Lines("darken");
  ASSERT_EQ(lines.size(), static_cast<size_t>(kLastPercent + 1)) << "table " << VELMORA_PANEL_REFERENCE;
  for (int p = 0; p <= kLastPercent; ++p) {
    std::istringstream fields(lines[p]);
    std::string word, hex;
    int percent = -1;
    fields >> word >> percent >> hex;
    ASSERT_EQ(percent, p);
    ASSERT_EQ(hex.size(), 512u) << "at " << p << "%";
    auto want = [&hex](int x) { return std::stoi(hex.substr(2 * x, 2), nullptr, 16); };
    // Every value in each channel's place, the other two channels holding others.
    for (int x = 0; x <= 255; ++x) {
      const int g = (x + 85) % 256, b = (x + 170) % 256;
      ASSERT_EQ(DarkenPlainColor(RGB(x, g, b), p), RGB(want(x), want(g), want(b)))
          << "RGB(" << x << ", " << g << ", " << b << ") at " << p << "%";
    }
  }
}

TEST(PanelReference, LayoutOfEveryWidth) {
  const auto lines = Lines("layout");
  ASSERT_EQ(lines.size(), static_cast<size_t>(kLastWidth - kFirstWidth + 1)) << "table " << VELMORA_PANEL_REFERENCE;
  int wrong = 0;
  for (int w = kFirstWidth; w <= kLastWidth && wrong < 10; ++w) {
    const std::string got = LayoutLine(w);
    if (got != lines[w - kFirstWidth]) ++wrong;
    EXPECT_EQ(got, lines[w - kFirstWidth]);
  }
}

}  // namespace
