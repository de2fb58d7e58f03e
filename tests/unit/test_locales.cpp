// Every number the program reads or writes comes out the same whatever the
// user's locale: the toolkit sets the C library's locale from the
// environment at start, and a German, French or Turkish one writes "4,5"
// for printf's %g, stops strtod at the '.' and (the Turkish one) lowers no
// 'I'. Each locale is set here as the toolkit sets it, for the whole
// process, and everything is compared with what the C locale gives.
//
// The rows printed as "locale table:" are the report's table.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ColorContrast.h"
#include "ColorParse.h"
#include "ColorTemplate.h"
#include "ColorText.h"
#include "CommandLine.h"
#include "GimpPalette.h"
#include "HistoryFile.h"
#include "PaletteExport.h"

namespace {

constexpr const char* kLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"};
const int kColors[][3] = {{60, 120, 180}, {200, 30, 90}, {10, 250, 128}};
constexpr const char* kTexts[] = {
    "rgb(23.5% 47.1% 70.6%)", "rgb(23.5%, 47.1%, 70.6%)", "hsl(210 50% 47.1%)", "hsl(3.665rad 50% 47.1%)",
    "hsl(0.583turn, 50%, 47.1%)", "rgb(6e1 1.2e2 1.8E2)", "rgba(60 120 180 / 100%)", "hsl(233.3grad 50% 47.1%)",
    "INDIGO", "WHITE", "LightSlateGrey", "#3C78B4", "rgb(1,5 2 3)", "hsl(2,5 50% 50%)"};

// Everything that turns a number into text or text into a number, as one
// list of lines.
std::vector<std::string> Everything() {
  std::vector<std::string> lines;
  for (const auto& c : kColors) {
    for (const TColorFormInfo& f : kColorForms)
      lines.push_back(std::string(f.Name) + " " + ToUtf8(ColorFormText(f.Form, c[0], c[1], c[2])));
    lines.push_back("template " + FillColorTemplate("%fr %fg %fb %r %RR", c[0], c[1], c[2]));
    lines.push_back("contrast " + ContrastReport(RGB(c[0], c[1], c[2]), clWhite));
  }
  for (const char* text : kTexts) {
    int r = -1, g = -1, b = -1;
    std::string problem;
    const bool read = ParseColor(text, r, g, b, problem);
    lines.push_back(std::string(text) + " -> " +
                    (read ? std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) : problem));
  }
  for (const TWcagCheckInfo& check : kWcagChecks) lines.push_back(WcagCheckText(check));
  for (double v : {2.25, 0.0625, -0.0004, 123.456}) lines.push_back(ToUtf8(FixedText(v, 2, true)));
  // The command line as it is read and answered.
  const char* argv[] = {"velmora", "--contrast", "rgb(23.5% 47.1% 70.6%)", "black"};
  const TCommandLine line = ParseCommandLine(4, argv);
  lines.push_back("--contrast " + ContrastReport(line.ContrastA, line.ContrastB));
  // The history's file and the palettes' files and exports, written and read
  // back; the names with the capital I the Turkish locale lowers otherwise.
  const std::string history = HistoryFileText({{RGB(60, 120, 180), 1799101800}, {RGB(200, 30, 90), 0}});
  lines.push_back("history " + history);
  for (const THistoryEntry& e : ParseHistoryFile(history + "#c81e5A 2027-01-04T22:30:00Z\n").Entries)
    lines.push_back("history read " + std::to_string(e.Color) + " " + UtcTimeText(e.Time));
  TPalette palette;
  palette.Name = "INDIGO Ink";
  palette.Columns = 12;
  palette.Colors = {{RGB(60, 120, 180), "HEADER IIII"}, {RGB(75, 0, 130), ""}, {RGB(255, 255, 255), "Ivory I"}};
  for (TPaletteFormat f : {TPaletteFormat::Gpl, TPaletteFormat::Css, TPaletteFormat::Json, TPaletteFormat::Ase}) {
    std::string hex;
    for (unsigned char b : PaletteFileBytes(f, palette)) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    lines.push_back("palette " + hex);
  }
  const TGimpPaletteRead read = ParseGimpPalette("GIMP Palette\nName: X\nColumns: 12\n 60 120 180 I\n1 2 300\n");
  lines.push_back("gpl read " + read.Message() + " " + std::to_string(read.Palette.Colors.size()));
  return lines;
}

