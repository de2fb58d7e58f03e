// Message boxes and the system colour dialog.
#pragma once

#include "Classes.h"
#include "Types.h"

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

// A modal message box with the platform's icon and caption for its type, the
// text and the buttons; returns the modal result of the button pressed.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

// The system colour dialog: the desktop's own where the platform offers one.
// It opens on Color, and a confirmed choice becomes Color, so the next showing
// starts from the last confirmed colour.
class TColorDialog : public TComponent {
 public:
  explicit TColorDialog(TComponent* AOwner);
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  // Shows the dialog modally over the active window; true when the user confirmed.
  bool Execute();

 private:
  TColor color_ = clBlack;
};
