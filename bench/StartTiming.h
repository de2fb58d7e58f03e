// What the start-up measurements share (startmap, startpick): a steady clock
// in milliseconds, the command started with its output thrown away, and the
// program ended once measured.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

inline double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Starts argv[0] with its arguments, its standard output and error on /dev/null.
inline pid_t StartQuietly(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

// Asks the program to end, gives it a second, then kills it, and reaps it.
inline void EndProgram(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) poll(nullptr, 0, 10);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}
