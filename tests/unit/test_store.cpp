// The history and the palettes on the disk: where they go by the XDG
// rules, files and folders only the user can read, every write in one step,
// a bad file or folder of every kind that never stops a change nor loses
// the colour just picked and says what is wrong once, and two programs
// writing at once that lose nothing.
#include <gtest/gtest.h>

#include <sys/file.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "FileLock.h"
#include "GimpPalette.h"
#include "HistoryFile.h"
#include "HistoryStore.h"
#include "PaletteStore.h"
#include "StoreFixture.h"
#include "XdgFolders.h"

namespace {

// The pair of picks used through the tests. In the history file they read #3C78B4 (60, 120, 180)
// and #C81E5A (200, 30, 90), which is how the expected texts below spell them.
constexpr TColor kPicked = RGB(60, 120, 180), kPickedNext = RGB(200, 30, 90);
constexpr std::int64_t kTime = 1799101800;  // 2027-01-04T22:30:00Z

// Takes the colour's spelling from the history's own writer, so the tests compare against the form
// the file uses. A line begins with '#' and six hex digits, so its first 7 characters are the
// colour whether or not a time follows.
std::string Hex(TColor c) { return HistoryFileText({{c, 0}}).substr(0, 7); }

// Drops the times and keeps the order, which in a history is newest first, so a test can compare
// the sequence of colours alone.
std::vector<TColor> Colors(const std::vector<THistoryEntry>& entries) {
  std::vector<TColor> out;
  for (const THistoryEntry& e : entries) out.push_back(e.Color);
  return out;
}

// An environment variable set for one test and put back after it.
class ScopedEnv {
 public:
  // A null value removes the variable, which is a different case from setting it to an empty
  // string. The old value is copied into a string because the pointer from getenv may no longer be
  // valid once the environment changes. Only the pointer to the name is kept, so the name must
  // outlive the object; the callers pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(XdgFolders, TheVariableWhenAbsoluteElseHomesDefault) {
  ScopedEnv home("HOME", "/home/someone");
  {
    // The slash at the end must not be doubled in the result: "/var/state/" gives
    // "/var/state/velmora".
    ScopedEnv state("XDG_STATE_HOME", "/var/state/");
    EXPECT_EQ(HistoryFolder().Path, "/var/state/velmora");
  }
  // A relative or empty path is ignored, as the rules say.
  for (const char* ignored : {"relative/state", "", "./state"}) {
    ScopedEnv state("XDG_STATE_HOME", ignored);
    EXPECT_EQ(HistoryFolder().Path, "/home/someone/.local/state/velmora") << ignored;
  }
  {
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(HistoryFolder().Path, "/home/someone/.local/state/velmora");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(PaletteFolder().Path, "/data/velmora/palettes");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "data");
    EXPECT_EQ(PaletteFolder().Path, "/home/someone/.local/share/velmora/palettes");
  }
  // No usable HOME: the password database's home folder.
  ScopedEnv relativeHome("HOME", "not/absolute");
  // From here to the end of the test both variables are useless, so the result depends on the
  // account running it. The checks therefore accept either no folder at all or an absolute path
  // with the default ending. The objects are destroyed in reverse order, which puts HOME back to
  // /home/someone first and then to its value before the test.
  ScopedEnv state("XDG_STATE_HOME", nullptr);
  const TXdgFolder fallback = HistoryFolder();
  EXPECT_TRUE(fallback.Path.empty() || fallback.Path.front() == '/') << fallback.Path;
  EXPECT_TRUE(fallback.Path.empty() || fallback.Path.ends_with("/.local/state/velmora")) << fallback.Path;
}

TEST(HistoryStore, NothingIsTouchedUntilAsked) {
  TestFolder tmp;
  { THistoryStore store({tmp / "state/velmora", {}}); }
  // Mode gives 0 for a path that does not exist, so this says that constructing and destroying a
  // store leaves the disk alone.
  EXPECT_EQ(Mode(tmp / "state"), 0u) << "no folder made by a store nobody used";
}

TEST(HistoryStore, KeptInAFolderAndFileOnlyTheUserCanRead) {
  TestFolder tmp;
  // With a umask of 077 even a request for 0777 would come out as 0700 and the test would pass by
  // luck. With 0 the bits checked below are the ones the store asked for. The umask belongs to the
  // whole process, so it is put back as soon as the store is done.
  const mode_t old = ::umask(0);  // the modes must not come from the umask
  {
    THistoryStore store({tmp / "state/velmora", {}});
    store.Add(kPicked, kTime);
    EXPECT_TRUE(store.Saved());
    EXPECT_EQ(store.TakeProblem(), "");
  }
  ::umask(old);
  EXPECT_EQ(Mode(tmp / "state"), 0700u);
  EXPECT_EQ(Mode(tmp / "state/velmora"), 0700u);
  EXPECT_EQ(Mode(tmp / "state/velmora/history"), 0600u);
  EXPECT_EQ(ReadFile(tmp / "state/velmora/history"), "#3C78B4 2027-01-04T22:30:00Z\n");
  // Read back by another store, as the next run reads it.
  THistoryStore next({tmp / "state/velmora", {}});
  EXPECT_EQ(Colors(next.Entries()), std::vector<TColor>{kPicked});
  next.Add(kPickedNext, kTime + 1);
  // Adding a colour that is already there moves it to the front with its new time and makes no
  // second line: after this the file has two lines, with kPicked at 22:30:02 above kPickedNext at
  // 22:30:01.
  next.Add(kPicked, kTime + 2);
  EXPECT_EQ(ReadFile(tmp / "state/velmora/history"), "#3C78B4 2027-01-04T22:30:02Z\n#C81E5A 2027-01-04T22:30:01Z\n");
  next.Remove(kPicked);
  EXPECT_EQ(ReadFile(tmp / "state/velmora/history"), "#C81E5A 2027-01-04T22:30:01Z\n");
  next.Clear();
  // Clearing leaves an empty file behind. A file that had been deleted would read as "<missing>",
  // so the two cases cannot be confused here.
  EXPECT_EQ(ReadFile(tmp / "state/velmora/history"), "");
  EXPECT_TRUE(next.Entries().empty());
}

