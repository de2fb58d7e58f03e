/*
 * Keeps the colour history in step with a file that other copies of the program also write. disk_
 * is the file as last taken in, pending_ the changes not yet written, and view_, which callers
 * see, is disk_ with pending_ applied. A change joins pending_ and then Flush reads the file
 * afresh under the lock, applies pending_ to that and writes it. Any failure leaves pending_ as it
 * was, and Note queues the reason for TakeProblem.
 */
#include "HistoryStore.h"

#include <ctime>

#include "FileLock.h"
#include "HistoryFile.h"

namespace {

constexpr const char* kFileName = "history";
constexpr const char* kLockName = "history.lock";

std::string Lines(std::size_t n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); }

}  // namespace

THistoryStore::THistoryStore(TXdgFolder folder, std::size_t capacity)
    : folder_(std::move(folder)), capacity_(capacity), disk_(capacity), view_(capacity) {}

THistoryStore::~THistoryStore() {
  if (!pending_.empty()) Flush();
}

std::int64_t THistoryStore::Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string THistoryStore::FilePath() const { return folder_.Path.empty() ? std::string() : folder_.Path + "/" + kFileName; }

std::string THistoryStore::KeptInMemory() const { return "; the history is kept in memory until Velmora ends"; }

// Problems are told apart by their whole text, so a failure that repeats with each change is
// queued once.
void THistoryStore::Note(const std::string& problem) {
  if (told_.count(problem)) return;
  for (const std::string& p : untold_)
    if (p == problem) return;
  untold_.push_back(problem);
}

// Loads first, so trouble with the file shows even before the entries are asked for. Gives one
// problem a call, oldest first.
std::string THistoryStore::TakeProblem() {
  if (!loaded_) Load();
  if (untold_.empty()) return {};
  std::string p = untold_.front();
  untold_.erase(untold_.begin());
  told_.insert(p);
  return p;
}

// On a refusal Into is left untouched, so callers pass a scratch history and keep their own state.
bool THistoryStore::TakeIn(const TStoredFile& file, TColorHistory& into) {
  const std::string name = "the history file " + QuotedPath(FilePath());
  if (file.Result == TStoredFile::Refused) {
    readable_ = false;
    Note(name + " " + file.Problem + KeptInMemory());
    return false;
  }
  readable_ = true;
  const THistoryFileRead read = ParseHistoryFile(file.Bytes, capacity_);
  const std::string bad = Lines(read.BadLines) + " that " + (read.BadLines == 1 ? "is" : "are") +
                          " not a colour (the first is line " + std::to_string(read.FirstBadLine) + ")";
  const std::string cap = std::to_string(kHistoryFileCap / 1024) + " KiB";
  if (file.Cut)
    Note(name + " is larger than " + cap + ": only its first " + cap + " were read" +
         (read.BadLines ? ", and " + bad + " skipped" : std::string()));
  else if (read.BadLines)
    Note(name + " has " + bad + ": skipped, and left out when the history is next written");
  into.Assign(read.Entries);
  return true;
}

void THistoryStore::Load() {
  loaded_ = true;
  if (folder_.Path.empty()) {
    Note("the history is kept in memory only: " + folder_.Problem);
    return;
  }
  TStoreFolder folder;
  if (const std::string why = folder.Open(folder_.Path, false); !why.empty()) {
    // Compared by wording: this must stay the exact text Open gives for a missing folder, or a
    // first run would report a problem.
    if (why == "does not exist") return;  // nothing picked yet
    readable_ = false;
    Note("the history folder " + QuotedPath(folder_.Path) + " " + why + KeptInMemory());
    return;
  }
  const TStoredFile file = folder.Read(kFileName, kHistoryFileCap);
  // Recorded even when the file is refused, so Refresh does not read it again until it changes.
  identity_ = file.Identity;
  TColorHistory read(capacity_);
  if (TakeIn(file, read)) disk_ = read;
  view_ = disk_;
  Apply(view_);
}

const std::vector<THistoryEntry>& THistoryStore::Entries() {
  if (!loaded_) Load();
  return view_.Entries();
}

bool THistoryStore::Readable() {
  if (!loaded_) Load();
  return readable_;
}

void THistoryStore::Apply(TColorHistory& history) const {
  // Order counts: add red, clear, add blue leaves only blue.
  for (const TChange& c : pending_) {
    switch (c.Kind) {
      case TChange::Add: history.Add(c.Color, c.Time); break;
      case TChange::Remove: history.Remove(c.Color); break;
      case TChange::Clear: history.Clear(); break;
    }
  }
}

void THistoryStore::Change(const TChange& change) {
  if (!loaded_) Load();
  pending_.push_back(change);
  // The view is rebuilt before the write is tried, so the change shows even if Flush fails.
  view_ = disk_;
  Apply(view_);
  Flush();
}

// Without the high byte the colour matches one read from the file, which RGB builds from three
// channels.
void THistoryStore::Add(TColor color, std::int64_t time) { Change({TChange::Add, color & 0xFFFFFF, time}); }
void THistoryStore::Remove(TColor color) { Change({TChange::Remove, color & 0xFFFFFF, 0}); }
void THistoryStore::Clear() { Change({TChange::Clear, 0, 0}); }

bool THistoryStore::Flush() {
  if (pending_.empty()) return true;
  if (folder_.Path.empty()) {
    Note("the history is kept in memory only: " + folder_.Problem);
    return false;
  }
  TStoreFolder folder;
  if (const std::string why = folder.Open(folder_.Path, true); !why.empty()) {
    Note("the history folder " + QuotedPath(folder_.Path) + " " + why + KeptInMemory());
    return false;
  }
  const std::string cannot = "the history could not be saved in " + QuotedPath(FilePath()) + ": ";
  // Held until the function returns, so the read, the write and the new identity all fall under
  // one lock.
  TFileLock lock;
  if (const std::string why = lock.Take(folder.Descriptor(), kLockName, kStoreLockTimeoutMs); !why.empty()) {
    Note(cannot + why + KeptInMemory());
    return false;
  }
  // What the file holds now, with another program's changes since this
  // one last read it; a file that cannot be read is never written over.
  TColorHistory merged(capacity_);
  if (!TakeIn(folder.Read(kFileName, kHistoryFileCap), merged)) return false;
  // Applied to the fresh contents, not taken from view_: if another copy has added A and B is
  // pending here, both are written.
  Apply(merged);
  if (const std::string why = folder.Write(kFileName, HistoryFileText(merged.Entries())); !why.empty()) {
    Note(cannot + why + KeptInMemory());
    return false;
  }
  // Taken after our own write, so that Refresh does not mistake it for another program's.
  identity_ = folder.Identity(kFileName);
  pending_.clear();
  disk_ = merged;
  view_ = merged;
  return true;
}

bool THistoryStore::Refresh() {
  if (!loaded_) {
    Load();
    return true;
  }
  if (folder_.Path.empty()) return false;
  TStoreFolder folder;
  if (!folder.Open(folder_.Path, false).empty()) return false;
  if (folder.Identity(kFileName) == identity_) return false;
  const TStoredFile file = folder.Read(kFileName, kHistoryFileCap);
  identity_ = file.Identity;
  TColorHistory read(capacity_);
  if (TakeIn(file, read)) disk_ = read;
  // A copy, because view_ is replaced next. A file rewritten with the same entries thus counts as
  // no change.
  const std::vector<THistoryEntry> before = view_.Entries();
  view_ = disk_;
  Apply(view_);
  return view_.Entries() != before;
}
