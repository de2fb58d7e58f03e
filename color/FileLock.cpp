#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <algorithm>

#include "StoreFolder.h"

TFileLock::~TFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets go of the lock
}

std::string TFileLock::Take(int folderFd, const char* name, int timeoutMs) {
  if (fd_ >= 0) return {};
  const int fd = ::openat(folderFd, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ELOOP ? "the lock file is a symbolic link" : "the lock file cannot be opened: " + ErrorText(errno);
  // Polled rather than waited for in one call: flock(2) has no limit of its
  // own, and an alarm signal is no business of a library's. The pause grows
  // from a millisecond, so an uncontended change costs nothing and a
  // contended one waits about as long as the other holds the lock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return {};
    }
    const int e = errno;
    if (e != EWOULDBLOCK && e != EINTR) {
      ::close(fd);
      return "the lock file cannot be locked: " + ErrorText(e);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return "another copy of Velmora held its lock for more than " + std::to_string(timeoutMs / 1000) + " s";
    }
    const timespec wait{0, static_cast<long>(pause.count()) * 1000};
    ::nanosleep(&wait, nullptr);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
}
