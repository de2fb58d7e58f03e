#include "PaletteImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "GimpPalette.h"
#include "StoreFolder.h"

namespace {

// The file's base name without ".gpl": what GIMP names a palette with no Name: line.
std::string BaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  if (name.size() > 4 && name.ends_with(".gpl")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

bool ReadPaletteToImport(const std::string& path, TPalette& palette, std::string& problem) {
  const std::string words = "cannot import " + QuotedPath(path) + ": ";
  // The user named this file, so a link to it is followed; a pipe is read
  // too (--import /dev/stdin), up to the cap.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return problem = words + ErrorText(errno), false;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return problem = words + ErrorText(e), false;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return problem = words + "it is a folder", false;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      return problem = words + ErrorText(e), false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kPaletteFileCap) break;  // the parser refuses it for its size
  }
  ::close(fd);
  TGimpPaletteRead read = ParseGimpPalette(bytes);
  if (!read.Ok) return problem = words + read.Message(), false;
  palette = std::move(read.Palette);
  if (palette.Name.empty()) palette.Name = BaseName(path);
  return true;
}
