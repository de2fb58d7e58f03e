/*
 * Checks names and edits a palette's colours in memory, without touching the disk. The two name
 * checks return a phrase for the store to put behind its own words, and an empty string means the
 * name will do. ApplyPaletteChange takes a change that may have been made against an earlier state
 * of the palette, has Find look up where its colour stands now, and alters the palette in place.
 * When it returns false, the store writes nothing.
 */
#include "Palette.h"

#include <algorithm>
#include <optional>

#include "ColorNames.h"
#include "PaletteFileName.h"
#include "Utf8Text.h"

std::string PaletteColorName(const TPaletteColor& c) {
  if (!c.Name.empty()) return c.Name;
  const auto v = static_cast<DWORD>(c.Color);
  return NearestColorName(GetRValue(v), GetGValue(v), GetBValue(v)).Name;
}

std::string ColorNameProblem(std::string_view name) {
  if (!IsUtf8(name)) return "the name is not UTF-8 text";
  if (HasControlCharacter(name, true)) return "the name holds a control character";
  if (name.size() > kLongestName) return "the name is longer than " + std::to_string(kLongestName) + " bytes";
  return {};
}

std::string PaletteNameProblem(std::string_view name) {
  if (TrimmedText(name).empty()) return "a palette needs a name";
  if (!IsUtf8(name)) return "the name is not UTF-8 text";
  if (HasControlCharacter(name, false)) return "the name holds a control character";
  if (TrimmedText(name).size() != name.size()) return "the name begins or ends with a space";
  if (name.size() > kLongestName) return "the name is longer than " + std::to_string(kLongestName) + " bytes";
  // An escaped byte takes three in the file's name: 100 slashes pass the limit above, yet make 304
  // bytes with the extension.
  if (PaletteFileName(name).size() > kLongestFileName) return "the name is too long for a file's name";
  if (name == kHistoryName) return "'history' is the history's own name";
  return {};
}

TPalette HistoryPalette(const std::vector<THistoryEntry>& newestFirst) {
  TPalette p;
  p.Name = "Velmora history";
  for (const THistoryEntry& e : newestFirst) p.Colors.push_back({e.Color, {}});
  return p;
}

namespace {

// Where the colour the change means stands now: at its index if it is
// still there, else its first place, else nowhere.
std::optional<std::size_t> Find(const TPalette& p, const TPaletteChange& c) {
  if (c.Index < p.Colors.size() && p.Colors[c.Index].Color == c.Color) return c.Index;
  for (std::size_t i = 0; i < p.Colors.size(); ++i)
    if (p.Colors[i].Color == c.Color) return i;
  return std::nullopt;
}

}  // namespace

bool ApplyPaletteChange(TPalette& p, const TPaletteChange& c) {
  switch (c.Kind) {
    // The top byte is dropped here, and Find compares whole values, so a later change must name
    // the colour without one.
    case TPaletteChange::AddColor: p.Colors.push_back({c.Color & 0xFFFFFF, c.Name}); return true;
    case TPaletteChange::SetColumns: p.Columns = std::clamp(c.Columns, 0, 255); return true;
    default: break;
  }
  const std::optional<std::size_t> at = Find(p, c);
  if (!at) return false;
  switch (c.Kind) {
    case TPaletteChange::RemoveColor: p.Colors.erase(p.Colors.begin() + static_cast<std::ptrdiff_t>(*at)); break;
    case TPaletteChange::NameColor: p.Colors[*at].Name = c.Name; break;
    case TPaletteChange::MoveColor: {
      // Copied out first, because the erase destroys the element.
      const TPaletteColor moved = p.Colors[*at];
      p.Colors.erase(p.Colors.begin() + static_cast<std::ptrdiff_t>(*at));
      // The target counts places with the moved colour already taken out: in A B C, moving A to 2
      // gives B C A. Anything past the end means the end.
      const std::size_t to = std::min(c.To, p.Colors.size());
      p.Colors.insert(p.Colors.begin() + static_cast<std::ptrdiff_t>(to), moved);
      break;
    }
    default: break;
  }
  return true;
}
