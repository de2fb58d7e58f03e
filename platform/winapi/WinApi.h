// The handful of Win32 calls the program makes, as one header for the code
// that calls them: device contexts and screen pixels (DeviceContexts.h), the
// pointer and its capture (PointerCapture.h), cursors (Cursors.h), each
// implemented in the .cpp of its name.
#pragma once

#include "Cursors.h"
#include "DeviceContexts.h"
#include "PointerCapture.h"
