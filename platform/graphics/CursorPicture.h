// The program's cursor files as plain pictures of two colours: read with no
// toolkit, so the eyedropper can show before the toolkit has started (the
// grab of `velmora --pick`), and drawn into the toolkit's cursors later.
#pragma once

#include <string_view>
#include <vector>

struct TCursorPicture {
  int Width = 0, Height = 0;
  int HotX = 0, HotY = 0;  // the hot spot, in the picture's pixels
  std::vector<char> Pixels;  // row by row: '#' black, 'o' white, anything else clear

  char At(int X, int Y) const { return Pixels[static_cast<size_t>(Y * Width + X)]; }
  // The picture at Scale times its size, every pixel a block of pixels with
  // nothing smoothed; the hot spot the middle of its pixel's block.
  TCursorPicture Scaled(double Scale) const;
};

// A cursor file: a line "hotspot X Y", then one text row per pixel row, all
// of one length: '#' black, 'o' white, '.' transparent. False for text that
// is not one.
bool ParseCursorText(std::string_view Text, TCursorPicture& Picture);

// The program's cursor of that name (any case), as the program described
// it (Program.h); false when it has none such.
bool LoadCursorPicture(const char16_t* Name, TCursorPicture& Picture);
