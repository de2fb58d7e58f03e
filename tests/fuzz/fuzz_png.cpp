// The portal's screenshot file (ScreenshotFile.h's PngStructureProblem),
// which stands between the file the portal's reply names and the toolkit's
// PNG decoder. A refusal says why in one safe line; what passes is walked
// again here: every chunk's frame within the file, its checksum computed bit
// by bit, IHDR first and sane, IEND last at the very end.
#include <cstdint>
#include <string>

#include "FuzzOracle.h"
#include "ScreenshotFile.h"

namespace {

std::uint64_t Be32(const std::uint8_t* p) {
  return std::uint64_t{p[0]} << 24 | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 8 | p[3];
}

std::uint32_t BitwiseCrc(const std::uint8_t* p, std::uint64_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint64_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

bool Holds(const std::uint8_t* d, std::uint64_t size) {
  const std::string signature("\x89PNG\r\n\x1a\n", 8);
  if (size < 8 || std::string(reinterpret_cast<const char*>(d), 8) != signature) return false;
  std::uint64_t at = 8;
  bool first = true;
  while (at + 12 <= size) {
    const std::uint64_t length = Be32(d + at);
    if (at + 12 + length > size) return false;
    const std::string type(reinterpret_cast<const char*>(d + at + 4), 4);
    if (BitwiseCrc(d + at + 4, 4 + length) != Be32(d + at + 8 + length)) return false;
    if (first) {
      if (type != "IHDR" || length != 13) return false;
      const std::uint64_t w = Be32(d + at + 8), h = Be32(d + at + 12);
      if (w < 1 || h < 1 || w > 65535 || h > 65535 || w * h > (std::uint64_t{1} << 27)) return false;
      first = false;
    }
    at += 12 + length;
    if (type == "IEND") return length == 0 && at == size;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = PngStructureProblem(data, size);
  if (problem.empty()) fuzz::Check(Holds(data, size), "a PNG whose chunks do not fit the file passed");
  else fuzz::CheckMessage(problem, 80, "the PNG's problem");
  return 0;
}
