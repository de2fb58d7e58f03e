// Test entry: the toolkit runs offscreen unless VELMORA_TEST_DISPLAY asks for
// the real X display (the x11 tier under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>

#include "Forms.h"
#include "TestFolder.h"

int main(int argc, char** argv) {
  if (!std::getenv("VELMORA_TEST_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  else setenv("QT_QPA_PLATFORM", "xcb", 1);
  // The tiers choose their session themselves; the desktop the tests were
  // started from is not theirs.
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_SESSION_TYPE");
  // The history and the palettes of this run's own, for the program in
  // this process and every copy of it a test starts.
  const OwnStoreFolders stores;
  ::testing::InitGoogleTest(&argc, argv);
  TApplication app(argc, argv);
  Application->Initialize();
  // A test's clipboard text need not outlive the test.
  Application->SetKeepClipboardOnExit(false);
  return RUN_ALL_TESTS();
}
