// The colour forms against a reference computed by another library
// (data/colour_reference.csv, made once by data/make_colour_reference.mjs
// with culori; see there).
//
// The table keeps culori's unrounded numbers; the test rounds them itself,
// half away from zero, and expects the program's text. Where a reference
// value sits within 1e-6 of a tie at the last written digit, the two
// libraries' last bits decide the side, not the rule, so either neighbour is
// taken there (the program rounds HSL exactly, so its side is right; OKLCH
// has no exact value to appeal to).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ColorText.h"

namespace {

std::string U8(const String& s) { return ToUtf8(s); }

TEST(ColorForms, EveryFormOfOneColor) {
  const std::pair<TColorForm, const char*> cases[] = {
      {TColorForm::Html, "#3C78B4"},
      {TColorForm::Delphi, "$00B4783C"},
      {TColorForm::Cpp, "0x00B4783C"},
      {TColorForm::Vb, "&B4783C"},
      {TColorForm::Integer, "11827260"},
      {TColorForm::Rgb, "60,120,180"},
      {TColorForm::CssRgb, "rgb(60 120 180)"},
      {TColorForm::CssHsl, "hsl(210 50% 47.1%)"},
      {TColorForm::Oklch, "oklch(56.05% 0.11259 250.51)"},
      {TColorForm::Vec3, "vec3(0.235, 0.471, 0.706)"},
      {TColorForm::QColor, "QColor(60, 120, 180)"},
  };
  for (auto [form, text] : cases) EXPECT_EQ(U8(ColorFormText(form, 60, 120, 180)), text);
  // A grey's hue is powerless (none); trailing zeros are dropped in both CSS forms.
  EXPECT_EQ(U8(ColorFormText(TColorForm::CssHsl, 255, 255, 255)), "hsl(none 0% 100%)");
  EXPECT_EQ(U8(ColorFormText(TColorForm::CssHsl, 255, 0, 0)), "hsl(0 100% 50%)");
  EXPECT_EQ(U8(ColorFormText(TColorForm::Oklch, 0, 0, 0)), "oklch(0% 0 none)");
  EXPECT_EQ(U8(ColorFormText(TColorForm::Oklch, 255, 255, 255)), "oklch(100% 0 none)");
  EXPECT_EQ(U8(ColorFormText(TColorForm::Oklch, 255, 0, 0)), "oklch(62.8% 0.25768 29.23)");
  EXPECT_EQ(U8(ColorFormText(TColorForm::Vec3, 0, 51, 255)), "vec3(0.000, 0.200, 1.000)");
}

TEST(ColorForms, NamesRoundTripAndUnknownNamesAreRefused) {
  for (const TColorFormInfo& f : kColorForms) {
    auto form = ColorFormNamed(f.Name);
    ASSERT_TRUE(form) << f.Name;
    EXPECT_EQ(*form, f.Form);
  }
  for (const char* bad : {"", "HTML", "hsl", "css-hsl ", "oklab"}) EXPECT_FALSE(ColorFormNamed(bad)) << bad;
}

TEST(FixedText, RoundsHalvesAwayFromZeroAndNeverWritesMinusZero) {
  EXPECT_EQ(U8(FixedText(2.25, 1, false)), "2.3");
  EXPECT_EQ(U8(FixedText(-2.25, 1, false)), "-2.3");
  EXPECT_EQ(U8(FixedText(0.0625, 3, false)), "0.063");
  EXPECT_EQ(U8(FixedText(-0.04, 1, false)), "0.0");
  EXPECT_EQ(U8(FixedText(47.0, 1, true)), "47");
  EXPECT_EQ(U8(FixedText(0.05, 2, false)), "0.05");
  EXPECT_EQ(U8(FixedText(62.80, 2, true)), "62.8");
  EXPECT_EQ(U8(FixedText(0.000004, 5, true)), "0");
  EXPECT_EQ(U8(FixedText(0.10004, 5, true)), "0.10004");
}

TEST(ColorForms, Vec3MatchesTheC_LibrarysDecimalsForEveryChannelValue) {
  // x / 255 never falls on a tie at the third decimal, so printf's rounding
  // of the exact double is an independent check.
  for (int v = 0; v < 256; ++v) {
    char want[64];
    std::snprintf(want, sizeof want, "vec3(%.3f, %.3f, %.3f)", v / 255.0, (255 - v) / 255.0, v / 255.0);
    EXPECT_EQ(U8(ColorFormText(TColorForm::Vec3, v, 255 - v, v)), want) << v;
  }
}

// ---- against the reference table ------------------------------------------------------

struct Row {
  int r, g, b;
  double hslH, hslS, hslL, okL, okC, okH;  // NaN where culori gives no hue
  bool hasHslH, hasOkH;
};

std::vector<Row> ReadReference() {
  std::ifstream in(VELMORA_COLOUR_REFERENCE);
  std::vector<Row> rows;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    if (line.back() == ',') f.emplace_back();
    if (f.size() != 9) ADD_FAILURE() << "malformed row: " << line;
    if (f.size() != 9) continue;
    const auto num = [](const std::string& s) { return s.empty() ? NAN : std::stod(s); };
    rows.push_back(Row{std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]), num(f[3]), num(f[4]), num(f[5]),
                       num(f[6]), num(f[7]), num(f[8]), !f[3].empty(), !f[8].empty()});
  }
  return rows;
}

