// A temporary folder of a test's own, removed with everything in it (a
// folder the test made unreadable too); and the folders a whole test run
// keeps the program's history and palettes in, so that no test reads or
// writes the user's own, nor another run's.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

class TestFolder {
 public:
  explicit TestFolder(const char* prefix = "velmora-store") {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TestFolder() {
    if (!path_.empty()) Remove(path_);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Removes a folder and all it holds, giving each folder back its owner's
  // rights first (the test may have taken them).
  static void Remove(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
      ::chmod(path.c_str(), 0700);
      if (DIR* d = ::opendir(path.c_str())) {
        while (const dirent* e = ::readdir(d))
          if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) Remove(path + "/" + e->d_name);
        ::closedir(d);
      }
      ::rmdir(path.c_str());
    } else {
      ::unlink(path.c_str());
    }
  }

 private:
  std::string path_;
};

// XDG_STATE_HOME and XDG_DATA_HOME pointed into a folder of this run's
// own before anything reads them: the program's stores in this process and
// in every program it starts (the real velmora among them) go there.
class OwnStoreFolders {
 public:
  OwnStoreFolders() {
    if (folder_.Path().empty()) return;
    ::setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  }
  const std::string& Path() const { return folder_.Path(); }

 private:
  TestFolder folder_{"velmora-run"};
};
