// The main window's eyedropper: the picture's drag over the live screen of
// an X11 display, the keyboard's aim (the X11 grab `velmora --pick` uses),
// the aim over a still image of a Wayland session, the picture's menu, and
// what each outcome means for the window. Every pick ends in one place,
// whoever asked for it: the window's own colour or the contrast check's
// second one.
#pragma once

#include <functional>

#include "Classes.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Magnifier.h"
#include "Menus.h"
#include "WaylandPick.h"

class TEyedropper : public TComponent {
 public:
  // Picture and Timer are the window's own, from its stored layout: the
  // picture pressed and dragged, the timer whose ticks sample the screen
  // while the drag lasts.
  TEyedropper(TForm* Owner, TImage* Picture, TTimer* Timer);

  // The colour the window shows now (what a called-off aim puts back).
  std::function<TColor()> OnCurrentColor;
  // The window's colour follows the eyedropper: each tick of a drag, each
  // move of the aim over a still image, the colour put back when it is
  // called off.
  std::function<void(TColor)> OnColor;
  // A pick has settled on a colour: the end of a drag that sampled, Enter or
  // a click of the keyboard's aim or of the still image's.
  std::function<void(TColor)> OnPicked;
  // "Check contrast..." in the picture's menu.
  std::function<void()> OnContrastWanted;

  // The drag: the picture's start and end of a drag, the timer's ticks.
  void StartDrag();
  void Tick();
  void EndDrag();
  // A press on the picture: on a Wayland session the aim over a still image.
  void Press(TMouseButton Button);
  // Enter or Space on the focused picture (not with Ctrl or Alt) aims it
  // from the keyboard; the key is taken.
  void KeyDown(Word& Key, TShiftState Shift);
  // The keyboard's way to the eyedropper: on a Wayland session the aim over
  // the still image that a press starts; on X11 the grab of `velmora
  // --pick`, which the arrows aim (one pixel, ten with Shift) with the
  // magnifier, Enter picks and Escape calls off, the window's colour
  // untouched until a pick.
  void AimFromKeyboard();
  // The same pick from the screen, its colour going to Picked alone, over
  // the window Over.
  void PickFor(TForm* Over, std::function<void(TColor)> Picked);
  // Gives back the screen's device context a drag holds, if any.
  void ReleaseScreen();

  // The side of the square a sample averages: 1, 3 or 5 pixels.
  int SampleSize() const;

  // Beside the pointer during a drag, unless its menu item is off.
  TMagnifier* Magnifier1 = nullptr;
  // The picture's context menu: how much a sample takes, whether the
  // magnifier shows, the display's own values or sRGB (EyedropperOptions.h),
  // and the contrast check. The choices last while the program runs.
  TPopupMenu* PickMenu = nullptr;
  TMenuItem* SamplePixelItem = nullptr;
  TMenuItem* Sample3Item = nullptr;
  TMenuItem* Sample5Item = nullptr;
  TMenuItem* MagnifierItem = nullptr;
  TMenuItem* DisplayValuesItem = nullptr;
  TMenuItem* SrgbItem = nullptr;
  // The desktop portal's pick, the eyedropper of a Wayland session; none
  // elsewhere. The second one serves PickFor, so its aim never moves the
  // window's colour.
  TScreenColorPicker* ScreenColorPicker1 = nullptr;
  TScreenColorPicker* ContrastPicker = nullptr;
  // The desktop's device context the drag samples through, or none.
  HDC ScreenDC = nullptr;

 private:
  void CreatePickMenu();
  TScreenPickOptions Options() const;
  // Where an outcome goes: the colour to Picked; a failure is said.
  void Finish(const TScreenPickOutcome& Outcome, const std::function<void(TColor)>& Picked);
  void AimOverStillImage();

  TForm* window_;
  TImage* picture_;
  TTimer* timer_;
  bool dragSampled_ = false;          // a tick of this drag read the screen
  TColor dragColor_ = clBlack;       // what it read last
  TColor colorBeforeAim_ = clBlack;  // what a called-off aim over the screen's image puts back
  bool aimWrote_ = false;             // the aim has written a colour since the press
  bool portalMissingShown_ = false;   // the message that the portal is missing, once per run
  bool pickFailureShown_ = false;     // the message that no way on this session picked, once per run
};
