// Message boxes, a question for one line of text, and the system's colour
// and file dialogs.
#pragma once

#include <string>

#include "Classes.h"
#include "Types.h"

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

// A modal message box with the platform's icon and caption for its type, the
// text and the buttons; returns the modal result of the button pressed.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

// The same box with one OK button that does not wait: it stands over the
// active window, and the program goes on while it is up (a problem worth
// saying that must not hold up what the user is doing).
void ShowNotice(const String& Msg, TMsgDlgType DlgType);

// Asks for one line of text in a modal box: the prompt over an edit that
// starts as Value, with OK and Cancel. True, with Value the text, on OK.
bool InputQuery(const String& Caption, const String& Prompt, String& Value);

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

// The system's dialog that names a file to open (TOpenDialog) or to save to
// (TSaveDialog), over the active window. Filter lists the kinds of file as
// pairs of a description and its patterns, all parted by '|', patterns by
// ';' ("GIMP palettes (*.gpl)|*.gpl|All files (*)|*"); FilterIndex counts
// them from 1 and says which one was chosen.
class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner);
  String Title() const { return title_; }
  void SetTitle(const String& t) { title_ = t; }
  String Filter() const { return filter_; }
  void SetFilter(const String& f) { filter_ = f; }
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int i) { filterIndex_ = i; }
  // The file named, as a path of the file system (bytes, as the system takes them).
  std::string FileName() const { return fileName_; }
  void SetFileName(const std::string& f) { fileName_ = f; }
  // Shows the dialog modally; true when the user named a file.
  virtual bool Execute();

 protected:
  bool Run(bool save);

 private:
  String title_, filter_;
  int filterIndex_ = 1;
  std::string fileName_;
};

// A name with no extension takes the first pattern's extension of the kind
// chosen ("palette" saved as CSS becomes "palette.css"); naming a file that
// is there asks first whether to replace it.
class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
  bool Execute() override;
};
