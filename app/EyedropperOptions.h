// What the program's eyedropper looks like and says while it aims, for the
// main window's drag, its still-image pick and `velmora --pick` alike.
#pragma once

#include "AimModel.h"

// The program's eyedropper cursor resource.
constexpr const char16_t* kEyedropperCursor = u"eye_dropper1";

// The magnifier's text for a sample: the HTML form, whose seven characters
// fit its line (the longer forms would be cut off there), and " !" after it
// for a colour outside sRGB that was clamped into it.
String MagnifierText(int R, int G, int B, bool OutOfGamut);

// A pick's options with the program's cursor and magnifier text.
TScreenPickOptions EyedropperOptions(int Average, bool Magnifier);
