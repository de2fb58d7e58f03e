#include "ToolkitPart.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "MessageQuote.h"
#include "Program.h"

namespace {

// The program's own folder, from the file the system ran (never PATH or the
// working folder); empty when the system does not say.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string file(path, static_cast<size_t>(n));
  return file.substr(0, file.rfind('/'));
}

// A path named in a message: whole, but safe for a terminal.
std::string Named(const std::string& path) { return "'" + Escaped(path, 400) + "'"; }

}  // namespace

void* LoadToolkitPart(const char* Entry, std::string& Why) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    Why = "the program's own folder is not known";
    return nullptr;
  }
  const std::string name = Program().Name + "-toolkit.so";
  // In the build tree it stands beside the program; installed, in a folder
  // given relative to the program's.
  const std::string installed = folder + "/" VELMORA_TOOLKIT_FROM_BINDIR;
  for (const std::string& path : {folder + "/" + name, installed + "/" + name}) {
    if (access(path.c_str(), F_OK) != 0) continue;
    // Bound lazily and shared with what it loads, as the libraries a program
    // is linked with are.
    void* part = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (!part) {
      const char* error = dlerror();
      Why = Named(path) + " cannot be loaded: " + Escaped(error ? error : "", 300);
      return nullptr;
    }
    if (void* entry = dlsym(part, Entry)) return entry;
    Why = Named(path) + " has no entry point " + Entry;
    return nullptr;
  }
  Why = "no " + name + " in " + Named(folder) + " or " + Named(installed);
  return nullptr;
}
