// The one aiming model: its key table, what it reads where, the nudge's
// bounds, and how an aim ends, over a screen made of a formula.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "AimModel.h"

namespace {

// A screen 100 x 80 whose pixel (x, y) is RGB(x, y, 7); it counts its reads.
struct FormulaScreen : IScreenReader {
  int pixels = 0, blocks = 0;
  DWORD Pixel(int x, int y) override {
    ++pixels;
    return x < 0 || y < 0 || x >= 100 || y >= 80 ? CLR_INVALID : static_cast<DWORD>(RGB(x, y, 7));
  }
  void Block(int x, int y, int w, int h, DWORD* out) override {
    ++blocks;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int px = x + i, py = y + j;
        out[j * w + i] = px < 0 || py < 0 || px >= 100 || py >= 80 ? CLR_INVALID : static_cast<DWORD>(RGB(px, py, 7));
      }
  }
};

TEST(AimKeys, EachKeyHasOneMeaningAndShiftMultipliesTheStepByTen) {
  struct Case { TAimKey key; bool shift; int dx, dy; bool pick, cancel; } cases[] = {
      {TAimKey::Left, false, -1, 0, false, false},   {TAimKey::Right, false, 1, 0, false, false},
      {TAimKey::Up, false, 0, -1, false, false},     {TAimKey::Down, false, 0, 1, false, false},
      {TAimKey::Left, true, -10, 0, false, false},   {TAimKey::Right, true, 10, 0, false, false},
      {TAimKey::Up, true, 0, -10, false, false},     {TAimKey::Down, true, 0, 10, false, false},
      {TAimKey::Pick, false, 0, 0, true, false},     {TAimKey::Pick, true, 0, 0, true, false},
      {TAimKey::Cancel, false, 0, 0, false, true},   {TAimKey::Other, true, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    const TAimKeyAction a = AimKeyAction(c.key, c.shift);
    EXPECT_EQ(a.Dx, c.dx) << int(c.key) << c.shift;
    EXPECT_EQ(a.Dy, c.dy) << int(c.key) << c.shift;
    EXPECT_EQ(a.Pick, c.pick) << int(c.key);
    EXPECT_EQ(a.Cancel, c.cancel) << int(c.key);
    EXPECT_EQ(a.Moves(), c.dx != 0 || c.dy != 0) << int(c.key);
  }
}

TEST(AimKeys, TheMagnifiersGapFollowsTheScaleAndNeverFallsUnderEight) {
  struct Case { double perLogical; int gap; } cases[] = {{1, 16}, {1.25, 20}, {1.5, 24}, {2, 32}, {3, 48}, {0.5, 8}, {0.25, 8}};
  for (const Case& c : cases) EXPECT_EQ(MagnifierGap(c.perLogical), c.gap) << c.perLogical;
}

TEST(Aim, WhatASampleReadsDependsOnTheSizeAndTheMagnifier) {
  // Pixel (x, y) is RGB(x, y, 7): a square's mean is its centre.
  struct Case { int size; bool magnifier; int pixels, blocks, viewSide; } cases[] = {
      {1, false, 1, 0, 0},   // the common tick: one pixel
      {3, false, 0, 1, 3},   // the averaged square alone
      {5, false, 0, 1, 5},
      {1, true, 0, 1, kMagnifierSpan},  // the magnifier's view, the sample taken from it
      {5, true, 0, 1, kMagnifierSpan},
  };
  for (const Case& c : cases) {
    FormulaScreen screen;
    TAim aim;
    aim.Start(&screen, c.size, c.magnifier, true);
    EXPECT_TRUE(aim.PointerAt(Point(40, 30)));
    EXPECT_EQ(aim.Sample(), static_cast<DWORD>(RGB(40, 30, 7))) << c.size << c.magnifier;
    EXPECT_EQ(screen.pixels, c.pixels) << c.size << c.magnifier;
    EXPECT_EQ(screen.blocks, c.blocks) << c.size << c.magnifier;
    EXPECT_EQ(aim.View().Width, c.viewSide) << c.size << c.magnifier;
    if (c.viewSide) {
      EXPECT_EQ(aim.View().Left, 40 - c.viewSide / 2);
    }
  }
}

TEST(Aim, ALiveScreenIsReadAtEveryMoveAStillImageOnlyWhenThePixelChanges) {
  for (bool live : {true, false}) {
    FormulaScreen screen;
    TAim aim;
    std::vector<DWORD> told;
    aim.OnAim = [&](DWORD s) { told.push_back(s); };
    aim.Start(&screen, 1, false, live);
    aim.PointerAt(Point(10, 10));
    EXPECT_EQ(aim.PointerAt(Point(10, 10)), live) << "the same pixel again";
    EXPECT_EQ(screen.pixels, live ? 2 : 1);
    aim.PointerAt(Point(11, 10));
    // OnAim tells changes only, live or not.
    EXPECT_EQ(told, (std::vector<DWORD>{RGB(10, 10, 7), RGB(11, 10, 7)})) << live;
  }
}

TEST(Aim, ANudgeMovesTheAimNotThePointerAndStaysInsideItsBounds) {
  FormulaScreen screen;
  TAim aim;
  aim.Start(&screen, 1, true, false);
  EXPECT_FALSE(aim.Nudge(1, 0, Rect(0, 0, 100, 80))) << "nothing aimed at before the pointer is seen";
  aim.PointerAt(Point(98, 1));
  struct Step { int dx, dy, x, y; } steps[] = {
      {1, 0, 99, 1}, {10, 0, 99, 1}, {0, -10, 99, 0}, {-10, 10, 89, 10}, {-200, 200, 0, 79},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(aim.Nudge(s.dx, s.dy, Rect(0, 0, 100, 80)));
    EXPECT_EQ(aim.Aimed().X, s.x);
    EXPECT_EQ(aim.Aimed().Y, s.y);
    EXPECT_EQ(aim.Sample(), static_cast<DWORD>(RGB(s.x, s.y, 7)));
    EXPECT_EQ(aim.Pointer().X, 98) << "the pointer stays";
  }
  // The pointer moves again: the aim comes back under it.
  aim.PointerAt(Point(50, 40));
  EXPECT_EQ(aim.Aimed().X, 50);
  EXPECT_EQ(aim.Aimed().Y, 40);
}

TEST(Aim, APickTakesTheAimedSampleACancelTellsOnlyWhenAsked) {
  struct Case { const char* what; int action; bool told, picked; DWORD sample; } cases[] = {
      {"pick", 0, true, true, RGB(21, 20, 7)},
      {"cancel, telling", 1, true, false, RGB(21, 20, 7)},
      {"cancel, unheard", 2, false, false, 0},
  };
  for (const Case& c : cases) {
    FormulaScreen screen;
    TAim aim;
    int ends = 0;
    bool picked = false;
    DWORD sample = 0;
    aim.OnEnd = [&](bool p, DWORD s) { ++ends, picked = p, sample = s; };
    aim.Start(&screen, 1, true, false);
    EXPECT_FALSE(aim.Pick()) << "nothing aimed at yet: the pick waits";
    EXPECT_TRUE(aim.Active());
    aim.PointerAt(Point(20, 20));
    aim.Nudge(1, 0, Rect(0, 0, 100, 80));
    if (c.action == 0) EXPECT_TRUE(aim.Pick());
    else aim.Cancel(c.action == 1);
    EXPECT_FALSE(aim.Active()) << c.what;
    EXPECT_EQ(ends, c.told ? 1 : 0) << c.what;
    if (c.told) {
      EXPECT_EQ(picked, c.picked) << c.what;
      EXPECT_EQ(sample, c.sample) << c.what;
    }
    // An ended aim answers nothing more.
    EXPECT_FALSE(aim.PointerAt(Point(1, 1)));
    aim.Cancel(true);
    EXPECT_EQ(ends, c.told ? 1 : 0) << c.what;
  }
}

TEST(Aim, OffTheScreenTheSampleIsUnreadableAndTheViewHoldsWhatCouldBeRead) {
  FormulaScreen screen;
  TAim aim;
  aim.Start(&screen, 3, true, true);
  aim.PointerAt(Point(0, 0));
  EXPECT_EQ(aim.View().At(-1, -1), CLR_INVALID);
  EXPECT_EQ(aim.View().At(1, 1), static_cast<DWORD>(RGB(1, 1, 7)));
  EXPECT_EQ(aim.Sample(), static_cast<DWORD>(RGB(1, 1, 7))) << "the mean of the four readable pixels: 0.5 rounds up";
  aim.PointerAt(Point(-20, -20));
  EXPECT_EQ(aim.Sample(), CLR_INVALID);
}

// A profile's conversion made of a formula: red and green swapped, each
// channel squared (so a mean of converted pixels differs from the converted
// mean), then scaled; it counts its calls.
struct FormulaConversion : IColorConversion {
  float scale = 1.0f, offset = 0.0f;
  int calls = 0;
  void ToSrgb(const DWORD* p, int n, float* rgb) override {
    ++calls;
    for (int i = 0; i < n; ++i) {
      const float r = GetRValue(p[i]) / 255.0f, g = GetGValue(p[i]) / 255.0f, b = GetBValue(p[i]) / 255.0f;
      rgb[3 * i] = g * g * scale + offset;
      rgb[3 * i + 1] = r * r * scale + offset;
      rgb[3 * i + 2] = b * b * scale + offset;
    }
  }
};

struct ProfiledScreen : FormulaScreen {
  FormulaConversion conversion;
  IColorConversion* ColorConversion(int, int) override { return &conversion; }
};

// What the formula makes of RGB(x, y, 7) on the 0..255 scale, unrounded.
double Converted(int channel) { return channel / 255.0 * channel; }

TEST(AimInSrgb, EachPixelIsConvertedTheMeanTakenInSrgbAndRoundedOnce) {
  ProfiledScreen screen;
  TPixelBlock view;
  bool outOfGamut = true;
  // Display values ask the screen for no conversion at all.
  EXPECT_EQ(AimSample(&screen, Point(60, 30), 1, false, view, TColorSpace::Display, &outOfGamut),
            static_cast<DWORD>(RGB(60, 30, 7)));
  EXPECT_FALSE(outOfGamut);
  EXPECT_EQ(screen.conversion.calls, 0);
  const auto rounded = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  struct Case { int size; bool magnifier; } cases[] = {{1, false}, {1, true}, {3, false}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.magnifier);
    // The mean of the converted pixels of the square around (60, 30).
    double r = 0, g = 0, b = 0;
    const int half = c.size / 2, n = c.size * c.size;
    for (int y = 30 - half; y <= 30 + half; ++y)
      for (int x = 60 - half; x <= 60 + half; ++x) {
        r += Converted(y);
        g += Converted(x);
        b += Converted(7);
      }
    EXPECT_EQ(AimSample(&screen, Point(60, 30), c.size, c.magnifier, view, TColorSpace::Srgb, &outOfGamut),
              static_cast<DWORD>(RGB(rounded(r / n), rounded(g / n), rounded(b / n))));
    EXPECT_FALSE(outOfGamut);
    if (c.magnifier) EXPECT_EQ(view.At(60, 30), static_cast<DWORD>(RGB(60, 30, 7))) << "the view keeps the screen's own pixels";
  }
  // Over a black and white checker the two means part: 3 x 3 around a white
  // pixel holds five whites, so the mean of the converted pixels is 5/9 of
  // white (142), where the converted mean would be (5/9)^2 of it (79).
  struct Checker : ProfiledScreen {
    DWORD Pixel(int x, int y) override { return (x + y) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255); }
    void Block(int x, int y, int w, int h, DWORD* out) override { IScreenReader::Block(x, y, w, h, out); }
  } checker;
  EXPECT_EQ(AimSample(&checker, Point(10, 10), 3, false, view, TColorSpace::Srgb, &outOfGamut),
            static_cast<DWORD>(RGB(142, 142, 142)));
  // Off the screen: nothing to convert.
  EXPECT_EQ(AimSample(&screen, Point(-9, -9), 1, false, view, TColorSpace::Srgb, &outOfGamut), CLR_INVALID);
  EXPECT_EQ(AimSample(&screen, Point(-9, -9), 3, false, view, TColorSpace::Srgb, &outOfGamut), CLR_INVALID);
}

