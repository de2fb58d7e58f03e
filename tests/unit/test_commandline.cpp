// What the command line asks for, read before the toolkit starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

TCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "velmora");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, PickOptionsInBothSpellings) {
  const TCommandLine a = Parse({"--pick", "--format", "css-hsl", "--average", "3", "--copy", "--no-magnifier"});
  EXPECT_EQ(a.Action, TCommandLine::acPick);
  EXPECT_EQ(a.Format, TColorForm::CssHsl);
  EXPECT_EQ(a.Average, 3);
  EXPECT_TRUE(a.Copy);
  EXPECT_FALSE(a.Magnifier);
  const TCommandLine b = Parse({"--format=oklch", "--average=5", "--pick"});
  EXPECT_EQ(b.Action, TCommandLine::acPick);
  EXPECT_EQ(b.Format, TColorForm::Oklch);
  EXPECT_EQ(b.Average, 5);
  EXPECT_FALSE(b.Copy);
  EXPECT_TRUE(b.Magnifier);
  const TCommandLine plain = Parse({"--pick"});
  EXPECT_EQ(plain.Format, TColorForm::Html);
  EXPECT_EQ(plain.Average, 1);
  EXPECT_EQ(plain.ColourSpace, TColourSpace::Srgb);
  EXPECT_EQ(Parse({"--pick", "--colour-space", "display"}).ColourSpace, TColourSpace::Display);
  EXPECT_EQ(Parse({"--colour-space=display", "--colour-space=srgb", "--pick"}).ColourSpace, TColourSpace::Srgb);
}

TEST(CommandLine, TheToolkitsOwnOptionsPassWithTheirValues) {
  const TCommandLine c = Parse({"-platform", "offscreen", "--style=Fusion", "-reverse", "-display", ":3", "-qwindowtitle",
                                "x", "--pick", "-stylesheet=a.qss"});
  EXPECT_EQ(c.Action, TCommandLine::acPick);
  EXPECT_EQ(c.Platform, "offscreen");
  EXPECT_EQ(c.Display, ":3");
  EXPECT_EQ(Parse({}).Action, TCommandLine::acWindow);
  EXPECT_EQ(Parse({"-sync", "-nograb"}).Action, TCommandLine::acWindow);
}

TEST(CommandLine, HelpAndVersionWinOverEverythingButAMistake) {
  EXPECT_EQ(Parse({"--pick", "--help"}).Action, TCommandLine::acHelp);
  EXPECT_EQ(Parse({"-h"}).Action, TCommandLine::acHelp);
  EXPECT_EQ(Parse({"--version", "--pick"}).Action, TCommandLine::acVersion);
  EXPECT_EQ(Parse({"--help", "--bogus"}).Action, TCommandLine::acError);
}

TEST(CommandLine, MistakesAreOneLineEach) {
  const std::string huge(100000, 'x');
  const struct {
    std::vector<const char*> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"file.png"}, "unexpected argument 'file.png'"},
      {{"--pick", "--format", "HTML"}, "unknown form 'HTML' for --format"},
      {{"--pick", "--format"}, "option '--format' needs a value"},
      {{"--pick", "--average", "2"}, "--average takes 1, 3 or 5, not '2'"},
      {{"--pick", "--average="}, "--average takes 1, 3 or 5, not ''"},
      {{"--pick", "--averages=3"}, "unknown option '--averages=3'"},
      {{"--copy"}, "option '--copy' needs --pick"},
      {{"--average", "3", "--no-magnifier"}, "option '--average' needs --pick"},
      {{"-platform"}, "option '-platform' needs a value"},
      {{"-reverse=1"}, "unknown option '-reverse=1'"},
      // What was given is quoted safely: escaped, and cut with an ellipsis.
      {{"--pick", "--format=\x1b]0;owned\x07\n\xff"}, "unknown form '\\e]0;owned\\x07\\n\\xFF' for --format"},
      {{"--pick", "--format", huge.c_str()}, "unknown form '" + std::string(57, 'x') + "...' for --format"},
      {{huge.c_str()}, "unexpected argument '" + std::string(57, 'x') + "...'"},
      {{"--pick", "--colour-space"}, "option '--colour-space' needs a value"},
      {{"--pick", "--colour-space=sRGB"}, "--colour-space takes display or srgb, not 'sRGB'"},
      {{"--colour-space", "display"}, "option '--colour-space' needs --pick"},
      {{"--pick", "--colour-space=\x1b[7mX"}, "--colour-space takes display or srgb, not '\\e[7mX'"},
      {{"--pick", "--colour-space", huge.c_str()}, "--colour-space takes display or srgb, not '" + std::string(57, 'x') + "...'"},
  };
  for (const auto& k : cases) {
    const TCommandLine c = Parse(k.args);
    EXPECT_EQ(c.Action, TCommandLine::acError) << k.error;
    EXPECT_EQ(c.Error, k.error);
    EXPECT_EQ(c.Error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  EXPECT_EQ(Parse({"--pick", "--"}).Action, TCommandLine::acPick);
  EXPECT_EQ(Parse({"--"}).Action, TCommandLine::acWindow);
  // The program takes no operands: whatever follows is one too many.
  const TCommandLine c = Parse({"--", "--pick"});
  EXPECT_EQ(c.Action, TCommandLine::acError);
  EXPECT_EQ(c.Error, "unexpected argument '--pick'");
  EXPECT_EQ(Parse({"--pick", "--", "--"}).Error, "unexpected argument '--'");
}

TEST(CommandLine, HelpNamesEveryFormAndTheExitStatuses) {
  const std::string help = UsageText();
  for (const TColorFormInfo& f : kColorForms) EXPECT_NE(help.find(f.Name), std::string::npos) << f.Name;
  for (const char* s : {"--pick", "--format", "--average", "--copy", "--no-magnifier", "--colour-space=SPACE",
                        "Exit status", "-platform"})
    EXPECT_NE(help.find(s), std::string::npos) << s;
}

TEST(CommandLine, HelpFitsEightyColumns) {
  const std::string help = UsageText();
  size_t start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  EXPECT_EQ(start, help.size()) << "ends with a newline";
}

}  // namespace

