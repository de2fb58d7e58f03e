// The CSS colour reader (ColorParse.h), which reads --contrast's colours and
// the contrast window's "Against" field. A refusal says why in one safe
// line; what is read is three channels, the same under a German locale as
// under C, and of a shape the harness recognises on its own; a hex colour
// holds the channels its digits say.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

#include "ColorNames.h"
#include "ColorParse.h"
#include "ColorText.h"
#include "FuzzOracle.h"

namespace {

locale_t cLocale = nullptr, germanLocale = nullptr;

struct Reading {
  bool read;
  int r, g, b;
  std::string problem;
  bool operator==(const Reading& o) const {
    return read == o.read && (read ? r == o.r && g == o.g && b == o.b : problem == o.problem);
  }
};

Reading Read(std::string_view text, locale_t in) {
  const locale_t before = uselocale(in);
  Reading x{false, -1, -1, -1, {}};
  x.read = ParseColor(text, x.r, x.g, x.b, x.problem);
  uselocale(before);
  return x;
}

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  // Made by tests/make_locales.sh (LOCPATH); without it only C is read.
  germanLocale = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
  if (!germanLocale) std::fprintf(stderr, "fuzz_css_colour: no de_DE.UTF-8 locale (LOCPATH?): C alone is read\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Reading c = Read(text, cLocale);
  if (germanLocale) fuzz::Check(Read(text, germanLocale) == c, "read otherwise under a German locale", text);
  if (!c.read) {
    fuzz::CheckMessage(c.problem, 80, "the colour's problem");
    return 0;
  }
  for (int v : {c.r, c.g, c.b}) fuzz::Check(v >= 0 && v <= 255, "a channel outside 0..255", text);
  std::string_view t = text;
  while (!t.empty() && Space(t.front())) t.remove_prefix(1);
  while (!t.empty() && Space(t.back())) t.remove_suffix(1);
  fuzz::Check(t.size() <= 200, "a text over 200 characters was read", text);
  const std::string lower = LowerAscii(t);
  if (!t.empty() && t[0] == '#') {
    const std::string_view digits = t.substr(1);
    const auto hex = [&](size_t i) {
      const char d = lower[1 + i];
      return d <= '9' ? d - '0' : d - 'a' + 10;
    };
    fuzz::Check(digits.size() == 3 || digits.size() == 4 || digits.size() == 6 || digits.size() == 8,
                "a hex colour of another length was read", text);
    const bool shortForm = digits.size() <= 4;
    for (int k = 0; k < 3; ++k) {
      const int want = shortForm ? hex(k) * 17 : hex(2 * k) * 16 + hex(2 * k + 1);
      fuzz::Check((k == 0 ? c.r : k == 1 ? c.g : c.b) == want, "a hex colour read otherwise than its digits", text);
    }
  } else if (lower.find('(') == std::string::npos) {
    fuzz::Check(CssColorNamed(lower).has_value(), "a word that is no CSS name was read", text);
  } else {
    const std::string name = lower.substr(0, lower.find('('));
    std::string bare = name;
    while (!bare.empty() && Space(bare.back())) bare.pop_back();
    fuzz::Check(bare == "rgb" || bare == "rgba" || bare == "hsl" || bare == "hsla", "a function other than rgb() or hsl() was read", text);
    fuzz::Check(lower.back() == ')', "a function not closed at the end was read", text);
  }
  // What the program writes for the colour reads back as the colour.
  for (TColorForm f : {TColorForm::Html, TColorForm::CssRgb, TColorForm::CssHsl}) {
    const std::string written = ToUtf8(ColorFormText(f, c.r, c.g, c.b));
    const Reading back = Read(written, cLocale);
    fuzz::Check(back.read && back.r == c.r && back.g == c.g && back.b == c.b, "a written form does not read back", written);
  }
  return 0;
}
