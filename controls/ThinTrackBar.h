// The channel rows' track bar: the standard one, but never with the
// selection-range style, so its groove is always drawn thin.
#pragma once

#include "ComCtrls.h"

class TThinTrackBar : public TTrackBar {
 public:
  using TTrackBar::TTrackBar;

 protected:
  void CreateParams(TCreateParams& Params) override;
};
