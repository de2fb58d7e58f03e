// What the program's eyedropper looks like and says while it aims, for the
// main window's drag, its still-image pick and `velmora --pick` alike.
#pragma once

#include <functional>

#include "AimModel.h"
#include "EyedropperCursor.h"
#include "DisplayProfile.h"
#include "Menus.h"


// The magnifier's text for a sample: the HTML form, whose seven characters
// fit its line (the longer forms would be cut off there), and " !" after it
// for a colour outside sRGB that was clamped into it.
String MagnifierText(int R, int G, int B, bool OutOfGamut);

// A pick's options with the program's cursor and magnifier text.
TScreenPickOptions EyedropperOptions(int Average, bool Magnifier, TColorSpace Space = TColorSpace::Srgb);

// The caption of the eyedropper menu's "sRGB": plain where the display's
// profile converts, else greyed with the reason there is nothing to convert.
String SrgbItemCaption(TDisplayProfileState State);

// The eyedropper menu's choice between the display's own values and sRGB:
// two radio items of group Group added to Menu, sRGB checked; choosing one
// hands its colour space to Chosen. As the menu opens, "sRGB" is greyed
// with its reason while nothing on the display converts.
void AddColorSpaceItems(TComponent* Owner, TPopupMenu* Menu, int Group, TMenuItem*& Display, TMenuItem*& Srgb,
                         std::function<void(TColorSpace)> Chosen);
