#include "StartProgram_p.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// `fd` becomes `target`, open across the exec.
void Onto(int fd, int target) {
  if (fd == target) fcntl(fd, F_SETFD, 0);
  else dup2(fd, target);
}

// The new child, from the fork to the exec: async-signal-safe calls only.
[[noreturn]] void BecomeProgram(const ProgramStart& how, const sigset_t& mask, int report) {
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
  if (how.input >= 0) Onto(how.input, STDIN_FILENO);
  if (how.output >= 0) Onto(how.output, STDOUT_FILENO);
  if (how.quiet) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0) error = errno;
    if (null >= 0 && how.output < 0) Onto(null, STDOUT_FILENO);
    if (null >= 0) Onto(null, STDERR_FILENO);
    if (null > STDERR_FILENO) close(null);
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
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    if (how.detached && fork() != 0) _exit(0);  // re-parented, never our zombie
    BecomeProgram(how, childMask, report[1]);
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
