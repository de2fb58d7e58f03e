// How long a test waits for a window of its own to be exposed or activated:
// a deadline that only a fault reaches, not a loaded machine (the toolkit's
// own default is five seconds).
#pragma once

inline constexpr int kWindowWaitMs = 20000;
