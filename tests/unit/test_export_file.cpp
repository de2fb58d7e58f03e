// An export written to a name the user chose: whole or not at all, nothing
// left beside it, the modes a saved file gets, the old file kept when the
// new one cannot be written (a folder that cannot be written, a full disk).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "ExportFile.h"
#include "StoreFixture.h"

namespace {

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> out;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
    ::closedir(d);
  }
  return out;
}

TEST(ExportFile, MakesOrReplacesTheFileWholeWithTheModesASavedFileGets) {
  TestFolder own;
  const std::string path = own / "palette.css";
  const mode_t was = ::umask(027);
  EXPECT_EQ(WriteExportFile(path, ":root {\n}\n"), "");
  EXPECT_EQ(ReadFile(path), ":root {\n}\n");
  EXPECT_EQ(Mode(path), 0640u);
  ::umask(022);
  EXPECT_EQ(WriteExportFile(path, std::string(100000, 'x')), "");
  EXPECT_EQ(ReadFile(path), std::string(100000, 'x'));
  EXPECT_EQ(Mode(path), 0644u);
  ::umask(was);
  EXPECT_EQ(FilesIn(own.Path()), std::set<std::string>{"palette.css"}) << "no temporary file stays";
  // The longest name a file can have can be written: the temporary name is short.
  const std::string longest = own / std::string(255, 'n');
  EXPECT_EQ(WriteExportFile(longest, "x"), "");
  EXPECT_EQ(ReadFile(longest), "x");
}

TEST(ExportFile, ALinkIsReplacedByTheFileAndWhatItPointedAtIsLeftAlone) {
  TestFolder own;
  ASSERT_TRUE(WriteFile(own / "elsewhere", "keep"));
  ASSERT_EQ(::symlink((own / "elsewhere").c_str(), (own / "link.gpl").c_str()), 0);
  EXPECT_EQ(WriteExportFile(own / "link.gpl", "GIMP Palette\n"), "");
  EXPECT_FALSE(IsLink(own / "link.gpl"));
  EXPECT_EQ(ReadFile(own / "link.gpl"), "GIMP Palette\n");
  EXPECT_EQ(ReadFile(own / "elsewhere"), "keep");
}

TEST(ExportFile, WhatCannotBeWrittenIsSaidAndLeavesTheOldFileAndNothingElse) {
  TestFolder own;
  struct Case {
    const char* what;
    std::string path;
    std::string says;
  } cases[] = {
      {"a folder that is not there", own / "missing/palette.gpl", "No such file or directory"},
      {"a folder's name", own.Path() + "/", "that names a folder, not a file"},
      {"a name no file can have", own / std::string(256, 'n'), "File name too long"},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteExportFile(c.path, "x"), c.says) << c.what;
  // A folder in the name's place is not replaced.
  ASSERT_EQ(::mkdir((own / "taken").c_str(), 0700), 0);
  EXPECT_EQ(WriteExportFile(own / "taken", "x"), "Is a directory");
  EXPECT_EQ(FilesIn(own.Path()), std::set<std::string>{"taken"});

  // A folder that cannot be written, and a disk that is full, in a child
  // that may give up the superuser's rights or mount a small disk of its own.
  ASSERT_TRUE(WriteFile(own / "old.json", "old"));
  const std::string readOnly = InChild([&] {
    ::chmod(own.Path().c_str(), 0500);
    if (::geteuid() == 0 && !GiveUpFileRights()) return std::string("skip");
    return WriteExportFile(own / "old.json", "new");
  });
  ::chmod(own.Path().c_str(), 0700);
  if (readOnly != "skip") EXPECT_EQ(readOnly, "Permission denied");
  EXPECT_EQ(ReadFile(own / "old.json"), "old");

  TestFolder disk;
  const std::string full = InChild([&] {
    if (!MountSmallDisk(disk.Path(), "64k")) return std::string("skip");
    if (WriteExportFile(disk / "old.ase", "old") != "") return std::string("the first write failed");
    const std::string why = WriteExportFile(disk / "old.ase", std::string(1 << 20, 'a'));
    return why + "|" + ReadFile(disk / "old.ase") + "|" + std::to_string(FilesIn(disk.Path()).size());
  });
  if (full == "skip") GTEST_SKIP() << "no small disk could be mounted here";
  EXPECT_EQ(full, "No space left on device|old|1");
}

}  // namespace
