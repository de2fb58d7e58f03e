// A palette (or the history as one) written for other programs: GIMP's
// .gpl (GimpPalette.h), CSS custom properties for a style sheet, JSON for
// scripts and Adobe's swatch exchange file (AdobeSwatchExchange.h). Every
// colour goes with its own name or else its nearest CSS name. Plain C++.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Palette.h"

enum class TPaletteFormat { Gpl, Css, Json, Ase };

// The format a command-line name stands for ("gpl", "css", "json", "ase").
std::optional<TPaletteFormat> PaletteFormatNamed(std::string_view Name);

// The bytes of the palette in a format: text for the first three, binary for ase.
std::string PaletteFileBytes(TPaletteFormat Format, const TPalette& Palette);

// One custom property a colour in a :root block, named by the colour's name
// made an identifier (lower case ASCII letters, digits, '-' and '_'; any
// other run of characters one '-'), each name once ("-2" after a repeat):
//   :root {
//     --steelblue: #4682b4;
//   }
std::string CssCustomProperties(const TPalette& Palette);
// The custom property's name (without "--") a colour's name becomes before
// repeats are told apart: "Header blue!" -> "header-blue"; "color" when
// nothing is left.
std::string CssIdentifierOf(std::string_view Name);

// An array of objects with the colour's name and its hex value:
//   [
//     {"name": "steelblue", "hex": "#4682b4"}
//   ]
std::string PaletteJson(const TPalette& Palette);
