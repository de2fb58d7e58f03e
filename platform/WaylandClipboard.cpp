// The compositor drops a program's clipboard when the program goes. wl-copy
// serves the text from then on: it reads the text from a pipe, takes the
// clipboard, and its first process ends once the clipboard is its own while
// a background process of its own serves the text.
#include "WaylandClipboard_p.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace {

// Where Debian and a local build put it; never looked up through PATH.
constexpr const char* kWlCopyPaths[] = {"/usr/bin/wl-copy", "/usr/local/bin/wl-copy"};
constexpr int kWlCopyDoneMs = 3000;  // the longest the exit waits for wl-copy to own the clipboard
constexpr int kPollMs = 5;           // between two looks at whether it has

const char* WlCopyPath() {
  for (const char* p : kWlCopyPaths)
    if (access(p, X_OK) == 0) return p;
  return nullptr;
}

void Report(const char* what) {
  std::fprintf(stderr, "velmora: the copied text could not be handed to wl-copy and is gone: %s\n", what);
}

// Writes everything, with SIGPIPE ignored meanwhile: a wl-copy that died
// early must fail the write, not end this program.
bool WriteAll(int fd, std::string_view text) {
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  bool ok = true;
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  sigaction(SIGPIPE, &previous, nullptr);
  return ok;
}

// The child's exit status, or -1 when it has not ended within the bound.
int WaitBounded(pid_t child) {
  const timespec pause{0, kPollMs * 1000000L};
  for (int waited = 0; waited <= kWlCopyDoneMs; waited += kPollMs) {
    int status = 0;
    const pid_t r = waitpid(child, &status, WNOHANG);
    if (r == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 && errno != EINTR) return -1;
    nanosleep(&pause, nullptr);
  }
  return -1;
}

}  // namespace

bool HandToWaylandClipboard(std::string_view utf8) {
  const char* path = WlCopyPath();
  if (!path) {
    Report("wl-copy (from wl-clipboard) is not installed");
    return false;
  }
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    Report("no pipe to wl-copy");
    return false;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, in[0], STDIN_FILENO);
  // Its background process outlives this one: it must hold none of our outputs open.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A session of its own: the terminal's hang-up or Ctrl+C for this program is not for it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The type is given, so wl-copy does not guess it by running other programs.
  char* const argv[] = {const_cast<char*>("wl-copy"), const_cast<char*>("--type"),
                        const_cast<char*>("text/plain;charset=utf-8"), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, path, &files, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  close(in[0]);
  if (spawned != 0) {
    close(in[1]);
    Report("wl-copy could not be started");
    return false;
  }
  const bool written = WriteAll(in[1], utf8);
  close(in[1]);
  const int status = WaitBounded(child);
  if (status == 0 && written) return true;
  char what[96];
  if (status < 0) std::snprintf(what, sizeof what, "wl-copy did not take the clipboard within %d ms", kWlCopyDoneMs);
  else if (!written) std::snprintf(what, sizeof what, "wl-copy did not read the text");
  else std::snprintf(what, sizeof what, "wl-copy failed (status %d)", status);
  Report(what);
  return false;
}
