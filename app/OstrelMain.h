// The main window: three channel rows, the swatch and its output texts, the
// eyedropper, the string forms and the buttons that open the other windows.
#pragma once

#include "ComCtrls.h"
#include "ContrastCheck.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "MCColorDialog.h"
#include "Magnifier.h"
#include "Menus.h"
#include "WaylandPick.h"
#include "StdCtrls.h"
#include "ThinTrackBar.h"

// The main window's colour, shared by the output fields and the bottom strip: (242, 242, 242).
constexpr TColor kWindowColor = 0xF2F2F2;

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* AOwner);

  // Components of the stored layout, one field each.
  TThinTrackBar* TrackR = nullptr;
  TThinTrackBar* TrackG = nullptr;
  TThinTrackBar* TrackB = nullptr;
  TEdit* EditR = nullptr;
  TUpDown* UpDownR = nullptr;
  TEdit* EditG = nullptr;
  TUpDown* UpDownG = nullptr;
  TEdit* EditB = nullptr;
  TUpDown* UpDownB = nullptr;
  TLabel* DecOutLbl = nullptr;
  TPanel* PanelR = nullptr;
  TPaintBox* RedBox = nullptr;
  TPanel* PanelG = nullptr;
  TPaintBox* GreenBox = nullptr;
  TPanel* PanelB = nullptr;
  TPaintBox* BlueBox = nullptr;
  TEdit* HexOutEdit = nullptr;
  TLabel* HexOutLbl = nullptr;
  TEdit* DecOutEdit = nullptr;
  TLabel* DelphiOutLbl = nullptr;
  TEdit* DelphiOutEdit = nullptr;
  TColorDialog* ColorDialog1 = nullptr;
  TButton* ColorBtn1 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  TButton* ColorPickBtn = nullptr;
  TLabel* Label1 = nullptr;
  TPanel* ConPanel = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TLinkLabel* Label2 = nullptr;
  TButton* ColorBtn2 = nullptr;
  TMCColorDialog* MCColorDialog1 = nullptr;
  TPanel* ColorPanel = nullptr;
  TButton* ButtonWeb216 = nullptr;
  TButton* InvertBtn = nullptr;
  TImage* Image1 = nullptr;
  TTimer* Timer1 = nullptr;
  TButton* DelphiColorsBtn = nullptr;
  // The desktop portal's pick, the eyedropper of a Wayland session; none elsewhere.
  TScreenColorPicker* ScreenColorPicker1 = nullptr;
  TContrastForm* ContrastForm = nullptr;         // made at its first opening
  TScreenColorPicker* ContrastPicker = nullptr;  // the contrast check's own pick on Wayland
  // Beside the pointer during an eyedropper drag, unless its menu item is off.
  TMagnifier* Magnifier1 = nullptr;
  // The eyedropper picture's context menu: how much a sample takes, and
  // whether the magnifier shows. The choices last while the program runs.
  TPopupMenu* PickMenu = nullptr;
  TMenuItem* SamplePixelItem = nullptr;
  TMenuItem* Sample3Item = nullptr;
  TMenuItem* Sample5Item = nullptr;
  TMenuItem* MagnifierItem = nullptr;
  // On a display with a colour profile: its own values, or sRGB (EyedropperOptions.h).
  TMenuItem* DisplayValuesItem = nullptr;
  TMenuItem* SrgbItem = nullptr;
  // The copy button's context menu: "Copy as", one item per colour form.
  TPopupMenu* CopyAsMenu = nullptr;

  // The scratch strip every gradient bar is stretched from.
  TBitmap* BoxBuf = nullptr;
  // The desktop's device context the eyedropper samples through, or none.
  HDC ScreenDC = nullptr;

  void TrackChange(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ColEditChange(TObject* Sender);
  void OutBoxPaint(TObject* Sender);
  void ColorBtn1Click(TObject* Sender);
  void InvertBtnClick(TObject* Sender);
  void ColorPickBtnClick(TObject* Sender);
  void ClipboardErrorHandler(TObject* Sender);
  // Copies the current colour in one form, as the copy button copies its choice.
  void CopyAsClick(TObject* Sender);
  void Label2Click(TObject* Sender);
  void ColorBtn2Click(TObject* Sender);
  void ButtonWeb216Click(TObject* Sender);
  void ColorPanelClick(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Image1StartDrag(TObject* Sender, TDragObject*& DragObject);
  void Image1EndDrag(TObject* Sender, TObject* Target, int X, int Y);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void AimFromKeyboard();
  void ScreenColorPicker1Pick(TObject* Sender, const TScreenPickOutcome& Outcome);
  void ScreenColorPicker1Aim(TObject* Sender, TColor Color);
  void DelphiColorsBtnClick(TObject* Sender);
  // The contrast check from the eyedropper's menu, and its second colour from the screen.
  void ContrastItemClick(TObject* Sender);
  void ContrastPickAgainst(TObject* Sender);

  // Draws gradient bar 1 (red), 2 (green) or 3 (blue); any other number draws nothing.
  void DrawGrad(int BoxNum);
  // The nearest colour of the 216-colour web palette, each channel snapped on its own.
  TColor WebSafeColor(TColor Color) const;
  // The side of the square an eyedropper sample averages: 1, 3 or 5 pixels.
  int SampleSize() const;

 private:
  // Every command sets the colour the same way: red, green, blue, one write each.
  void WriteChannels(TColor Color);
  void CreatePickMenu();
  // The aim over a still image of a Wayland session, from a press or a key.
  void AimOverStillImage();
  void CreateCopyAsMenu();
  // Puts the text on the clipboard (an error box when it cannot), then closes
  // the window when "Close on selection" is checked.
  void CopyText(TObject* Sender, const String& Text);
  bool portalMissingShown_ = false;  // the message that the portal is missing, once per run
  TColor colorBeforeAim_ = clBlack;  // what a called-off aim over the screen's image puts back
  bool aimWrote_ = false;            // the aim has written a colour since the press
};

extern TMainForm* MainForm;

// Builds the window's components from its stored layout (OstrelLayout.cpp).
void LoadMainFormLayout(TMainForm* form);
