// The files a Wayland session's still image comes in, checked before any
// decoder sees them: grim's binary PPM and the PNG the desktop portal
// writes. Outside bytes (another program writes them, and the portal's reply
// names the file): nothing is read past Size, and a file whose parts do not
// fit it is refused with nothing allocated for it. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The largest still image taken: a side, and the pixels a decoder may
// allocate (four 8K screens side by side fit; 512 MiB at four bytes a pixel).
constexpr std::uint32_t kMaxScreenshotSide = 65535;
constexpr std::uint64_t kMaxScreenshotPixels = std::uint64_t{1} << 27;
// The largest file read: far more than a screen's PNG ever takes.
constexpr std::uint64_t kMaxScreenshotFileBytes = std::uint64_t{256} << 20;

// Where the pixels of grim's PPM lie.
struct TPpmLayout {
  int Width = 0, Height = 0;
  std::size_t PixelsAt = 0;  // Width * Height * 3 bytes from here to the end
};

// The layout of a binary PPM as grim writes it: "P6", width, height and
// maxval 255, each after white space (no comments), one white space
// character, then exactly the pixels. False for anything else.
bool ReadPpmLayout(const std::uint8_t* Data, std::size_t Size, TPpmLayout& Layout);

// Empty when the bytes hold together as a PNG file: the signature, then
// chunks whose lengths and checksums fit the file, IHDR first with a sane
// size and format (sides 1..kMaxScreenshotSide, at most
// kMaxScreenshotPixels), PLTE where the format needs one, the IDAT chunks in
// one run, no critical chunk of another kind, and IEND last, at the file's
// end. Else what is wrong, in a few words.
std::string PngStructureProblem(const std::uint8_t* Data, std::size_t Size);

// PNG's CRC-32 of a chunk's type and data.
std::uint32_t PngCrc(const std::uint8_t* Data, std::size_t Size);
