// The user's own history and palettes, where the XDG rules put them
// (XdgFolders.h), one of each for the whole run: what the main window, its
// history window and `velmora --pick` add to and read. Made at the first
// question; nothing is read from the disk until a history or palette is
// asked for, so start-up pays nothing for them.
//
// For the windows: on a pick, a copy or a dialog's OK call
// UserHistory().Add(colour); after it (and after any other change) show
// UserHistory().TakeProblem() when it is not empty, as one line.
#pragma once

#include "HistoryStore.h"
#include "PaletteStore.h"

THistoryStore& UserHistory();
TPaletteStore& UserPalettes();
