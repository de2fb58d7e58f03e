// Layer-internal: the desktop's clipboard as a clipboard backend.
#pragma once

#include <memory>

#include "ClipboardBackend.h"

std::unique_ptr<IClipboardBackend> MakeDesktopClipboard();
