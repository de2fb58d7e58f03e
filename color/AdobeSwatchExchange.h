// Adobe's swatch exchange file (.ase), which Illustrator, Photoshop,
// InDesign, Affinity and most design tools import. Big-endian throughout:
//
//   "ASEF", version 1.0 (two 16-bit numbers), the number of blocks (32 bits)
//   blocks: a 16-bit type, the 32-bit length of what follows, then
//     0xC001 group start:  name
//     0x0001 colour:       name, "RGB ", red, green and blue as 32-bit floats 0..1, type (2: normal)
//     0xC002 group end:    nothing
//   a name: its length in UTF-16 units with the closing zero (16 bits), then
//   the units, big-endian, and the zero
//
// The colours go in one group named after the palette: Illustrator files a
// colour outside any group under the last group it read. Plain C++.
#pragma once

#include <string>

#include "Palette.h"

std::string AdobeSwatchExchange(const TPalette& Palette);
