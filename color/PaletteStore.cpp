/*
 * Keeps each palette in a file and changes it under the folder's lock. The methods that change
 * something do their work through a TLocked, which holds the open folder and the lock for the rest
 * of the call. Names and Load take no lock and never make the folder; a file is replaced by a
 * rename, so a reader gets the old bytes or the new, not a mixture. What Names leaves out is
 * queued by Note and handed out by TakeProblem.
 */
#include "PaletteStore.h"

#include <algorithm>

#include "FileLock.h"
#include "GimpPalette.h"
#include "MessageQuote.h"
#include "PaletteFileName.h"
#include "StoreFolder.h"
#include "Utf8Text.h"

namespace {

constexpr const char* kLockName = ".lock";  // hidden: never a palette's file name

// Alphabetical whatever the letter case, then by bytes.
bool Before(const std::string& a, const std::string& b) {
  const auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  // Only ASCII letters are folded. Names that differ in case alone fall back to their bytes, so
  // "Blue" comes before "blue" and the order is the same on every run.
  const std::string la = lower(a), lb = lower(b);
  return la != lb ? la < lb : a < b;
}

std::string FolderWords(const std::string& path) { return "the palettes' folder " + QuotedPath(path); }

}  // namespace

// The folder opened (made if need be) with the lock held, for one change.
class TPaletteStore::TLocked {
 public:
  explicit TLocked(const TPaletteStore& store) : store_(store) {}
  // Must succeed before the other methods are used. The folder comes first because the lock is a
  // file inside it, and it is made if missing, even for a call that then finds no palette.
  bool Open(std::string& problem) {
    if (store_.folder_.Path.empty()) return problem = "the palettes cannot be kept: " + store_.folder_.Problem, false;
    if (std::string why = folder_.Open(store_.folder_.Path, true); !why.empty())
      return problem = FolderWords(store_.folder_.Path) + " " + why, false;
    if (std::string why = lock_.Take(folder_.Descriptor(), kLockName, kStoreLockTimeoutMs); !why.empty())
      return problem = "the palettes cannot be changed: " + why, false;
    return true;
  }
  // Looks at the entry itself, so a dangling link or a folder of that name counts as taken and is
  // not replaced.
  bool Exists(const std::string& name) const { return folder_.Identity(PaletteFileName(name)).Exists; }
  bool Read(const std::string& name, TPalette& palette, std::string& problem) const {
    return ReadPalette(folder_, store_.FilePath(name), name, palette, problem);
  }
  bool Write(const std::string& name, const TPalette& palette, std::string& problem) const {
    TPalette named = palette;
    // Rename passes a palette that still bears its old name, so the copy is given the name it is
    // filed under.
    named.Name = name;
    if (std::string why = folder_.Write(PaletteFileName(name), GimpPaletteText(named)); !why.empty())
      return problem = "the palette " + Quoted(name) + " could not be saved in " + QuotedPath(store_.FilePath(name)) +
                       ": " + why, false;
    return true;
  }
  bool Remove(const std::string& name, std::string& problem) const {
    if (std::string why = folder_.Remove(PaletteFileName(name)); !why.empty())
      return problem = "the palette " + Quoted(name) + " could not be deleted: " + why, false;
    return true;
  }

  // Static, so that Load can share it without taking the lock.
  static bool ReadPalette(const TStoreFolder& folder, const std::string& path, const std::string& name, TPalette& palette,
                          std::string& problem) {
    const TStoredFile file = folder.Read(PaletteFileName(name), kPaletteFileCap);
    const std::string words = "the palette file " + QuotedPath(path);
    if (file.Result == TStoredFile::Missing) return problem = "there is no palette called " + Quoted(name), false;
    if (file.Result == TStoredFile::Refused) return problem = words + " " + file.Problem, false;
    // Refused before parsing: a palette read from half a file and written back would lose the
    // rest.
    if (file.Cut)
      return problem = words + " is larger than " + std::to_string(kPaletteFileCap / (1024 * 1024)) + " MiB", false;
    TGimpPaletteRead read = ParseGimpPalette(file.Bytes);
    if (!read.Ok) return problem = words + " cannot be read: " + read.Message(), false;
    palette = std::move(read.Palette);
    palette.Name = name;  // the file's name is the palette's, whatever its Name: line says
    return true;
  }

