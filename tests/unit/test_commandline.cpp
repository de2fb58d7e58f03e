// What the command line asks for, read before the toolkit starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Checks argument lists from the words typed to the answer printed. Parse puts the program's name
// in slot 0, as argv has it, so a test lists just what follows it. The list it passes has a count
// but no closing null pointer, so the parser has to go by the count. The first tests look at the
// fields of the TCommandLine that comes back. Later ones hand it on to PickText, ContrastReport,
// PrintHistory, ExportPalette or ImportPalette, and the commands that touch stores run on a
// fixture whose folders belong to the test.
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
  // Here --pick comes last, after options that are refused without it. Whether an option has the
  // action it needs can therefore be settled only once the whole line is read.
  const TCommandLine b = Parse({"--format=oklch", "--average=5", "--pick"});
  EXPECT_EQ(b.Action, TCommandLine::acPick);
  EXPECT_EQ(b.Format, TColorForm::Oklch);
  EXPECT_EQ(b.Average, 5);
  EXPECT_FALSE(b.Copy);
  EXPECT_TRUE(b.Magnifier);
  // The defaults of a bare --pick: the Html form, a single pixel rather than an average, and sRGB.
  const TCommandLine plain = Parse({"--pick"});
  EXPECT_EQ(plain.Format, TColorForm::Html);
  EXPECT_EQ(plain.Average, 1);
  EXPECT_EQ(plain.ColorSpace, TColorSpace::Srgb);
  EXPECT_EQ(Parse({"--pick", "--colour-space", "display"}).ColorSpace, TColorSpace::Display);
  // A repeated option is no mistake: the later value replaces the earlier one, so display followed
  // by srgb gives Srgb.
  EXPECT_EQ(Parse({"--colour-space=display", "--colour-space=srgb", "--pick"}).ColorSpace, TColorSpace::Srgb);
}

TEST(CommandLine, TheToolkitsOwnOptionsPassWithTheirValues) {
  // Toolkit options come with a value in the next word, a value after '=', or none. The parser has
  // to know which ones take a word: if "offscreen" were not consumed with -platform, it would be
  // refused as an unexpected argument and --pick would never count.
  const TCommandLine c = Parse({"-platform", "offscreen", "--style=Fusion", "-reverse", "-display", ":3", "-qwindowtitle",
                                "x", "--pick", "-stylesheet=a.qss"});
  EXPECT_EQ(c.Action, TCommandLine::acPick);
  // The values of -platform and -display are also kept in the result, not merely stepped over.
  EXPECT_EQ(c.Platform, "offscreen");
  EXPECT_EQ(c.Display, ":3");
  EXPECT_EQ(Parse({}).Action, TCommandLine::acWindow);
  EXPECT_EQ(Parse({"-sync", "-nograb"}).Action, TCommandLine::acWindow);
}

// Help and version win on either side of --pick, but reading goes on after them: in the last case
// --bogus follows --help and still turns the result into an error.
TEST(CommandLine, HelpAndVersionWinOverEverythingButAMistake) {
  EXPECT_EQ(Parse({"--pick", "--help"}).Action, TCommandLine::acHelp);
  EXPECT_EQ(Parse({"-h"}).Action, TCommandLine::acHelp);
  EXPECT_EQ(Parse({"--version", "--pick"}).Action, TCommandLine::acVersion);
  EXPECT_EQ(Parse({"--help", "--bogus"}).Action, TCommandLine::acError);
}

