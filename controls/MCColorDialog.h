// The hexagon colour picker as a dialog: a small modal tool window around a
// fresh panel with OK and Cancel. The component remembers the colour and
// blackness of the last OK, so each showing opens where the previous one left off.
#pragma once

#include "Classes.h"
#include "Forms.h"
#include "Types.h"

class TMCColorDialog : public TComponent {
 public:
  explicit TMCColorDialog(TComponent* AOwner);

  // Shows the dialog modally; true when it was closed with OK.
  bool Execute();
  // Bound to the panel's OnSelected: a confirmed colour closes the window as OK would.
  void PanelSelected(TObject* Sender);

  Byte Blackness() const { return FBlackness; }
  void SetBlackness(Byte Value) { FBlackness = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

 private:
  TForm* fm = nullptr;  // the window, only while Execute runs
  Byte FBlackness = 0;
  TColor FColor = clWhite;
};
