// The ICC structure check (ColorProfile.h's IccStructureProblem), which
// stands between a display's profile bytes and LittleCMS. A refusal says why
// in one safe line; what passes holds together by the harness's own reading
// of the header and the tag table, in 64-bit arithmetic.
#include <cstdint>
#include <string>

#include "ColorProfile.h"
#include "FuzzOracle.h"

namespace {

std::uint64_t Be32(const std::uint8_t* p) {
  return std::uint64_t{p[0]} << 24 | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 8 | p[3];
}

bool Holds(const std::uint8_t* d, std::uint64_t size) {
  if (size < 132 || size > (8u << 20) || Be32(d) != size) return false;
  if (d[36] != 'a' || d[37] != 'c' || d[38] != 's' || d[39] != 'p') return false;
  if (d[8] != 2 && d[8] != 4) return false;
  const std::string deviceClass(reinterpret_cast<const char*>(d + 12), 4), space(reinterpret_cast<const char*>(d + 16), 4),
      pcs(reinterpret_cast<const char*>(d + 20), 4);
  if (deviceClass != "mntr" && deviceClass != "scnr" && deviceClass != "spac") return false;
  if (space != "RGB " || (pcs != "XYZ " && pcs != "Lab ")) return false;
  const std::uint64_t count = Be32(d + 128), tableEnd = 132 + 12 * count;
  if (tableEnd > size) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t offset = Be32(d + 132 + 12 * i + 4), length = Be32(d + 132 + 12 * i + 8);
    if (offset < tableEnd || length < 8 || offset + length > size) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = IccStructureProblem(data, size);
  const bool holds = Holds(data, size);
  if (problem.empty()) fuzz::Check(holds, "a profile that does not hold together passed");
  else {
    fuzz::Check(!holds, "a profile that holds together was refused", problem);
    fuzz::CheckMessage(problem, 100, "the profile's problem");
  }
  return 0;
}
