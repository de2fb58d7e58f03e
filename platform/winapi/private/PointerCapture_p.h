// Layer-internal: hearing that the mouse capture went away.
#pragma once

#include <functional>

#include "PointerCapture.h"

// Called once when the mouse capture next goes away, by release or by a capture elsewhere.
void OnCaptureLost(std::function<void()> listener);
