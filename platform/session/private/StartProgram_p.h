// Layer-internal: starting a helper program (the clipboard keeper, wl-copy)
// from its own path with a fixed argument list: no shell, no PATH lookup, and
// this process's environment. Such a program may outlive this one, so it
// gets nothing the caller gave us: its standard streams are /dev/null unless
// a pipe of ours is given, it has no other descriptor of ours, and it runs
// in a session of its own. What it has to say goes to the system log or
// nowhere: a caller reading our output through a pipe is never kept waiting
// by it.
#pragma once

#include <sys/types.h>

struct ProgramStart {
  const char* path = nullptr;
  const char* const* argv = nullptr;  // its name, then its arguments, then null
  int input = -1;                     // becomes its standard input; -1: /dev/null
  int output = -1;                    // becomes its standard output; -1: /dev/null
  bool defaultSignals = false;        // nothing blocked and SIGPIPE at its default; else this thread's mask
  bool detached = false;              // re-parented at once: never this process's child to wait for
};

// Starts it in a session of its own, so the terminal's hang-up or Ctrl+C for
// this program is not for it; its standard error is /dev/null, and every
// descriptor but its three standard ones is closed. Returns the child to
// wait for, or -1 (with errno) when it could not be started. A detached
// program gives 0: its own start is not waited for, so an exec that fails
// shows only as its silence.
pid_t StartProgram(const ProgramStart& how);
