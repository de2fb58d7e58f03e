#include "ThinTrackBar.h"

// The style is cleared every time the window is (re)created, whatever the
// base class's selection-range switch says, so it can never come back.
void TThinTrackBar::CreateParams(TCreateParams& Params) {
  TTrackBar::CreateParams(Params);
  Params.Style &= ~TBS_ENABLESELRANGE;
}
