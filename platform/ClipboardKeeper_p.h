// Layer-internal: where the clipboard keeper is found.
#pragma once

#include <string>

// The keeper program's path, or empty when it is not there: installed, in a
// private folder at a fixed place relative to the program's own; in the build
// tree, beside the program.
std::string KeeperPath();
