// What the program's eyedropper looks like and says while it aims, for the
// main window's drag, its still-image pick and `velmora --pick` alike.
#pragma once

#include "AimModel.h"

// The program's eyedropper cursor resource.
constexpr const char16_t* kEyedropperCursor = u"eye_dropper1";

// The magnifier's text for a sample: the HTML form, whose seven characters
// fit its line (the longer forms would be cut off there).
String MagnifierText(int R, int G, int B);

// A pick's options with the program's cursor and magnifier text.
TScreenPickOptions EyedropperOptions(int Average, bool Magnifier);
