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
constexpr const char* kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

bool IsOneOf(std::string_view name, const auto& names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// `words` joined by spaces after `lead`, wrapped within `width` columns, the
// lines after the first indented by `indent`.
std::string Wrapped(const std::string& lead, size_t indent, const std::vector<std::string>& words, size_t width) {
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
         + Wrapped("      --format=FORM   the form --pick prints (default html):", 22, forms, 79) +
         "      --average=N     --pick takes the mean of an N x N square: 1, 3 or 5\n"
         "                      (default 1)\n"
         "      --copy          --pick also copies the colour to the clipboard, where it\n"
         "                      stays after the program has ended\n"
         "      --no-magnifier  --pick shows no magnifier beside the pointer\n"
         "      --colour-space=SPACE\n"
         "                      on a display with a colour profile, --pick prints srgb\n"
         "                      (the colour shown; the default) or display (its values)\n"
         "      --format=name   --pick prints the CSS name, or the nearest one as\n"
         "                      '\u2248 name'\n"
         "      --format=TEMPLATE  --pick fills in a template of your own: %r %g %b in\n"
         "                      decimal, %RR %GG %BB and %rr %gg %bb in hex, %fr %fg %fb\n"
         "                      as 0..1, %% a percent sign; e.g. '0x%RR%GG%BB'\n"
         "      --contrast COLOUR COLOUR  print the WCAG 2.2 contrast ratio of two\n"
         "                      colours (#RGB, #RRGGBB, rgb(), hsl() or a CSS name)\n"
         "                      and its five verdicts, and exit\n"
         "\n"
         "The toolkit's own options are accepted too: -platform NAME, -display DISPLAY,\n"
         "-style NAME, -stylesheet FILE, -geometry GEOMETRY, -title TITLE, -name NAME,\n"
         "-session ID, -platformtheme NAME, -platformpluginpath PATH, -plugin NAME,\n"
         "-qwindowgeometry GEOMETRY, -qwindowicon ICON, -qwindowtitle TITLE,\n"
         "-qmljsdebugger PORT, -reverse, -widgetcount, -nograb, -dograb, -sync.\n"
         "'--' ends the options.\n"
         "\n"
         "Exit status: 0 done (with --pick: a colour was picked and printed),\n"
         "1 the pick was cancelled (nothing printed), 2 a wrong command line, no\n"
         "display, screen or input to work with, or a colour that could not be\n"
         "written or copied (one line on standard error says which).\n";
}

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  TCommandLine c;
  bool pick = false, pickOption = false, help = false, version = false, contrast = false;
  std::string firstPickOption;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The program takes no operands: after "--" every argument is one too many.
    if (!options) return Mistake("unexpected argument " + Quoted(arg));
    if (arg == "--") { options = false; continue; }
    if (arg == "-h" || arg == "--help") { help = true; continue; }
    if (arg == "--version") { version = true; continue; }
    if (arg == "--pick") { pick = true; continue; }
    if (arg == "--contrast") {
      if (i + 2 >= argc) return Mistake("option '--contrast' needs two colours");
      TColor colours[2];
      for (TColor& colour : colours) {
        const std::string_view text = argv[++i];
        int r, g, b;
        std::string problem;
        if (!ParseColor(text, r, g, b, problem)) return Mistake("cannot read the colour " + Quoted(text) + ": " + problem);
        colour = RGB(r, g, b);
      }
      c.ContrastA = colours[0], c.ContrastB = colours[1];
      contrast = true;
      continue;
    }
    if (arg == "--copy" || arg == "--no-magnifier") {
      if (arg == "--copy") c.Copy = true;
      else c.Magnifier = false;
      if (!pickOption) firstPickOption = arg;
      pickOption = true;
      continue;
    }
    if (arg.starts_with("--format") || arg.starts_with("--average")) {
      const bool format = arg.starts_with("--format");
      const std::string_view name = format ? "--format" : "--average";
      std::string_view value;
      if (arg == name) {
        if (i + 1 >= argc) return Mistake("option " + Quoted(name) + " needs a value");
        value = argv[++i];
      } else if (arg.size() > name.size() && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
      } else {
        return Mistake("unknown option " + Quoted(arg));
      }
      if (format) {
        c.FormatName = false;
        c.Template.clear();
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
      } else {
        if (value != "1" && value != "3" && value != "5")
          return Mistake("--average takes 1, 3 or 5, not " + Quoted(value));
        c.Average = value[0] - '0';
      }
      if (!pickOption) firstPickOption = name;
      pickOption = true;
      continue;
    }
    if (arg == "--colour-space" || arg.starts_with("--colour-space=")) {
      if (arg == "--colour-space" && i + 1 >= argc) return Mistake("option '--colour-space' needs a value");
      const std::string_view value = arg == "--colour-space" ? std::string_view(argv[++i]) : arg.substr(15);
      if (value != "display" && value != "srgb")
        return Mistake("--colour-space takes display or srgb, not " + Quoted(value));
      c.ColourSpace = value == "display" ? TColourSpace::Display : TColourSpace::Srgb;
      if (!pickOption) firstPickOption = "--colour-space";
      pickOption = true;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
      const size_t eq = name.find('=');
      const std::string_view bare = name.substr(0, eq);
      if (IsOneOf(bare, kToolkitFlags) && eq == std::string_view::npos) continue;
      if (IsOneOf(bare, kToolkitWithValue)) {
        std::string value;
        if (eq != std::string_view::npos) {
          value = name.substr(eq + 1);
        } else {
          if (i + 1 >= argc) return Mistake("option " + Quoted(arg) + " needs a value");
          value = argv[++i];
        }
        if (bare == "platform") c.Platform = value;
        if (bare == "display") c.Display = value;
        continue;
      }
      return Mistake("unknown option " + Quoted(arg));
    }
    return Mistake("unexpected argument " + Quoted(arg));
  }
  if (help) c.Action = TCommandLine::acHelp;
  else if (version) c.Action = TCommandLine::acVersion;
  else if (pick && contrast) return Mistake("--contrast and --pick do not go together");
  else if (contrast && pickOption) return Mistake("option " + Quoted(firstPickOption) + " needs --pick");
  else if (contrast) c.Action = TCommandLine::acContrast;
  else if (pick) c.Action = TCommandLine::acPick;
  else if (pickOption) return Mistake("option " + Quoted(firstPickOption) + " needs --pick");
  return c;
}

std::string ContrastReport(TColor A, TColor B) {
  const double ratio = ContrastRatio(A, B);
  std::string out = ContrastRatioText(ratio) + "\n";
  for (const TWcagCheckInfo& check : kWcagChecks)
    out += std::string(check.Caption) + ": " + (MeetsWcag(ratio, check.Check) ? "pass" : "fail") + "\n";
  return out;
}

std::string PickText(const TCommandLine& Line, int R, int G, int B) {
  if (!Line.Template.empty()) return FillColorTemplate(Line.Template, R, G, B);
  if (Line.FormatName) return ColorNameText(R, G, B);
  return ToUtf8(ColorFormText(Line.Format, R, G, B));
}
