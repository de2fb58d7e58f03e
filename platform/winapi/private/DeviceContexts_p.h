// Layer-internal: the screen reader the desktop's device contexts read from.
#pragma once

#include "DeviceContexts.h"

// The reader in use: the one a test installed, else the platform's own.
IScreenReader& CurrentScreenReader();
