// Layer-internal: keeping the clipboard's text on a Wayland desktop once the
// program has gone.
#pragma once

#include <string_view>

// Hands the UTF-8 text to wl-copy (wl-clipboard), which serves it from then on
// until another program takes the clipboard. Waits a bounded time for it to
// own the clipboard; says once on standard error when it could not.
bool HandToWaylandClipboard(std::string_view utf8);
