// What the layer shows and names on behalf of the program it serves. The
// program describes itself once, before the toolkit starts (Velmora in
// app/ProgramDescription.cpp); the layer keeps no name, picture or path of
// its own.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TProgramDescription {
  std::string Name;              // the prefix of messages on stderr, the stem of the portal's request tokens
  std::string MagnifierCaption;  // the magnifier window's title, the name window tools find it by
  std::string IconPictures;      // the icon's picture resource for one size, "%1" standing for the size
  std::vector<int> IconSizes;    // px, smallest first: the sizes the icon has a picture drawn for
  // The cursor files' texts (CursorPicture.h) by the cursor's lower-case
  // name: in the program itself, as its grab shows one before the toolkit starts.
  std::vector<std::pair<std::string, std::string_view>> Cursors;
  std::string NoSettingsPath;    // where the toolkit's own dialogs would keep settings: a place that can be neither read nor created
};

void DescribeProgram(TProgramDescription description);
const TProgramDescription& Program();
