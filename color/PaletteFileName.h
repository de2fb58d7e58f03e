// A palette's file name in the palettes' folder: its name with ".gpl", the
// bytes that could take the path out of the folder or hide the file written
// as %XX ('/' as %2F, '%' as %25, a leading '.' as %2E, and every control
// byte), so "../x" is the file "%2E.%2Fx.gpl" and never a path. Plain C++.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string PaletteFileName(std::string_view Name);
// The palette a file of the folder holds, by its name; none for a file that
// is not a palette's (not ".gpl", hidden, or not a name PaletteFileName
// would have written).
std::optional<std::string> PaletteNameOfFile(std::string_view File);