TEST(HistoryStore, RefreshSeesWhatAnotherProgramWrote) {
  TestFolder tmp;
  // Two stores on one folder stand for two running programs: each has its own copy of the entries
  // and they meet only in the file. Refresh answers whether the file brought something new, so a
  // store's own Add does not count as news, and a second Refresh after the other's change is false
  // again.
  THistoryStore window({tmp / "velmora", {}}), pick({tmp / "velmora", {}});
  window.Add(kPicked, kTime);
  EXPECT_FALSE(window.Refresh()) << "nothing new";
  pick.Add(kPickedNext, kTime + 1);
  EXPECT_TRUE(window.Refresh());
  EXPECT_EQ(Colors(window.Entries()), (std::vector<TColor>{kPickedNext, kPicked}));
  EXPECT_FALSE(window.Refresh());
}

// ---- the table of bad files and folders ----

struct Outcome {
  std::map<std::string, std::string> values;  // "first", "count", "saved", "told", "told again", and each case's own
  std::string Get(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? "<none>" : it->second;
  }
};
Outcome ParseOutcome(const std::string& text) {
  Outcome o;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) o.values["<stray>"] += line;
    else o.values[line.substr(0, tab)] += (o.values.count(line.substr(0, tab)) ? " | " : "") + line.substr(tab + 1);
  }
  return o;
}

// One row of the table: how to spoil the place, what the user is then told, and what must remain
// true. The rows are filled by position, so the order of the fields matters. A row may have no
// `after`; the loop then skips that step.
struct BadPlace {
  const char* what;
  // Makes the bad file or folder, in the child; empty, or why it cannot be made here.
  std::function<std::string(const std::string& base, const std::string& folder)> make;
  bool giveUpRights;       // the scenario runs under the folder's modes even as the superuser
  std::string told;        // the one line said, with {file} and {folder} for the paths
  bool savedAtOnce;        // whether the pick still reaches the file
  // Checks in the child after the pick, as "key\tvalue" lines, and makes the place good again.
  std::function<std::string(const std::string& base, const std::string& folder, THistoryStore& store)> after;
  std::map<std::string, std::string> expected;  // what `after` reports
};

// The search starts from the front after each replacement, so the value must not contain the key.
// The keys used are placeholders in braces and the values are paths or error texts without them.
std::string Replaced(std::string s, const std::string& key, const std::string& value) {
  for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
  return s;
}

// Makes one level only, so the parent has to exist. A folder that is already there counts as
// success, since the loop makes the usual folders before a case asks for them, while a case that
// mounts a disk over the parent has to make its folder again inside it.
bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// Writes until the file system refuses, first in blocks of 4096 bytes and then byte by byte. The
// empty string it returns is the success value of a `make` step, so that step can return this call
// directly.
std::string FillDisk(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // What is left in the last block too.
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
  return {};
}

