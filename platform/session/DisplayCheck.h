// Whether the toolkit will find a display to open, asked before it starts:
// without one it would abort the process with a core dump and a paragraph
// about its plugins.
#pragma once

#include <string>

// One line saying what is missing ("no display: neither DISPLAY nor
// WAYLAND_DISPLAY is set", "no such screen: the X display ':0.7' has no
// screen 7"), with the names it was given quoted safely, or an empty string
// when a display the toolkit will try can be opened. Platform and Display are the toolkit's -platform
// and -display options, empty when not given; the environment supplies the
// rest as the toolkit reads it.
std::string MissingDisplay(const std::string& Platform, const std::string& Display);

// From here until the toolkit has started, its fatal failure to open a
// display ends the process with one line on standard error and status 2
// (the cases the check above cannot see: a server that refuses us, say).
// From the start on, every message the toolkit writes is quoted as outside
// input is (MessageQuote.h): escaped, and cut at 1,000 characters.
void ExitQuietlyIfTheToolkitCannotStart();
void ToolkitStarted();
