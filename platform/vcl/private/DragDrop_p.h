// Layer-internal: the automatic drag machinery, for any control whose
// drag mode is automatic.
#pragma once

#include "Controls.h"

void BeginAutomaticDrag(TControl* source);
bool Dragging();
// A source that goes away during its drag ends it without events.
void ForgetDragSource(TControl* source);
