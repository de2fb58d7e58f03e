/*
 * Turns the argument list into one TCommandLine, and writes the texts that help, a contrast check
 * and a pick print. ParseCommandLine works in two stages: a loop reads the arguments from left to
 * right, storing values and noting which modes were asked for, then checks after the loop judge
 * the combination. A mistake in either stage ends parsing at once with an acError result.
 * ContrastReport and PickText are used afterwards, on the values that parsing left behind.
 */
#include "CommandLine.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "ColorContrast.h"
#include "ColorNames.h"
#include "ColorParse.h"
#include "ColorTemplate.h"
#include "MessageQuote.h"

namespace {

// The toolkit's own options, taken as the toolkit takes them: one dash or
// two, a value as the next argument (or after "=" for those with one).
constexpr const char* kToolkitWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                             "qmljsdebugger", "qwindowgeometry", "qwindowicon", "qwindowtitle",
                                             "session", "style", "stylesheet", "display", "geometry", "title",
                                             "name"};
// These stand alone: with "=" attached, as in "-sync=1", they are reported as unknown options.
constexpr const char* kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

bool IsOneOf(std::string_view name, const auto& names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// `words` joined by spaces after `lead`, wrapped within `width` columns, the
// lines after the first indented by `indent`.
std::string Wrapped(const std::string& lead, size_t indent, const std::vector<std::string>& words, size_t width) {
  // `line` is the row being filled and `out` holds the finished rows, so the last row is added at
  // the return. The 1 counts the joining space: with a width of 79, a row of 70 takes a word of 8
  // but not one of 9. A word too long for any row is not split and gets a row to itself.
  std::string out, line = lead;
  for (const std::string& w : words) {
    if (line.size() + 1 + w.size() > width) {
      out += line + "\n";
      line = std::string(indent, ' ') + w;
    } else {
      line += " " + w;
    }
  }
  return out + line + "\n";
}

// Starts from a fresh TCommandLine, so options read before the mistake do not reach the caller
// along with the error.
TCommandLine Mistake(std::string line) {
  TCommandLine c;
  c.Action = TCommandLine::acError;
  c.Error = std::move(line);
  return c;
}

}  // namespace

