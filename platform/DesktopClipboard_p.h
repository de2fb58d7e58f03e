// Layer-internal: the desktop's clipboard as a clipboard backend.
#pragma once

#include <memory>

#include "Clipboard.h"

std::unique_ptr<IClipboardBackend> MakeDesktopClipboard();
