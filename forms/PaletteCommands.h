// What the main window's recent colours and the history window both offer
// for a colour: its "Copy as" forms and "Add to palette" as submenus, a new
// palette named by the user, and a colour added to a palette, each saying
// what went wrong in a message box.
#pragma once

#include <functional>
#include <string>

#include "ColorText.h"
#include "Menus.h"
#include "PaletteStore.h"

// One item per colour form under Parent (or in Menu), each copying in its form.
void FillCopyAsItems(TMenuItem* Parent, std::function<void(TColorForm)> Copy);
void FillCopyAsItems(TPopupMenu* Menu, std::function<void(TColorForm)> Copy);
// One item per palette under Parent, then "New palette...", each adding to
// it: Add hears the palette's name, or an empty one for a new palette.
// The items are made afresh at each call, so they follow the palettes.
void FillAddToPaletteItems(TMenuItem* Parent, TPaletteStore& Palettes, std::function<void(const std::string&)> Add);

// Asks for a new palette's name until one can be made, and makes it; the
// name, or empty when the user gave up.
std::string CreatePaletteAsked(TPaletteStore& Palettes);
// Adds the colour, unnamed, at the end of the palette; an empty name asks
// for a new palette first. The palette it went to, or empty.
std::string AddColorToPalette(TPaletteStore& Palettes, std::string Name, TColor Color);

// Between the program's texts (UTF-16) and the stores' (UTF-8).
String ToText(const std::string& Utf8);
// A store's problem line as a sentence: capital first, full stop last.
String Sentence(const std::string& Line);
