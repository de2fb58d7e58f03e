// The lock two copies of the program take before each change to a store:
// flock(2) on a lock file of the folder, so that one reads, changes and
// writes the file while the other waits, and neither loses the other's
// change. The wait has a limit, so that a copy stopped while holding the
// lock never stops a pick in another. POSIX calls, no toolkit.
#pragma once

#include <string>

class TFileLock {
 public:
  TFileLock() = default;
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;
  ~TFileLock();  // lets go of the lock

  // Takes the lock on the file Name of the open folder FolderFd (made with
  // mode 0600 when missing, never followed as a link), waiting at most
  // TimeoutMs for another holder. Empty once held, or why not.
  std::string Take(int FolderFd, const char* Name, int TimeoutMs);

 private:
  int fd_ = -1;
};

// How long a change waits for another copy of the program to finish its own.
constexpr int kStoreLockTimeoutMs = 3000;
