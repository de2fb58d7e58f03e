// What the display's colour profile means for the eyedropper's values, for
// the program's menus: whether converting into sRGB changes anything here.
// Answered by X11Profiles.cpp, which reads the profiles on the root window.
#pragma once

enum class TDisplayProfileState {
  NoProfile,    // no profile is set: the display is taken as sRGB
  SameAsSrgb,   // a profile that is sRGB or equivalent: nothing to convert
  Converts,     // a profile whose values differ from sRGB: they are converted
  Refused,      // a broken profile: the values stay the display's
  NoLittleCms,  // LittleCMS 2 is missing: the values stay the display's
  NotRead,      // no live screen is read here (a Wayland session, no X display)
};

// The state of the display's monitors taken together: Converts when any
// monitor's profile converts, else the first of Refused, NoLittleCms,
// SameAsSrgb and NoProfile that any of them is. Reads the profiles when
// they are not known yet or have changed.
TDisplayProfileState DisplayProfileState();
