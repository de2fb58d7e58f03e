// A display's colour profile: which bytes are refused before LittleCMS reads
// them, what comes of colord's test profiles, and that a profile equivalent
// to sRGB is left alone. The profiles are colord-data's (CC0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "AimModel.h"
#include "ColorProfile.h"

namespace {

std::vector<std::uint8_t> Icc(const char* name) {
  std::ifstream f(std::string(VELMORA_ICC_DIR) + "/" + name, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EXPECT_FALSE(bytes.empty()) << name << " is missing: colord-data is installed by tools/setup.sh test";
  return bytes;
}

std::vector<std::uint8_t> Regression(const char* name) {
  std::ifstream f(std::string(VELMORA_FUZZ_DIR) + "/regressions/profile/" + name, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

std::unique_ptr<TDisplayProfile> Read(const std::vector<std::uint8_t>& b) {
  return TDisplayProfile::Read(b.data(), b.size());
}

void Put32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The display value converted as the eyedropper converts one pixel.
DWORD ToSrgb(TDisplayProfile& p, DWORD display, bool& outOfGamut) {
  float rgb[3];
  p.ToSrgb(&display, 1, rgb);
  return SrgbMean(rgb, 1, outOfGamut);
}

TEST(ColorProfile, BrokenBytesAreRefusedBeforeAnyLibraryReadsThem) {
  const std::vector<std::uint8_t> good = Icc("SwappedRedAndGreen.icc");
  ASSERT_GT(good.size(), 1000u);
  EXPECT_EQ(IccStructureProblem(good.data(), good.size()), "");
  const auto with = [&](auto change) {
    std::vector<std::uint8_t> b = good;
    change(b);
    return b;
  };
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* problem;  // the start of what is said
  } cases[] = {
      {"nothing", {}, "it is too short"},
      {"a header alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 128), "it is too short"},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 1000), "it is truncated (1000 of the"},
      {"a byte more", with([](auto& b) { b.push_back(0); }), "it is "},
      {"no signature", with([](auto& b) { b[36] = 'x'; }), "it is no ICC profile"},
      {"version 5", with([](auto& b) { b[8] = 5; }), "its ICC version 5"},
      {"a device link", with([](auto& b) { Put32(b, 12, 0x6C696E6B); }), "it is no display"},
      {"CMYK values", with([](auto& b) { Put32(b, 16, 0x434D594B); }), "its values are not RGB"},
      {"another connection space", with([](auto& b) { Put32(b, 20, 0x52474220); }), "its connection space"},
      {"a tag table past the end", with([](auto& b) { Put32(b, 128, 0x10000000); }), "its tag table"},
      {"a tag past the end", with([](auto& b) { Put32(b, 132 + 4, static_cast<std::uint32_t>(b.size() - 4)); }),
       "tag 1 of"},
      {"a tag inside the table", with([](auto& b) { Put32(b, 132 + 4, 130); }), "tag 1 of"},
      {"a tag's length wrapping round", with([](auto& b) { Put32(b, 132 + 8, 0xFFFFFFF0); }), "tag 1 of"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string problem = IccStructureProblem(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    const auto p = Read(c.bytes);
    EXPECT_EQ(p->Verdict(), TProfileVerdict::Refused);
    EXPECT_EQ(p->Problem(), problem);
    // Refused, the values stay the display's.
    bool out = true;
    EXPECT_EQ(ToSrgb(*p, RGB(200, 100, 50), out), static_cast<DWORD>(RGB(200, 100, 50)));
    EXPECT_FALSE(out);
  }
}

TEST(ColorProfile, ColordsTestProfilesConvertAsTheyShould) {
  const struct {
    const char* file;
    TProfileVerdict verdict;
    DWORD display, srgb;
    bool outOfGamut;
  } cases[] = {
      {"SwappedRedAndGreen.icc", TProfileVerdict::Converts, RGB(200, 100, 50), RGB(100, 200, 50), false},
      {"SwappedRedAndGreen.icc", TProfileVerdict::Converts, RGB(255, 255, 255), RGB(255, 255, 255), false},
      // sRGB's own colorants by another tool: half a step of difference that
      // would move near-black values by one; taken as sRGB and left alone.
      {"sRGB.icc", TProfileVerdict::SameAsSrgb, RGB(0, 255, 0), RGB(0, 255, 0), false},
      // Relative colorimetric: a white point alone changes nothing.
      {"Gamma5000K.icc", TProfileVerdict::SameAsSrgb, RGB(10, 20, 30), RGB(10, 20, 30), false},
      // Adobe RGB's green lies far outside sRGB: clamped and marked.
      {"AdobeRGB1998.icc", TProfileVerdict::Converts, RGB(0, 255, 0), RGB(0, 255, 0), true},
      {"AdobeRGB1998.icc", TProfileVerdict::Converts, RGB(255, 255, 255), RGB(255, 255, 255), false},
      {"AdobeRGB1998.icc", TProfileVerdict::Converts, RGB(200, 100, 50), RGB(227, 100, 42), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto p = Read(Icc(c.file));
    ASSERT_EQ(p->Verdict(), c.verdict) << p->Problem();
    bool out = !c.outOfGamut;
    if (c.verdict == TProfileVerdict::Converts) EXPECT_EQ(ToSrgb(*p, c.display, out), c.srgb);
    else out = c.outOfGamut;
    EXPECT_EQ(out, c.outOfGamut);
  }
}

TEST(ColorProfile, AColorConvertedAgainGivesTheSameBits) {
  // More colours than the profile remembers, each many times over, in
  // batches of a 5 x 5 square, against one conversion of them all.
  const auto p = Read(Icc("AdobeRGB1998.icc"));
  ASSERT_EQ(p->Verdict(), TProfileVerdict::Converts);
  std::mt19937 noise(7);
  std::vector<DWORD> colors(3000);
  for (DWORD& c : colors) c = noise() & 0xFFFFFF;
  std::vector<float> first(3 * colors.size());
  p->ToSrgb(colors.data(), static_cast<int>(colors.size()), first.data());
  for (int round = 0; round < 2000; ++round) {
    DWORD square[25];
    size_t from[25];
    for (int k = 0; k < 25; ++k) square[k] = colors[from[k] = noise() % 40 + (round % 75) * 40];
    float rgb[75];
    p->ToSrgb(square, 25, rgb);
    for (int k = 0; k < 25; ++k)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(rgb[3 * k + c], first[3 * from[k] + c]) << round << " " << k;
  }
}

TEST(ColorProfile, OnlyProfilesWithinHalfADeltaEOfSrgbAreTakenAsSrgb) {
  const auto srgb = Read(Icc("sRGB.icc"));
  EXPECT_GT(srgb->DeltaEFromSrgb(), 0.0) << "colord's sRGB is not LittleCMS's to the bit";
  EXPECT_LT(srgb->DeltaEFromSrgb(), kSameAsSrgbDeltaE);
  // Rec. 709 shares sRGB's primaries but not its curve: the darks differ.
  for (const char* other : {"Rec709.icc", "PAL-RGB.icc", "AdobeRGB1998.icc"}) {
    const auto p = Read(Icc(other));
    EXPECT_EQ(p->Verdict(), TProfileVerdict::Converts) << other;
    EXPECT_GT(p->DeltaEFromSrgb(), 5.0) << other;
  }
}

TEST(ColorProfile, WithoutLittleCmsTheValuesStayTheDisplays) {
  const std::vector<std::uint8_t> b = Icc("SwappedRedAndGreen.icc");
  const auto p = TDisplayProfile::Read(b.data(), b.size(), "liblcms2-none.so.0");
  EXPECT_EQ(p->Verdict(), TProfileVerdict::NoLittleCms);
  EXPECT_NE(p->Problem().find("LittleCMS 2 could not be loaded"), std::string::npos) << p->Problem();
  bool out = true;
  EXPECT_EQ(ToSrgb(*p, RGB(200, 100, 50), out), static_cast<DWORD>(RGB(200, 100, 50)));
  EXPECT_FALSE(out);
}

// Any X client can set a profile on the root window. LittleCMS's error text
// names a curve type read from the profile's bytes; here the type is
// ESC [ 7 m, which turned the terminal's text reverse when the message
// carried it as it was.
TEST(ColorProfile, LittleCmsTextFromTheProfileIsQuotedInTheProblem) {
  const std::vector<std::uint8_t> b = Regression("curve-type-escape.icc");
  ASSERT_EQ(IccStructureProblem(b.data(), b.size()), "");
  const auto p = Read(b);
  ASSERT_EQ(p->Verdict(), TProfileVerdict::Refused);
  EXPECT_EQ(p->Problem(), "LittleCMS cannot convert it to sRGB (Unknown curve type '\\e[7m')");
  for (unsigned char c : p->Problem()) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
}

TEST(ColorProfile, ScrambledTagsAreReadOrRefusedNeverTrusted) {
  // The header and tag table hold together, a tag's start (its type and
  // first values) is noise: what LittleCMS makes of it. Under the
  // sanitizers this is a small fuzz of what a hostile display could set.
  const std::vector<std::uint8_t> good = Icc("AdobeRGB1998.icc");
  const auto be32 = [&](size_t at) {
    return (std::uint32_t{good[at]} << 24) | (std::uint32_t{good[at + 1]} << 16) | (good[at + 2] << 8) | good[at + 3];
  };
  const std::uint32_t tags = be32(128);
  ASSERT_GT(tags, 0u);
  std::mt19937 noise(32);
  int refused = 0, read = 0;
  for (int round = 0; round < 120; ++round) {
    std::vector<std::uint8_t> b = good;
    const size_t entry = 132 + 12 * (noise() % tags);
    const std::uint32_t offset = be32(entry + 4), length = be32(entry + 8);
    for (int k = 0; k < 3; ++k) b[offset + noise() % std::min<std::uint32_t>(length, 16)] = static_cast<std::uint8_t>(noise());
    const auto p = Read(b), again = Read(b);
    ASSERT_NE(p->Verdict(), TProfileVerdict::NoLittleCms);
    // The same bytes read the same way twice: nothing uninitialised decides.
    ASSERT_EQ(p->Verdict(), again->Verdict()) << round;
    if (p->Verdict() == TProfileVerdict::Refused) {
      ++refused;
      EXPECT_FALSE(p->Problem().empty());
    } else {
      ++read;
      bool out = false, outAgain = false;
      EXPECT_EQ(ToSrgb(*p, RGB(30, 60, 90), out), ToSrgb(*again, RGB(30, 60, 90), outAgain)) << round;
      EXPECT_EQ(out, outAgain) << round;
    }
  }
  // Both ways out were taken.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}

}  // namespace
