// The program in two parts: a start that loads no toolkit, and everything
// that runs on the toolkit in a library of the program's own, which the start
// loads once it needs it (docs/program.md, "The start and the toolkit's
// part"). Plain C++.
#pragma once

#include <string>

// Loads the toolkit's part (the program's name, "-toolkit.so") from beside
// the program or from its private folder where it is installed, and
// answers the address of its entry point of that name; null when it cannot,
// with why in one line.
void* LoadToolkitPart(const char* Entry, std::string& Why);
