// Layer-internal: feeding a helper program through a pipe.
#pragma once

#include <time.h>

#include <string_view>

// Writes all of `data` into `fd`, a pipe whose reader may be gone (or any
// file: standard output too): the write then fails, and the SIGPIPE it
// raises never reaches this process (blocked on this thread and taken back,
// so other threads are not affected). With a `deadline` (CLOCK_MONOTONIC)
// `fd` does not block, and the write waits for room in the pipe until then;
// without one `fd` blocks. On failure `why`, when given, gets the write's
// errno (0 when it wrote nothing and said nothing).
bool WriteAllWithoutSigpipe(int fd, std::string_view data, const timespec* deadline = nullptr, int* why = nullptr);