 private:
  const TPaletteStore& store_;
  // Declared before the lock and so destroyed after it: the folder is still open when the lock
  // goes.
  TStoreFolder folder_;
  TFileLock lock_;
};

std::string TPaletteStore::FilePath(const std::string& name) const { return folder_.Path + "/" + PaletteFileName(name); }

void TPaletteStore::Note(const std::string& problem) {
  // Names may run many times and meet the same file each time. The whole line is the key, so the
  // same file with a new reason is told again.
  if (told_.count(problem) || std::find(untold_.begin(), untold_.end(), problem) != untold_.end()) return;
  untold_.push_back(problem);
}

// Hands out the oldest line first and remembers it, so Note drops it from then on. Call it until
// it returns an empty string to get them all.
std::string TPaletteStore::TakeProblem() {
  if (untold_.empty()) return {};
  std::string p = untold_.front();
  untold_.erase(untold_.begin());
  told_.insert(p);
  return p;
}

std::vector<std::string> TPaletteStore::Names() {
  std::vector<std::string> names;
  if (folder_.Path.empty()) return names;
  TStoreFolder folder;
  if (std::string why = folder.Open(folder_.Path, false); !why.empty()) {
    // No folder yet simply means no palettes. The test compares the exact words of
    // TStoreFolder::Open, here and in Load, so they must change together.
    if (why != "does not exist") Note(FolderWords(folder_.Path) + " " + why);
    return names;
  }
  for (const TStoreFolder::TEntry& e : folder.Entries()) {
    if (e.Name.starts_with('.') || !e.Name.ends_with(".gpl")) continue;  // ours in the making, the lock, not a palette
    const std::string words = "the palette file " + QuotedPath(folder_.Path + "/" + e.Name);
    // Load would refuse a link too, so listing it would offer a palette that cannot be opened.
    if (e.Link) {
      Note(words + " is a symbolic link, which is not followed; it is left out");
      continue;
    }
    const std::optional<std::string> name = PaletteNameOfFile(e.Name);
    const std::string why = name ? PaletteNameProblem(*name) : "the file's name is not one Velmora writes";
    if (!why.empty()) {
      Note(words + " is left out: " + why);
      continue;
    }
    names.push_back(*name);
  }
  std::sort(names.begin(), names.end(), Before);
  return names;
}

bool TPaletteStore::Load(const std::string& name, TPalette& palette, std::string& problem) {
  if (folder_.Path.empty()) return problem = "there is no palette called " + Quoted(name), false;
  // No file is kept under a name that breaks the rules, so the answer is the same as for a missing
  // palette.
  if (PaletteNameProblem(name).size()) return problem = "there is no palette called " + Quoted(name), false;
  TStoreFolder folder;
  if (std::string why = folder.Open(folder_.Path, false); !why.empty())
    return problem = why == "does not exist" ? "there is no palette called " + Quoted(name) : FolderWords(folder_.Path) + " " + why,
           false;
  return TLocked::ReadPalette(folder, FilePath(name), name, palette, problem);
}

bool TPaletteStore::Create(const std::string& name, std::string& problem) {
  if (std::string why = PaletteNameProblem(name); !why.empty())
    return problem = "a palette cannot be called " + Quoted(name) + ": " + why, false;
  TLocked locked(*this);
  if (!locked.Open(problem)) return false;
  // Asked under the lock; otherwise two programs could both find the name free, and the later
  // write would replace the earlier palette.
  if (locked.Exists(name)) return problem = "a palette called " + Quoted(name) + " exists already", false;
  TPalette empty;
  return locked.Write(name, empty, problem);
}

