// The history kept between runs, in the file "history" of its folder
// ($XDG_STATE_HOME/velmora): read at the first question, and written after
// each change. Each change is made under the folder's lock on what the file
// holds at that moment, so that two copies of the program (a main window
// and a `--pick` from a key binding) lose neither's colours; the file is
// replaced in one step (StoreFolder.h).
//
// A file that cannot be used (lines that are not colours, a file far too
// large, a link, another user's file, a folder that cannot be read or
// written, a full disk) never stops a change: the history goes on in memory
// with every colour, what could not be written is tried again with the next
// change, and one line says what was wrong, once a run (TakeProblem). POSIX
// calls, no toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ColorHistory.h"
#include "StoreFolder.h"
#include "XdgFolders.h"

// The most of a history file read: a hundred lines take about 3 kB.
constexpr std::size_t kHistoryFileCap = 64 * 1024;

class THistoryStore {
 public:
  // The history in Folder's file; a folder with no path keeps it in memory only.
  explicit THistoryStore(TXdgFolder Folder, std::size_t Capacity = kHistoryCapacity);
  THistoryStore(const THistoryStore&) = delete;
  THistoryStore& operator=(const THistoryStore&) = delete;
  // A last try at the changes not written yet.
  ~THistoryStore();

  // The history, newest first: the file's, with this run's changes that
  // could not be written yet applied on top. Reads the file on first use.
  const std::vector<THistoryEntry>& Entries();
  // A colour settled on (a pick, a copy, a dialog's OK): to the front, now.
  void Add(TColor Color) { Add(Color, Now()); }
  void Add(TColor Color, std::int64_t Time);
  void Remove(TColor Color);
  void Clear();

  // Reads the file again if another program has written it since; whether the history changed.
  bool Refresh();
  // Tries again to write the changes not written yet; whether none is left.
  bool Flush();
  bool Saved() const { return pending_.empty(); }
  // False when the file is there but could not be read at all (a link,
  // another user's, a folder or file that cannot be read).
  bool Readable();

  // One line for the user about the file or the folder, not told before in
  // this run (without the program's name); empty when there is nothing new.
  std::string TakeProblem();

  const std::string& FolderPath() const { return folder_.Path; }
  std::string FilePath() const;

 private:
  struct TChange {
    enum TKind { Add, Remove, Clear } Kind;
    TColor Color;
    std::int64_t Time;
  };
  static std::int64_t Now();
  void Load();
  // The file's entries taken in, or false with the problem noted.
  bool TakeIn(const TStoredFile& File, TColorHistory& Into);
  void Change(const TChange& Change);
  void Apply(TColorHistory& History) const;
  void Note(const std::string& Problem);
  std::string KeptInMemory() const;

  TXdgFolder folder_;
  std::size_t capacity_;
  bool loaded_ = false, readable_ = true;
  TColorHistory disk_, view_;
  std::vector<TChange> pending_;
  TFileIdentity identity_;
  std::vector<std::string> untold_;
  std::set<std::string> told_;
};
