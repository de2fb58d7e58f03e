// Where the screen's pixels come from, plain C++: the live X11 screen, a still
// image of the desktop, or a test's own screen all answer through this.
#pragma once

#include "Types.h"

class IScreenReader {
 public:
  virtual ~IScreenReader() = default;
  // 0x00BBGGRR, or CLR_INVALID outside the screen or when it cannot be read.
  virtual DWORD Pixel(int x, int y) = 0;
  // Width x Height pixels from (x, y), row by row into out, CLR_INVALID for
  // each one off the screen. The X11 reader asks once for the whole block.
  virtual void Block(int x, int y, int width, int height, DWORD* out) {
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) out[j * width + i] = Pixel(x + i, y + j);
  }
};
