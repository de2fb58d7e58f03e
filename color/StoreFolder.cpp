#include "StoreFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "MessageQuote.h"

namespace {

TFileIdentity IdentityOf(const struct stat& st) {
  TFileIdentity id;
  id.Exists = true;
  id.Device = static_cast<std::uint64_t>(st.st_dev);
  id.Inode = static_cast<std::uint64_t>(st.st_ino);
  id.Size = static_cast<std::uint64_t>(st.st_size);
  id.ModifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  id.ModifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return id;
}

std::string Step(const char* what, int error) { return std::string(what) + ": " + ErrorText(error); }

// Writes all of the bytes, through short writes and signals.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A name for the new file no other writer will pick: this process's id, a
// count and the clock, behind a dot so that the palettes' listing and the
// design tools reading the folder pass over it. Not the file's own name:
// that may already be as long as a name can be.
std::string TemporaryName() {
  static std::atomic<unsigned> count{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return ".new-" + std::to_string(::getpid()) + "-" + std::to_string(count++) + "-" +
         std::to_string(static_cast<unsigned long long>(now) % 1000000007ull);
}

}  // namespace

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::string QuotedPath(const std::string& path) { return "'" + Escaped(path, 240) + "'"; }

TStoreFolder::~TStoreFolder() {
  if (fd_ >= 0) ::close(fd_);
}

std::string TStoreFolder::Open(const std::string& path, bool create) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_ = path;
  if (path.empty() || path[0] != '/') return "is not an absolute path";
  if (create) {
    // Each missing folder from the top down; one that is there already is
    // left as it is, whatever its mode.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
      const std::string part = path.substr(0, at);
      if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
        const int e = errno;
        struct stat st;
        if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Step("cannot be made", e);
      }
      if (at == std::string::npos) break;
    }
  }
  // A link to the folder is followed: a user may keep the palettes in a
  // synchronised folder elsewhere. Whose the folder is is checked below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? "does not exist" : errno == ENOTDIR ? "is not a folder" : Step("cannot be opened", errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return Step("cannot be opened", e);
  }
  if (st.st_uid != ::geteuid()) {
    ::close(fd);
    return "belongs to another user";
  }
  fd_ = fd;
  return {};
}

TStoredFile TStoreFolder::Read(const std::string& name, std::size_t maxBytes) const {
  TStoredFile file;
  if (fd_ < 0) return file;
  // No link is followed; a fifo or a device would block the open or the read.
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return file;
    file.Result = TStoredFile::Refused;
    file.Problem = errno == ELOOP ? "is a symbolic link, which is not followed" : Step("cannot be read", errno);
    return file;
  }
  struct stat st;
  const bool stated = ::fstat(fd, &st) == 0;
  const int statError = errno;
  if (!stated || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    file.Result = TStoredFile::Refused;
    file.Problem = !stated               ? Step("cannot be read", statError)
                   : !S_ISREG(st.st_mode) ? "is not a plain file"
                                          : "belongs to another user";
    return file;
  }
  file.Identity = IdentityOf(st);
  // One byte past the cap tells a file cut short from one that fits.
  std::string bytes(std::min<std::size_t>(maxBytes + 1, static_cast<std::size_t>(st.st_size) + 1), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      file.Result = TStoredFile::Refused;
      file.Problem = Step("cannot be read", e);
      return file;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    // A file that grew after the stat: read on, up to the cap.
    if (got == bytes.size() && bytes.size() <= maxBytes) bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
  }
  ::close(fd);
  bytes.resize(got);
  if (bytes.size() > maxBytes) {
    bytes.resize(maxBytes);
    file.Cut = true;
  }
  file.Result = TStoredFile::Read;
  file.Bytes = std::move(bytes);
  return file;
}

TFileIdentity TStoreFolder::Identity(const std::string& name) const {
  struct stat st;
  if (fd_ < 0 || ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return IdentityOf(st);
}

std::string TStoreFolder::Write(const std::string& name, std::string_view bytes) const {
  if (fd_ < 0) return "the folder is not open";
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryName();
    fd = ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return ErrorText(errno);
  }
  if (fd < 0) return ErrorText(EEXIST);
  int error = ::fchmod(fd, 0600) != 0 ? errno : 0;  // whatever the umask left out
  if (!error) error = WriteAll(fd, bytes);
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error && errno != EINTR) error = errno;
  if (!error && ::renameat(fd_, temporary.c_str(), fd_, name.c_str()) != 0) error = errno;
  if (error) {
    ::unlinkat(fd_, temporary.c_str(), 0);
    return ErrorText(error);
  }
  // The rename itself is on the disk only once the folder is.
  if (::fsync(fd_) != 0 && errno != EINVAL) return ErrorText(errno);
  return {};
}

std::string TStoreFolder::Remove(const std::string& name) const {
  if (fd_ < 0) return "the folder is not open";
  if (::unlinkat(fd_, name.c_str(), 0) != 0) return ErrorText(errno);
  if (::fsync(fd_) != 0 && errno != EINVAL) return ErrorText(errno);
  return {};
}

std::vector<TStoreFolder::TEntry> TStoreFolder::Entries() const {
  std::vector<TEntry> entries;
  if (fd_ < 0) return entries;
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return entries;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return entries;
  }
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool link = e->d_type == DT_LNK;
    if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      link = ::fstatat(fd_, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    }
    entries.push_back({name, link});
  }
  ::closedir(dir);
  return entries;
}
