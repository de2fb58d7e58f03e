/*
 * Turns the program's cursors, kept as text under a name, into pixel grids with a hotspot. A
 * lookup by name hands the matching text to the parser, which reads one character per pixel and
 * one line per row. Scaling is a separate step that yields a new picture.
 */
#include "CursorPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Program.h"

namespace {

std::string_view Trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// A whole number in decimal, nothing else.
bool ReadInt(std::string_view s, int& value) {
  // Six digits at most keep v at or below 999999, so it can't overflow; signs and inner spaces
  // fail the digit check.
  if (s.empty() || s.size() > 6) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

}  // namespace

bool ParseCursorText(std::string_view Text, TCursorPicture& Picture) {
  // Parsing fills a local picture, so the caller's Picture stays unchanged when the text is
  // refused.
  TCursorPicture p;
  while (!Text.empty()) {
    const size_t end = Text.find('\n');
    const std::string_view line = Trimmed(Text.substr(0, end));
    Text.remove_prefix(end == std::string_view::npos ? Text.size() : end + 1);
    if (line.empty()) continue;
    if (line.substr(0, 7) == "hotspot") {
      // "hotspot X Y", one space apart.
      const std::string_view rest = line.substr(7);
      // The search starts at 1 to skip the leading space: for "hotspot 3 12", rest is " 3 12" and
      // gap is 2, giving "3" and "12". A doubled space leaves a number empty or with a space in
      // it, and the text is refused.
      const size_t gap = rest.find(' ', 1);
      if (rest.empty() || rest[0] != ' ' || gap == std::string_view::npos ||
          !ReadInt(rest.substr(1, gap - 1), p.HotX) || !ReadInt(rest.substr(gap + 1), p.HotY))
        return false;
      continue;
    }
    // The first row fixes the width, and a later row of another length refuses the whole text.
    // Lines are already trimmed, so blanks at a row's ends don't count as pixels.
    if (p.Width == 0) p.Width = static_cast<int>(line.size());
    if (static_cast<int>(line.size()) != p.Width) return false;
    p.Pixels.insert(p.Pixels.end(), line.begin(), line.end());
    ++p.Height;
  }
  if (p.Height == 0) return false;
  Picture = std::move(p);
  return true;
}

TCursorPicture TCursorPicture::Scaled(double Scale) const {
  if (Scale == 1.0 || Scale <= 0 || Width == 0) return *this;
  TCursorPicture s;
  s.Width = static_cast<int>(std::lround(Width * Scale));
  s.Height = static_cast<int>(std::lround(Height * Scale));
  s.Pixels.resize(static_cast<size_t>(s.Width) * static_cast<size_t>(s.Height));
  // Each pixel takes the picture's pixel its centre falls in.
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) {
      // From width 4 to 6, x = 5 samples 5.5 * 4 / 6 = 3.67, column 3. The min keeps the index
      // inside the source.
      const int sx = std::min(Width - 1, static_cast<int>((x + 0.5) * Width / s.Width));
      const int sy = std::min(Height - 1, static_cast<int>((y + 0.5) * Height / s.Height));
      s.Pixels[static_cast<size_t>(y * s.Width + x)] = At(sx, sy);
    }
  // The hotspot pixel's centre is scaled, not its corner: HotX 3 at 1.5 gives floor(5.25) = 5.
  s.HotX = static_cast<int>(std::floor((HotX + 0.5) * Scale));
  s.HotY = static_cast<int>(std::floor((HotY + 0.5) * Scale));
  return s;
}

bool LoadCursorPicture(const char16_t* Name, TCursorPicture& Picture) {
  if (!Name) return false;
  std::string name;
  for (const char16_t* c = Name; *c; ++c) {
    if (*c > 0x7F) return false;  // the program's cursors have plain names
    // The name is lowered before the exact comparison, so a table key matches only if it has no
    // capitals.
    name += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
  }
  for (const auto& [known, text] : Program().Cursors)
    if (known == name) return ParseCursorText(text, Picture);
  return false;
}
