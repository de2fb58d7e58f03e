// The main window: three channel rows, the swatch and its output texts, the
// eyedropper (its work in Eyedropper.h), the string forms and the buttons
// that open the other windows, and the recent colours in the bottom strip.
// Its stored layout is in OstrelLayout.cpp.
#pragma once

#include "ColorStrip.h"
#include "ColorText.h"
#include "ComCtrls.h"
#include "ContrastCheck.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Eyedropper.h"
#include "Forms.h"
#include "HistoryForm.h"
#include "HistoryStore.h"
#include "MCColorDialog.h"
#include "PaletteStore.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "ThinTrackBar.h"

// The main window's colour, shared by the output fields and the bottom strip: (242, 242, 242).
constexpr TColor kWindowColor = 0xF2F2F2;

class TMainForm : public TForm {
 public:
  // The window remembers colours in the user's own history and palettes (UserStores.h) ...
  explicit TMainForm(TComponent* AOwner);
  // ... or in these, which outlive it (a test's own folders).
  TMainForm(TComponent* AOwner, THistoryStore& History, TPaletteStore& Palettes);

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
  // The recent colours, newest first, in the bottom strip's free middle;
  // hidden while the history is empty, so the window is as it always was.
  TColorStrip* RecentStrip = nullptr;
  // The eyedropper's press, drag, keyboard aim, still image and menu.
  TEyedropper* Eyedropper = nullptr;
  TContrastForm* ContrastForm = nullptr;  // made at its first opening
  // The copy button's context menu: "Copy as", one item per colour form.
  TPopupMenu* CopyAsMenu = nullptr;
  // A recent colour's menu: "Copy as", "Add to palette", "Remove", "History and palettes...".
  TPopupMenu* RecentMenu = nullptr;
  TMenuItem* RecentCopyAsItem = nullptr;
  TMenuItem* RecentAddToPaletteItem = nullptr;
  TMenuItem* RecentRemoveItem = nullptr;
  TMenuItem* RecentHistoryItem = nullptr;
  // The "History and palettes" window, made at its first opening.
  THistoryForm* HistoryForm = nullptr;

  // The scratch strip every gradient bar is stretched from.
  TBitmap* BoxBuf = nullptr;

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
  void DelphiColorsBtnClick(TObject* Sender);
  // The contrast check from the eyedropper's menu, and its second colour from the screen.
  void ContrastItemClick(TObject* Sender);
  void ContrastPickAgainst(TObject* Sender);
  // A recent colour clicked: it becomes the colour, through the channels.
  void RecentStripPick(TObject* Sender);
  // Opens the "History and palettes" window beside this one, or brings it forward.
  void HistoryItemClick(TObject* Sender);

  // Where the window remembers colours.
  THistoryStore& History() { return *history_; }
  TPaletteStore& Palettes() { return *palettes_; }
  // A colour the user settled on (a pick, a dialog's OK, a copy) joins the history.
  void Remember(TColor Color);
  // The history or a palette has changed: the strip and the history window
  // show it, and a problem with the files not told before in this run is.
  void StoresChanged();
  TColor CurrentColor() const;

  // Draws gradient bar 1 (red), 2 (green) or 3 (blue); any other number draws nothing.
  void DrawGrad(int BoxNum);
  // The nearest colour of the 216-colour web palette, each channel snapped on its own.
  TColor WebSafeColor(TColor Color) const;

 private:
  // Every command sets the colour the same way: red, green, blue, one write each.
  void WriteChannels(TColor Color);
  void CreateEyedropper();
  void CreateCopyAsMenu();
  void CreateRecentMenu();
  // Puts the text of Colour on the clipboard (an error box when it cannot),
  // remembers Colour, then closes the window when "Close on selection" is checked.
  void CopyText(TObject* Sender, const String& Text, TColor Color);
  void CopyColor(TObject* Sender, TColor Color, TColorForm Form);
  // The strip shows the history's newest colours, and only while it has some.
  void ShowRecent();
  // A problem with the history's or the palettes' files, said once a run.
  void TellStoreProblems();

  THistoryStore* history_;
  TPaletteStore* palettes_;
  bool historyProblemTold_ = false, palettesProblemTold_ = false;
  TColor recentMenuColor_ = clBlack;  // what the recent colours' menu was opened for
};

extern TMainForm* MainForm;

// Builds the window's components from its stored layout (OstrelLayout.cpp).
void LoadMainFormLayout(TMainForm* form);
