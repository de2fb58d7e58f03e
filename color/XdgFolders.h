// Where the program keeps what it remembers, by the XDG base directory
// rules: the history is state ($XDG_STATE_HOME, by default ~/.local/state),
// the palettes are the user's data ($XDG_DATA_HOME, by default
// ~/.local/share). A variable that is empty or holds a relative path is
// ignored, as the rules say. Plain C++ over the environment.
#pragma once

#include <string>

struct TXdgFolder {
  std::string Path;     // absolute; empty when there is no home to put it under
  std::string Problem;  // then why: "neither XDG_STATE_HOME nor HOME names a folder"
};

// The base folder a variable names, or DefaultUnderHome (".local/state")
// under HOME (or the user's home in the password database when HOME is not
// an absolute path).
TXdgFolder XdgBaseFolder(const char* Variable, const char* DefaultUnderHome);

// $XDG_STATE_HOME/velmora, which holds the history.
TXdgFolder HistoryFolder();
// $XDG_DATA_HOME/velmora/palettes, which holds the palettes as .gpl files.
TXdgFolder PaletteFolder();
