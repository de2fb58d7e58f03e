// `velmora --pick`: one colour from the screen with no main window, written
// on standard output in the form asked for.
#pragma once

#include "CommandLine.h"
#include "X11PickGrab.h"

// Runs the pick in the application already started and answers the exit
// status: 0 picked (the text printed, and copied with --copy), 1 cancelled,
// 2 nothing to pick with, or a colour picked that could not be written or
// copied (one line on standard error for each failure). A colour picked
// joins the history unless the line says --no-history. Grab: the X11 grab
// taken before the toolkit started, which the pick goes on with (null: none).
int RunPick(const TCommandLine& Options, TX11PickGrab* Grab = nullptr);
