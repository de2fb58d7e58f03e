/*
 * Turns the environment into absolute folder paths: the base comes from its variable, else from
 * the home folder, and the program's own part is appended. Failure travels as an empty Path with
 * Problem filled in; no folder is created or checked here.
 */
#include "XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Home() {
  if (const char* home = std::getenv("HOME"); Absolute(home)) return home;
  std::vector<char> buffer(16384);
  passwd entry, *found = nullptr;
  // A user without an entry gives 0 with found null, so both are tested. pw_dir points into
  // buffer, so it is returned as a copy.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && Absolute(found->pw_dir))
    return found->pw_dir;
  return {};
}

TXdgFolder Below(TXdgFolder base, const char* rest) {
  // An empty Path stays empty, or a missing home would turn into "/velmora" at the root.
  if (!base.Path.empty()) base.Path = (base.Path == "/" ? std::string() : base.Path) + rest;
  return base;
}

}  // namespace

TXdgFolder XdgBaseFolder(const char* variable, const char* defaultUnderHome) {
  if (const char* set = std::getenv(variable); Absolute(set)) return {WithoutTrailingSlashes(set), {}};
  const std::string home = Home();
  if (home.empty()) return {{}, std::string("neither ") + variable + " nor HOME names a folder"};
  std::string base = WithoutTrailingSlashes(home);
  // With HOME=/ the result is "/.local/state", not "//.local/state".
  if (base == "/") base.clear();
  return {base + "/" + defaultUnderHome, {}};
}

TXdgFolder HistoryFolder() { return Below(XdgBaseFolder("XDG_STATE_HOME", ".local/state"), "/velmora"); }

TXdgFolder PaletteFolder() { return Below(XdgBaseFolder("XDG_DATA_HOME", ".local/share"), "/velmora/palettes"); }
