// The program's eyedropper cursor, by its resource's name: the main window's
// drag, its still-image pick and `velmora --pick` wear it, and the start
// shows it for the pick before the toolkit is loaded (Ostrel.cpp).
#pragma once

constexpr const char16_t* kEyedropperCursor = u"eye_dropper1";