TEST(AimInSrgb, AColorOutsideSrgbIsClampedAndMarked) {
  const float rgbOf[][3] = {{0.5f, 0.5f, 0.5f}, {-0.001f, 1.001f, 0.5f}, {-0.003f, 0.5f, 0.5f},
                            {0.5f, 1.003f, 0.5f}, {-5.0f, 2.0f, 0.0f}, {NAN, 0.5f, 0.5f}};
  const struct { DWORD color; bool out; } want[] = {
      {RGB(128, 128, 128), false},  // 127.5 rounds up
      {RGB(0, 255, 128), false},    // within half a step of the range: rounds into it
      {RGB(0, 128, 128), true},     // -0.77 rounds to -1: clamped
      {RGB(128, 255, 128), true},   // 255.77
      {RGB(0, 255, 0), true},
      {RGB(0, 128, 128), true},     // a broken conversion's NaN: black, and marked
  };
  for (size_t i = 0; i < std::size(want); ++i) {
    bool out = !want[i].out;
    EXPECT_EQ(SrgbMean(rgbOf[i], 1, out), want[i].color) << i;
    EXPECT_EQ(out, want[i].out) << i;
  }
  // A mean is clamped as a whole: two pixels, one outside, the mean inside.
  const float pair[] = {1.2f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f};
  bool out = true;
  EXPECT_EQ(SrgbMean(pair, 2, out), static_cast<DWORD>(RGB(230, 128, 128)));
  EXPECT_FALSE(out);
  EXPECT_EQ(SrgbMean(pair, 0, out), CLR_INVALID);

  // Through the aim: a conversion that overshoots marks the sample, and the
  // mark goes with the next sample that fits.
  ProfiledScreen screen;
  screen.conversion.scale = 1.5f;
  TAim aim;
  std::vector<DWORD> told;
  aim.OnAim = [&](DWORD s) { told.push_back(s); };
  aim.Start(&screen, 1, false, true);
  aim.PointerAt(Point(90, 70));  // green 90^2/255 * 1.5 = 47.6, red 70^2/255 * 1.5: inside
  EXPECT_FALSE(aim.OutOfGamut());
  screen.conversion.scale = 3.0f;
  aim.PointerAt(Point(99, 10));  // green 99*99/255*3 = 115, still inside; red 10*10/255*3
  EXPECT_FALSE(aim.OutOfGamut());
  screen.conversion.offset = 0.9f;
  aim.PointerAt(Point(99, 10));
  EXPECT_TRUE(aim.OutOfGamut());
  EXPECT_EQ(GetGValue(aim.Sample()), 255);
  aim.SetColorSpace(TColorSpace::Display);
  aim.PointerAt(Point(99, 10));
  EXPECT_FALSE(aim.OutOfGamut());
  EXPECT_EQ(aim.Sample(), static_cast<DWORD>(RGB(99, 10, 7)));
  EXPECT_EQ(told.size(), 4u) << "each change of the sample or of its mark is told";
}

}  // namespace
