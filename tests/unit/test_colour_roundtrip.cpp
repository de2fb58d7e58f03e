// Every colour form read back gives the colour it was written for, over the
// whole 24-bit cube. The reader here is the test's own, written from CSS
// Color 4's conversions (hsl() and oklch() to sRGB) and plain notation
// rules, sharing nothing with the program's code: it parses the text, turns
// it into sRGB and rounds each channel to 8 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ColorText.h"

// Test names and failures name the form.
inline void PrintTo(const TColorFormInfo& f, std::ostream* os) { *os << f.Name; }

namespace {

struct Rgb {
  int r, g, b;
};

// Reads one text from left to right; any mismatch leaves it failed.
class Scan {
 public:
  explicit Scan(std::string_view s) : s_(s) {}
  bool Lit(std::string_view l) {
    if (!ok_ || !s_.starts_with(l)) return ok_ = false;
    s_.remove_prefix(l.size());
    return true;
  }
  double Number() {
    double v = 0;
    const auto [end, ec] = std::from_chars(s_.data(), s_.data() + s_.size(), v);
    if (!ok_ || ec != std::errc() || end == s_.data()) return ok_ = false, 0.0;
    s_.remove_prefix(static_cast<size_t>(end - s_.data()));
    return v;
  }
  // A number or CSS's "none", which counts as 0 when converting.
  double NumberOrNone() { return s_.starts_with("none") ? (s_.remove_prefix(4), 0.0) : Number(); }
  // Exactly `digits` digits when given, else as many as there are.
  long Integer(int base, size_t digits = 0) {
    long v = 0;
    if (digits > s_.size()) return ok_ = false, 0;
    const char* stop = s_.data() + (digits ? digits : s_.size());
    const auto [end, ec] = std::from_chars(s_.data(), stop, v, base);
    if (!ok_ || ec != std::errc() || (digits && end != stop) || end == s_.data()) return ok_ = false, 0;
    s_.remove_prefix(static_cast<size_t>(end - s_.data()));
    return v;
  }
  bool Done() const { return ok_ && s_.empty(); }