bool TPaletteStore::Rename(const std::string& from, const std::string& to, std::string& problem) {
  if (std::string why = PaletteNameProblem(to); !why.empty())
    return problem = "a palette cannot be called " + Quoted(to) + ": " + why, false;
  // Without this the palette's own file would make the new name look taken.
  if (from == to) return true;
  TLocked locked(*this);
  TPalette palette;
  if (!locked.Open(problem) || !locked.Read(from, palette, problem)) return false;
  if (locked.Exists(to)) return problem = "a palette called " + Quoted(to) + " exists already", false;
  // The new file first: a crash between the two steps leaves both, never neither.
  return locked.Write(to, palette, problem) && locked.Remove(from, problem);
}

bool TPaletteStore::Delete(const std::string& name, std::string& problem) {
  TLocked locked(*this);
  if (!locked.Open(problem)) return false;
  if (PaletteNameProblem(name).size() || !locked.Exists(name))
    return problem = "there is no palette called " + Quoted(name), false;
  // The file is not read first, so a palette that no longer parses can still be deleted.
  return locked.Remove(name, problem);
}

// Works on what the file holds now, not on what the caller last saw. True also when the colour was
// already gone and nothing was written; the caller sees that only in the palette handed back,
// which is left alone on failure.
bool TPaletteStore::Change(const std::string& name, const TPaletteChange& change, TPalette* after, std::string& problem) {
  if (change.Kind == TPaletteChange::AddColor || change.Kind == TPaletteChange::NameColor)
    if (std::string why = ColorNameProblem(change.Name); !why.empty())
      return problem = "a colour cannot be called " + Quoted(change.Name) + ": " + why, false;
  TLocked locked(*this);
  TPalette palette;
  if (!locked.Open(problem) || !locked.Read(name, palette, problem)) return false;
  // Only the palette just read tells how many colours there are, so this waits until after the
  // lock and the read.
  if (change.Kind == TPaletteChange::AddColor && palette.Colors.size() >= kMostPaletteColors)
    return problem = "a palette holds at most " + std::to_string(kMostPaletteColors) + " colours", false;
  // A colour another program has removed meanwhile leaves nothing to do.
  if (ApplyPaletteChange(palette, change) && !locked.Write(name, palette, problem)) return false;
  if (after) *after = palette;
  return true;
}

std::string TPaletteStore::Import(const TPalette& palette, const std::string& wanted, std::string& problem) {
  // A name the store can take: one line, no control characters, not too long, not "history".
  std::string base;
  for (std::size_t at = 0; at < wanted.size();) {
    const std::size_t start = at;
    char32_t cp = 0;
    const bool ok = NextCodePoint(wanted, at, cp);
    // A broken byte or a control character, 0x80 to 0x9F included, becomes a space: "A", tab, "B"
    // gives "A B".
    base += !ok || cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) ? std::string(" ") : wanted.substr(start, at - start);
  }
  // The longest suffix is 7 bytes, so a base of 192 makes a name of at most 199. Trimming comes
  // after the cut, which may leave a space at the end.
  base = std::string(TrimmedText(Utf8Prefix(base, kLongestName - 8)));  // room for " (9999)"
  // Escaping can still make the file's name too long: 192 percent signs would need 587 bytes with
  // suffix and extension, so the base shrinks to 81 of them, which need 254.
  while (!base.empty() && PaletteFileName(base + " (9999)").size() > kLongestFileName)
    base = std::string(TrimmedText(Utf8Prefix(base, base.size() - 1)));
  if (base.empty()) base = "Imported palette";
  TLocked locked(*this);
  if (!locked.Open(problem)) return {};
  for (int n = 1; n < 10000; ++n) {
    const std::string name = n == 1 ? base : base + " (" + std::to_string(n) + ")";
    // The bare name "history" fails the check, so such a palette is stored as "history (2)".
    if (!PaletteNameProblem(name).empty() || locked.Exists(name)) continue;
    // A failed write ends the search, since another number would not cure a full disk.
    return locked.Write(name, palette, problem) ? name : std::string();
  }
  problem = "every name like " + Quoted(base) + " is taken";
  return {};
}