TEST(CommandLine, MistakesAreOneLineEach) {
  // Far longer than any message should be. The quoted part is cut to 57 characters and three dots,
  // 60 in all, whether it was an option's value or a stray argument.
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
    // This matters for the case whose value holds a real newline: it must come out as a backslash
    // and an n, or the message would break into two lines.
    EXPECT_EQ(c.Error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  // A closing -- with nothing after it changes nothing: the action stays what the words before it
  // made it.
  EXPECT_EQ(Parse({"--pick", "--"}).Action, TCommandLine::acPick);
  EXPECT_EQ(Parse({"--"}).Action, TCommandLine::acWindow);
  // The program takes no operands: whatever follows is one too many.
  const TCommandLine c = Parse({"--", "--pick"});
  // After -- even a known option is an operand, so --pick is refused instead of starting a pick.
  EXPECT_EQ(c.Action, TCommandLine::acError);
  EXPECT_EQ(c.Error, "unexpected argument '--pick'");
  // Only the first -- ends the options; the second is an operand like any other word and is
  // refused by name.
  EXPECT_EQ(Parse({"--pick", "--", "--"}).Error, "unexpected argument '--'");
}

TEST(CommandLine, HelpNamesEveryFormAndTheExitStatuses) {
  const std::string help = UsageText();
  // Runs over the table of forms itself, so a form added there without a word in the help fails
  // here. The search is for a plain substring, wherever it stands in the text.
  for (const TColorFormInfo& f : kColorForms) EXPECT_NE(help.find(f.Name), std::string::npos) << f.Name;
  for (const char* s : {"--pick", "--format", "--average", "--copy", "--no-magnifier", "--colour-space=SPACE",
                        "Exit status", "-platform"})
    EXPECT_NE(help.find(s), std::string::npos) << s;
}

TEST(CommandLine, HelpFitsEightyColumns) {
  const std::string help = UsageText();
  size_t start = 0;
  // Each round measures from start up to the next newline, which is not counted, then steps past
  // it. For "ab\ncd\n" the lengths are 2 and 2 and start ends at 6, the size of the text. Lengths
  // are in bytes.
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  // The loop never measures text after the last newline. Requiring start to reach the end rules
  // out such a tail, so no long last line can slip by.
  EXPECT_EQ(start, help.size()) << "ends with a newline";
}

}  // namespace

namespace {

// The colour 60, 120, 180 is 3C 78 B4 in hex and is not exactly a named one, so its name carries
// the almost-equal sign, written here as its UTF-8 bytes. The two cases with a repeated --format
// check that a later form fully displaces an earlier name or template.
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
    // Stops the test here, since the text of a line that failed to parse would say nothing about
    // the form.
    ASSERT_EQ(line.Action, TCommandLine::acPick) << c.text;
    EXPECT_EQ(PickText(line, 60, 120, 180), c.text);
  }
  // Steelblue is exactly 70, 130, 180, so the name stands without the almost-equal sign.
  EXPECT_EQ(PickText(Parse({"--pick", "--format=name"}), 70, 130, 180), "steelblue");
  // A template is checked while the command line is read, so a bad placeholder is reported before
  // any colour is picked.
  const TCommandLine bad = Parse({"--pick", "--format", "rgb(%r %g %q)"});
  EXPECT_EQ(bad.Action, TCommandLine::acError);
  EXPECT_EQ(bad.Error, "unknown placeholder '%q' in the template for --format");
  EXPECT_EQ(Parse({"--pick", "--format", "100%"}).Error, "a % with nothing after it in the template for --format");
}