TEST(HistoryStore, ABadFileOrFolderNeverStopsAPickNorLosesIt) {
  // Written as the store itself would write it: newest first, and no time after a colour whose
  // time is 0. That lets the cases compare the whole file byte for byte to show that it was left
  // alone. Its first colour is kPicked, so the later pick of that colour moves it and does not
  // lengthen the list.
  const std::string twoColors = "#3C78B4 2027-01-04T22:30:00Z\n#0AFA80\n";
  const std::string keep = "; the history is kept in memory until Velmora ends";
  // In each row "count" is the number of entries after two picks: those that could be read, plus
  // the picks not among them. A place that cannot be read gives 2; twoColors gives 3, because
  // kPicked is in it already and only kPickedNext is new.
  const std::vector<BadPlace> places = {
      {"lines that are not colours",
       [](const std::string&, const std::string& folder) -> std::string {
         return WriteFile(folder + "/history", "hello\n#0AFA80\n\x01\xFF junk\n#C86432 2027-01-04T22:30:00Z\n") ? "" : "no file";
       },
       false,
       "the history file '{file}' has 2 lines that are not a colour (the first is line 1): skipped, and left out when the "
       "history is next written",
       true,
       [](const std::string&, const std::string& folder, THistoryStore&) -> std::string {
         const THistoryFileRead r = ParseHistoryFile(ReadFile(folder + "/history"));
         return "file\t" + std::to_string(r.Entries.size()) + " colours, " + std::to_string(r.BadLines) + " bad\n";
       },
       {{"file", "4 colours, 0 bad"}, {"count", "4"}}},
      {"10 MB on one line",
       [](const std::string&, const std::string& folder) -> std::string {
         return WriteFile(folder + "/history", std::string(10 * 1024 * 1024, 'x')) ? "" : "no file";
       },
       false,
       "the history file '{file}' is larger than 64 KiB: only its first 64 KiB were read, and 1 line that is not a colour "
       "(the first is line 1) skipped",
       true,
       [](const std::string&, const std::string& folder, THistoryStore&) -> std::string {
         // The long line holds no colour, so just the two picks are written back. Each takes 29
         // bytes: 7 for the colour, a space, 20 for the time and the line's end, hence 58.
         return "file\t" + std::to_string(ReadFile(folder + "/history").size()) + " bytes\n";
       },
       {{"file", "58 bytes"}, {"count", "2"}}},
      {"a link to another file",
       [&](const std::string& base, const std::string& folder) -> std::string {
         return WriteFile(base + "/other", twoColors) && ::symlink((base + "/other").c_str(), (folder + "/history").c_str()) == 0
                    ? ""
                    : "no link";
       },
       false, "the history file '{file}' is a symbolic link, which is not followed" + keep, false,
       [&](const std::string& base, const std::string& folder, THistoryStore&) -> std::string {
         // Putting a new file in place by a rename would replace the link and leave the other file
         // untouched, so both are checked: the target's content and that the link itself is still
         // there.
         return "other file\t" + std::string(ReadFile(base + "/other") == twoColors ? "untouched" : "changed") +
                "\nstill a link\t" + (IsLink(folder + "/history") ? "yes" : "no") + "\n";
       },
       {{"other file", "untouched"}, {"still a link", "yes"}, {"count", "2"}}},
      {"a fifo",
       [](const std::string&, const std::string& folder) -> std::string {
         // Opening a fifo for reading normally waits until someone opens it for writing, and
         // nobody does here, so a store that opened it in the plain way would hang instead of
         // reporting the problem.
         return ::mkfifo((folder + "/history").c_str(), 0600) == 0 ? "" : "no fifo";
       },
       false, "the history file '{file}' is not a plain file" + keep, false, nullptr, {{"count", "2"}}},
      {"another user's file",
       [&](const std::string&, const std::string& folder) -> std::string {
         if (::geteuid() != 0) return std::string("needs the superuser to give a file away");
         return WriteFile(folder + "/history", twoColors) && ::chown((folder + "/history").c_str(), 65534, 65534) == 0
                    ? ""
                    : "no chown";
       },
       false, "the history file '{file}' belongs to another user" + keep, false,
       [&](const std::string&, const std::string& folder, THistoryStore&) -> std::string {
         return "file\t" + std::string(ReadFile(folder + "/history") == twoColors ? "untouched" : "changed") + "\n";
       },
       {{"file", "untouched"}, {"count", "2"}}},
      {"an unreadable file",
       [&](const std::string&, const std::string& folder) -> std::string {
         // Modes do not hold back the superuser, which is why this row and the next two give up
         // those rights before the store is used. The `after` step has to restore the mode before
         // it can read the file and compare it.
         return WriteFile(folder + "/history", twoColors) && ::chmod((folder + "/history").c_str(), 0) == 0 ? "" : "no chmod";
       },
       true, "the history file '{file}' cannot be read: Permission denied" + keep, false,
       [&](const std::string&, const std::string& folder, THistoryStore&) -> std::string {
         ::chmod((folder + "/history").c_str(), 0600);
         return "file\t" + std::string(ReadFile(folder + "/history") == twoColors ? "untouched" : "changed") + "\n";
       },
       {{"file", "untouched"}, {"count", "2"}}},
      {"an unreadable folder",
       [](const std::string&, const std::string& folder) -> std::string { return ::chmod(folder.c_str(), 0) == 0 ? "" : "no chmod"; }, true,
       "the history folder '{folder}' cannot be opened: Permission denied" + keep, false, nullptr, {{"count", "2"}}},
      {"a read-only folder",
       [&](const std::string&, const std::string& folder) -> std::string {
         {
           // An earlier store fills the folder while it can still be written, oldest colour first,
           // which yields exactly twoColors. Mode 0500 then allows the history to be read but no
           // file to be added, so reading works and saving fails.
           THistoryStore earlier({folder, {}});
           earlier.Add(RGB(10, 250, 128), 0);
           earlier.Add(kPicked, kTime);
         }
         return ::chmod(folder.c_str(), 0500) == 0 ? "" : "no chmod";
       },
       true, "the history could not be saved in '{file}': Permission denied" + keep, false,
       [&](const std::string&, const std::string& folder, THistoryStore&) -> std::string {
         return "file\t" + std::string(ReadFile(folder + "/history") == twoColors ? "untouched" : "changed") + "\n";
       },
       {{"file", "untouched"}, {"count", "3"}}},
      {"a read-only file system",
       [&](const std::string& base, const std::string& folder) -> std::string {
         // The mounted disk covers whatever was in the state folder, so the folder and the history
         // are made again on it before it is remounted read-only. Here the save already fails at
         // its lock file, and the message says so.
         if (!MountSmallDisk(base + "/state", "64k")) return std::string("cannot mount a file system here");
         if (!MakeFolder(folder) || !WriteFile(folder + "/history", twoColors)) return std::string("no file");
         return std::string(::mount(nullptr, (base + "/state").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0 ? ""
                                                                                                              : "no remount");
       },
       false, "the history could not be saved in '{file}': the lock file cannot be opened: Read-only file system" + keep, false,
       nullptr, {{"count", "3"}}},
      {"a full disk",
       [&](const std::string& base, const std::string& folder) -> std::string {
         // A small disk in memory when this process may mount one; else a
         // limit on the size of any file it writes, which fails a write the
         // same way.
         if (MountSmallDisk(base + "/state", "64k")) {
           // The lock file is created while there is still room. The failure wanted here is that
           // of writing the history, and the expected message has no mention of the lock, unlike
           // the read-only file system above.
           if (!MakeFolder(folder) || !WriteFile(folder + "/history", twoColors)) return std::string("no file");
           { TFileLock lock; lock.Take(::open(folder.c_str(), O_RDONLY | O_DIRECTORY), "history.lock", 100); }
           return FillDisk(base + "/state/filler");
         }
         if (!MakeFolder(folder) || !WriteFile(folder + "/history", twoColors)) return std::string("no file");
         { TFileLock lock; lock.Take(::open(folder.c_str(), O_RDONLY | O_DIRECTORY), "history.lock", 100); }
         // Going over the file size limit raises SIGXFSZ, which by default ends the process.
         // Ignored, the write fails with "File too large", which the store can report. The soft
         // limit of 16 bytes is less than one dated line of 29, and the hard limit stays open so
         // that the soft one can be raised again later.
         std::signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{16, RLIM_INFINITY};
         return std::string(::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "no limit");
       },
       false, "the history could not be saved in '{file}': {full}" + keep, false,
       [&](const std::string& base, const std::string& folder, THistoryStore& store) -> std::string {
         std::string out = "file\t" + std::string(ReadFile(folder + "/history") == twoColors ? "untouched" : "changed") + "\n";
         // Room again: what was kept in memory reaches the file.
         ::unlink((base + "/state/filler").c_str());
         const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &none);
         // Flush must write out what the failed saves left in memory without a further pick. The
         // file then has 3 colours: kPickedNext in front, kPicked behind it, and #0AFA80 from the
         // old file.
         out += "then saved\t" + std::string(store.Flush() ? "yes" : "no") + "\n";
         const THistoryFileRead r = ParseHistoryFile(ReadFile(folder + "/history"));
         out += "then file\t" + std::to_string(r.Entries.size()) + " colours, newest " + Hex(r.Entries.at(0).Color) + "\n";
         return out;
       },
       {{"file", "untouched"}, {"then saved", "yes"}, {"then file", "3 colours, newest #C81E5A"}, {"count", "3"}}},
      {"a file where the folder goes",
       [](const std::string& base, const std::string& folder) -> std::string {
         // The name the folder should have is taken by a file, so the loop below must not create
         // the folder first; it recognises this row by the beginning of its text.
         return MakeFolder(base + "/state") && WriteFile(folder, "x") ? "" : "no file";
       },
       false, "the history folder '{folder}' is not a folder" + keep, false, nullptr, {{"count", "2"}}},
      {"another user's folder",
       [](const std::string&, const std::string& folder) -> std::string {
         if (::geteuid() != 0) return std::string("needs the superuser to give a folder away");
         return std::string(::chown(folder.c_str(), 65534, 65534) == 0 ? "" : "no chown");
       },
       false, "the history folder '{folder}' belongs to another user" + keep, false, nullptr, {{"count", "2"}}},
      {"a lock held by a stopped program",
       [](const std::string&, const std::string&) -> std::string { return std::string(); }, false,
       "the history could not be saved in '{file}': another copy of Velmora held its lock for more than 3 s" + keep, false,
       nullptr, {{"count", "2"}}},
  };

  for (const BadPlace& place : places) {
    SCOPED_TRACE(place.what);
    TestFolder tmp;
    const std::string folder = tmp / "state/velmora";
    // The beginning of a row's text selects special handling, here and a few lines below for "a
    // file where". Rewording those rows means changing these tests too, or the row would run
    // without its setup.
    const bool stopped = std::string(place.what).starts_with("a lock held");
    // Each case runs in a child because it may change things that belong to a whole process, such
    // as its user rights, its limits and its signal handling. These end with the child and cannot
    // spoil the next case.
    const std::string text = InChild([&]() -> std::string {
      MakeFolder(tmp / "state");
      if (!std::string(place.what).starts_with("a file where")) MakeFolder(folder);
      // A place that cannot be made on this machine, for instance because it needs the superuser,
      // is reported as skipped with the reason and does not fail the test.
      if (std::string why = place.make(tmp.Path(), folder); !why.empty()) return "skipped\t" + why + "\n";
      std::string out;
      // A copy of the program stopped while it holds the lock.
      pid_t holder = -1;
      // Two pipes keep the processes in step: `held` carries one byte once the lock is taken, and
      // `release` keeps the holder waiting until its write end is closed.
      int release[2] = {-1, -1};
      if (stopped) {
        if (::pipe(release) != 0) return "skipped\tno pipe\n";
        int held[2];
        if (::pipe(held) != 0) return "skipped\tno pipe\n";
        holder = ::fork();
        // The holder closes its own copy of the write end first. Its read on `release` returns
        // only when no write end is left open, so with its copy still open it would wait forever
        // and keep the lock.
        if (holder == 0) {
          ::close(release[1]);
          const int fd = ::open((folder + "/history.lock").c_str(), O_RDWR | O_CREAT, 0600);
          ::flock(fd, LOCK_EX);
          char c = 1;
          if (::write(held[1], &c, 1) != 1) ::_exit(1);
          ::read(release[0], &c, 1);
          ::_exit(0);
        }
        char c;
        // Waits for the holder's byte. Without it the store could be quicker than the holder, get
        // the lock and save, and the case would test nothing.
        if (::read(held[0], &c, 1) != 1) return "skipped\tno holder\n";
      }
      // This comes after `make`, since giving files away and mounting need the rights dropped
      // here. An ordinary user may have none to drop, so a failure matters only if the process is
      // still the superuser, for whom the folder's modes would mean nothing.
      if (place.giveUpRights && !GiveUpFileRights() && ::geteuid() == 0) return "skipped\tcannot give up the superuser's rights\n";
      THistoryStore store({folder, {}});
      // The history is read before the pick, so a place that is bad for both reading and saving
      // meets both problems. The row still allows one message in all.
      store.Entries();
      store.Add(kPicked, kTime + 10);  // the pick
      out += "first\t" + Hex(store.Entries().at(0).Color) + "\n";
      out += "saved\t" + std::string(store.Saved() ? "yes" : "no") + "\n";
      for (std::string p; !(p = store.TakeProblem()).empty();) out += "told\t" + p + "\n";
      store.Add(kPickedNext, kTime + 11);  // the next pick, in the same run
      out += "count\t" + std::to_string(store.Entries().size()) + "\n";
      // After the second pick the first one must be in second place. This shows that a failed save
      // did not make the store drop it or go back to what the file has.
      out += "second\t" + Hex(store.Entries().at(1).Color) + "\n";
      for (std::string p; !(p = store.TakeProblem()).empty();) out += "told again\t" + p + "\n";
      if (stopped) {
        ::close(release[1]);
        ::waitpid(holder, nullptr, 0);
        // Closing the pipe ends the holder, and waiting for it makes sure that its lock is gone.
        // The Flush that follows has no reason left to fail and must write the picks kept in
        // memory.
        out += "after the holder\t" + std::string(store.Flush() ? "saved" : "not saved") + "\n";
      }
      if (place.after) out += place.after(tmp.Path(), folder, store);
      // Lifts the size limit for whichever case set it, before the text is handed back; for the
      // others this changes nothing.
      const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &none);
      return out;
    });
    const Outcome o = ParseOutcome(text);
    if (o.values.count("skipped")) {
      std::printf("bad place: %-36s skipped: %s\n", place.what, o.Get("skipped").c_str());
      continue;
    }
    std::string told = Replaced(Replaced(place.told, "{file}", folder + "/history"), "{folder}", folder);
    if (told.find("{full}") != std::string::npos) {
      // No space on the small disk; too large a file under the limit.
      const std::string full = o.Get("told").find("File too large") != std::string::npos ? "File too large" : "No space left on device";
      told = Replaced(told, "{full}", full);
    }
    EXPECT_EQ(o.Get("<stray>"), "<none>") << text;
    EXPECT_EQ(o.Get("first"), Hex(kPicked)) << "the pick is the history's first colour: " << text;
    EXPECT_EQ(o.Get("second"), Hex(kPicked)) << "and still there after the next: " << text;
    EXPECT_EQ(o.Get("saved"), place.savedAtOnce ? "yes" : "no") << text;
    EXPECT_EQ(o.Get("told"), told);
    EXPECT_EQ(o.Get("told again"), "<none>") << "once a run";
    for (const auto& [key, value] : place.expected) EXPECT_EQ(o.Get(key), value) << key << ": " << text;
    if (stopped) {
      EXPECT_EQ(o.Get("after the holder"), "saved");
    }
    std::printf("bad place: %-36s pick kept: %s, saved: %s, told: %s\n", place.what, o.Get("first") == Hex(kPicked) ? "yes" : "NO",
                o.Get("saved").c_str(), o.Get("told").c_str());
  }
}

