/*
 * Checks the bytes of a screenshot file before its pixels are decoded. ReadPpmLayout parses a
 * binary PPM header and tells where the pixels start; PngStructureProblem walks a PNG's chunks and
 * checks their frames, checksums, order and header values without unpacking the image data. Both
 * compare a length with the bytes that remain before reading on, and neither copies a pixel.
 */
#include "ScreenshotFile.h"

#include <array>

namespace {

// Most significant byte first, so 00 00 01 00 is 256. The caller makes sure that four bytes are
// there.
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

// ISO 3309's CRC-32, as PNG takes it.
std::uint32_t PngCrc(const std::uint8_t* p, std::size_t n) {
  // Built once, at the first call: entry i is the remainder of the byte i, worked out from its
  // lowest bit up.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  // The register starts as all ones and is inverted at the end, so no bytes at all give 0.
  return c ^ 0xFFFFFFFFu;
}

namespace {

// Plain ASCII ranges, whatever the locale.
bool Letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The bit depths PNG allows for each colour type (none: no such type).
bool DepthAllowed(int colorType, int depth) {
  switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

}  // namespace

// Layout is written only on success. Comments in the header are refused, as only white space and
// digits are taken.
bool ReadPpmLayout(const std::uint8_t* Data, std::size_t Size, TPpmLayout& Layout) {
  std::size_t at = 2;
  const auto space = [&](std::size_t i) {
    return i < Size && (Data[i] == ' ' || Data[i] == '\n' || Data[i] == '\r' || Data[i] == '\t');
  };
  const auto digit = [&](std::size_t i) { return i < Size && Data[i] >= '0' && Data[i] <= '9'; };
  // A number no larger than `limit`, after at least one white space
  // character; one too large is refused, not cut short.
  const auto number = [&](std::uint32_t limit, std::uint32_t& out) {
    if (!space(at)) return false;
    while (space(at)) ++at;
    if (!digit(at)) return false;
    out = 0;
    for (; digit(at); ++at)
      if ((out = out * 10 + (Data[at] - '0')) > limit) return false;
    return true;
  };
  // The three numbers are read in file order by the condition below, since each call to number
  // moves at forward.
  std::uint32_t width = 0, height = 0, maxval = 0;
  if (Size < 2 || Data[0] != 'P' || Data[1] != '6' || !number(kMaxScreenshotSide, width) ||
      !number(kMaxScreenshotSide, height) || !number(255, maxval) || maxval != 255 || width == 0 || height == 0 ||
      !space(at))
    return false;
  // Exactly one white space character ends the header; skipping more could swallow a first pixel
  // byte of, say, 10, which is also a line feed.
  ++at;
  // Both sides are at most 65535, so the product fits in 64 bits.
  const std::uint64_t pixels = std::uint64_t{width} * height;
  // The size must match exactly: 2 x 2 pixels need 12 bytes after the header. The subtraction
  // cannot wrap, because space(at) has just found a byte there.
  if (pixels > kMaxScreenshotPixels || Size - at != pixels * 3) return false;
  Layout = {static_cast<int>(width), static_cast<int>(height), at};
  return true;
}

// Returns an empty string when the structure holds, else a phrase for the first problem met.
std::string PngStructureProblem(const std::uint8_t* Data, std::size_t Size) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!Data || Size < 8) return "it is too short to be a PNG file";
  for (int i = 0; i < 8; ++i)
    if (Data[i] != kSignature[i]) return "it is no PNG file";
  if (Size > kMaxScreenshotFileBytes) return "it is larger than 256 MiB";
  std::size_t at = 8, chunks = 0;
  bool header = false, palette = false, data = false, dataEnded = false;
  int colorType = 0;
  for (;;) {
    ++chunks;
    // A frame is 12 bytes: length, type and checksum, 4 each. at never passes Size, so the
    // subtraction cannot wrap; a file without IEND ends up here with nothing left.
    if (Size - at < 12) return "it ends inside a chunk's frame (chunk " + std::to_string(chunks) + ")";
    const std::uint32_t length = Be32(Data + at);
    const std::uint8_t* type = Data + at + 4;
    // The length is what libpng would allocate for the chunk: it must lie
    // within the file before anything reads it.
    if (length > 0x7FFFFFFFu || length > Size - at - 12)
      return "chunk " + std::to_string(chunks) + " runs past the end of the file";
    if (!Letter(type[0]) || !Letter(type[1]) || !Letter(type[2]) || !Letter(type[3]))
      return "chunk " + std::to_string(chunks) + " has no valid type";
    const std::string name(reinterpret_cast<const char*>(type), 4);
    const std::uint8_t* body = type + 4;
    // The checksum covers the type and the body but not the length, hence 4 + length bytes.
    if (PngCrc(type, 4 + std::size_t{length}) != Be32(body + length))
      return "the " + name + " chunk's checksum is wrong";
    // From here at is the start of the next chunk, while type and body still point into this one.
    at += 12 + std::size_t{length};
    // With IHDR first, colorType is known before a palette or image data is judged by it.
    if (chunks == 1 && name != "IHDR") return "it does not start with its IHDR chunk";
    if (name == "IHDR") {
      if (header) return "it has two IHDR chunks";
      header = true;
      if (length != 13) return "its IHDR chunk is not 13 bytes long";
      const std::uint32_t width = Be32(body), height = Be32(body + 4);
      if (width == 0 || height == 0 || width > kMaxScreenshotSide || height > kMaxScreenshotSide)
        return "its size is not 1 to 65535 pixels a side";
      if (std::uint64_t{width} * height > kMaxScreenshotPixels) return "it has more pixels than any screen";
      colorType = body[9];
      if (!DepthAllowed(colorType, body[8])) return "its colour type and bit depth are no PNG format";
      if (body[10] != 0 || body[11] != 0 || body[12] > 1) return "its compression, filter or interlace method is unknown";
    } else if (name == "PLTE") {
      if (palette || data) return "its palette is not one chunk before the image data";
      if (colorType == 0 || colorType == 4) return "a grey image has a palette";
      // Three bytes a colour, so at most 768.
      if (length == 0 || length % 3 != 0 || length > 3 * 256) return "its palette is not 1 to 256 colours";
      palette = true;
    } else if (name == "IDAT") {
      // Only an ancillary chunk after image data sets dataEnded, so IDAT, tEXt, IDAT is refused.
      if (dataEnded) return "its image data is not in one run of chunks";
      if (colorType == 3 && !palette) return "a palette image has no palette";
      data = true;
    } else if (name == "IEND") {
      if (length != 0) return "its IEND chunk is not empty";
      if (!data) return "it has no image data";
      // at is already past this chunk, so it equals Size only when IEND is the last thing in the
      // file.
      if (at != Size) return "bytes follow its IEND chunk";
      return {};
    } else if (type[0] & 0x20) {
      // An ancillary chunk: read or skipped by the decoder, within the file.
      if (data) dataEnded = true;
    } else {
      // A capital first letter marks a chunk the decoder may not skip.
      return "its " + name + " chunk is critical and unknown";
    }
  }
}
