// A folder of the program's own files (the history's, the palettes'), read
// and written so that neither a crash nor a second copy of the program can
// leave a file half-written, and so that nothing but a plain file of the
// user's own is taken in: a link is not followed, another user's file or
// folder is refused, and no more than a cap is read of any file. Every file
// is named relative to the open folder, so the path cannot change under a
// read or a write. POSIX calls, no toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What identifies one version of a file, to tell whether another program
// has written it since it was read.
struct TFileIdentity {
  std::uint64_t Device = 0, Inode = 0, Size = 0;
  std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
  bool Exists = false;
  bool operator==(const TFileIdentity&) const = default;
};

struct TStoredFile {
  enum TResult { Read, Missing, Refused };
  TResult Result = Missing;
  std::string Bytes;
  bool Cut = false;        // the file is larger than the cap: only its start was read
  std::string Problem;     // for Refused: what is wrong with it ("is a symbolic link, ...")
  TFileIdentity Identity;
};

class TStoreFolder {
 public:
  TStoreFolder() = default;
  TStoreFolder(const TStoreFolder&) = delete;
  TStoreFolder& operator=(const TStoreFolder&) = delete;
  ~TStoreFolder();

  // Opens the folder at an absolute path; with Create, makes it and every
  // missing folder above it with mode 0700, as the XDG rules ask. Refuses a
  // folder that belongs to another user. Empty, or what went wrong
  // ("cannot be made: Read-only file system").
  std::string Open(const std::string& Path, bool Create);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  int Descriptor() const { return fd_; }

  // At most MaxBytes of a file in the folder.
  TStoredFile Read(const std::string& Name, std::size_t MaxBytes) const;
  TFileIdentity Identity(const std::string& Name) const;
  // Replaces the file, or makes it, in one step: the bytes go into a new
  // file of the folder (mode 0600), flushed to the disk, renamed over the
  // old one, and the folder flushed so the rename lasts. A reader sees the
  // old file or the new, never part of one; a failure leaves the old file
  // as it was. Empty, or why it failed ("No space left on device").
  std::string Write(const std::string& Name, std::string_view Bytes) const;
  // Removes the file (and flushes the folder). Empty, or why not.
  std::string Remove(const std::string& Name) const;
  // The names of the folder's entries (not "." and ".."), each with whether
  // it is a symbolic link.
  struct TEntry {
    std::string Name;
    bool Link;
  };
  std::vector<TEntry> Entries() const;

 private:
  int fd_ = -1;
  std::string path_;
};

// The system's text for an error number ("Permission denied").
std::string ErrorText(int Error);
// A path as a message names it: quoted, escaped (MessageQuote.h), and cut
// only when it is very long, as its end is what tells files apart.
std::string QuotedPath(const std::string& Path);
