// A named palette: colours in the user's order, each with a name of its own
// or none (shown as its nearest CSS name). What a palette's name and a
// colour's name may hold, and the changes the store makes to a palette
// under its lock (PaletteStore.h). Plain C++, no window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ColorHistory.h"
#include "Types.h"

struct TPaletteColor {
  TColor Color;      // 0x00BBGGRR
  std::string Name;  // UTF-8; empty: none given
  bool operator==(const TPaletteColor&) const = default;
};

struct TPalette {
  std::string Name;  // UTF-8, PaletteNameProblem's rules
  int Columns = 0;   // how many columns GIMP shows it in; 0 lets it choose
  std::vector<TPaletteColor> Colors;
};

// What `velmora --export` takes for the history, so no palette may be called so.
constexpr const char* kHistoryName = "history";
// The longest name of a palette or a colour, in bytes of UTF-8; and of a
// palette's file (the system takes 255).
constexpr std::size_t kLongestName = 200;
constexpr std::size_t kLongestFileName = 255;

// The colour's own name, or else its nearest CSS name ("steelblue").
std::string PaletteColorName(const TPaletteColor& Color);
// Why a palette cannot have this name (one short phrase), or empty when it
// can: a name is UTF-8 text of one line, not empty, with no space at either
// end, no longer than kLongestName, short enough for its file's name
// (PaletteFileName.h) to be a name the system takes, and not "history".
std::string PaletteNameProblem(std::string_view Name);
// The same for a colour's name, which may also be empty.
std::string ColorNameProblem(std::string_view Name);

// The history as a palette, for export: its colours newest first, unnamed.
TPalette HistoryPalette(const std::vector<THistoryEntry>& NewestFirst);

// A change to a palette's colours. Each one names the colour it means as
// well as where it stood, so that a change made while another program
// changed the same palette still finds it (or, if that one has removed it,
// does nothing).
struct TPaletteChange {
  enum TKind { AddColor, RemoveColor, MoveColor, NameColor, SetColumns } Kind;
  std::size_t Index = 0;  // RemoveColor, MoveColor, NameColor: where the colour stood
  std::size_t To = 0;     // MoveColor: where it goes
  TColor Color = 0;       // AddColor: the colour added; the others: the colour at Index
  std::string Name{};     // AddColor, NameColor: its name (may be empty)
  int Columns = 0;        // SetColumns
};
// Applies the change; false when it had nothing to act on.
bool ApplyPaletteChange(TPalette& Palette, const TPaletteChange& Change);
