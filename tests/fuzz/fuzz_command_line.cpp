// The whole command line (CommandLine.h): the input is the arguments, split
// at NUL bytes. A mistake is one safe, bounded line; what is accepted is an
// action with options in their ranges, and its answers (the contrast report,
// the text of a pick and of each line of --history) are what they should be.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "FuzzOracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"velmora"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size > 0) args.push_back(current);
  if (args.size() > 64) return 0;
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const TCommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  switch (line.Action) {
    case TCommandLine::acError:
      // The longest: a colour quoted (62) with the reader's problem, after
      // the program's name and before the pointer to --help.
      fuzz::CheckMessage(line.Error, 200, "the command line's mistake");
      break;
    case TCommandLine::acContrast: {
      const std::string report = ContrastReport(line.ContrastA, line.ContrastB);
      // "R.RR:1" then five verdicts, each line terminal text.
      size_t lines = 0;
      for (size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        fuzz::CheckMessage(std::string_view(report).substr(start, end - start), 40, "a line of the contrast report");
      fuzz::Check(lines == 6 && report.back() == '\n' && report.find(":1\n") != std::string::npos,
                  "the contrast report is not six lines", report);
      const double ratio = std::stod(report.substr(0, report.find(':')));
      fuzz::Check(ratio >= 1 && ratio <= 21, "a contrast ratio outside 1..21", report);
      break;
    }
    case TCommandLine::acExport:
      fuzz::Check(line.ExportFormat == TPaletteFormat::Gpl || line.ExportFormat == TPaletteFormat::Css ||
                      line.ExportFormat == TPaletteFormat::Json || line.ExportFormat == TPaletteFormat::Ase,
                  "an export format of none of the four", all);
      break;
    case TCommandLine::acImport:
      fuzz::Check(!line.ImportFile.empty(), "an import of no file", all);
      break;
    case TCommandLine::acPick:
    case TCommandLine::acHistory:
    case TCommandLine::acWindow:
      fuzz::Check(line.Average == 1 || line.Average == 3 || line.Average == 5, "an average other than 1, 3 or 5", all);
      if (line.Action != TCommandLine::acWindow) {
        // The user's own template may hold anything of theirs; a form's
        // text and a name are the program's and terminal text.
        const std::string text = PickText(line, 60, 120, 180);
        if (line.Template.empty()) fuzz::Check(fuzz::UnsafeForTerminal(text) == nullptr && !text.empty(), "a pick's text is not terminal text", text);
        else fuzz::Check(text.size() <= 5 * line.Template.size(), "a template's text grew past five times its size", text);
      }
      break;
    case TCommandLine::acHelp:
    case TCommandLine::acVersion: break;
  }
  return 0;
}
