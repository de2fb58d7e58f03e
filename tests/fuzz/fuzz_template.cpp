// Templates (ColorTemplate.h): the outside text is the template. A refusal
// names the placeholder in one safe line; an accepted template fills in as
// a table of the placeholders of the harness's own says it does.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "ColorTemplate.h"
#include "FuzzOracle.h"
#include "MessageQuote.h"

namespace {

// The header's placeholders, longest first, each with what it is for one colour.
std::string Expected(std::string_view t, int r, int g, int b, bool& known, size_t* unknownAt = nullptr) {
  const int channel[] = {r, g, b};
  const char* names = "rgb";
  std::string out;
  known = true;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '%') {
      out += t[i];
      continue;
    }
    const std::string_view rest = t.substr(i + 1);
    char text[16] = "";
    size_t used = 0;
    if (rest.substr(0, 1) == "%") {
      out += '%';
      used = 1;
    }
    for (int k = 0; k < 3 && used == 0; ++k) {
      const char lower = names[k], upper = static_cast<char>(names[k] - 32);
      if (rest.substr(0, 2) == std::string{lower, lower}) std::snprintf(text, sizeof text, "%02x", channel[k]), used = 2;
      else if (rest.substr(0, 2) == std::string{upper, upper}) std::snprintf(text, sizeof text, "%02X", channel[k]), used = 2;
      else if (rest.substr(0, 2) == std::string{'f', lower}) {
        // Three decimals of channel / 255, half up: 1000 * v / 255 rounded.
        const long thousandths = (1000L * channel[k] * 2 + 255) / 510;
        std::snprintf(text, sizeof text, "%ld.%03ld", thousandths / 1000, thousandths % 1000);
        used = 2;
      }
    }
    for (int k = 0; k < 3 && used == 0; ++k)
      if (rest.substr(0, 1) == std::string{names[k]}) std::snprintf(text, sizeof text, "%d", channel[k]), used = 1;
    if (used == 0) {
      known = false;
      if (unknownAt) *unknownAt = i;
      return out;
    }
    out += text;
    i += used;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view t(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const bool accepted = CheckColorTemplate(t, problem);
  bool known = false;
  size_t unknownAt = 0;
  const int colors[][3] = {{60, 120, 180}, {0, 0, 0}, {255, 255, 255}, {7, 128, 254}};
  Expected(t, 0, 0, 0, known, &unknownAt);
  fuzz::Check(accepted == known, accepted ? "a template with an unknown placeholder was accepted"
                                          : "a template of known placeholders was refused", t);
  if (!accepted) {
    // The placeholder in quotes (a quote is at most 62 characters) or the lone %.
    fuzz::CheckMessage(problem, 100, "the template's problem");
    if (unknownAt + 1 == t.size()) {
      fuzz::Check(problem == "a % with nothing after it", "a lone % at the end is not said to be one", problem);
    } else {
      // The placeholder is named by its whole character: the longest
      // well-formed UTF-8 sequence of up to four bytes after the %, else one byte.
      size_t length = 1;
      std::u32string cps;
      for (size_t n = 4; n > 1; --n)
        if (unknownAt + 1 + n <= t.size() && fuzz::Decode(t.substr(unknownAt + 1, n), cps) && cps.size() == 1) {
          length = n;
          break;
        }
      fuzz::Check(problem == "unknown placeholder " + Quoted(t.substr(unknownAt, 1 + length)),
                  "the unknown placeholder is not named whole", problem);
    }
  }
  for (const auto& c : colors) {
    const std::string filled = FillColorTemplate(t, c[0], c[1], c[2]);
    // Each placeholder of up to three characters writes at most five.
    fuzz::Check(filled.size() <= 5 * t.size(), "a filled template grew past five times its size", filled);
    if (accepted) fuzz::Check(filled == Expected(t, c[0], c[1], c[2], known), "a template filled in wrongly", filled);
  }
  fuzz::Check(IsColorTemplate(t) == (t.find('%') != std::string_view::npos), "IsColorTemplate is not 'holds a %'", t);
  return 0;
}