// The texts `value` may be written as with `decimals` digits: its rounding
// half away from zero, or both neighbours when it is within 1e-6 of a tie.
// With `dropZeros`, trailing zeros after the point go, and the point with them.
std::set<std::string> Written(double value, int decimals, bool dropZeros) {
  const double scale = std::pow(10.0, decimals), scaled = value * scale;
  std::set<long long> ns;
  const double below = std::floor(scaled);
  if (std::fabs(scaled - below - 0.5) < 1e-6) {
    ns = {static_cast<long long>(below), static_cast<long long>(below) + 1};
  } else {
    ns = {static_cast<long long>(std::round(scaled))};
  }
  std::set<std::string> out;
  for (long long n : ns) {
    const long long a = n < 0 ? -n : n, s = static_cast<long long>(scale);
    std::string t = (n < 0 ? "-" : "") + std::to_string(a / s);
    if (decimals > 0) {
      std::string f = std::to_string(a % s);
      f = std::string(static_cast<size_t>(decimals) - f.size(), '0') + f;
      if (dropZeros) f.erase(f.find_last_not_of('0') + 1);
      if (!f.empty()) t += "." + f;
    }
    out.insert(t);
  }
  return out;
}

// Every combination of the parts' candidates, joined.
std::set<std::string> Joined(const std::vector<std::pair<std::string, std::set<std::string>>>& parts,
                             const std::string& tail) {
  std::set<std::string> acc = {""};
  for (const auto& [lead, options] : parts) {
    std::set<std::string> next;
    for (const std::string& a : acc)
      for (const std::string& o : options) next.insert(a + lead + o);
    acc = next;
  }
  std::set<std::string> out;
  for (const std::string& a : acc) out.insert(a + tail);
  return out;
}

// A hue that rounds to a full turn is written as 0.
std::set<std::string> Hue(double degrees, int decimals) {
  std::set<std::string> out;
  for (std::string t : Written(degrees, decimals, true)) out.insert(t == "360" ? "0" : t);
  return out;
}

class Reference : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rows_ = new std::vector<Row>(ReadReference()); }
  static void TearDownTestSuite() { delete rows_; }
  static std::vector<Row>* rows_;
};
std::vector<Row>* Reference::rows_ = nullptr;

TEST_F(Reference, CoversTheCubesCornersTheGreysAndRandomColors) {
  ASSERT_EQ(rows_->size(), 8u + 256u + 400u) << "colour_reference.csv is missing or cut short";
}

TEST_F(Reference, HslNumbersAndText) {
  for (const Row& k : *rows_) {
    SCOPED_TRACE(testing::Message() << k.r << "," << k.g << "," << k.b);
    const THsl h = HslOf(k.r, k.g, k.b);
    const double refH = k.hasHslH ? k.hslH : 0.0;
    EXPECT_NEAR(h.H, refH, 1e-9);
    EXPECT_NEAR(h.S, k.hslS * 100, 1e-9);
    EXPECT_NEAR(h.L, k.hslL * 100, 1e-9);
    // culori gives an achromatic colour no hue: powerless, written none.
    const auto hue = k.hasHslH ? Hue(refH, 1) : std::set<std::string>{"none"};
    const auto want = Joined({{"hsl(", hue}, {" ", Written(k.hslS * 100, 1, true)},
                              {"% ", Written(k.hslL * 100, 1, true)}},
                             "%)");
    const std::string got = U8(ColorFormText(TColorForm::CssHsl, k.r, k.g, k.b));
    EXPECT_TRUE(want.count(got)) << got << " is not " << *want.begin();
  }
}

TEST_F(Reference, OklchNumbersAndText) {
  for (const Row& k : *rows_) {
    SCOPED_TRACE(testing::Message() << k.r << "," << k.g << "," << k.b);
    const TOklch o = OklchOf(k.r, k.g, k.b);
    EXPECT_NEAR(o.L, k.okL, 1e-9);
    EXPECT_NEAR(o.C, k.okC, 1e-9);
    if (k.hasOkH) {
      EXPECT_NEAR(o.H, k.okH, 1e-6);
    }
    // Lightness in percent and hue to two decimals, chroma to five; a
    // chroma written as 0 has a powerless hue, written none.
    const auto chroma = Written(k.okC, 5, true);
    const auto hue = chroma == std::set<std::string>{"0"} ? std::set<std::string>{"none"} : Hue(k.okH, 2);
    const auto want = Joined({{"oklch(", Written(k.okL * 100, 2, true)}, {"% ", chroma}, {" ", hue}}, ")");
    const std::string got = U8(ColorFormText(TColorForm::Oklch, k.r, k.g, k.b));
    EXPECT_TRUE(want.count(got)) << got << " is not " << *want.begin();
  }
}

}  // namespace
