// Layer-internal: what stands behind an HWND.
#pragma once

#include <QPointer>
#include <QWidget>

#include "Types.h"

struct TWindowHandle {
  QPointer<QWidget> widget;
};
