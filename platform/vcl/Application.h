// The application object: start-up, the message loop, the end, and the id
// the desktop knows the program by.
#pragma once

#include <string>

#include "Controls.h"

class TForm;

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
  // Hands the clipboard text on now rather than at the end, for a caller
  // whose exit status tells whether it lives on; the end then hands nothing
  // on. False when it could not be handed on (one line on standard error
  // has said why).
  bool KeepClipboardNow();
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
