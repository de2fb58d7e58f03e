/*
 * Writes a whole buffer to a descriptor, with SIGPIPE blocked in the calling thread alone, so a
 * closed reader comes back as EPIPE instead of a signal.
 */
#include "PipeWrite_p.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {

long MsUntil(const timespec& deadline) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond part may be negative: from 3.9 s to 5.2 s gives 2000 - 700 = 1300 ms. A passed
  // deadline gives zero or less.
  return (deadline.tv_sec - now.tv_sec) * 1000 + (deadline.tv_nsec - now.tv_nsec) / 1000000;
}

}  // namespace

bool WriteAllWithoutSigpipe(int fd, std::string_view data, const timespec* deadline, int* why) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  bool ok = true;
  int failure = 0;
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    const int error = errno;
    if (n < 0 && error == EINTR) continue;
    if (n < 0 && error == EAGAIN && deadline) {
      const long left = MsUntil(*deadline);
      pollfd p{fd, POLLOUT, 0};
      // A poll that times out returns 0 and loops too, so the write gets one more try; with under
      // a millisecond left, EAGAIN becomes the failure.
      if (left > 0 && poll(&p, 1, static_cast<int>(left)) >= 0) continue;
    }
    if (n <= 0) {
      ok = false;
      failure = n < 0 ? error : 0;
      break;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  if (failure == EPIPE) {
    // The signal the failed write raised is pending on this thread: take it
    // before the mask goes back.
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!ok && why) *why = failure;
  return ok;
}
