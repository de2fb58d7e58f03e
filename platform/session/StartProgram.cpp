#include "StartProgram_p.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// `fd` becomes `target`, open across the exec.
void Onto(int fd, int target) {
  if (fd == target) fcntl(fd, F_SETFD, 0);
  else dup2(fd, target);
}

// Closes every descriptor from `first` on but `keep`; `maxFd` is the
// highest that can be open, for a kernel without close_range.
void CloseFrom(int first, int keep, int maxFd) {
  const auto range = [maxFd](int from, int to) {
    if (from > to) return;
    if (close_range(static_cast<unsigned>(from), static_cast<unsigned>(to), 0) == 0) return;
    for (int fd = from; fd <= to && fd <= maxFd; ++fd) close(fd);
  };
  if (keep >= first) {
    range(first, keep - 1);
    range(keep + 1, INT_MAX);
  } else {
    range(first, INT_MAX);
  }
}

// The new child, from the fork to the exec: async-signal-safe calls only.
[[noreturn]] void BecomeProgram(const ProgramStart& how, const sigset_t& mask, int report, int maxFd) {
  // This process's handlers must not run in the child (one of them wakes the
  // main loop through a pipe both share): what is caught goes back to its
  // default, as the exec would do; what is ignored stays ignored.
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction now {};
    if (sigaction(s, nullptr, &now) != 0) continue;
    const bool caught = (now.sa_flags & SA_SIGINFO) || (now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN);
    const bool ignoredPipe = s == SIGPIPE && now.sa_handler == SIG_IGN && !(now.sa_flags & SA_SIGINFO);
    if (!caught && !(ignoredPipe && how.defaultSignals)) continue;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(s, &byDefault, nullptr);
  }
  int error = 0;
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) {
    error = errno;
  } else {
    Onto(how.input >= 0 ? how.input : null, STDIN_FILENO);
    Onto(how.output >= 0 ? how.output : null, STDOUT_FILENO);
    Onto(null, STDERR_FILENO);
    // Whatever else is open, ours or inherited from our caller without
    // close-on-exec, stays behind; the report pipe closes at the exec.
    CloseFrom(STDERR_FILENO + 1, report, maxFd);
  }
  if (error == 0) {
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    execv(how.path, const_cast<char* const*>(how.argv));
    error = errno;
  }
  if (report >= 0) {
    [[maybe_unused]] const ssize_t n = write(report, &error, sizeof error);
  }
  _exit(127);
}

}  // namespace

pid_t StartProgram(const ProgramStart& how) {
  // The exec's failure comes back through this pipe; its success closes it.
  int report[2] = {-1, -1};
  if (!how.detached && pipe2(report, O_CLOEXEC) != 0) return -1;
  // No handler of ours runs between the fork and the child's own set-up.
  sigset_t all, mask;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &mask);
  sigset_t childMask = mask;
  if (how.defaultSignals) sigemptyset(&childMask);
  // Asked before the fork: the child may make async-signal-safe calls only.
  rlimit files{};
  const int maxFd = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY && files.rlim_cur < INT_MAX
                        ? static_cast<int>(files.rlim_cur) - 1
                        : 65535;
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    if (how.detached && fork() != 0) _exit(0);  // re-parented, never our zombie
    BecomeProgram(how, childMask, report[1], maxFd);
  }
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  if (how.detached) {
    if (child < 0) {
      errno = forkError;
      return -1;
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return 0;
  }
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    errno = forkError;
    return -1;
  }
  int error = 0;
  ssize_t n;
  while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof error)) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    errno = error;
    return -1;
  }
  return child;
}