 private:
  std::string_view s_;
  bool ok_ = true;
};

int To8(double unit) { return static_cast<int>(std::clamp(std::round(unit * 255), 0.0, 255.0)); }

// CSS Color 4's hslToRgb: hue in degrees, saturation and lightness in percent.
Rgb FromHsl(double h, double s, double l) {
  h = std::fmod(h, 360);
  if (h < 0) h += 360;
  s /= 100;
  l /= 100;
  const auto f = [&](double n) {
    const double k = std::fmod(n + h / 30, 12), a = s * std::min(l, 1 - l);
    return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
  };
  return {To8(f(0)), To8(f(8)), To8(f(4))};
}

// CSS Color 4: OKLCH to OKLab, OKLab to XYZ (D65), XYZ to linear sRGB, and
// the sRGB transfer function extended to negative values.
Rgb FromOklch(double lightness, double chroma, double hue) {
  const double pi = 3.14159265358979323846;
  const double L = lightness, a = chroma * std::cos(hue * pi / 180), b = chroma * std::sin(hue * pi / 180);
  const double l = std::pow(L + 0.3963377773761749 * a + 0.2158037573099136 * b, 3);
  const double m = std::pow(L - 0.1055613458156586 * a - 0.0638541728258133 * b, 3);
  const double s = std::pow(L - 0.0894841775298119 * a - 1.2914855480194092 * b, 3);
  const double x = 1.2268798758459243 * l - 0.5578149944602171 * m + 0.2813910456659647 * s;
  const double y = -0.0405757452148008 * l + 1.1122868032803170 * m - 0.0717110580655164 * s;
  const double z = -0.0763729366746601 * l - 0.4214933324022432 * m + 1.5869240198367816 * s;
  const double lin[3] = {12831.0 / 3959 * x - 329.0 / 214 * y - 1974.0 / 3959 * z,
                         -851781.0 / 878810 * x + 1648619.0 / 878810 * y + 36519.0 / 878810 * z,
                         705.0 / 12673 * x - 2585.0 / 12673 * y + 705.0 / 667 * z};
  int out[3];
  for (int i = 0; i < 3; ++i) {
    const double v = std::fabs(lin[i]);
    const double g = v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
    out[i] = To8(lin[i] < 0 ? -g : g);
  }
  return {out[0], out[1], out[2]};
}

// The colour a text in `form` stands for; none when it does not read.
std::optional<Rgb> Read(TColorForm form, std::string_view text) {
  Scan t(text);
  Rgb c{};
  long v = 0;
  // Blue first in the colour value's hexadecimal and decimal forms.
  const auto valueBgr = [](long v) { return Rgb{static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v >> 16)}; };
  const auto three = [&](std::string_view open, std::string_view sep, std::string_view close) {
    t.Lit(open);
    c.r = static_cast<int>(t.Integer(10));
    t.Lit(sep);
    c.g = static_cast<int>(t.Integer(10));
    t.Lit(sep);
    c.b = static_cast<int>(t.Integer(10));
    t.Lit(close);
  };
  switch (form) {
    case TColorForm::Html:
      t.Lit("#");
      v = t.Integer(16, 6);
      c = {static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
      break;
    case TColorForm::Delphi: t.Lit("$00"); c = valueBgr(t.Integer(16, 6)); break;
    case TColorForm::Cpp: t.Lit("0x00"); c = valueBgr(t.Integer(16, 6)); break;
    case TColorForm::Vb: t.Lit("&"); c = valueBgr(t.Integer(16, 6)); break;
    case TColorForm::Integer: v = t.Integer(10); if (v > 0xFFFFFF) return std::nullopt; c = valueBgr(v); break;
    case TColorForm::Rgb: three("", ",", ""); break;
    case TColorForm::CssRgb: three("rgb(", " ", ")"); break;
    case TColorForm::QColor: three("QColor(", ", ", ")"); break;
    case TColorForm::Vec3: {
      t.Lit("vec3(");
      const double r = t.Number();
      t.Lit(", ");
      const double g = t.Number();
      t.Lit(", ");
      const double b = t.Number();
      t.Lit(")");
      c = {To8(r), To8(g), To8(b)};
      break;
    }
    case TColorForm::CssHsl: {
      t.Lit("hsl(");
      const double h = t.NumberOrNone();
      t.Lit(" ");
      const double s = t.Number();
      t.Lit("% ");
      const double l = t.Number();
      t.Lit("%)");
      c = FromHsl(h, s, l);
      break;
    }
    case TColorForm::Oklch: {
      t.Lit("oklch(");
      const double l = t.Number();
      t.Lit("% ");
      const double ch = t.Number();
      t.Lit(" ");
      const double h = t.NumberOrNone();
      t.Lit(")");
      c = FromOklch(l / 100, ch, h);
      break;
    }
  }
  if (!t.Done()) return std::nullopt;
  return c;
}

TEST(ColorRoundTrip, TheReaderReadsTextsWrittenByHand) {
  const struct {
    TColorForm form;
    const char* text;
    std::array<int, 3> rgb;
  } cases[] = {
      {TColorForm::Html, "#3C78B4", {60, 120, 180}},
      {TColorForm::Delphi, "$00B4783C", {60, 120, 180}},
      {TColorForm::Cpp, "0x00B4783C", {60, 120, 180}},
      {TColorForm::Vb, "&B4783C", {60, 120, 180}},
      {TColorForm::Integer, "11827260", {60, 120, 180}},
      {TColorForm::Rgb, "60,120,180", {60, 120, 180}},
      {TColorForm::CssRgb, "rgb(60 120 180)", {60, 120, 180}},
      {TColorForm::CssHsl, "hsl(210 50% 47.06%)", {60, 120, 180}},
      {TColorForm::CssHsl, "hsl(none 0% 100%)", {255, 255, 255}},
      {TColorForm::Oklch, "oklch(56.05% 0.11259 250.51)", {60, 120, 180}},
      {TColorForm::Oklch, "oklch(62.8% 0.25768 29.23)", {255, 0, 0}},
      {TColorForm::Oklch, "oklch(0% 0 none)", {0, 0, 0}},
      {TColorForm::Vec3, "vec3(0.235, 0.471, 0.706)", {60, 120, 180}},
      {TColorForm::QColor, "QColor(60, 120, 180)", {60, 120, 180}},
  };
  for (const auto& k : cases) {
    const auto c = Read(k.form, k.text);
    ASSERT_TRUE(c) << k.text;
    EXPECT_EQ((std::array<int, 3>{c->r, c->g, c->b}), k.rgb) << k.text;
  }
  for (const auto& [form, text] : {std::pair{TColorForm::CssHsl, "hsl(210 50% 47.1%"},
                                   std::pair{TColorForm::Html, "#3C78B"}, std::pair{TColorForm::Oklch, "oklch(none 0 0)"}})
    EXPECT_FALSE(Read(form, text)) << text;
}

// The colours of the cube that do not come back from `form`'s text, and the
// first of them; the reds are shared out over the machine's cores.
struct Differences {
  long count = 0;
  std::string first;
};
Differences RoundTrip(TColorForm form, int step) {
  std::vector<Differences> found(256);
  std::atomic<int> nextRed{0};
  const auto work = [&] {
    for (int r; (r = nextRed.fetch_add(step)) < 256;)
      for (int g = 0; g < 256; ++g)
        for (int b = 0; b < 256; b += step) {
          const std::string text = ToUtf8(ColorFormText(form, r, g, b));
          const auto c = Read(form, text);
          if (c && c->r == r && c->g == g && c->b == b) continue;
          if (found[r].count++ == 0) {
            found[r].first = "(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ") -> " +
                             text + " -> " +
                             (c ? std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b)
                                : std::string("unreadable"));
          }
        }
  };
  std::vector<std::thread> workers(std::max(1u, std::thread::hardware_concurrency()) - 1);
  for (std::thread& w : workers) w = std::thread(work);
  work();
  for (std::thread& w : workers) w.join();
  Differences all;
  for (const Differences& d : found) {
    if (all.first.empty()) all.first = d.first;
    all.count += d.count;
  }
  return all;
}

class EveryForm : public ::testing::TestWithParam<TColorFormInfo> {};

TEST_P(EveryForm, GivesBackEveryColorOfTheCube) {
#ifdef VELMORA_SANITIZED
  // Under the sanitizers the whole cube would take minutes: every seventh
  // red and blue there looks for memory faults; the plain build checks all.
  constexpr int kStep = 7;
#else
  constexpr int kStep = 1;
#endif
  const Differences d = RoundTrip(GetParam().Form, kStep);
  std::printf("round trip: %-8s %8ld colours differ\n", GetParam().Name, d.count);
  EXPECT_EQ(d.count, 0) << "first: " << d.first;
}

INSTANTIATE_TEST_SUITE_P(ColorRoundTrip, EveryForm, ::testing::ValuesIn(kColorForms),
                         [](const auto& info) {
                           std::string name = info.param.Name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
