// Layer-internal: the fonts the layouts name, and the toolkit font a TFont draws with.
#pragma once

#include <QFont>

#include "Graphics.h"

// Registers the bundled faces and the substitutes for Windows families; once per run.
void InitializeFonts();
QFont ToQFont(TFont& f);