TEST(HistoryStore, NoHomeKeepsTheHistoryInMemoryAndSaysSo) {
  // An empty path with a reason stands for a folder that could not be determined. The store then
  // works from memory, Saved stays false, and the reason becomes part of the one message given.
  THistoryStore store({{}, "neither XDG_STATE_HOME nor HOME names a folder"});
  store.Add(kPicked, kTime);
  EXPECT_EQ(Colors(store.Entries()), std::vector<TColor>{kPicked});
  EXPECT_FALSE(store.Saved());
  EXPECT_EQ(store.TakeProblem(), "the history is kept in memory only: neither XDG_STATE_HOME nor HOME names a folder");
  store.Add(kPickedNext, kTime);
  EXPECT_EQ(store.TakeProblem(), "");
}

// ---- two programs at once ----

// Each writer adds its own colours, one change at a time, as a main window
// and a --pick bound to a key would; a reader reads the file all the while.
struct Writers {
  static constexpr int kEach = 500;
  // No two calls give the same colour, so no Add can merge with another. Blue names the writer and
  // red and green hold the number: i = 300 gives red 44 and green 1, since 300 = 256 + 44.
  static TColor Color(int writer, int i) { return RGB(i % 256, i / 256, writer); }
  // A moment between two changes, as between two picks: a writer that
  // changes the file without a break takes the lock again before the other
  // has looked (the wait is polled), and the two would merely take turns
  // in two long runs. Nothing the test checks depends on how long it is.
  static void Breathe() {
    const timespec pause{0, 200000};
    ::nanosleep(&pause, nullptr);
  }
};