std::string UsageText() {
  // Within 80 columns: the forms' list wraps under its option's text.
  std::vector<std::string> forms;
  // The names come from kColorForms, so a form added there appears in the help by itself. Each
  // comma is part of its word, which keeps a wrapped row from beginning with one.
  for (size_t i = 0; i < kColorForms.size(); ++i)
    forms.push_back(std::string(kColorForms[i].Name) + (i + 1 < kColorForms.size() ? "," : ""));
  return "Usage: velmora [OPTION]...\n"
         "Pick a colour with three RGB channel rows, a screen eyedropper or a colour\n"
         "dialog, and copy it as text for source code or a web page.\n"
         "\n"
         "  -h, --help          show this help and exit\n"
         "      --version       show the version and exit\n"
         "      --pick          pick one colour from the screen with no window, print it\n"
         "                      on standard output and exit: a left click (or Enter)\n"
         "                      picks, Escape or a right click cancels, the arrow keys\n"
         "                      move the pointer one pixel (with Shift ten)\n"
         + Wrapped("      --format=FORM   the form --pick and --history print (default html):", 22, forms, 79) +
         "      --average=N     --pick takes the mean of an N x N square: 1, 3 or 5\n"
         "                      (default 1)\n"
         "      --copy          --pick also copies the colour to the clipboard, where it\n"
         "                      stays after the program has ended\n"
         "      --no-magnifier  --pick shows no magnifier beside the pointer\n"
         "      --colour-space=SPACE\n"
         "                      on a display with a colour profile, --pick prints srgb\n"
         "                      (the colour shown; the default) or display (its values)\n"
         "      --no-history    --pick leaves the colour out of the history\n"
         "      --format=name   --pick prints the CSS name, or the nearest one as\n"
         "                      '\u2248 name'\n"
         "      --format=TEMPLATE  --pick fills in a template of your own: %r %g %b in\n"
         "                      decimal, %RR %GG %BB and %rr %gg %bb in hex, %fr %fg %fb\n"
         "                      as 0..1, %% a percent sign; e.g. '0x%RR%GG%BB'\n"
         "      --contrast COLOUR COLOUR  print the WCAG 2.2 contrast ratio of two\n"
         "                      colours (#RGB, #RRGGBB, rgb(), hsl() or a CSS name)\n"
         "                      and its five verdicts, and exit\n"
         "      --history       print the colours picked and copied, newest first, one\n"
         "                      a line in the form --format names, and exit\n"
         "      --export=NAME   write the palette NAME, or with 'history' the history, on\n"
         "                      standard output in the format --as names, and exit\n"
         "      --as=FORMAT     gpl (GIMP's palette; the default), css (custom\n"
         "                      properties in :root), json or ase (Adobe swatch exchange)\n"
         "      --import=FILE   add a GIMP palette file as a palette, print the name it\n"
         "                      was given, and exit\n"
         "\n"
         "The toolkit's own options are accepted too: -platform NAME, -display DISPLAY,\n"
         "-style NAME, -stylesheet FILE, -geometry GEOMETRY, -title TITLE, -name NAME,\n"
         "-session ID, -platformtheme NAME, -platformpluginpath PATH, -plugin NAME,\n"
         "-qwindowgeometry GEOMETRY, -qwindowicon ICON, -qwindowtitle TITLE,\n"
         "-qmljsdebugger PORT, -reverse, -widgetcount, -nograb, -dograb, -sync.\n"
         "'--' ends the options.\n"
         "\n"
         "The history is kept in $XDG_STATE_HOME/velmora/history (by default\n"
         "~/.local/state/velmora/history), the palettes as GIMP palette files in\n"
         "$XDG_DATA_HOME/velmora/palettes (by default ~/.local/share/velmora/palettes).\n"
         "\n"
         "Exit status: 0 done (with --pick: a colour was picked and printed),\n"
         "1 the pick was cancelled (nothing printed), 2 a wrong command line, no\n"
         "display, screen or input to work with, a colour that could not be written\n"
         "or copied, or a history, palette or file that could not be read or written\n"
         "(one line on standard error says which).\n";
}

