// grim's PPM (ScreenshotFile.h's ReadPpmLayout), read before the pixels
// are copied into an image. What is accepted is read again here from its
// header text, and the pixels it promises are exactly the bytes after it.
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzOracle.h"
#include "ScreenshotFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TPpmLayout ppm;
  if (!ReadPpmLayout(data, size, ppm)) return 0;
  fuzz::Check(ppm.PixelsAt > 0 && ppm.PixelsAt <= size, "the pixels lie outside the file");
  const std::string header(reinterpret_cast<const char*>(data), ppm.PixelsAt);
  const char last = header.back();
  fuzz::Check(last == ' ' || last == '\n' || last == '\r' || last == '\t', "the pixels do not follow one white space", header);
  std::istringstream in(header.substr(0, header.size() - 1));
  std::string magic, rest;
  long long width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  fuzz::Check(!in.fail() && !(in >> rest) && magic == "P6" && maxval == 255, "a header that is not P6 W H 255 passed", header);
  fuzz::Check(width == ppm.Width && height == ppm.Height && width >= 1 && height >= 1 && width <= 65535 && height <= 65535,
              "the size read is not the header's", header);
  fuzz::Check(static_cast<unsigned long long>(size - ppm.PixelsAt) == static_cast<unsigned long long>(width * height * 3),
              "the pixel bytes are not width x height x 3");
  fuzz::Check(static_cast<unsigned long long>(width * height) <= (1ull << 27), "more pixels than any screen passed");
  return 0;
}
