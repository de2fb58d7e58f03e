// A display's ICC colour profile, plain C++: its bytes checked before any
// library reads them, and the display's values converted into sRGB by
// LittleCMS 2, which is loaded (dlopen) only when a profile is read, so a
// display without one costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ScreenReader.h"

// The largest profile taken from a display. Measured display profiles with
// large tables stay far below it; anything larger is refused unread.
constexpr std::size_t kMaxProfileBytes = std::size_t{8} << 20;

// The LittleCMS 2 library loaded for a profile.
constexpr const char* kLittleCmsLibrary = "liblcms2.so.2";
struct TLittleCms;

// Whether the bytes hold together as a display's RGB profile: long enough,
// the size its header announces, the ICC signature, version 2 or 4, RGB
// values, an XYZ or Lab connection space, a display, input or colour-space
// class, and every tag inside the bytes. Empty when they do, else what is
// wrong in a few words. Outside input: nothing is read past Size.
std::string IccStructureProblem(const std::uint8_t* Data, std::size_t Size);

// What a display's profile does to the eyedropper's values.
enum class TProfileVerdict {
  Converts,     // the display's values are not sRGB: they are converted
  SameAsSrgb,   // sRGB or equivalent: the values are sRGB already and are left alone
  Refused,      // broken, truncated, or no display's RGB profile: the values stay the display's
  NoLittleCms,  // LittleCMS 2 could not be loaded: the values stay the display's
};

// Two colours closer than this (CIE 1976 Delta E) are one colour to the eye;
// a profile whose colours all lie this close to sRGB's is taken as sRGB, so
// its rounding differences never move a value by one for nothing.
constexpr double kSameAsSrgbDeltaE = 0.5;

class TDisplayProfile final : public IColorConversion {
 public:
  // Reads the profile's bytes (copied as needed). Library names the
  // LittleCMS 2 library to load.
  static std::unique_ptr<TDisplayProfile> Read(const std::uint8_t* Data, std::size_t Size,
                                               const char* Library = kLittleCmsLibrary);
  ~TDisplayProfile() override;
  TDisplayProfile(const TDisplayProfile&) = delete;
  TDisplayProfile& operator=(const TDisplayProfile&) = delete;

  TProfileVerdict Verdict() const { return verdict_; }
  // For Refused and NoLittleCms: why, in a few words.
  const std::string& Problem() const { return problem_; }
  // The largest difference from sRGB found over the colours compared; 0
  // when the profile could not be read.
  double DeltaEFromSrgb() const { return deltaE_; }

  // Display values to sRGB, relative colorimetric, in floating point and
  // unclamped (a colour outside sRGB lies outside 0..1). Only a profile
  // that Converts converts; any other copies the values as they are.
  void ToSrgb(const DWORD* Pixels, int Count, float* Rgb) override;

 private:
  TDisplayProfile() = default;
  void Build(const std::uint8_t* Data, std::size_t Size);
  TProfileVerdict verdict_ = TProfileVerdict::Refused;
  std::string problem_;
  std::string cmsError_;  // the first error LittleCMS logged for this profile
  double deltaE_ = 0;
  const TLittleCms* cms_ = nullptr;
  void* context_ = nullptr;
  void* transform_ = nullptr;
  // Colours converted, by their value: a slot per hash, the latest wins.
  struct Slot {
    std::uint32_t tag = 0;  // the colour with kCached set; 0: empty
    float rgb[3] = {};
  };
  static constexpr std::uint32_t kCached = 0x01000000u;
  static constexpr std::size_t kCacheSlots = 1024;
  static std::size_t SlotOf(std::uint32_t tag) { return (tag * 2654435761u) >> 22; }
  std::vector<Slot> cache_;
  std::vector<float> input_, output_;  // ToSrgb's buffers, kept between calls
  std::vector<int> missed_;
};