TEST(CommandLine, ContrastReadsTwoColorsAndPrintsTheRatioAndVerdicts) {
  const TCommandLine line = Parse({"--contrast", "#777777", "white"});
  ASSERT_EQ(line.Action, TCommandLine::acContrast);
  // The ratio is about 4.478 and prints as 4.47, cut rather than rounded. Cutting keeps a ratio
  // just under a limit from being shown as having reached it next to a "fail".
  EXPECT_EQ(ContrastReport(line.ContrastA, line.ContrastB),
            "4.47:1\nAA normal text: fail\nAA large text: pass\nAAA normal text: fail\nAAA large text: fail\n"
            "Non-text: pass\n");
  // One step darker, 118 instead of 119, gives about 4.54 and crosses 4.5. That is the limit for
  // AA normal text and for AAA large text, so exactly those two verdicts change. The colours are
  // also spelled in two other ways, rgb() and three hex digits.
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

// ---- the history and the palettes from the command line ----

#include "HistoryCommands.h"
#include "HistoryFile.h"
#include "StoreFixture.h"

namespace {

TEST(CommandLine, HistoryExportAndImportTakeTheirOptions) {
  const TCommandLine history = Parse({"--history", "--format", "css-hsl"});
  EXPECT_EQ(history.Action, TCommandLine::acHistory);
  EXPECT_EQ(history.Format, TColorForm::CssHsl);
  const TCommandLine exported = Parse({"--export", "Web page", "--as", "css"});
  EXPECT_EQ(exported.Action, TCommandLine::acExport);
  EXPECT_EQ(exported.ExportName, "Web page");
  EXPECT_EQ(exported.ExportFormat, TPaletteFormat::Css);
  // --as may come before the --export it belongs to, just as pick options may come before --pick.
  const TCommandLine spelled = Parse({"--as=ase", "--export=history"});
  // To the parser "history" is a name like any other; it is ExportPalette that takes it to mean
  // the history.
  EXPECT_EQ(spelled.ExportName, "history");
  EXPECT_EQ(spelled.ExportFormat, TPaletteFormat::Ase);
  EXPECT_EQ(Parse({"--export", "x"}).ExportFormat, TPaletteFormat::Gpl);
  const TCommandLine imported = Parse({"--import", "tango.gpl"});
  EXPECT_EQ(imported.Action, TCommandLine::acImport);
  EXPECT_EQ(imported.ImportFile, "tango.gpl");
  // A lone dash is taken as the value, not as an option or a missing file.
  EXPECT_EQ(Parse({"--import=-"}).ImportFile, "-");
  EXPECT_TRUE(Parse({"--pick"}).History);
  EXPECT_FALSE(Parse({"--pick", "--no-history"}).History);
}

// When two actions clash, the message does not follow the order typed: --history --pick is
// reported with --pick first. An option tied to an action is refused both when no action is given
// and when a different one is.
TEST(CommandLine, HistoryAndPaletteMistakesAreOneLineEach) {
  const struct {
    std::vector<const char*> args;
    std::string error;
  } cases[] = {
      {{"--history", "--pick"}, "--pick and --history do not go together"},
      {{"--export", "x", "--import", "f"}, "--export and --import do not go together"},
      {{"--contrast", "white", "black", "--history"}, "--contrast and --history do not go together"},
      {{"--as", "css"}, "option '--as' needs --export"},
      {{"--history", "--as", "css"}, "option '--as' needs --export"},
      {{"--export", "x", "--as", "xml"}, "--as takes gpl, css, json or ase, not 'xml'"},
      {{"--export", "x", "--as"}, "option '--as' needs a value"},
      {{"--export"}, "option '--export' needs the name of a palette, or history"},
      {{"--import"}, "option '--import' needs a file"},
      {{"--import="}, "option '--import' needs a file, not ''"},
      {{"--no-history"}, "option '--no-history' needs --pick"},
      {{"--history", "--no-history"}, "option '--no-history' needs --pick"},
      {{"--history", "--copy"}, "option '--copy' needs --pick"},
      {{"--format", "html"}, "option '--format' needs --pick or --history"},
      {{"--export", "x", "--format", "html"}, "option '--format' needs --pick or --history"},
      {{"--exports=x"}, "unknown option '--exports=x'"},
      {{"--history", "--format", "hex"}, "unknown form 'hex' for --format"},
  };
  for (const auto& k : cases) {
    const TCommandLine c = Parse(k.args);
    EXPECT_EQ(c.Action, TCommandLine::acError) << k.error;
    EXPECT_EQ(c.Error, k.error);
  }
  EXPECT_EQ(Parse({"--history", "--help"}).Action, TCommandLine::acHelp);
}

TEST(CommandLine, HelpNamesTheHistoryAndPaletteOptionsAndWhereTheyAreKept) {
  const std::string help = UsageText();
  for (const char* s : {"--history", "--no-history", "--export=NAME", "--as=FORMAT", "gpl", "css", "json", "ase", "--import=FILE",
                        "$XDG_STATE_HOME/velmora/history", "~/.local/state/velmora/history", "$XDG_DATA_HOME/velmora/palettes"})
    EXPECT_NE(help.find(s), std::string::npos) << s;
}

// The commands themselves, on stores in folders of the test's own.
struct StoreCommands : ::testing::Test {
  // Must stay the first member: the two stores below build their paths from it, and since members
  // are destroyed in reverse order the folder also outlives them.
  TestFolder tmp;
  THistoryStore history{{tmp / "state/velmora", {}}};
  TPaletteStore palettes{{tmp / "data/velmora/palettes", {}}};
  // Gives the sorted names in the palette folder, leaving out those that begin with a dot. A
  // folder that does not exist yet, as before the first palette is saved, gives an empty list and
  // no failure.
  std::vector<std::string> PaletteFiles() {
    std::vector<std::string> names;
    if (DIR* d = ::opendir((tmp / "data/velmora/palettes").c_str())) {
      while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      ::closedir(d);
    }
    // readdir promises no order, so without sorting two equal listings could compare as different.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StoreCommands, HistoryPrintsNewestFirstInTheFormAsked) {
  // A history nothing was ever added to prints nothing at all, not even an empty line.
  EXPECT_EQ(PrintHistory(Parse({"--history"}), history).Out, "");
  history.Add(RGB(200, 30, 90), 1);
  history.Add(RGB(60, 120, 180), 2);
  struct Case { std::vector<const char*> args; std::string out; } cases[] = {
      {{"--history"}, "#3C78B4\n#C81E5A\n"},
      {{"--history", "--format", "css-hsl"}, "hsl(210 50% 47.1%)\nhsl(338.8 73.9% 45.1%)\n"},
      {{"--history", "--format", "name"}, "\xE2\x89\x88 steelblue\n\xE2\x89\x88 crimson\n"},
      {{"--history", "--format", "%r,%g,%b"}, "60,120,180\n200,30,90\n"},
  };
  for (const Case& c : cases) {
    const TCommandAnswer a = PrintHistory(Parse(c.args), history);
    EXPECT_EQ(a.Status, 0);
    EXPECT_EQ(a.Out, c.out);
    EXPECT_TRUE(a.Errors.empty());
  }
}

TEST_F(StoreCommands, AHistoryPartlyReadPrintsTheRestOneThatCannotBeReadIsStatusTwo) {
  ::mkdir((tmp / "state").c_str(), 0700);
  ::mkdir((tmp / "state/velmora").c_str(), 0700);
  // Written behind the store's back, after the fixture built it. The store still sees the lines,
  // so the file is read after construction.
  ASSERT_TRUE(WriteFile(tmp / "state/velmora/history", "#3C78B4\nnot a colour\n"));
  const TCommandAnswer partly = PrintHistory(Parse({"--history"}), history);
  // A bad line costs only itself: the good colour is printed and the status stays 0, with the
  // complaint kept apart in Errors so that the output holds nothing but colours.
  EXPECT_EQ(partly.Status, 0);
  EXPECT_EQ(partly.Out, "#3C78B4\n");
  ASSERT_EQ(partly.Errors.size(), 1u);
  EXPECT_NE(partly.Errors[0].find("has 1 line that is not a colour (the first is line 2)"), std::string::npos) << partly.Errors[0];

  ::unlink((tmp / "state/velmora/history").c_str());
  ASSERT_EQ(::symlink("/etc/hostname", (tmp / "state/velmora/history").c_str()), 0);
  THistoryStore linked({tmp / "state/velmora", {}});
  const TCommandAnswer refused = PrintHistory(Parse({"--history"}), linked);
  EXPECT_EQ(refused.Status, 2);
  EXPECT_EQ(refused.Out, "");
  ASSERT_EQ(refused.Errors.size(), 1u);
  EXPECT_NE(refused.Errors[0].find("is a symbolic link, which is not followed"), std::string::npos);
  // The refusal must reach the export too. Otherwise an unreadable history would look like an
  // empty one, and a script would get an empty palette with a status of success.
  const TCommandAnswer exported = ExportPalette(Parse({"--export", "history"}), linked, palettes);
  EXPECT_EQ(exported.Status, 2);
  EXPECT_EQ(exported.Out, "");
}

TEST_F(StoreCommands, ExportWritesAPaletteOrTheHistoryInEachFormat) {
  // This colour has an exact name, and the export uses it as the entry's name, since a history
  // entry is added without one.
  history.Add(RGB(70, 130, 180), 1);
  const TCommandAnswer json = ExportPalette(Parse({"--export", "history", "--as", "json"}), history, palettes);
  EXPECT_EQ(json.Status, 0);
  EXPECT_EQ(json.Out, "[\n  {\"name\": \"steelblue\", \"hex\": \"#4682b4\"}\n]\n");
  std::string problem;
  ASSERT_TRUE(palettes.Create("Web page", problem));
  ASSERT_TRUE(palettes.Change("Web page", {.Kind = TPaletteChange::AddColor, .Color = RGB(60, 120, 180), .Name = "Header"},
                              nullptr, problem));
  // The same colour in three text formats. Hex digits are lower case here, unlike the #3C78B4 the
  // history prints, and the CSS property turns "Header" into --header.
  const struct { const char* as; std::string out; } formats[] = {
      {"gpl", "GIMP Palette\nName: Web page\nColumns: 0\n#\n 60 120 180\tHeader\n"},
      {"css", ":root {\n  --header: #3c78b4;\n}\n"},
      {"json", "[\n  {\"name\": \"Header\", \"hex\": \"#3c78b4\"}\n]\n"},
  };
  for (const auto& f : formats) {
    const TCommandAnswer a = ExportPalette(Parse({"--export", "Web page", "--as", f.as}), history, palettes);
    EXPECT_EQ(a.Status, 0) << f.as;
    EXPECT_EQ(a.Out, f.out);
  }
  const TCommandAnswer ase = ExportPalette(Parse({"--export", "Web page", "--as", "ase"}), history, palettes);
  EXPECT_EQ(ase.Out.substr(0, 4), "ASEF");
  // Searches for the zero character itself. Out is a std::string, which keeps its length apart
  // from its bytes; passing it on as a C string would cut it at the first zero.
  EXPECT_NE(ase.Out.find('\0'), std::string::npos) << "bytes, zeros and all";
  const TCommandAnswer missing = ExportPalette(Parse({"--export", "Nope"}), history, palettes);
  // The name parses without complaint; that no such palette exists comes out only when the command
  // looks in the store.
  EXPECT_EQ(missing.Status, 2);
  EXPECT_EQ(missing.Errors, std::vector<std::string>{"cannot export: there is no palette called 'Nope'"});
}

TEST_F(StoreCommands, ImportTakesAGoodFileWholeAndNothingOfABadOne) {
  ASSERT_TRUE(WriteFile(tmp / "tango.gpl", "GIMP Palette\nName: Tango\n# from elsewhere\n252 233 79\tButter 1\n0 0 0\n"));
  const TCommandAnswer first = ImportPalette(Parse({"--import", (tmp / "tango.gpl").c_str()}), palettes);
  EXPECT_EQ(first.Status, 0);
  EXPECT_EQ(first.Out, "Tango\n");
  // Importing the same file again adds a second palette under a numbered name and leaves the first
  // as it was.
  EXPECT_EQ(ImportPalette(Parse({"--import", (tmp / "tango.gpl").c_str()}), palettes).Out, "Tango (2)\n");
  TPalette tango;
  std::string problem;
  ASSERT_TRUE(palettes.Load("Tango", tango, problem));
  // Two colours from the five lines: the comment is skipped, and "0 0 0" counts although it has no
  // name.
  ASSERT_EQ(tango.Colors.size(), 2u);
  // The extra parentheses are needed: without them the macro would split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(tango.Colors[0], (TPaletteColor{RGB(252, 233, 79), "Butter 1"}));
  // With no Name: line, the file's name.
  ASSERT_TRUE(WriteFile(tmp / "Old style.gpl", "GIMP Palette\n1 2 3\n"));
  EXPECT_EQ(ImportPalette(Parse({"--import", (tmp / "Old style.gpl").c_str()}), palettes).Out, "Old style\n");

  // Taken before the bad imports, to compare with the folder after them.
  const std::vector<std::string> before = PaletteFiles();
  ASSERT_TRUE(WriteFile(tmp / "bad.gpl", "GIMP Palette\nName: Bad\n1 2 3 fine\n4 5 666 not\n"));
  const struct { std::string file, error; } bad[] = {
      {tmp / "bad.gpl", "cannot import '" + (tmp / "bad.gpl") + "': line 4: '666' is not a number from 0 to 255"},
      {tmp / "missing.gpl", "cannot import '" + (tmp / "missing.gpl") + "': No such file or directory"},
      {tmp.Path(), "cannot import '" + tmp.Path() + "': it is a folder"},
  };
  for (const auto& b : bad) {
    const TCommandAnswer a = ImportPalette(Parse({"--import", b.file.c_str()}), palettes);
    EXPECT_EQ(a.Status, 2);
    EXPECT_EQ(a.Out, "");
    EXPECT_EQ(a.Errors, std::vector<std::string>{b.error});
  }
  EXPECT_EQ(PaletteFiles(), before) << "nothing half-imported";
  // Sorted by byte: the space in "Tango (2).gpl" is 0x20 and comes before the dot in "Tango.gpl",
  // 0x2E.
  EXPECT_EQ(before, (std::vector<std::string>{"Old style.gpl", "Tango (2).gpl", "Tango.gpl"}));
}

}  // namespace
