// Layer-internal: the automatic drag machinery.
#pragma once

#include "ExtCtrls.h"

void BeginAutomaticDrag(TImage* source);
bool Dragging();
// A source that goes away during its drag ends it without events.
void ForgetDragSource(TImage* source);
