// Layer-internal: keeping the clipboard's text on a Wayland desktop once the
// program has gone.
#pragma once

#include <string_view>

// Hands the UTF-8 text to wl-copy (wl-clipboard), which serves it from then on
// until another program takes the clipboard. Waits a bounded time for it to
// own the clipboard, or only until it has read the text when it is held up
// (waiting for the keyboard); true then. Says once on standard error when it
// could not, and that the text is gone only when it is.
bool HandToWaylandClipboard(std::string_view utf8);
// The same with the wl-copy program at `wlCopyPath`.
bool HandToWlCopy(std::string_view utf8, const char* wlCopyPath);