TEST(HistoryStore, TwoProgramsWritingAtOnceLoseNothing) {
  // At 1000 the changes of both writers, 2 x 500, just fit, so every one must be in the file. The
  // second round uses the store's usual capacity and checks which colours are left when the list
  // is cut to it.
  for (const size_t capacity : {size_t{1000}, kHistoryCapacity}) {
    SCOPED_TRACE(capacity);
    TestFolder tmp;
    const std::string folder = tmp / "velmora";
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    std::fflush(stdout);  // or each child would write it again
    const pid_t reader = ::fork();
    if (reader == 0) {
      // Reads the file as fast as it can until told to stop: never a part of one.
      ::close(stop[1]);
      ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
      long reads = 0, bad = 0;
      char c;
      // The read end does not block, so read gives -1 while the pipe is open and empty, and 0 once
      // the last write end is closed. The parent closes its end after both writers have finished,
      // which ends this loop.
      while (::read(stop[0], &c, 1) < 0) {
        const std::string text = ReadFile(folder + "/history");
        // Until the first change is saved there is no file, and such a look does not count as a
        // read. The exit status below also demands at least one real read, so a reader that saw
        // nothing cannot pass.
        if (text == "<missing>") continue;
        ++reads;
        const THistoryFileRead r = ParseHistoryFile(text, capacity);
        if (r.BadLines || (!text.empty() && text.back() != '\n')) ++bad;
      }
      std::printf("reader: %ld reads of the file while it was written, %ld of them not whole\n", reads, bad);
      // _exit does not write out buffered output, so the line above would be lost without this.
      // Using _exit keeps the child from running the exit handlers and destructors that belong to
      // the parent's test.
      std::fflush(stdout);
      ::_exit(bad == 0 && reads > 0 ? 0 : 1);
    }
    ::close(stop[0]);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
      writers[w] = ::fork();
      if (writers[w] == 0) {
        // Each writer makes its store after the fork, so the two share nothing but the folder, as
        // separate programs would.
        THistoryStore store({folder, {}}, capacity);
        for (int i = 0; i < Writers::kEach; ++i) {
          store.Add(Writers::Color(w + 1, i), kTime + i);
          Writers::Breathe();
        }
        // Saved speaks for the state at the end; the empty problem covers the changes before it,
        // since a save that failed on the way would have left a message to take.
        const bool saved = store.Saved() && store.TakeProblem().empty();
        ::_exit(saved ? 0 : 1);
      }
    }
    for (pid_t w : writers) {
      int status = -1;
      ::waitpid(w, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer could not save every change";
    }
    ::close(stop[1]);
    int status = -1;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader saw a file only partly written";

    const THistoryFileRead r = ParseHistoryFile(ReadFile(folder + "/history"), capacity);
    EXPECT_EQ(r.BadLines, 0u);
    ASSERT_EQ(r.Entries.size(), std::min<size_t>(capacity, 2 * Writers::kEach));
    // Each writer's colours that are left are its newest, newest first, in its own order.
    size_t kept[2] = {0, 0};
    for (int w = 0; w < 2; ++w) {
      std::vector<TColor> mine;
      for (const THistoryEntry& e : r.Entries)
        if (GetBValue(static_cast<DWORD>(e.Color)) == w + 1) mine.push_back(e.Color);
      // The history is newest first, so a writer's k-th colour must be its change number 499 - k:
      // 499, 498 and so on without a gap. A lost change would shift all that follow, and a cut by
      // capacity may remove only the oldest.
      kept[w] = mine.size();
      for (size_t k = 0; k < mine.size(); ++k)
        ASSERT_EQ(mine[k], Writers::Color(w + 1, Writers::kEach - 1 - static_cast<int>(k))) << "writer " << w + 1 << " at " << k;
    }
    EXPECT_EQ(kept[0] + kept[1], r.Entries.size());
    // How often the file's order turns from one writer to the other: how far their changes were interleaved.
    size_t turns = 0;
    // Counts neighbours from different writers: the order 1 1 2 1 has 2 turns. The number is
    // printed and not checked, because it depends on how the system schedules the processes.
    for (size_t i = 1; i < r.Entries.size(); ++i)
      turns += GetBValue(static_cast<DWORD>(r.Entries[i].Color)) != GetBValue(static_cast<DWORD>(r.Entries[i - 1].Color));
    std::printf("two writers, %d changes each, capacity %zu: %zu and %zu of them in the file, none lost; %zu turns between them\n",
                Writers::kEach, capacity, kept[0], kept[1], turns);
  }
}

