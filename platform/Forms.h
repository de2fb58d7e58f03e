// Forms, the application object, the screen, and the loader of stored layouts.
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
  // caption marks it with "&". False when no button answers to the key.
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

class TApplication : public TComponent {
 public:
  // Takes over the toolkit's application object, creating it when there is none.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  void Initialize();
  String Title() const { return title_; }
  void SetTitle(const String& t);
  TForm* MainForm() const { return mainForm_; }

  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    if (!mainForm_) mainForm_ = Reference;
  }
  // Shows the main window and runs the message loop until it closes.
  void Run();
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Makes a window the main window; a window that goes away stops being it.
  void SetMainForm(TForm* Form) { mainForm_ = Form; }
  // Whether the clipboard text this program set outlives it (on by default).
  void SetKeepClipboardOnExit(bool keep) { keepClipboard_ = keep; }
  // The reverse-DNS id the desktop knows the program by (its desktop entry's
  // name without ".desktop"): the Wayland app id and the X11 window class of
  // every top-level window created after this call.
  void SetApplicationId(const std::string& id);

 private:
  bool keepClipboard_ = true;
  String title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool ownsToolkit_ = false;
};

extern TApplication* Application;

// The screen: its size in physical pixels, and the table of cursors by number with the cursor
// that shows over the whole application.
class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;
  int Width() const;
  int Height() const;

  // The handle in slot n; 0 for an empty slot.
  HCURSOR Cursors(TCursor n) const;
  // Stores a value in slot n, first destroying the cursor the slot held.
  void SetCursors(TCursor n, HCURSOR h);
  TCursor Cursor() const { return cursor_; }
  // Shows slot n's cursor over the whole application; crDefault hands the
  // cursor back to the window under the pointer.
  void SetCursor(TCursor n);

  // Every window that exists right now, in creation order.
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int i) const { return forms_.at(static_cast<size_t>(i)); }

 private:
  friend class TForm;
  std::vector<TForm*> forms_;
  std::map<TCursor, HCURSOR> cursors_;
  TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

// Stored layouts: one row per component, in creation order.
struct TLayoutFont {
  const char* Name;
  int Height;
  TColor Color;
  TFontStyles Style;
};

constexpr TColor kNoColor = clNone;  // a row that leaves the control's colour alone
constexpr int kNoTab = -1;           // a row for a component without a place in the tab order

struct TLayoutRow {
  TComponent* (*Create)(TForm* form);  // makes the component and stores it in its field
  const char* Name;
  const char* Parent;  // nullptr: the window itself
  int Left, Top, Width, Height;
  const char16_t* Text;     // nullptr: none
  const TLayoutFont* Font;  // nullptr: the parent's font
  TColor Color;
  int Tag;
  int TabOrder;
  void (*Setup)(TForm* form, TComponent* c);  // settings particular to the class, event bindings
};

// Builds a window's components from its rows, parents before children.
void LoadLayout(TForm* form, const TLayoutRow* rows, size_t count);

template <class Form, class T, T* Form::*Field>
TComponent* MakeInto(TForm* form) {
  auto* self = static_cast<Form*>(form);
  T* c = new T(form);
  self->*Field = c;
  return c;
}
