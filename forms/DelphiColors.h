// The named-colour chart: a borderless window showing one picture, the table
// of the language's 23 colour constants; a click on it, Escape, Enter or
// Space closes the window. The table's text for screen readers is written
// out in DelphiColorsTable.cpp.
#pragma once

#include "Accessible.h"
#include "ExtCtrls.h"
#include "Forms.h"

class TDelphiColorsForm : public TForm {
 public:
  explicit TDelphiColorsForm(TComponent* AOwner);

  TImage* Image1 = nullptr;

  void Image1Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
};

// The chart's text, which a screen reader reads in the picture's place
// (DelphiColorsTable.cpp, written by resources/make_chart.py).
TAccessibleTable DelphiColorsTable();
