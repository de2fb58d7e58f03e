#include "StandardStreams.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "PipeWrite_p.h"

void MakeStandardStreamsSafe() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: `fd` itself, as those below it are open by now.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  // A message on a standard error whose reader has gone must not end the
  // program before it has made its copy and returned its status. Programs it
  // starts get SIGPIPE back where they need it (StartProgram_p.h).
  signal(SIGPIPE, SIG_IGN);
}

std::string WriteStandardOutput(std::string_view text) {
  int error = 0;
  if (WriteAllWithoutSigpipe(STDOUT_FILENO, text, nullptr, &error)) return {};
  return error ? std::strerror(error) : "nothing could be written";
}
