// The named-colour chart: a borderless window showing one picture, the table
// of the language's 23 colour constants; a click on it, Escape, Enter or
// Space closes the window.
#pragma once

#include "ExtCtrls.h"
#include "Forms.h"

class TDelphiColorsForm : public TForm {
 public:
  explicit TDelphiColorsForm(TComponent* AOwner);

  TImage* Image1 = nullptr;

  void Image1Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
};
