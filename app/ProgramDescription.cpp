// What the layer shows and names for this program. Registered before main,
// in the program's start and its toolkit's part alike; every program built on
// velmora_app (the test programs too) carries it beside the pictures.
#include "Program.h"
#include "ProgramCursors.h"

namespace {

const bool kDescribed = [] {
  DescribeProgram({
      .Name = "velmora",
      .MagnifierCaption = "Velmora magnifier",
      .IconPictures = ":/icon%1.png",
      .IconSizes = {16, 32, 48, 64, 128},
      .Cursors = {{"eye_dropper1", kEyedropperCursorText}},
      // The program keeps nothing between runs.
      .NoSettingsPath = "/proc/velmora-keeps-no-settings",
  });
  return true;
}();

}  // namespace