// Reads from argv[1] on. Since a mistake returns from inside the loop, "--help" followed by an
// unknown option gives the error and not the help. With no mode asked for, the action stays
// acWindow.
TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  TCommandLine c;
  bool help = false, version = false, formatGiven = false, asGiven = false;
  // What the line asks to do, at most one of them, in the order a clash names them.
  enum { kContrast, kPick, kHistory, kExport, kImport, kModes };
  // Indexed by the enum above, as is kActions further down: a new mode needs its entry at the same
  // position in both.
  static constexpr const char* kModeNames[kModes] = {"--contrast", "--pick", "--history", "--export", "--import"};
  bool modes[kModes] = {};
  std::string firstPickOption;  // the first option that only --pick takes
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option's value, as the next argument or after "="; false for
    // anything else that begins with the option's name.
    std::string_view value;
    std::string missing;
    // Tells whether the current argument is the option `name`, and leaves its value in `value`.
    // Taking the value from the next argument advances `i`, so the loop does not read it again as
    // an option. The character after the name must be "=", so "--assume" is not mistaken for
    // "--as". "--format=" matches with an empty value, which each caller has to judge.
    const auto takes = [&](std::string_view name) {
      if (arg == name) {
        // The comma expression sets `missing` and returns true: the option was recognised although
        // its value is absent. Callers therefore look at `missing` before they use `value`.
        if (i + 1 >= argc) return missing = "option " + Quoted(name) + " needs a value", true;
        value = argv[++i];
        return true;
      }
      if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
      }
      return false;
    };
    // Only noted here, because --pick may still follow later on the line. The first name is kept
    // for the message after the loop.
    const auto pickOnly = [&](std::string_view name) {
      if (firstPickOption.empty()) firstPickOption = name;
    };
    // The program takes no operands: after "--" every argument is one too many.
    if (!options) return Mistake("unexpected argument " + Quoted(arg));
    // A second "--" is itself an unexpected argument, since the test above comes first.
    if (arg == "--") { options = false; continue; }
    if (arg == "-h" || arg == "--help") { help = true; continue; }
    if (arg == "--version") { version = true; continue; }
    if (arg == "--pick") { modes[kPick] = true; continue; }
    if (arg == "--history") { modes[kHistory] = true; continue; }
    if (arg == "--contrast") {
      // Both colours must follow as separate arguments: with --contrast at index 1, argc has to be
      // at least 4.
      if (i + 2 >= argc) return Mistake("option '--contrast' needs two colours");
      TColor colors[2];
      for (TColor& color : colors) {
        // Taken by position, without a look at whether the text resembles an option.
        const std::string_view text = argv[++i];
        int r, g, b;
        std::string problem;
        if (!ParseColor(text, r, g, b, problem)) return Mistake("cannot read the colour " + Quoted(text) + ": " + problem);
        color = RGB(r, g, b);
      }
      c.ContrastA = colors[0], c.ContrastB = colors[1];
      modes[kContrast] = true;
      continue;
    }
    if (arg == "--copy" || arg == "--no-magnifier" || arg == "--no-history") {
      if (arg == "--copy") c.Copy = true;
      else if (arg == "--no-magnifier") c.Magnifier = false;
      else c.History = false;
      pickOnly(arg);
      continue;
    }
    if (takes("--export")) {
      // `missing` serves only as the signal here; the message says more exactly what is wanted.
      if (!missing.empty()) return Mistake("option '--export' needs the name of a palette, or history");
      c.ExportName = value;
      modes[kExport] = true;
      continue;
    }
    if (takes("--import")) {
      if (!missing.empty()) return Mistake("option '--import' needs a file");
      // "--import=" gets this far with an empty value, which names no file.
      if (value.empty()) return Mistake("option '--import' needs a file, not ''");
      c.ImportFile = value;
      modes[kImport] = true;
      continue;
    }
    if (takes("--as")) {
      if (!missing.empty()) return Mistake(missing);
      const auto f = PaletteFormatNamed(value);
      if (!f) return Mistake("--as takes gpl, css, json or ase, not " + Quoted(value));
      c.ExportFormat = *f;
      asGiven = true;
      continue;
    }
    if (takes("--format")) {
      if (!missing.empty()) return Mistake(missing);
      // Both are reset so that the last --format wins outright. PickText looks at Template first,
      // so a template left from an earlier --format would otherwise hide a form given later.
      c.FormatName = false;
      c.Template.clear();
      // "name" is tested before templates and forms, as it sets a flag and has no TColorForm of
      // its own here.
      if (value == "name") {
        c.FormatName = true;
      } else if (IsColorTemplate(value)) {
        std::string problem;
        if (!CheckColorTemplate(value, problem)) return Mistake(problem + " in the template for --format");
        c.Template = value;
      } else {
        const auto f = ColorFormNamed(value);
        if (!f) return Mistake("unknown form " + Quoted(value) + " for --format");
        c.Format = *f;
      }
      formatGiven = true;
      continue;
    }
    if (takes("--average")) {
      if (!missing.empty()) return Mistake(missing);
      if (value != "1" && value != "3" && value != "5") return Mistake("--average takes 1, 3 or 5, not " + Quoted(value));
      // The test above leaves a single digit, so the subtraction gives the number: '3' - '0' is 3.
      c.Average = value[0] - '0';
      pickOnly("--average");
      continue;
    }
    if (takes("--colour-space")) {
      if (!missing.empty()) return Mistake(missing);
      if (value != "display" && value != "srgb")
        return Mistake("--colour-space takes display or srgb, not " + Quoted(value));
      c.ColorSpace = value == "display" ? TColorSpace::Display : TColorSpace::Srgb;
      pickOnly("--colour-space");
      continue;
    }
    // A lone "-" is too short to be an option and ends up as an unexpected argument.
    if (arg.size() > 1 && arg[0] == '-') {
      // One dash or two are stripped, so "-style=x" and "--style=x" both leave "style=x", with
      // `bare` as "style". Without "=", `eq` is npos and `bare` is the whole name.
      std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
      const size_t eq = name.find('=');
      const std::string_view bare = name.substr(0, eq);
      if (IsOneOf(bare, kToolkitFlags) && eq == std::string_view::npos) continue;
      if (IsOneOf(bare, kToolkitWithValue)) {
        // The value is consumed for every option in the list, though only two are stored;
        // otherwise the "x" of "-style x" would be reported as an unexpected argument.
        std::string toolkitValue;
        if (eq != std::string_view::npos) {
          toolkitValue = name.substr(eq + 1);
        } else {
          if (i + 1 >= argc) return Mistake("option " + Quoted(arg) + " needs a value");
          toolkitValue = argv[++i];
        }
        if (bare == "platform") c.Platform = toolkitValue;
        if (bare == "display") c.Display = toolkitValue;
        continue;
      }
      return Mistake("unknown option " + Quoted(arg));
    }
    return Mistake("unexpected argument " + Quoted(arg));
  }
  // Help goes before the version, and both before the checks below, so "--help --pick --history"
  // shows the help instead of naming a clash.
  if (help) return c.Action = TCommandLine::acHelp, c;
  if (version) return c.Action = TCommandLine::acVersion, c;
  int first = -1;
  // Walks the modes in enum order, not in the order typed: "--history --pick" is also reported as
  // "--pick and --history".
  for (int m = 0; m < kModes; ++m) {
    if (!modes[m]) continue;
    if (first >= 0) return Mistake(std::string(kModeNames[first]) + " and " + kModeNames[m] + " do not go together");
    first = m;
  }
  // These checks wait for the end of the loop so that an option may come before the mode it
  // belongs to, as in "--copy --pick".
  if (!firstPickOption.empty() && !modes[kPick]) return Mistake("option " + Quoted(firstPickOption) + " needs --pick");
  if (formatGiven && !modes[kPick] && !modes[kHistory]) return Mistake("option '--format' needs --pick or --history");
  if (asGiven && !modes[kExport]) return Mistake("option '--as' needs --export");
  static constexpr TCommandLine::TAction kActions[kModes] = {TCommandLine::acContrast, TCommandLine::acPick,
                                                             TCommandLine::acHistory, TCommandLine::acExport,
                                                             TCommandLine::acImport};
  if (first >= 0) c.Action = kActions[first];
  return c;
}

std::string ContrastReport(TColor A, TColor B) {
  // The verdicts use this ratio itself, not the shortened text: 4.499 prints as "4.49:1" and fails
  // the 4.5 checks.
  const double ratio = ContrastRatio(A, B);
  std::string out = ContrastRatioText(ratio) + "\n";
  for (const TWcagCheckInfo& check : kWcagChecks)
    out += std::string(check.Caption) + ": " + (MeetsWcag(ratio, check.Check) ? "pass" : "fail") + "\n";
  return out;
}

std::string PickText(const TCommandLine& Line, int R, int G, int B) {
  // The order matters: a template leaves Format at whatever it was before, so Format counts only
  // when neither a template nor the name was chosen.
  if (!Line.Template.empty()) return FillColorTemplate(Line.Template, R, G, B);
  if (Line.FormatName) return ColorNameText(R, G, B);
  return ToUtf8(ColorFormText(Line.Format, R, G, B));
}
