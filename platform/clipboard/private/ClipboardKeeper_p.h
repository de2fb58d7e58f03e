// Layer-internal: the clipboard keeper program, found and handed a text.
#pragma once

#include <string>

// The keeper program's path, or empty when it is not there: installed, in a
// private folder at a fixed place relative to the program's own; in the build
// tree, beside the program.
std::string KeeperPath();

// Starts the keeper program at `keeperPath`, detached, hands it the text
// through a pipe and waits at most three seconds until it owns the clipboard.
// False, with one line on standard error, when it cannot be run or never
// takes the clipboard; this process goes on either way.
bool HandTextToKeeper(const std::string& keeperPath, const std::string& utf8);
