// What every harness checks beside the sanitizers: a refusal says why, every
// message is safe to put on a terminal or in a window and bounded, and what
// is accepted holds by a rule of the harness's own. The rules here are
// written apart from the code they check (no table or helper of it), so a
// fault in one is not repeated in the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Ends the run: libFuzzer keeps the input (crash-*), the replay names the file.
[[noreturn]] inline void Finding(std::string_view what, std::string_view text = {}) {
  std::fprintf(stderr, "finding: %.*s", static_cast<int>(what.size()), what.data());
  if (!text.empty()) {
    std::fputs(": ", stderr);
    for (unsigned char c : text.substr(0, 400))
      std::fprintf(stderr, c >= 0x20 && c < 0x7F && c != '\\' ? "%c" : "\\x%02X", c);
  }
  std::fputc('\n', stderr);
  std::abort();
}

inline void Check(bool ok, std::string_view what, std::string_view text = {}) {
  if (!ok) Finding(what, text);
}

// The code points of UTF-8 text; false at the first byte that starts no
// well-formed sequence (overlong forms, surrogates and values past
// U+10FFFF are not well-formed).
inline bool Decode(std::string_view s, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int ones = 0;
    while (ones < 8 && (lead & (0x80 >> ones))) ++ones;
    if (ones == 0) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if (ones == 1 || ones > 4 || i + ones > s.size()) return false;
    char32_t cp = lead & (0x7F >> ones);
    for (int k = 1; k < ones; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next >> 6) != 2) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    const int shortest = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (shortest != ones || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
    out.push_back(cp);
    i += ones;
  }
  return true;
}

// Why the text cannot go to a terminal or into a window as it is; null when
// it can.
inline const char* UnsafeForTerminal(std::string_view s) {
  std::u32string cps;
  if (!Decode(s, cps)) return "not UTF-8";
  for (char32_t c : cps) {
    if (c < 0x20 || c == 0x7F) return "a C0 control character or DEL";
    if (c >= 0x80 && c < 0xA0) return "a C1 control character";
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
      return "a bidirectional control";
    if (c == 0x2028 || c == 0x2029) return "a line or paragraph separator";
  }
  return nullptr;
}

inline size_t Characters(std::string_view s) {
  std::u32string cps;
  return Decode(s, cps) ? cps.size() : s.size();
}

// A message for the user: something is said, in one safe line of at most
// `limit` characters.
inline void CheckMessage(std::string_view message, size_t limit, std::string_view what) {
  Check(!message.empty(), std::string(what) + " says nothing");
  if (const char* why = UnsafeForTerminal(message)) Finding(std::string(what) + " holds " + why, message);
  Check(Characters(message) <= limit, std::string(what) + " is longer than " + std::to_string(limit), message);
}

}  // namespace fuzz
