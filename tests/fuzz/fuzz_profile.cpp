// The whole road of a display's profile: the structure check, then
// LittleCMS 2 (loaded by name, as the program loads it) reading the profile
// and building the conversion into sRGB. A refusal says why in one safe,
// bounded line, whatever LittleCMS said about the bytes; only what passed
// the check reaches LittleCMS; and a profile that converts gives the same
// bits for the same colour twice, while one refused leaves the values as
// they were.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "ColorProfile.h"
#include "FuzzOracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto p = TDisplayProfile::Read(data, size);
  const TProfileVerdict verdict = p->Verdict();
  fuzz::Check(verdict != TProfileVerdict::NoLittleCms, "LittleCMS 2 could not be loaded", p->Problem());
  const bool structure = IccStructureProblem(data, size).empty();
  if (verdict != TProfileVerdict::Refused) fuzz::Check(structure, "a profile the structure check refuses was used");
  if (verdict == TProfileVerdict::Refused) {
    // The check's words, or what LittleCMS could not do with its first
    // error quoted after them (120 characters of it).
    fuzz::CheckMessage(p->Problem(), 200, "the profile's problem");
  }
  const DWORD pixels[] = {0x000000, 0xFFFFFF, 0x3C78B4, 0x808080, 0x0000FF, 0x3C78B4};
  constexpr int kCount = sizeof pixels / sizeof pixels[0];
  float rgb[3 * kCount];
  p->ToSrgb(pixels, kCount, rgb);
  if (verdict == TProfileVerdict::Converts) {
    // The same colour, converted once and then from the cache, to the bit.
    fuzz::Check(std::memcmp(rgb + 3 * 2, rgb + 3 * 5, 3 * sizeof(float)) == 0, "one colour converted two ways");
  } else {
    for (int i = 0; i < kCount; ++i) {
      const float want[3] = {GetRValue(pixels[i]) / 255.0f, GetGValue(pixels[i]) / 255.0f, GetBValue(pixels[i]) / 255.0f};
      fuzz::Check(std::memcmp(rgb + 3 * i, want, sizeof want) == 0, "a profile not used changed a value");
    }
  }
  return 0;
}