namespace {

TEST(CommandLine, FormatTakesANameOrATemplateOfYourOwn) {
  struct Case { std::vector<const char*> args; const char* text; } cases[] = {
      {{"--pick", "--format", "name"}, "\xE2\x89\x88 steelblue"},
      {{"--pick", "--format=rgba(%r, %g, %b, 1)"}, "rgba(60, 120, 180, 1)"},
      {{"--pick", "--format", "0x%RR%GG%BB"}, "0x3C78B4"},
      {{"--pick", "--format", "name", "--format", "css-rgb"}, "rgb(60 120 180)"},  // the last one wins
      {{"--pick", "--format", "%r", "--format", "html"}, "#3C78B4"},
  };
  for (const Case& c : cases) {
    const TCommandLine line = Parse(c.args);
    ASSERT_EQ(line.Action, TCommandLine::acPick) << c.text;
    EXPECT_EQ(PickText(line, 60, 120, 180), c.text);
  }
  EXPECT_EQ(PickText(Parse({"--pick", "--format=name"}), 70, 130, 180), "steelblue");
  const TCommandLine bad = Parse({"--pick", "--format", "rgb(%r %g %q)"});
  EXPECT_EQ(bad.Action, TCommandLine::acError);
  EXPECT_EQ(bad.Error, "unknown placeholder '%q' in the template for --format");
  EXPECT_EQ(Parse({"--pick", "--format", "100%"}).Error, "a % with nothing after it in the template for --format");
}

TEST(CommandLine, ContrastReadsTwoColoursAndPrintsTheRatioAndVerdicts) {
  const TCommandLine line = Parse({"--contrast", "#777777", "white"});
  ASSERT_EQ(line.Action, TCommandLine::acContrast);
  EXPECT_EQ(ContrastReport(line.ContrastA, line.ContrastB),
            "4.47:1\nAA normal text: fail\nAA large text: pass\nAAA normal text: fail\nAAA large text: fail\n"
            "Non-text: pass\n");
  const TCommandLine passing = Parse({"--contrast", "rgb(118 118 118)", "#FFF"});
  EXPECT_EQ(ContrastReport(passing.ContrastA, passing.ContrastB),
            "4.54:1\nAA normal text: pass\nAA large text: pass\nAAA normal text: fail\nAAA large text: pass\n"
            "Non-text: pass\n");
  struct Case { std::vector<const char*> args; std::string error; } errors[] = {
      {{"--contrast", "#777777"}, "option '--contrast' needs two colours"},
      {{"--contrast", "#77777", "white"}, "cannot read the colour '#77777': a hex colour has 3 or 6 digits"},
      {{"--contrast", "white", "\x1b[31mred"}, "cannot read the colour '\\e[31mred': not a colour name, #RGB, #RRGGBB, rgb() or hsl()"},
      {{"--contrast", "white", "black", "--pick"}, "--contrast and --pick do not go together"},
      {{"--contrast", "white", "black", "--copy"}, "option '--copy' needs --pick"},
  };
  for (const Case& c : errors) {
    const TCommandLine e = Parse(c.args);
    EXPECT_EQ(e.Action, TCommandLine::acError) << c.error;
    EXPECT_EQ(e.Error, c.error);
  }
}

}  // namespace
