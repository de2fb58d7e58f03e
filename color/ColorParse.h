// Reading a colour from text as CSS writes it: #RGB and #RRGGBB (and their
// forms with a full alpha digit pair), rgb() and hsl() in both CSS syntaxes
// (commas, or spaces with "/ alpha"), and the 148 named colours. Plain
// arithmetic, no window.
//
// Not here: translucent colours (a colour on a screen is opaque; anything
// with an alpha under 1 is refused), other colour spaces, system colours.
#pragma once

#include <string>
#include <string_view>

// The channels 0..255 of Text; false with Problem saying what was wrong (one
// short phrase, without the text itself) for anything it cannot read.
bool ParseColor(std::string_view Text, int& R, int& G, int& B, std::string& Problem);
