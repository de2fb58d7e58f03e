#include "ExportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "StoreFolder.h"

namespace {

// Closes a descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ErrorText(n < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

}  // namespace

std::string WriteExportFile(const std::string& Path, std::string_view Bytes) {
  const size_t slash = Path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : Path.substr(0, slash);
  const std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return "that names a folder, not a file";

  Descriptor dir;
  dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd < 0) return ErrorText(errno);
  // Hidden beside the file while it is written, so no other program takes it
  // for the export; short, so that any name a file can have can be written.
  std::string temporary = folder + "/.velmora-export-XXXXXX";
  Descriptor file;
  file.fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (file.fd < 0) return ErrorText(errno);
  const auto fail = [&temporary](std::string why) {
    ::unlink(temporary.c_str());
    return why;
  };
  // mkostemp makes the file 0600; a saved file gets what the umask leaves of 0666.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(file.fd, 0666 & ~mask) != 0) return fail(ErrorText(errno));
  if (std::string why = WriteAll(file.fd, Bytes); !why.empty()) return fail(why);
  if (::fsync(file.fd) != 0) return fail(ErrorText(errno));
  const int closed = ::close(file.fd);
  file.fd = -1;
  if (closed != 0) return fail(ErrorText(errno));
  if (::rename(temporary.c_str(), Path.c_str()) != 0) return fail(ErrorText(errno));
  ::fsync(dir.fd);
  return {};
}
