// Layer-internal: a terminal's Ctrl+C, a closing terminal or session and a
// plain kill, turned into a call on the event loop (Signals.cpp).
#pragma once

#include <functional>

// Runs `handler` on the event loop for each of those signals; the handler
// last given is the one run. Answers the handler it replaces, for a caller
// that hands the signals back when it is done.
std::function<void()> OnTerminationSignals(std::function<void()> handler);
