// The standard streams the caller handed us, made safe to use.
#pragma once

#include <string>
#include <string_view>

// Opens /dev/null on each of descriptors 0, 1 and 2 that the caller left
// closed, and has a write to a reader that has gone fail with EPIPE instead
// of killing the process with SIGPIPE, for these streams and every other.
// Called first thing in main: otherwise the next file or connection opened
// (the X connection, say) would take the number, and what is meant for
// standard output or error would go into it.
void MakeStandardStreamsSafe();

// Writes all of `text` on standard output, unbuffered. Returns why it
// failed ("No space left on device", "Broken pipe"), or an empty string once
// all of it is written.
std::string WriteStandardOutput(std::string_view text);
