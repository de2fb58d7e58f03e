// Message quoting (MessageQuote.h): the first byte is the limit, the rest
// the outside text. What comes out is safe on a terminal, within the limit,
// cut only at a whole character or escape, and reads back as the text (or
// as its start, when cut).
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzOracle.h"
#include "MessageQuote.h"

namespace {

// The text an escaped one stands for, read by the rules the header gives
// (\\ \n \t \r \e \xNN \uNNNN); false for anything else after a backslash.
bool Unescape(std::string_view s, std::string& out) {
  const auto hex = [](std::string_view digits, unsigned& v) {
    v = 0;
    for (char c : digits) {
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    return true;
  };
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    unsigned v = 0;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'e': out += '\x1b'; break;
      case 'x':
        if (s.substr(i + 1, 2).size() != 2 || !hex(s.substr(i + 1, 2), v)) return false;
        out += static_cast<char>(v);
        i += 2;
        break;
      case 'u':
        if (s.substr(i + 1, 4).size() != 4 || !hex(s.substr(i + 1, 4), v)) return false;
        // Written back as UTF-8: every escaped code point is under U+10000.
        if (v < 0x80) out += static_cast<char>(v);
        else if (v < 0x800) out += {static_cast<char>(0xC0 | v >> 6), static_cast<char>(0x80 | (v & 0x3F))};
        else out += {static_cast<char>(0xE0 | v >> 12), static_cast<char>(0x80 | (v >> 6 & 0x3F)), static_cast<char>(0x80 | (v & 0x3F))};
        i += 4;
        break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const size_t limit = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string out = Escaped(text, limit);
  if (const char* why = fuzz::UnsafeForTerminal(out)) fuzz::Finding(std::string("the quoted text holds ") + why, out);
  fuzz::Check(fuzz::Characters(out) <= limit, "the quoted text is longer than its limit", out);
  // Whole, or cut: the dots that mark a cut (as many of "..." as fit), after
  // the start of the text.
  std::string back;
  if (!(Unescape(out, back) && back == text)) {
    const size_t dots = limit < 3 ? limit : 3;
    fuzz::Check(out.size() >= dots && out.compare(out.size() - dots, dots, std::string(dots, '.')) == 0,
                "a quoted text that is not the text is not marked as cut", out);
    fuzz::Check(Unescape(std::string_view(out).substr(0, out.size() - dots), back), "a cut falls inside an escape", out);
    fuzz::Check(text.substr(0, back.size()) == back, "the quoted text is not the text's start", out);
    // Not cut for nothing: the whole text, escaped, does not fit.
    fuzz::Check(fuzz::Characters(Escaped(text, std::size_t{1} << 30)) > limit, "a text that fits was cut", out);
  }
  const std::string quoted = Quoted(text);
  fuzz::Check(quoted == "'" + Escaped(text, 60) + "'", "Quoted is not the text escaped and cut at 60", quoted);
  return 0;
}
