// What the layer shows and names for this program. Registered before main by
// the same objects that register the program's pictures, so every program
// built on velmora_app (the test programs too) carries both.
#include "Program.h"

namespace {

const bool kDescribed = [] {
  DescribeProgram({
      .Name = "velmora",
      .MagnifierCaption = "Velmora magnifier",
      .IconPictures = ":/icon%1.png",
      .IconSizes = {16, 32, 48, 64, 128},
      .CursorFiles = ":/cursors/%1.cur.txt",
      // The program keeps nothing between runs.
      .NoSettingsPath = "/proc/velmora-keeps-no-settings",
  });
  return true;
}();

}  // namespace
