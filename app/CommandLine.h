// What the command line asks for: the window, a pick with no window, the
// contrast of two colours, the history printed, a palette exported or
// imported, help, the version, or a mistake to report. Plain C++: read
// before the toolkit starts, so that all but the window and the pick need
// no display.
#pragma once

#include <string>

#include "ColorText.h"
#include "PaletteExport.h"
#include "ScreenReader.h"

struct TCommandLine {
  enum TAction { acWindow, acPick, acContrast, acHistory, acExport, acImport, acHelp, acVersion, acError };
  TAction Action = acWindow;
  // The pick's options. The text (the pick's and each line of --history) is
  // the form's, or the nearest CSS name with FormatName, or the user's own
  // template when Template is not empty.
  TColorForm Format = TColorForm::Html;
  bool FormatName = false;
  std::string Template;
  int Average = 1;
  bool Copy = false;
  bool Magnifier = true;
  TColorSpace ColorSpace = TColorSpace::Srgb;  // on a display with a colour profile
  bool History = true;                            // the pick joins the history (--no-history: not)
  // acExport: the palette's name, or "history"; and the file format.
  std::string ExportName;
  TPaletteFormat ExportFormat = TPaletteFormat::Gpl;
  // acImport: the GIMP palette file to add, as given.
  std::string ImportFile;
  // acContrast: the two colours read from the command line, 0x00BBGGRR.
  TColor ContrastA = clBlack, ContrastB = clBlack;
  // The toolkit's own -platform and -display when given (last one wins).
  std::string Platform, Display;
  // acError: what is wrong, with what was given quoted safely (MessageQuote.h);
  // without the program's name or the pointer to --help.
  std::string Error;
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);

// The help text, with the pick's forms, where the history and palettes are
// kept, and the exit statuses.
std::string UsageText();

// What --contrast prints: the ratio, then one line a verdict.
std::string ContrastReport(TColor A, TColor B);

// The text a pick prints for a colour, in the form, name or template asked for.
std::string PickText(const TCommandLine& Line, int R, int G, int B);
