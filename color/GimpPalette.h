// GIMP's palette files (.gpl), as GIMP reads them and as GIMP, Inkscape,
// Krita, Aseprite and Scribus read what we write:
//
//   GIMP Palette            the first line, always
//   Name: Web page          optional, the second line
//   Columns: 8              optional, right after (0 to 255; 0 lets the program choose)
//   # a comment             anywhere after
//    60 120 180  Header     red green blue 0..255 and the colour's name, if any
//
// A file that breaks a rule is refused whole, with the number of the line
// that is wrong and what is wrong with it: nothing of it is half taken.
// Bytes in, palette out, no file touched, so a fuzzing harness can call it.
// Numbers are read and written by hand, in no locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Palette.h"

constexpr std::size_t kPaletteFileCap = 4 * 1024 * 1024;  // bytes
constexpr std::size_t kMostPaletteColors = 65536;

struct TGimpPaletteRead {
  bool Ok = false;
  TPalette Palette;    // Name empty when the file has no Name: line
  std::size_t Line = 0;  // where the problem is: 1 for the first line, 0 for the file as a whole
  std::string Problem;   // what is wrong there
  // "line 4: '2x' is not a number from 0 to 255"
  std::string Message() const;
};
TGimpPaletteRead ParseGimpPalette(std::string_view Bytes);

// The palette as a .gpl file; each colour with its name, or its nearest CSS name.
std::string GimpPaletteText(const TPalette& Palette);
