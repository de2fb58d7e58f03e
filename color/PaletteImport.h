// A GIMP palette file from elsewhere, named by the user (a file dialog,
// `velmora --import FILE`), read whole and checked before any of it is
// kept: at most kPaletteFileCap bytes, a file (or a pipe) and not a
// folder, every line by GIMP's rules (GimpPalette.h). POSIX calls.
#pragma once

#include <string>

#include "Palette.h"

// The palette the file holds, named by its Name: line or else by the
// file's name without ".gpl"; false with Problem (one line, the file named
// in it: "cannot import 'a.gpl': line 4: ...") when it cannot be read.
bool ReadPaletteToImport(const std::string& Path, TPalette& Palette, std::string& Problem);