TEST(PaletteStore, TwoProgramsAddingToOnePaletteLoseNothing) {
  TestFolder tmp;
  TPaletteStore store({tmp / "palettes", {}});
  std::string problem;
  // The palette is made before the fork, so both writers change one that exists and neither has to
  // create it.
  ASSERT_TRUE(store.Create("Shared", problem)) << problem;
  pid_t writers[2];
  std::fflush(stdout);
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    if (writers[w] == 0) {
      TPaletteStore mine({tmp / "palettes", {}});
      std::string why;
      for (int i = 0; i < Writers::kEach; ++i)
        if (!mine.Change("Shared", {.Kind = TPaletteChange::AddColor, .Color = Writers::Color(w + 1, i)}, nullptr, why))
          ::_exit(1);
        else
          Writers::Breathe();
      ::_exit(0);
    }
  }
  for (pid_t w : writers) {
    int status = -1;
    ::waitpid(w, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TPalette shared;
  ASSERT_TRUE(store.Load("Shared", shared, problem)) << problem;
  ASSERT_EQ(shared.Colors.size(), 2u * Writers::kEach);
  for (int w = 0; w < 2; ++w) {
    // A palette appends, so each writer's colours must appear in rising order from 0, the opposite
    // of the history. Other writers' colours may lie between them, and the count after the loop
    // shows that none is missing at the end.
    int next = 0;
    for (const TPaletteColor& c : shared.Colors)
      if (GetBValue(static_cast<DWORD>(c.Color)) == w + 1) {
        ASSERT_EQ(c.Color, Writers::Color(w + 1, next++));
      }
    EXPECT_EQ(next, Writers::kEach);
  }
  size_t turns = 0;
  for (size_t i = 1; i < shared.Colors.size(); ++i)
    turns += GetBValue(static_cast<DWORD>(shared.Colors[i].Color)) != GetBValue(static_cast<DWORD>(shared.Colors[i - 1].Color));
  std::printf("two writers, %d colours each into one palette: %zu in it, none lost; %zu turns between them\n", Writers::kEach,
              shared.Colors.size(), turns);
}

// ---- palettes ----

TEST(PaletteStore, CreateRenameChangeDeleteAsGimpPaletteFiles) {
  TestFolder tmp;
  TPaletteStore store({tmp / "data/velmora/palettes", {}});
  std::string problem;
  EXPECT_TRUE(store.Names().empty());
  ASSERT_TRUE(store.Create("Web page", problem)) << problem;
  EXPECT_EQ(Mode(tmp / "data/velmora/palettes"), 0700u);
  EXPECT_EQ(Mode(tmp / "data/velmora/palettes/Web page.gpl"), 0600u);
  EXPECT_FALSE(store.Create("Web page", problem));
  EXPECT_EQ(problem, "a palette called 'Web page' exists already");
  TPalette after;
  ASSERT_TRUE(store.Change("Web page", {.Kind = TPaletteChange::AddColor, .Color = RGB(60, 120, 180), .Name = "Header"}, &after,
                           problem));
  // No name is given here, yet the file below says "steelblue", the usual name of (70, 130, 180):
  // the store fills in a name where it is left out.
  ASSERT_TRUE(store.Change("Web page", {.Kind = TPaletteChange::AddColor, .Color = RGB(70, 130, 180)}, &after, problem));
  EXPECT_EQ(after.Colors.size(), 2u);
  EXPECT_EQ(ReadFile(tmp / "data/velmora/palettes/Web page.gpl"),
            "GIMP Palette\nName: Web page\nColumns: 0\n#\n 60 120 180\tHeader\n 70 130 180\tsteelblue\n");
  // The format has one colour to a line, so a name with a line break would split its entry in two.
  // It is refused, and the message shows the break as \n to stay on one line itself.
  EXPECT_FALSE(store.Change("Web page", {.Kind = TPaletteChange::AddColor, .Color = 0, .Name = "a\nb"}, nullptr, problem));
  EXPECT_EQ(problem, "a colour cannot be called 'a\\nb': the name holds a control character");
  ASSERT_TRUE(store.Rename("Web page", "Site", problem)) << problem;
  EXPECT_EQ(store.Names(), std::vector<std::string>{"Site"});
  TPalette site;
  ASSERT_TRUE(store.Load("Site", site, problem));
  EXPECT_EQ(site.Name, "Site");
  EXPECT_EQ(site.Colors.size(), 2u);
  EXPECT_NE(ReadFile(tmp / "data/velmora/palettes/Site.gpl").find("Name: Site\n"), std::string::npos);
  ASSERT_TRUE(store.Create("another", problem));
  EXPECT_FALSE(store.Rename("Site", "another", problem));
  EXPECT_EQ(problem, "a palette called 'another' exists already");
  // The order ignores case: by plain byte values "Site" would come before "another".
  EXPECT_EQ(store.Names(), (std::vector<std::string>{"another", "Site"}));
  ASSERT_TRUE(store.Delete("Site", problem));
  EXPECT_FALSE(store.Delete("Site", problem));
  EXPECT_EQ(problem, "there is no palette called 'Site'");
  EXPECT_FALSE(store.Load("Site", site, problem));
  EXPECT_EQ(store.Names(), std::vector<std::string>{"another"});
}

TEST(PaletteStore, NoNameLeavesTheFolder) {
  TestFolder tmp;
  const std::string folder = tmp / "palettes";
  TPaletteStore store({folder, {}});
  std::string problem;
  // These would climb out of the folder, name a subfolder or hide the file if used as file names
  // directly. They are accepted all the same and must come back from Names unchanged, so the store
  // has to translate between a palette's name and its file's name.
  for (const char* name : {"../escaped", "..", ".hidden", "a/b/c", "%2E"}) {
    ASSERT_TRUE(store.Create(name, problem)) << name << ": " << problem;
  }
  for (const char* name : {"", "history", "a\x1B[31m", "bad\n"}) EXPECT_FALSE(store.Create(name, problem)) << name;
  // This is where "../escaped" would have landed, one level above the palettes folder. Both
  // spellings must be absent, with the ending and without it.
  EXPECT_EQ(Mode(tmp / "escaped.gpl"), 0u);
  EXPECT_EQ(Mode(tmp / "escaped"), 0u);
  EXPECT_EQ(store.Names(), (std::vector<std::string>{"%2E", "..", "../escaped", ".hidden", "a/b/c"}));
  TPalette p;
  EXPECT_TRUE(store.Load("../escaped", p, problem)) << problem;
}

TEST(PaletteStore, FilesThatAreNotPalettesOfOursAreLeftOutAndSaidOnce) {
  TestFolder tmp;
  const std::string folder = tmp / "palettes";
  TPaletteStore store({folder, {}});
  std::string problem;
  ASSERT_TRUE(store.Create("Mine", problem));
  WriteFile(tmp / "elsewhere.gpl", "GIMP Palette\n");
  ::symlink((tmp / "elsewhere.gpl").c_str(), (folder + "/Linked.gpl").c_str());
  WriteFile(folder + "/%41.gpl", "GIMP Palette\n");
  WriteFile(folder + "/history.gpl", "GIMP Palette\n");
  WriteFile(folder + "/.history.new-1-2-3", "half");
  WriteFile(folder + "/notes.txt", "x");
  WriteFile(folder + "/Broken.gpl", "GIMP Palette\n1 2\n");
  // Names does not read the palettes themselves, so Broken is listed and fails only at Load. The
  // half-written temporary file and notes.txt are passed over without a message; the other three
  // are reported below.
  EXPECT_EQ(store.Names(), (std::vector<std::string>{"Broken", "Mine"}));
  std::vector<std::string> told;
  for (std::string p; !(p = store.TakeProblem()).empty();) told.push_back(p);
  // A folder is listed in no fixed order, so the messages are sorted before they are compared.
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::string>{
                      "the palette file '" + folder + "/%41.gpl' is left out: the file's name is not one Velmora writes",
                      "the palette file '" + folder + "/Linked.gpl' is a symbolic link, which is not followed; it is left out",
                      "the palette file '" + folder + "/history.gpl' is left out: 'history' is the history's own name"}));
  store.Names();
  EXPECT_EQ(store.TakeProblem(), "") << "once a run";
  TPalette p;
  EXPECT_FALSE(store.Load("Broken", p, problem));
  EXPECT_EQ(problem, "the palette file '" + folder + "/Broken.gpl' cannot be read: line 2: a colour needs its red, green and blue values");
  // A palette that cannot be read is not written over by a change.
  EXPECT_FALSE(store.Change("Broken", {.Kind = TPaletteChange::AddColor, .Color = 0}, nullptr, problem));
  EXPECT_EQ(ReadFile(folder + "/Broken.gpl"), "GIMP Palette\n1 2\n");
}

