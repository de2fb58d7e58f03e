// Forms: top-level windows, their borders and placing, modal showing and
// dialog keys. The application object and the screen have headers of their
// own, included at the end for the program's convenience; stored layouts are
// loaded by Layout.h.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Controls.h"
#include "StdCtrls.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;
enum class TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  void SetClientSize(int w, int h);
  void SetText(const String& t) override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle b);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons b);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a) { autoSize_ = a; }
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* c);

  void SetVisible(bool v) override;
  void Close();
  // Shows the window modally and returns how it was closed.
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int m);
  bool Modal() const { return modal_; }
  // The window's handle, as the capture and the clipboard take it.
  HWND Handle();
  // Presses the button that a dialog key names: Enter the focused button or
  // else the default one, Escape the cancel button, a letter the button whose
  // caption marks it with "&" (which takes the focus first). False when no
  // button answers to the key.
  bool DialogKey(Word Key, char16_t Char);
  void WndProc(TMessage& Message) override;

  TNotifyEvent OnCreate;
  TCloseEvent OnClose;
  TNotifyEvent OnShow;

 protected:
  // Runs the create event; a derived form calls it once its layout is loaded.
  void DoCreate();
  virtual void DoClose(TCloseAction& Action);

 private:
  friend class FormWidget;
  void ApplyWindowFlags();
  void PlaceOnScreen();
  bool CloseQuery();
  void FitToContent();

  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = TPosition::poDesigned;
  bool autoSize_ = false;
  bool placed_ = false;
  bool modal_ = false;
  int modalResult_ = 0;
};

#include "Application.h"
#include "Screen.h"
