// The "History and palettes" window, beside the main one and not modal: the
// lists on the left (the recent colours, then each named palette), the
// colours of the one chosen on the right. A palette can be made, renamed,
// deleted, imported from a GIMP palette file and exported (as are the
// recent colours) as .gpl, CSS, JSON or .ase; its colours added (the main
// window's current one), removed, moved and named; any colour chosen to set
// it in the main window, copied in any form, or dragged out. "Clear
// history..." empties the history after asking. Everything the window shows
// is read from the stores again after each change (theirs or another
// program's), so it never shows what is no longer so.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ColorText.h"
#include "Dialogs.h"
#include "Forms.h"
#include "HistoryStore.h"
#include "ListBox.h"
#include "Menus.h"
#include "Palette.h"
#include "PaletteStore.h"
#include "StdCtrls.h"

class THistoryForm : public TForm {
 public:
  THistoryForm(TComponent* AOwner, THistoryStore& History, TPaletteStore& Palettes);

  // The main window's colour now ("Add current").
  std::function<TColor()> OnCurrentColor;
  // A colour chosen to be the main window's ("Use", Enter, a double click).
  std::function<void(TColor)> OnColorChosen;
  // A colour to copy in a form; the main window copies it, as it copies its own.
  std::function<void(TColor, TColorForm)> OnCopyWanted;
  // The window has changed the history or a palette: the main window
  // shows it and says what went wrong with the stores.
  TNotifyEvent OnStoresChanged;

  // Reads the lists and the colours shown from the stores again.
  void Reload();
  // Shows the list at this place: 0 the history, then the palettes in the
  // order of their names.
  void ShowList(int Index);
  bool ShowingHistory() const { return ListsBox->ItemIndex() <= 0; }
  // The palette shown, or empty for the history.
  std::string PaletteShown() const;
  // The colour chosen in the right-hand list; false when none is.
  bool ChosenColor(TColor& Color) const;

  TLabel* ListsLabel = nullptr;
  TListBox* ListsBox = nullptr;
  TLabel* ColorsLabel = nullptr;
  TListBox* ColorsBox = nullptr;
  TButton* NewButton = nullptr;
  TButton* RenameButton = nullptr;
  TButton* DeleteButton = nullptr;
  TButton* ImportButton = nullptr;
  TButton* ExportButton = nullptr;
  TButton* ClearButton = nullptr;
  TButton* UseButton = nullptr;
  TButton* CopyButton = nullptr;
  TButton* NameButton = nullptr;
  TButton* AddButton = nullptr;
  TButton* RemoveButton = nullptr;
  TButton* UpButton = nullptr;
  TButton* DownButton = nullptr;
  TButton* CloseButton = nullptr;
  // "Copy as" at the button; the colours' own context menu.
  TPopupMenu* CopyMenu = nullptr;
  TPopupMenu* ColorsMenu = nullptr;
  TMenuItem* AddToPaletteItem = nullptr;
  // The file dialogs, kept so each opens where the last one left off.
  TOpenDialog* ImportDialog = nullptr;
  TSaveDialog* ExportDialog = nullptr;

  void NewButtonClick(TObject* Sender);
  void RenameButtonClick(TObject* Sender);
  void DeleteButtonClick(TObject* Sender);
  void ImportButtonClick(TObject* Sender);
  void ExportButtonClick(TObject* Sender);
  void ClearButtonClick(TObject* Sender);
  void UseButtonClick(TObject* Sender);
  void CopyButtonClick(TObject* Sender);
  void NameButtonClick(TObject* Sender);
  void AddButtonClick(TObject* Sender);
  void RemoveButtonClick(TObject* Sender);
  // Moves the chosen colour one place up (-1) or down (+1) in its palette.
  void MoveColor(int By);
  void ColorsBoxClick(TObject* Sender);
  void ListsBoxKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void ColorsBoxKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

 private:
  void ShowColors();
  void UpdateButtons();
  // A change to the palette shown, with its outcome shown; false when it failed.
  bool ChangePalette(const TPaletteChange& Change);
  void Changed();
  void Refused(const String& What, const std::string& Problem);
  void CreateMenus();

  THistoryStore& history_;
  TPaletteStore& palettes_;
  std::vector<std::string> names_;  // the palettes listed, after the history
  TPalette palette_;                // the palette shown, as last read
  std::vector<TColor> colors_;     // the colours listed on the right
};