struct Locales : ::testing::Test {
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(Locales, EveryNumberReadAndWrittenIsTheCLocalesInEachLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  const std::vector<std::string> c = Everything();
  // What C gives is right to begin with: the reader's example, whole.
  int r, g, b;
  std::string problem;
  ASSERT_TRUE(ParseColor("rgb(23.5% 47.1% 70.6%)", r, g, b, problem));
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{60, 120, 180}));
  EXPECT_EQ(WcagCheckText(kWcagChecks[0]), "AA normal text (4.5:1)");
  EXPECT_EQ(WcagCheckText(kWcagChecks[2]), "AAA normal text (7:1)");
  for (const char* name : kLocales) {
    SCOPED_TRACE(name);
    // The locale is made by the fixture (tests/make_locales.sh); a missing
    // one is a failure, never a pass.
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << "the locale is missing (LOCPATH=" << std::getenv("LOCPATH") << ")";
    // The locale does change what the C library writes, so the comparison below means something.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 4.5);
    EXPECT_STREQ(probe, "4,5");
    const std::vector<std::string> here = Everything();
    ASSERT_EQ(here.size(), c.size());
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(here[i], c[i]);
    std::setlocale(LC_ALL, "C");
  }
}

// The manual's example of every form ("For red 60, green 120, blue 180:"
// then ".B name" and the text on the line after) is what the program writes
// in each locale.
TEST_F(Locales, TheManualsExamplesOfTheFormsAreWhatTheProgramWrites) {
  std::ifstream manual(VELMORA_MANUAL, std::ios::binary);
  ASSERT_TRUE(manual) << VELMORA_MANUAL;
  std::vector<std::string> lines;
  for (std::string line; std::getline(manual, line);) lines.push_back(line);
  size_t at = 0;
  while (at < lines.size() && lines[at] != "For red 60, green 120, blue 180:") ++at;
  ASSERT_LT(at, lines.size()) << "the manual's examples of the forms";
  for (const char* name : {"C", kLocales[0], kLocales[1], kLocales[2]}) {
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name;
    for (size_t f = 0; f < kColorForms.size(); ++f) {
      std::string want = ".B ";
      for (const char* c = kColorForms[f].Name; *c; ++c) want += *c == '-' ? std::string("\\-") : std::string(1, *c);
      const size_t i = at + 1 + 2 * f;
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lines[i], want) << name;
      std::string example = lines[i + 1];
      example.pop_back();  // the comma after each, the full stop after the last
      EXPECT_EQ(example, ToUtf8(ColorFormText(kColorForms[f].Form, 60, 120, 180))) << name << " " << kColorForms[f].Name;
    }
  }
}

// The table: each locale's eleven forms of three colours, the contrast
// report of the reader's example against black, and that example read.
TEST_F(Locales, Table) {
  for (const char* name : {"C", kLocales[0], kLocales[1], kLocales[2]}) {
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name;
    for (const auto& c : kColors) {
      std::string row;
      for (const TColorFormInfo& f : kColorForms) row += (row.empty() ? "" : " | ") + ToUtf8(ColorFormText(f.Form, c[0], c[1], c[2]));
      std::printf("locale table: %s forms %s\n", name, row.c_str());
    }
    int r, g, b;
    std::string problem;
    ParseColor("rgb(23.5% 47.1% 70.6%)", r, g, b, problem);
    std::string report = ContrastReport(RGB(r, g, b), clBlack);
    for (char& ch : report) ch = ch == '\n' ? ';' : ch;
    std::printf("locale table: %s rgb(23.5%% 47.1%% 70.6%%) -> %d,%d,%d; against black %s\n", name, r, g, b, report.c_str());
  }
}

}  // namespace
