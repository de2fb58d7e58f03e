// Layer-internal: the style every window is drawn in.
#pragma once

#include <QStyle>

// The desktop's own style with the classic controls' tighter metrics; the caller owns it.
QStyle* MakeClassicMetricsStyle();
