// The compositor drops a program's clipboard when the program goes. wl-copy
// serves the text from then on: it reads the text from a pipe, takes the
// clipboard, and its first process ends once the clipboard is its own while
// a background process of its own serves the text. Where the compositor
// offers no clipboard protocol for programs without a window (GNOME), wl-copy
// takes the clipboard through a window of its own, which needs the keyboard:
// while another window holds it (the desktop's colour picker, say), wl-copy
// waits with the text read, and sets it once it gets the keyboard.
#include "WaylandClipboard_p.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "PipeWrite_p.h"
#include "Program.h"
#include "StartProgram_p.h"

namespace {

// Where Debian and a local build put it; never looked up through PATH.
constexpr const char* kWlCopyPaths[] = {"/usr/bin/wl-copy", "/usr/local/bin/wl-copy"};
constexpr int kWlCopyDoneMs = 3000;  // the longest the exit waits for wl-copy to own the clipboard
constexpr int kPollMs = 5;           // between two looks at whether it has
// How long a wl-copy that has read the whole text may take to end before the
// exit goes on without it: where nothing holds it up, it ends well within this.
constexpr int kHeldGraceMs = 150;

const char* WlCopyPath() {
  for (const char* p : kWlCopyPaths)
    if (access(p, X_OK) == 0) return p;
  return nullptr;
}

void ReportGone(const char* what) {
  std::fprintf(stderr, "%s: the copied text could not be handed to wl-copy and is gone: %s\n", Program().Name.c_str(),
               what);
}

long MsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

timespec MsAfter(timespec t, int ms) {
  t.tv_sec += ms / 1000;
  t.tv_nsec += (ms % 1000) * 1000000L;
  if (t.tv_nsec >= 1000000000L) {
    ++t.tv_sec;
    t.tv_nsec -= 1000000000L;
  }
  return t;
}

// Bytes of the text still in the pipe, unread by wl-copy.
int Unread(int readEnd) {
  int n = 0;
  return ioctl(readEnd, FIONREAD, &n) == 0 ? n : -1;
}

}  // namespace

bool HandToWaylandClipboard(std::string_view utf8) {
  const char* path = WlCopyPath();
  if (!path) {
    ReportGone("wl-copy (from wl-clipboard) is not installed");
    return false;
  }
  return HandToWlCopy(utf8, path);
}

bool HandToWlCopy(std::string_view utf8, const char* path) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    ReportGone("no pipe to wl-copy");
    return false;
  }
  // The type is given, so wl-copy does not guess it by running other programs.
  const char* const argv[] = {"wl-copy", "--type", "text/plain;charset=utf-8", nullptr};
  ProgramStart wlCopy;
  wlCopy.path = path;
  wlCopy.argv = argv;
  // Its output and error are /dev/null (StartProgram): its background
  // process outlives this one and must hold none of our caller's streams.
  // It replaces its input, our pipe, with /dev/null once the clipboard is its own.
  wlCopy.input = in[0];
  wlCopy.defaultSignals = true;
  const pid_t child = StartProgram(wlCopy);
  if (child < 0) {
    close(in[0]);
    close(in[1]);
    ReportGone("wl-copy could not be started");
    return false;
  }
  // Our copy of the read end stays open: it tells how much wl-copy has read.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  // A wl-copy that died early must fail the write, not end this program.
  const timespec deadline = MsAfter(start, kWlCopyDoneMs);
  const bool written = WriteAllWithoutSigpipe(in[1], utf8, &deadline);
  close(in[1]);

  // wl-copy's first process ends once the clipboard is its own (0) or once it
  // failed. Still running with the whole text read, it holds the text and
  // waits to set it (for the keyboard): the exit does not wait for that, but
  // gives it a moment to end as it does where nothing holds it up.
  const timespec pause{0, kPollMs * 1000000L};
  int status = -1;
  long readAt = -1;
  for (;;) {
    int raw = 0;
    const pid_t r = waitpid(child, &raw, WNOHANG);
    if (r == child) {
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    if (r < 0 && errno != EINTR) break;
    const long elapsed = MsSince(start);
    if (written && readAt < 0 && Unread(in[0]) == 0) readAt = elapsed;
    if (readAt >= 0 && elapsed - readAt >= kHeldGraceMs) break;
    if (elapsed >= kWlCopyDoneMs) break;
    nanosleep(&pause, nullptr);
  }
  close(in[0]);
  if (status == 0 && written) return true;
  if (status < 0 && readAt >= 0) return true;  // it has the text, and sets it when it can
  char what[120];
  if (status < 0) {
    // Not gone: the text waits in the pipe for a wl-copy that still runs.
    std::fprintf(stderr,
                 "%s: wl-copy has not read the copied text within %d ms; it reaches the clipboard only if "
                 "wl-copy still takes it\n",
                 Program().Name.c_str(), kWlCopyDoneMs);
    return false;
  }
  if (!written) std::snprintf(what, sizeof what, "wl-copy did not read the text");
  else std::snprintf(what, sizeof what, "wl-copy failed (status %d)", status);
  ReportGone(what);
  return false;
}
