// The named palettes kept between runs, one GIMP palette file each in the
// palettes' folder ($XDG_DATA_HOME/velmora/palettes/<name>.gpl), so that
// GIMP, Inkscape and Krita read them in place. A name never makes a path
// (PaletteFileName.h). Each change is made under the folder's lock on what
// the file holds at that moment, and written in one step (StoreFolder.h),
// so that two copies of the program lose neither's change. A file that
// cannot be used is left as it is and said so. POSIX calls, no toolkit.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Palette.h"
#include "XdgFolders.h"

class TPaletteStore {
 public:
  explicit TPaletteStore(TXdgFolder Folder) : folder_(std::move(Folder)) {}

  // The palettes' names, in alphabetical order. A file of the folder that
  // is not one (a link, another user's, a name the program would not have
  // written) is left out, and TakeProblem says so once.
  std::vector<std::string> Names();
  // A palette as its file holds it, named by its file; false with Problem
  // (one line, without the program's name) when it cannot be read.
  bool Load(const std::string& Name, TPalette& Palette, std::string& Problem);

  // Each of these makes its change on the disk, or returns false with Problem.
  bool Create(const std::string& Name, std::string& Problem);
  bool Rename(const std::string& From, const std::string& To, std::string& Problem);
  bool Delete(const std::string& Name, std::string& Problem);
  // A change to a palette's colours; the palette as it is after it in After
  // (when given), with any change another program made meanwhile.
  bool Change(const std::string& Name, const TPaletteChange& Change, TPalette* After, std::string& Problem);
  // Stores a palette read from elsewhere under a name of its own: Wanted
  // made a valid name, followed by " (2)", " (3)" ... when that is taken.
  // The name it was stored under, or empty with Problem.
  std::string Import(const TPalette& Palette, const std::string& Wanted, std::string& Problem);

  // One line about a file of the folder not told before in this run, or empty.
  std::string TakeProblem();
  const std::string& FolderPath() const { return folder_.Path; }

 private:
  class TLocked;
  std::string FilePath(const std::string& Name) const;
  void Note(const std::string& Problem);

  TXdgFolder folder_;
  std::vector<std::string> untold_;
  std::set<std::string> told_;
};