TEST(PaletteStore, AnImportTakesAFreeNameOfItsOwn) {
  TestFolder tmp;
  TPaletteStore store({tmp / "palettes", {}});
  TPalette tango;
  tango.Colors = {{RGB(252, 233, 79), "Butter 1"}};
  std::string problem;
  // Import returns the name it settled on. Where Create refuses a name, Import mends it: a taken
  // or reserved one gets a number, a blank one a default, control characters become spaces, and
  // 300 characters are cut to 192.
  EXPECT_EQ(store.Import(tango, "Tango", problem), "Tango");
  EXPECT_EQ(store.Import(tango, "Tango", problem), "Tango (2)");
  EXPECT_EQ(store.Import(tango, "history", problem), "history (2)");
  EXPECT_EQ(store.Import(tango, "  ", problem), "Imported palette");
  EXPECT_EQ(store.Import(tango, "a\x1B[31mb", problem), "a [31mb");
  EXPECT_EQ(store.Import(tango, "Web\tpage", problem), "Web page");
  EXPECT_EQ(store.Import(tango, std::string(300, 'x'), problem), std::string(192, 'x'));
  // A name that would make too long a file's name is cut until the file's name fits.
  const std::string slashes = store.Import(tango, std::string(150, '/'), problem);
  // 150 characters are below the limit of 192, but a slash cannot stand in a file's name and needs
  // a longer form there. It is therefore the length of the file's name that cuts this one to 81,
  // and the Load below shows that the shortened name still leads to its file.
  EXPECT_EQ(slashes, std::string(81, '/')) << problem;
  TPalette cut;
  EXPECT_TRUE(store.Load(slashes, cut, problem)) << problem;
  TPalette back;
  ASSERT_TRUE(store.Load("Tango (2)", back, problem));
  EXPECT_EQ(back.Colors, tango.Colors);
}

}  // namespace
