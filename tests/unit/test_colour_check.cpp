// Checking a colour: WCAG contrast, CSS names, reading a colour from text,
// and templates of the user's own.
#include <gtest/gtest.h>

#include <string>

#include "ColorContrast.h"
#include "ColorNames.h"
#include "ColorParse.h"
#include "ColorTemplate.h"
#include "ColorText.h"

namespace {

// Table-driven checks hold the colour functions to exact numbers, texts and error messages.
// Contrast ratios go on to verdicts and a printed text, names are looked up both by name and by
// value, and text is parsed into channels or refused with a reason. Two tests close a loop,
// feeding the named-colour table and the program's own CSS output back through ParseColor. The
// tests share no state, so each can run alone and in any order.
TColor Rgb(int r, int g, int b) { return RGB(r, g, b); }

// Made once by an independent implementation of WCAG 2.2's formulas (Python
// floats), not from this code.
TEST(Contrast, LuminanceAndRatioMatchAnIndependentImplementation) {
  // The luminance column belongs to the first colour only, while the ratio is (lighter + 0.05) /
  // (darker + 0.05) over both. For grey 119 on white that is 1.05 / 0.234475 = 4.478.
  struct Case { int r1, g1, b1, r2, g2, b2; double luminance, ratio; } cases[] = {
      {0, 0, 0, 255, 255, 255, 0, 21},
      {119, 119, 119, 255, 255, 255, 0.184474994500441, 4.4780894535772138},
      {118, 118, 118, 255, 255, 255, 0.18116424424986022, 4.5422249596052531},
      {60, 120, 180, 255, 255, 255, 0.17688887927546465, 4.6278160628807212},
      {255, 0, 0, 255, 255, 255, 0.21260000000000001, 3.9984767707539985},
      {0, 128, 0, 255, 255, 255, 0.15438342968146074, 5.1374027808245737},
      {0, 0, 255, 255, 255, 0, 0.0722, 8.0016366612111298},
      {128, 128, 128, 0, 0, 0, 0.21586050011389923, 5.3172100022779842},
      {10, 10, 10, 11, 11, 11, 0.0030352698354883748, 1.0058690363860938},  // both under the linear threshold
      {149, 149, 149, 0, 0, 0, 0.3005437944157765, 7.0108758883155291},
      {255, 255, 255, 255, 255, 255, 1, 1},
      {230, 126, 34, 44, 62, 80, 0.31860196402359392, 3.8557059400291993},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(RelativeLuminance(Rgb(c.r1, c.g1, c.b1)), c.luminance, 1e-12) << c.r1 << "," << c.g1 << "," << c.b1;
    // Either way round: the lighter is always on top.
    EXPECT_NEAR(ContrastRatio(Rgb(c.r1, c.g1, c.b1), Rgb(c.r2, c.g2, c.b2)), c.ratio, 1e-9);
    // Without ordering the two luminances first, black and white would give 21 one way round and
    // 1/21 the other.
    EXPECT_NEAR(ContrastRatio(Rgb(c.r2, c.g2, c.b2), Rgb(c.r1, c.g1, c.b1)), c.ratio, 1e-9);
  }
}

TEST(Contrast, VerdictsCompareUnroundedAndTheTextIsCutNotRounded) {
  // The limits behind the flags are 4.5 for AA text, 3 for AA large text, 7 for AAA text, 4.5 for
  // AAA large text and 3 for non-text. A ratio of 4.478 therefore passes only the two limits of 3.
  // Red on white is 3.9985 and must read 3.99, where rounding would show 4.00.
  struct Case { TColor fg, bg; const char* text; bool aa, aaLarge, aaa, aaaLarge, nonText; } cases[] = {
      // The classic pair either side of 4.5:1.
      {Rgb(119, 119, 119), Rgb(255, 255, 255), "4.47:1", false, true, false, false, true},
      {Rgb(118, 118, 118), Rgb(255, 255, 255), "4.54:1", true, true, false, true, true},
      // 4.4999999 and 4.5000109: a failing ratio never reads as 4.50.
      {Rgb(154, 108, 90), Rgb(255, 255, 255), "4.49:1", false, true, false, false, true},
      {Rgb(134, 93, 225), Rgb(255, 255, 255), "4.50:1", true, true, false, true, true},
      {Rgb(149, 149, 149), Rgb(0, 0, 0), "7.01:1", true, true, true, true, true},
      {Rgb(0, 0, 0), Rgb(255, 255, 255), "21.00:1", true, true, true, true, true},
      {Rgb(255, 255, 255), Rgb(255, 255, 255), "1.00:1", false, false, false, false, false},
      {Rgb(255, 0, 0), Rgb(255, 255, 255), "3.99:1", false, true, false, false, true},
  };
  for (const Case& c : cases) {
    // The same unrounded ratio feeds the text and the verdicts. Judging from a rounded value would
    // let 4.4999999 pass as 4.50.
    const double ratio = ContrastRatio(c.fg, c.bg);
    EXPECT_EQ(ContrastRatioText(ratio), c.text);
    EXPECT_EQ(MeetsWcag(ratio, TWcagCheck::AaNormalText), c.aa) << c.text;
    EXPECT_EQ(MeetsWcag(ratio, TWcagCheck::AaLargeText), c.aaLarge) << c.text;
    EXPECT_EQ(MeetsWcag(ratio, TWcagCheck::AaaNormalText), c.aaa) << c.text;
    EXPECT_EQ(MeetsWcag(ratio, TWcagCheck::AaaLargeText), c.aaaLarge) << c.text;
    EXPECT_EQ(MeetsWcag(ratio, TWcagCheck::NonText), c.nonText) << c.text;
  }
  // The limit itself passes. 4.499 would become 4.50 at two decimals, yet it must fail.
  EXPECT_FALSE(MeetsWcag(4.499, TWcagCheck::AaNormalText));
  EXPECT_TRUE(MeetsWcag(4.5, TWcagCheck::AaNormalText));
}

TEST(Names, EveryNameIsReadAndEveryNamedValueIsCalledExactly) {
  for (const TNamedColor& n : kCssNamedColors) {
    int r, g, b;
    std::string problem;
    // ASSERT stops the test here, because r, g and b have no value to compare if the parse fails.
    ASSERT_TRUE(ParseColor(n.Name, r, g, b, problem)) << n.Name;
    // Table values hold red in the high byte: steelblue (70, 130, 180) is 0x4682B4.
    EXPECT_EQ((unsigned long)(r << 16 | g << 8 | b), n.Rgb) << n.Name;
    // The returned name is looked up again instead of being compared with n.Name, which would fail
    // for the second of two names sharing a value. The fallback 1u << 24 is one above 0xFFFFFF, so
    // a name that is not found cannot match by chance.
    const TColorName called = NearestColorName(r, g, b);
    EXPECT_TRUE(called.Exact) << n.Name;
    // A value two names share is called by the first of them; both are its own.
    EXPECT_EQ(CssColorNamed(called.Name).value_or(1u << 24), n.Rgb) << n.Name;
    EXPECT_EQ(ColorNameText(r, g, b), called.Name);
  }
  // Values CSS fixes and a name added after SVG's list.
  EXPECT_EQ(CssColorNamed("RebeccaPurple").value_or(0), 0x663399u);
  // CSS and X11 disagree on gray and green; these are the CSS values, so a table taken from X11's
  // list would fail here.
  EXPECT_EQ(CssColorNamed("gray").value_or(0), 0x808080u);
  EXPECT_EQ(CssColorNamed("green").value_or(0), 0x008000u);
  // Transparent is a CSS keyword but has no single RGB value, and a misspelt name must not fall
  // back to a similar one.
  EXPECT_FALSE(CssColorNamed("transparent"));
  EXPECT_FALSE(CssColorNamed("bluee"));
  // Aqua and cyan share this value, so the answer depends on the order of the table: moving cyan
  // ahead of aqua changes the text.
  EXPECT_EQ(ColorNameText(0, 255, 255), "aqua");
}

TEST(Names, AnyOtherColorIsCalledByItsNearestNameMarkedAsNear) {
  // Each expected text carries the near mark in front of the name, even when a single channel is
  // off by one.
  struct Case { int r, g, b; const char* text; } cases[] = {
      {60, 120, 180, "\xE2\x89\x88 steelblue"},
      {70, 130, 181, "\xE2\x89\x88 steelblue"},  // one off steelblue (70, 130, 180)
      {254, 0, 0, "\xE2\x89\x88 red"},
      {1, 1, 1, "\xE2\x89\x88 black"},
      {250, 250, 250, "\xE2\x89\x88 snow"},
      {128, 0, 127, "\xE2\x89\x88 purple"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorNameText(c.r, c.g, c.b), c.text) << c.r << "," << c.g << "," << c.b;
    const TColorName n = NearestColorName(c.r, c.g, c.b);
    EXPECT_FALSE(n.Exact);
    // The distance must stay above zero for a colour that is not exact, however close it is.
    EXPECT_GT(n.DeltaE, 0);
  }
}

TEST(Parse, EveryCssSyntaxGivesTheSameColor) {
  // Short hex doubles each digit, so #fa0 is FF AA 00. Numbers out of range are clamped and halves
  // round up: 300, -5 and 127.5 give 255, 0 and 128, and 50% is 127.5, also 128. Hues wrap round
  // the circle: -150, 570 and 0.5833333turn all mean 210 degrees. The word none counts as zero.
  struct Case { const char* text; int r, g, b; } cases[] = {
      {"#3C78B4", 60, 120, 180},        {"#3c78b4", 60, 120, 180},       {"  #3C78B4\n", 60, 120, 180},
      {"#fa0", 255, 170, 0},            {"#3C78B4FF", 60, 120, 180},     {"#fa0f", 255, 170, 0},
      {"rgb(60 120 180)", 60, 120, 180}, {"rgb(60, 120, 180)", 60, 120, 180}, {"RGBA(60,120,180,1)", 60, 120, 180},
      {"rgb(60 120 180 / 100%)", 60, 120, 180}, {"rgb(50% 0% 100%)", 128, 0, 255}, {"rgb(23.5% 47.1% 70.6%)", 60, 120, 180},
      {"rgb(300 -5 127.5)", 255, 0, 128}, {"rgb(none 120 180)", 0, 120, 180}, {"rgb(6e1 1.2e+2 180)", 60, 120, 180},
      {"hsl(210 50% 47.1%)", 60, 120, 180}, {"hsl(210, 50%, 47.1%)", 60, 120, 180}, {"hsla(210deg 50% 47.1% / 1)", 60, 120, 180},
      {"hsl(0.5833333turn 50 47.1)", 60, 120, 180}, {"hsl(none 0% 50%)", 128, 128, 128}, {"hsl(-150 50% 47.1%)", 60, 120, 180},
      {"hsl(570 50% 47.1%)", 60, 120, 180}, {"steelblue", 70, 130, 180}, {"SteelBlue", 70, 130, 180},
      {"white", 255, 255, 255},
  };
  for (const Case& c : cases) {
    // -1 is no channel value, so a channel the parser leaves unwritten shows up as a mismatch.
    int r = -1, g = -1, b = -1;
    std::string problem;
    EXPECT_TRUE(ParseColor(c.text, r, g, b, problem)) << c.text << ": " << problem;
    EXPECT_EQ(r, c.r) << c.text;
    EXPECT_EQ(g, c.g) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
  }
}

TEST(Parse, AnythingElseIsRefusedWithWhatWasWrongAndNoColor) {
  // The text is a std::string so that a case can hold a NUL: "red" followed by one has four
  // characters and must be refused, where a C string would end early and read as plain red. Opaque
  // alpha is accepted elsewhere, but 80 in #3C78B480 is not opaque. The nan, inf, 0x10 and 1e999
  // rows matter because strtod-like readers accept such spellings or turn them into infinity.
  struct Case { std::string text; const char* problem; } cases[] = {
      {"", "no colour given"},
      {"   ", "no colour given"},
      {"#12", "a hex colour has 3 or 6 digits"},
      {"#12345", "a hex colour has 3 or 6 digits"},
      {"#GGGGGG", "a hex colour has only the digits 0-9 and A-F"},
      {"#3C78B480", "a translucent colour has no one value on the screen"},
      {"transparent", "a translucent colour has no one value on the screen"},
      {"rgb(1 2 3 / 0.5)", "a translucent colour has no one value on the screen"},
      {"bluee", "not a colour name, #RGB, #RRGGBB, rgb() or hsl()"},
      {"3C78B4", "not a colour name, #RGB, #RRGGBB, rgb() or hsl()"},
      {"lab(50% 0 0)", "only rgb() and hsl() are read"},
      {"rgb(1 2 3", "the brackets do not close at the end"},
      {"rgb(1 2 3))", "the brackets do not close at the end"},
      {"rgb(1 2)", "three values are needed"},
      {"rgb(1 2 3 4)", "three values are needed"},
      {"rgb(1, 2 3)", "the values are separated by commas or by spaces, not both"},
      {"rgb(1, 2, 3, 4, 5)", "three values are needed"},
      {"rgb(1 2 3 /)", "one alpha value follows the slash"},
      {"rgb(1, 2%, 3)", "rgb() with commas takes all numbers or all percentages"},
      {"rgb(none, 2, 3)", "none is not allowed between commas"},
      {"rgb(1px 2 3)", "rgb() takes numbers or percentages"},
      {"rgb(nan 2 3)", "a value is not a number"},
      {"rgb(inf 2 3)", "a value is not a number"},
      {"rgb(0x10 2 3)", "rgb() takes numbers or percentages"},
      {"rgb(. 2 3)", "a value is not a number"},
      {"rgb(1e999 2 3)", "a value is not a number"},
      {"hsl(210 50% 47.1px)", "saturation and lightness are percentages"},
      {"hsl(210, 50, 47.1)", "saturation and lightness are percentages"},
      {"hsl(210px 50% 47%)", "the hue is a number or an angle"},
      {std::string(1000, 'a'), "far too long for a colour"},
      {std::string("red\0", 4), "not a colour name, #RGB, #RRGGBB, rgb() or hsl()"},
      {"\xff\xfe", "not a colour name, #RGB, #RRGGBB, rgb() or hsl()"},
  };
  for (const Case& c : cases) {
    // The three sevens add up to 21, so a channel written before the error was found changes the
    // sum checked below.
    int r = 7, g = 7, b = 7;
    std::string problem;
    EXPECT_FALSE(ParseColor(c.text, r, g, b, problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
    EXPECT_EQ(r + g + b, 21) << "no channel is written for " << c.text;
  }
}

TEST(Parse, EveryCssFormTheProgramWritesIsReadBack) {
  // Steps of 5 reach both ends, 0 and 255, giving 52 colours in each of three forms.
  for (int v = 0; v < 256; v += 5)
    for (TColorForm form : {TColorForm::Html, TColorForm::CssRgb, TColorForm::CssHsl}) {
      // The factor 7 and the reversed blue keep the channels apart, so swapped channels are
      // noticed: v = 40 gives (40, 24, 215).
      const int r = v, g = (v * 7) % 256, b = 255 - v;
      // The HSL text must carry enough decimals for the parser to round back to the same three
      // integers.
      const std::u16string text = ColorFormText(form, r, g, b);
      int rr, gg, bb;
      std::string problem;
      // Copying UTF-16 units into chars one by one keeps the text intact only while the form is
      // plain ASCII.
      ASSERT_TRUE(ParseColor(std::string(text.begin(), text.end()), rr, gg, bb, problem)) << problem;
      EXPECT_EQ(rr, r);
      EXPECT_EQ(gg, g);
      EXPECT_EQ(bb, b);
    }
}

TEST(Templates, PlaceholdersStandForTheChannelsInEachNotation) {
  // All rows are filled with (60, 120, 180), which is 3C 78 B4 in hex; the case of the letters in
  // %RR or %rr sets the case of the digits. The %f forms divide by 255 and keep three decimals: 60
  // / 255 = 0.2353 becomes 0.235. A doubled %% yields one percent sign.
  struct Case { const char* tmpl; const char* text; } cases[] = {
      {"rgba(%r, %g, %b, 1)", "rgba(60, 120, 180, 1)"},
      {"0x%RR%GG%BB", "0x3C78B4"},
      {"#%rr%gg%bb", "#3c78b4"},
      {"vec3(%fr, %fg, %fb)", "vec3(0.235, 0.471, 0.706)"},
      {"100%% %r", "100% 60"},
      {"%r%g%b", "60120180"},
      {"%rrr", "3cr"},   // the longest placeholder first: %rr, then a plain r
      {"%rr%r", "3c60"},
      {"no placeholders at all %%", "no placeholders at all %"},
      {"%BB%GG%RR", "B4783C"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_TRUE(CheckColorTemplate(c.tmpl, problem)) << c.tmpl << ": " << problem;
    EXPECT_EQ(FillColorTemplate(c.tmpl, 60, 120, 180), c.text) << c.tmpl;
  }
  // The ends of the range keep their three decimals, and 128 / 255 = 0.50196 rounds up to 0.502.
  EXPECT_EQ(FillColorTemplate("%fr %fg %fb", 0, 255, 128), "0.000 1.000 0.502");
  EXPECT_TRUE(IsColorTemplate("%r"));
  EXPECT_FALSE(IsColorTemplate("css-rgb"));
}

TEST(Templates, AnUnknownPlaceholderIsNamed) {
  // The message names only what makes the placeholder unknown: %Rr is reported as %R, and %fx as
  // %f. Control characters, the direction override U+202E and bytes that form no valid UTF-8 are
  // written as escapes, since printed raw they could disturb the message. After the broken lead
  // byte in the \xC3 row, the r that follows is left out of the name.
  struct Case { const char* tmpl; const char* problem; } cases[] = {
      {"%x", "unknown placeholder '%x'"},
      {"rgb(%r, %g, %c)", "unknown placeholder '%c'"},
      {"%R", "unknown placeholder '%R'"},  // upper case is hex, two letters
      {"%Rr", "unknown placeholder '%R'"},
      {"%f", "unknown placeholder '%f'"},
      {"%fx", "unknown placeholder '%f'"},
      {"50%", "a % with nothing after it"},
      {"%\x1b", "unknown placeholder '%\\e'"},
      // A character of several bytes is named whole; a byte that starts none alone.
      {"%\xc3\xa9", "unknown placeholder '%\xc3\xa9'"},
      {"%\xe2\x82\xac%r", "unknown placeholder '%\xe2\x82\xac'"},
      {"%\xf0\x9f\x8e\xa8", "unknown placeholder '%\xf0\x9f\x8e\xa8'"},
      {"%\xe2\x80\xae", "unknown placeholder '%\\u202E'"},
      {"%\xc3", "unknown placeholder '%\\xC3'"},
      {"%\xc3r", "unknown placeholder '%\\xC3'"},
      {"%\xff\xa9", "unknown placeholder '%\\xFF'"},
      {"%\xc1\x8c", "unknown placeholder '%\\xC1'"},          // overlong: no character
      {"%\xed\xa0\x80", "unknown placeholder '%\\xED'"},     // a surrogate: no character
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(CheckColorTemplate(c.tmpl, problem)) << c.tmpl;
    EXPECT_EQ(problem, c.problem) << c.tmpl;
  }
}

}  // namespace
