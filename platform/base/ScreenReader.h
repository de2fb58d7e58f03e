// Where the screen's pixels come from, plain C++: the live X11 screen, a still
// image of the desktop, or a test's own screen all answer through this.
#pragma once

#include "Types.h"

// Which values an eyedropper reports: the display's own, as its pixels hold
// them, or the sRGB colour they show where the display has a colour profile.
enum class TColorSpace { Display, Srgb };

// Turns a display's own values into sRGB through its colour profile.
class IColorConversion {
 public:
  virtual ~IColorConversion() = default;
  // Count pixels (0x00BBGGRR) into Count red, green, blue triples in Rgb,
  // 0 to 1 for sRGB's range and beyond it for a colour outside sRGB.
  virtual void ToSrgb(const DWORD* Pixels, int Count, float* Rgb) = 0;
};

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
  // What turns the values at (x, y) into sRGB; none where they are sRGB
  // already: no profile, one equivalent to sRGB or refused, a still image.
  virtual IColorConversion* ColorConversion(int x, int y) {
    (void)x, (void)y;
    return nullptr;
  }
};
