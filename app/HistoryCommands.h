// What the command line does with the history and the palettes, before
// the toolkit starts and with no display: `--history` prints the history,
// `--export` writes a palette or the history in a file format, `--import`
// adds a GIMP palette file. Each answers what to print and the exit
// status; the stores are handed in, so tests give them folders of their
// own. Plain C++.
#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"
#include "HistoryStore.h"
#include "PaletteStore.h"

struct TCommandAnswer {
  int Status = 0;                   // 0 done, 2 not (Errors says why)
  std::string Out;                  // for standard output; bytes, for ase
  std::vector<std::string> Errors;  // lines for standard error, without the program's name
};

// acHistory: the history newest first, one colour a line in the form asked
// for. A history file with lines that are not colours still prints the
// rest (status 0, the problem on standard error); one that cannot be read
// at all is status 2.
TCommandAnswer PrintHistory(const TCommandLine& Line, THistoryStore& History);
// acExport: the palette named, or the history for "history".
TCommandAnswer ExportPalette(const TCommandLine& Line, THistoryStore& History, TPaletteStore& Palettes);
// acImport: the file read and stored whole, or nothing of it; prints the
// name the palette was stored under (what --export then takes).
TCommandAnswer ImportPalette(const TCommandLine& Line, TPaletteStore& Palettes);
