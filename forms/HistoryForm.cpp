/*
 * Shows the colour history and the saved palettes in one window and lets the user edit, import and
 * export them. The left list holds the history in row 0 and the palettes after it, in the order of
 * names_; the right list shows the colours of the chosen row, with colors_ holding the same
 * colours by row. Edits go to the stores first, and Changed then reloads the lists and tells the
 * owner. ShowColors refills colors_ and, for a palette, palette_, and ends in UpdateButtons, so
 * the handlers work from what is on view. Using and copying a colour are left to callbacks.
 */
#include "HistoryForm.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "ColorNames.h"
#include "DragOut.h"
#include "ExportFile.h"
#include "Layout.h"
#include "PaletteCommands.h"
#include "PaletteExport.h"
#include "PaletteImport.h"
#include "StoreFolder.h"

namespace {

THistoryForm* F(TForm* f) { return static_cast<THistoryForm*>(f); }

// The handler is a template argument, so each instance is a plain function that fits the setup
// column of a row, with no handler to store.
template <void (THistoryForm::*Handler)(TObject*)>
void ClickTo(TForm* f, TComponent* c) {
  THistoryForm* form = F(f);
  static_cast<TButton*>(c)->OnClick = [form](TObject* s) { (form->*Handler)(s); };
}

void Lists(TForm* f, TComponent* c) {
  THistoryForm* form = F(f);
  auto* box = static_cast<TListBox*>(c);
  // The index is read at the click, when the list has already moved its selection, and ShowList
  // then starts the colours at their first row.
  box->OnClick = [form](TObject*) { form->ShowList(form->ListsBox->ItemIndex()); };
  box->OnKeyDown = [form](TObject* s, Word& k, TShiftState sh) { form->ListsBoxKeyDown(s, k, sh); };
}

void Colors(TForm* f, TComponent* c) {
  THistoryForm* form = F(f);
  auto* box = static_cast<TListBox*>(c);
  box->OnClick = [form](TObject* s) { form->ColorsBoxClick(s); };
  box->OnDblClick = [form](TObject* s) { form->UseButtonClick(s); };
  box->OnKeyDown = [form](TObject* s, Word& k, TShiftState sh) { form->ColorsBoxKeyDown(s, k, sh); };
  // Ignores the row number it is given and offers the chosen colour, both as HTML text and as a
  // colour value. With no colour chosen it returns false and leaves data as it was.
  box->OnDragOutItem = [form](int, TDragOutData& data) {
    TColor c;
    if (!form->ChosenColor(c)) return false;
    const auto v = static_cast<DWORD>(c);
    data = TDragOutData{HtmlText(GetRValue(v), GetGValue(v), GetBValue(v)), c};
    return true;
  };
}

// The button moves the chosen colour by one row, -1 being towards the top; MoveColor checks the
// ends of the list.
void MoveUp(TForm* f, TComponent* c) {
  THistoryForm* form = F(f);
  static_cast<TButton*>(c)->OnClick = [form](TObject*) { form->MoveColor(-1); };
}
void MoveDown(TForm* f, TComponent* c) {
  THistoryForm* form = F(f);
  static_cast<TButton*>(c)->OnClick = [form](TObject*) { form->MoveColor(+1); };
}

// SetCancel makes Escape press this button, so the key closes the window too.
void CloseButton(TForm* f, TComponent* c) {
  auto* b = static_cast<TButton*>(c);
  b->SetCancel(true);
  b->OnClick = [f](TObject*) { f->Close(); };
}

using Form = THistoryForm;

// The lists with their buttons under them, the palettes' left and the
// colours' right; the Tab walk goes down the one column, then the other.
const TLayoutRow kRows[] = {
    {LAYOUT_FIELD(TLabel, ListsLabel), nullptr, 8, 8, 128, 13, u"Palettes:", nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TListBox, ListsBox), nullptr, 8, 24, 128, 208, u"Palettes", nullptr, kNoColor, 0, 0, Lists},
    {LAYOUT_FIELD(TLabel, ColorsLabel), nullptr, 144, 8, 240, 13, nullptr, nullptr, kNoColor, 0, kNoTab, nullptr},
    {LAYOUT_FIELD(TListBox, ColorsBox), nullptr, 144, 24, 240, 208, u"Colours", nullptr, kNoColor, 0, 7, Colors},
    {LAYOUT_FIELD(TButton, NewButton), nullptr, 8, 240, 62, 23, u"&New...", nullptr, kNoColor, 0, 1,
     ClickTo<&THistoryForm::NewButtonClick>},
    {LAYOUT_FIELD(TButton, RenameButton), nullptr, 74, 240, 62, 23, u"Rena&me...", nullptr, kNoColor, 0, 2,
     ClickTo<&THistoryForm::RenameButtonClick>},
    {LAYOUT_FIELD(TButton, DeleteButton), nullptr, 8, 268, 62, 23, u"&Delete...", nullptr, kNoColor, 0, 3,
     ClickTo<&THistoryForm::DeleteButtonClick>},
    {LAYOUT_FIELD(TButton, ImportButton), nullptr, 74, 268, 62, 23, u"&Import...", nullptr, kNoColor, 0, 4,
     ClickTo<&THistoryForm::ImportButtonClick>},
    {LAYOUT_FIELD(TButton, ExportButton), nullptr, 8, 296, 62, 23, u"E&xport...", nullptr, kNoColor, 0, 5,
     ClickTo<&THistoryForm::ExportButtonClick>},
    {LAYOUT_FIELD(TButton, ClearButton), nullptr, 8, 324, 128, 23, u"Clear &history...", nullptr, kNoColor, 0, 6,
     ClickTo<&THistoryForm::ClearButtonClick>},
    {LAYOUT_FIELD(TButton, UseButton), nullptr, 144, 240, 76, 23, u"&Use", nullptr, kNoColor, 0, 8,
     ClickTo<&THistoryForm::UseButtonClick>},
    {LAYOUT_FIELD(TButton, CopyButton), nullptr, 226, 240, 76, 23, u"&Copy as...", nullptr, kNoColor, 0, 9,
     ClickTo<&THistoryForm::CopyButtonClick>},
    {LAYOUT_FIELD(TButton, UpButton), nullptr, 308, 240, 76, 23, u"Move u&p", nullptr, kNoColor, 0, 10, MoveUp},
    {LAYOUT_FIELD(TButton, NameButton), nullptr, 144, 268, 76, 23, u"N&ame...", nullptr, kNoColor, 0, 11,
     ClickTo<&THistoryForm::NameButtonClick>},
    {LAYOUT_FIELD(TButton, AddButton), nullptr, 226, 268, 76, 23, u"Add cu&rrent", nullptr, kNoColor, 0, 12,
     ClickTo<&THistoryForm::AddButtonClick>},
    {LAYOUT_FIELD(TButton, DownButton), nullptr, 308, 268, 76, 23, u"Move d&own", nullptr, kNoColor, 0, 13, MoveDown},
    {LAYOUT_FIELD(TButton, RemoveButton), nullptr, 144, 296, 76, 23, u"Remo&ve", nullptr, kNoColor, 0, 14,
     ClickTo<&THistoryForm::RemoveButtonClick>},
    {LAYOUT_FIELD(TButton, CloseButton), nullptr, 308, 324, 76, 23, u"Close", nullptr, kNoColor, 0, 15, CloseButton},
};

String Number(size_t n) {
  const std::string s = std::to_string(n);
  return String(s.begin(), s.end());
}

// A TColor has red in its lowest byte, so the value itself printed in hex would show the channels
// in reverse; the macros take them out one by one.
String Hex(TColor c) {
  const auto v = static_cast<DWORD>(c);
  return HtmlText(GetRValue(v), GetGValue(v), GetBValue(v));
}

// What the colours' list shows of a colour and what a screen reader hears of it.
TListBoxItem ColorItem(const String& word, size_t index, size_t count, TColor color, const String& name) {
  // The index counts from 0 but is spoken from 1: index 0 of 3 with the word "Recent colour" is
  // heard as "Recent colour 1 of 3", then the hex text and the name.
  TListBoxItem item;
  item.Text = Hex(color) + u"  " + name;
  item.Swatch = color;
  item.AccessibleName = word + u" " + Number(index + 1) + u" of " + Number(count) + u", " + Hex(color) + u", " + name;
  return item;
}

// The kinds of file an export writes, in the order of the save dialog's list.
constexpr TPaletteFormat kExportFormats[] = {TPaletteFormat::Gpl, TPaletteFormat::Css, TPaletteFormat::Json,
                                             TPaletteFormat::Ase};
// The entries must stay in the order of kExportFormats, because the dialog's filter index, counted
// from 1, picks from that array: 3 is JSON in both.
const char16_t* const kExportFilter =
    u"GIMP palette|*.gpl|CSS custom properties|*.css|JSON|*.json|Adobe swatch exchange|*.ase";

// The format a file's name asks for by its extension, else the kind chosen in the dialog.
TPaletteFormat ExportFormatOf(const std::string& path, int filterIndex) {
  // A dot counts only after the last slash: in "/tmp/a.b/colours" it belongs to the folder, so the
  // file has no extension and the dialog's kind decides.
  const size_t dot = path.rfind('.'), slash = path.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    std::string ext = path.substr(dot + 1);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (auto f = PaletteFormatNamed(ext)) return *f;
  }
  // Also reached with an extension that names no known format. The clamp keeps the index inside
  // the array: 0 gives the first format, 9 the fourth.
  return kExportFormats[std::clamp(filterIndex, 1, 4) - 1];
}

}  // namespace

THistoryForm::THistoryForm(TComponent* AOwner, THistoryStore& History, TPaletteStore& Palettes)
    : TForm(AOwner), history_(History), palettes_(Palettes) {
  SetName("HistoryForm");
  SetCaption(u" History and palettes");
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetClientSize(392, 355);
  Font()->Set("MS Sans Serif", -11, clWindowText, 0);
  SetPosition(TPosition::poBesideOwnerForm);
  LoadLayout(this, kRows, std::size(kRows));
  // Has to follow LoadLayout, since it attaches the menu to ColorsBox, which the layout creates.
  CreateMenus();
  ImportDialog = new TOpenDialog(this);
  ImportDialog->SetTitle(u"Import a GIMP palette");
  ImportDialog->SetFilter(u"GIMP palettes|*.gpl|All files|*");
  ExportDialog = new TSaveDialog(this);
  ExportDialog->SetTitle(u"Export");
  ExportDialog->SetFilter(kExportFilter);
  // Another program (`velmora --pick`, a second window) may have changed the stores meanwhile.
  OnActivate = [this](TObject*) {
    // Refresh stands first so that it runs even while a palette is on view; the colours are listed
    // again only if the history is what the user sees.
    if (history_.Refresh() && ShowingHistory()) ShowColors();
  };
  DoCreate();
  Reload();
  // Reload sets the selection only when a palette was on view, and on this first call none was, so
  // the history's row is chosen here and its colours listed again.
  ListsBox->SetItemIndex(0);
  ShowColors();
}

void THistoryForm::CreateMenus() {
  CopyMenu = new TPopupMenu(this);
  // The colour is looked up when an item is clicked, not when the menu is built, so one menu
  // serves whichever row is chosen at that time.
  FillCopyAsItems(CopyMenu, [this](TColorForm form) {
    TColor c;
    if (ChosenColor(c) && OnCopyWanted) OnCopyWanted(c, form);
  });

  ColorsMenu = new TPopupMenu(this);
  // With no parent the item goes into ColorsMenu itself. With no run function it gets no click
  // handler, as fits the two items that only hold a submenu.
  const auto add = [this](TMenuItem* parent, const char16_t* caption, std::function<void()> run) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    if (run) item->OnClick = [run](TObject*) { run(); };
    if (parent) parent->Add(item);
    else ColorsMenu->Add(item);
    return item;
  };
  add(nullptr, u"Use", [this] { UseButtonClick(this); });
  TMenuItem* copyAs = add(nullptr, u"Copy as", nullptr);
  FillCopyAsItems(copyAs, [this](TColorForm form) {
    TColor c;
    if (ChosenColor(c) && OnCopyWanted) OnCopyWanted(c, form);
  });
  AddToPaletteItem = add(nullptr, u"Add to palette", nullptr);
  add(nullptr, u"Name...", [this] { NameButtonClick(this); });
  add(nullptr, u"Remove", [this] { RemoveButtonClick(this); });
  // The submenu is filled anew at each opening, because palettes may have been created, renamed or
  // deleted since the last one.
  ColorsMenu->OnPopup = [this](TObject*) {
    FillAddToPaletteItems(AddToPaletteItem, palettes_, [this](const std::string& name) {
      TColor c;
      if (!ChosenColor(c)) return;
      // An empty result means that nothing was added, so neither the lists nor the owner need to
      // hear of it.
      if (!AddColorToPalette(palettes_, name, c).empty()) Changed();
    });
    const bool palette = !ShowingHistory();
    // Item 3 is "Name...", counting Use, Copy as and Add to palette as 0 to 2. An item added above
    // it shifts this number.
    ColorsMenu->Items(3)->SetEnabled(palette);
  };
  ColorsBox->SetPopupMenu(ColorsMenu);
  ColorsBox->OnContextPopup = [this](TObject*, TPoint, bool& handled) {
    TColor c;
    handled = !ChosenColor(c);  // no menu over an empty list
  };
}

// ---- what the window shows -------------------------------------------------------------

void THistoryForm::Reload() {
  // Taken before names_ is replaced, because PaletteShown looks the selected row up in names_ and
  // could afterwards return another palette.
  const std::string shown = PaletteShown();
  names_ = palettes_.Names();
  std::vector<TListBoxItem> lists;
  lists.push_back({u"Recent colours", clNone, u"Recent colours, the history"});
  for (const std::string& n : names_) lists.push_back({ToText(n), clNone, {}});
  ListsBox->SetItems(lists);
  // The palette shown stays shown where it still is (another program may have renamed it).
  if (!shown.empty()) {
    // The row is found again by name, as its number may have changed: with A, B and C, B is in row
    // 2, and in row 1 once A is deleted. A name that is gone falls back to row 0, the history.
    const auto it = std::find(names_.begin(), names_.end(), shown);
    ListsBox->SetItemIndex(it == names_.end() ? 0 : static_cast<int>(it - names_.begin()) + 1);
  }
  ShowColors();
}

void THistoryForm::ShowList(int Index) {
  if (Index < 0 || Index >= ListsBox->Count()) return;
  if (Index != ListsBox->ItemIndex()) ListsBox->SetItemIndex(Index);
  // The colours start again at the top, so a row number from the list shown before is not carried
  // over.
  ColorsBox->SetItemIndex(0);
  ShowColors();
}

// Row 0 is the history, so row 2 is names_[1]. The empty string stands for the history, no
// selection or a row beyond names_, and callers take it to mean that there is no palette to work
// on.
std::string THistoryForm::PaletteShown() const {
  const int i = ListsBox->ItemIndex();
  return i >= 1 && static_cast<size_t>(i) <= names_.size() ? names_[static_cast<size_t>(i) - 1] : std::string();
}

// The row is checked against colors_, not the list box, so an empty list or no selection gives
// false. Color is then left unset and must not be read.
bool THistoryForm::ChosenColor(TColor& Color) const {
  const int i = ColorsBox->ItemIndex();
  if (i < 0 || static_cast<size_t>(i) >= colors_.size()) return false;
  Color = colors_[static_cast<size_t>(i)];
  return true;
}

void THistoryForm::ShowColors() {
  std::vector<TListBoxItem> items;
  // colors_ must get one entry for each row added to items, in the same order, because ChosenColor
  // uses the list's row number as its index.
  colors_.clear();
  if (ShowingHistory()) {
    const std::vector<THistoryEntry>& entries = history_.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
      colors_.push_back(entries[i].Color);
      items.push_back(ColorItem(u"Recent colour", i, entries.size(), entries[i].Color, ColorNameText(entries[i].Color)));
    }
    ColorsLabel->SetCaption(u"Recent colours, newest first:");
  } else {
    const std::string name = PaletteShown();
    std::string problem;
    if (!palettes_.Load(name, palette_, problem)) {
      // Emptied so that nothing of a palette loaded earlier stays behind under this name; the list
      // is then empty and its label gives the reason.
      palette_ = TPalette{};
      ColorsLabel->SetCaption(Sentence(problem));
    } else {
      ColorsLabel->SetCaption(u"Colours of \u201C" + ToText(name) + u"\u201D:");
    }
    for (size_t i = 0; i < palette_.Colors.size(); ++i) {
      const TPaletteColor& pc = palette_.Colors[i];
      colors_.push_back(pc.Color);
      // The colour's own name wins; without one the row shows the text worked out from the colour
      // itself.
      const String shown = pc.Name.empty() ? ColorNameText(pc.Color) : ToText(pc.Name);
      items.push_back(ColorItem(u"Colour", i, palette_.Colors.size(), pc.Color, shown));
    }
  }
  ColorsBox->SetItems(items);
  // A selection that survived the refill is kept, so a reload does not throw the user back to the
  // top. An empty list stays without one.
  if (ColorsBox->ItemIndex() < 0 && !items.empty()) ColorsBox->SetItemIndex(0);
  UpdateButtons();
}

// Must run after each change of selection or contents, including a SetItemIndex made by code.
void THistoryForm::UpdateButtons() {
  const bool palette = !ShowingHistory();
  TColor c;
  const bool chosen = ChosenColor(c);
  const int i = ColorsBox->ItemIndex();
  RenameButton->SetEnabled(palette);
  DeleteButton->SetEnabled(palette);
  // Depends on the history alone, so it can be cleared while a palette is on view.
  ClearButton->SetEnabled(!history_.Entries().empty());
  UseButton->SetEnabled(chosen);
  CopyButton->SetEnabled(chosen);
  RemoveButton->SetEnabled(chosen);
  NameButton->SetEnabled(palette && chosen);
  AddButton->SetEnabled(palette);
  UpButton->SetEnabled(palette && chosen && i > 0);
  // With 5 colours, row 4 is the last: 4 + 1 < 5 is false and Move down is off.
  DownButton->SetEnabled(palette && chosen && i + 1 < ColorsBox->Count());
}

// Called after a store has been changed. The window reloads first, so it is already up to date
// when the owner's handler runs.
void THistoryForm::Changed() {
  Reload();
  if (OnStoresChanged) OnStoresChanged(this);
}

void THistoryForm::Refused(const String& What, const std::string& Problem) {
  MessageDlg(What + u" " + Sentence(Problem), TMsgDlgType::mtError, mbOK, 0);
}

// ---- the palettes ------------------------------------------------------------------------

void THistoryForm::NewButtonClick(TObject*) {
  const std::string name = CreatePaletteAsked(palettes_);
  if (name.empty()) return;
  Changed();
  // Changed has just read the names again, and the new palette's place among them is up to the
  // store, so it is searched for; the + 1 skips the history's row.
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) ShowList(static_cast<int>(it - names_.begin()) + 1);
}

void THistoryForm::RenameButtonClick(TObject*) {
  const std::string from = PaletteShown();
  if (from.empty()) return;
  String text = ToText(from);
  // Asks again after each refusal with the user's last text still in the box. Cancelling, giving
  // the old name or a successful rename ends the loop.
  for (;;) {
    if (!InputQuery(u"Rename palette", u"New name of the palette:", text)) return;
    const std::string to = ToUtf8(text);
    if (to == from) return;
    std::string problem = PaletteNameProblem(to);
    // Rename is tried only if the name itself passes, and both steps report through the same
    // string, so the message below fits whichever refused.
    if (problem.empty() && palettes_.Rename(from, to, problem)) {
      Changed();
      // The reload looked for the old name, did not find it and fell back to the history, so the
      // palette has to be chosen again under its new name.
      const auto it = std::find(names_.begin(), names_.end(), to);
      if (it != names_.end()) ShowList(static_cast<int>(it - names_.begin()) + 1);
      return;
    }
    MessageDlg(Sentence(problem), TMsgDlgType::mtError, mbOK, 0);
  }
}

void THistoryForm::DeleteButtonClick(TObject*) {
  const std::string name = PaletteShown();
  if (name.empty()) return;
  // The count is that of palette_, the copy loaded for the list on view; a count of 1 takes the
  // singular.
  const String question = u"Delete the palette \u201C" + ToText(name) + u"\u201D and its " +
                          Number(palette_.Colors.size()) + (palette_.Colors.size() == 1 ? u" colour?" : u" colours?");
  if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) != mrYes) return;
  std::string problem;
  if (!palettes_.Delete(name, problem)) return Refused(u"The palette could not be deleted.", problem);
  // The deleted name is no longer found on reload, so the window goes to the history.
  Changed();
}

// A file from elsewhere is read whole and checked before the store keeps
// any of it: a bad one is refused with the line that is wrong.
void THistoryForm::ImportButtonClick(TObject*) {
  if (!ImportDialog->Execute()) return;
  TPalette palette;
  std::string problem;
  if (!ReadPaletteToImport(ImportDialog->FileName(), palette, problem)) {
    MessageDlg(Sentence(problem), TMsgDlgType::mtError, mbOK, 0);
    return;
  }
  // The store returns the name it used, and that one, not palette.Name, is looked up below. An
  // empty name means that the import failed.
  const std::string name = palettes_.Import(palette, palette.Name, problem);
  if (name.empty()) return Refused(u"The palette could not be imported.", problem);
  Changed();
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) ShowList(static_cast<int>(it - names_.begin()) + 1);
}

void THistoryForm::ExportButtonClick(TObject*) {
  const bool history = ShowingHistory();
  // The history is turned into a palette first, so both cases share the rest of the export. A copy
  // is taken, so the file holds what was on view when the export began.
  const TPalette palette = history ? HistoryPalette(history_.Entries()) : palette_;
  // The file is named after the palette; a '/' could not be in a file's name.
  std::string file = history ? std::string("Velmora history") : palette.Name;
  // A palette called "Red/Blue" is offered as "Red-Blue"; otherwise the part before the slash
  // would be read as a folder.
  std::replace(file.begin(), file.end(), '/', '-');
  const TPaletteFormat kind = kExportFormats[std::clamp(ExportDialog->FilterIndex(), 1, 4) - 1];
  static const char* const kExtensions[] = {"gpl", "css", "json", "ase"};
  // Offers the folder used last time: "/tmp/a.gpl" gives "/tmp/", with its slash. A name without
  // one gives an empty folder.
  const std::string folder = [&] {
    const std::string last = ExportDialog->FileName();
    const size_t slash = last.rfind('/');
    return slash == std::string::npos ? std::string() : last.substr(0, slash + 1);
  }();
  // kExtensions is indexed by the enum's own value, not by the filter's place, so its order must
  // follow the declaration of TPaletteFormat.
  ExportDialog->SetFileName(folder + file + "." + kExtensions[static_cast<int>(kind)]);
  if (!ExportDialog->Execute()) return;
  // Name and kind are both read again, since the user may have changed either. A typed ".css" wins
  // over JSON chosen in the dialog.
  const std::string path = ExportDialog->FileName();
  const std::string why = WriteExportFile(path, PaletteFileBytes(ExportFormatOf(path, ExportDialog->FilterIndex()), palette));
  if (!why.empty()) MessageDlg(u"Cannot export to " + ToText(QuotedPath(path)) + u": " + ToText(why) + u".",
                               TMsgDlgType::mtError, mbOK, 0);
}

void THistoryForm::ClearButtonClick(TObject*) {
  const size_t n = history_.Entries().size();
  if (n == 0) return;
  const String question = u"Remove all " + Number(n) + (n == 1 ? u" colour" : u" colours") +
                          u" from the history? This cannot be undone.";
  if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) != mrYes) return;
  // A palette on view stays on view, because the reload in Changed finds its name again.
  history_.Clear();
  Changed();
}

// ---- the colours ---------------------------------------------------------------------------

void THistoryForm::ColorsBoxClick(TObject*) { UpdateButtons(); }

// The one way to use a colour, shared by the button, the menu, a double-click and Enter; without a
// chosen colour or a callback it does nothing.
void THistoryForm::UseButtonClick(TObject*) {
  TColor c;
  if (ChosenColor(c) && OnColorChosen) OnColorChosen(c);
}

void THistoryForm::CopyButtonClick(TObject*) {
  TColor c;
  if (!ChosenColor(c)) return;
  // The menu opens at the button's lower left corner. Its items do the copying, through
  // OnCopyWanted.
  const TPoint at = CopyButton->ClientToScreen(Point(0, CopyButton->Height()));
  CopyMenu->Popup(at.X, at.Y);
}

// The one path for naming, adding, removing and moving a palette's colours. It returns true only
// once the store has taken the change and the lists are reloaded, so callers may then set a
// selection.
bool THistoryForm::ChangePalette(const TPaletteChange& Change) {
  const std::string name = PaletteShown();
  std::string problem;
  if (name.empty()) return false;
  if (!palettes_.Change(name, Change, &palette_, problem)) {
    Refused(u"The palette could not be changed.", problem);
    // A refusal may mean that the window shows an outdated palette, so it is read again.
    Reload();
    return false;
  }
  Changed();
  return true;
}

// The name starts as the colour's own, else its nearest CSS name; an empty
// one takes the colour's own name away again.
void THistoryForm::NameButtonClick(TObject*) {
  const int i = ColorsBox->ItemIndex();
  if (ShowingHistory() || i < 0 || static_cast<size_t>(i) >= palette_.Colors.size()) return;
  // Copied, not referenced: ShowColors loads palette_ anew, and a reference held while the dialog
  // is open could be left dangling.
  const TPaletteColor pc = palette_.Colors[static_cast<size_t>(i)];
  const auto v = static_cast<DWORD>(pc.Color);
  String text = ToText(pc.Name.empty() ? NearestColorName(GetRValue(v), GetGValue(v), GetBValue(v)).Name : pc.Name);
  for (;;) {
    if (!InputQuery(u"Name colour", u"Name of " + Hex(pc.Color) + u":", text)) return;
    const std::string name = ToUtf8(text);
    if (const std::string problem = ColorNameProblem(name); !problem.empty()) {
      MessageDlg(Sentence(problem), TMsgDlgType::mtError, mbOK, 0);
      continue;
    }
    TPaletteChange change;
    change.Kind = TPaletteChange::NameColor;
    change.Index = static_cast<size_t>(i);
    change.Color = pc.Color;
    change.Name = name;
    // The result is not needed: a refusal has already been shown, and either way the question is
    // not asked again.
    ChangePalette(change);
    return;
  }
}

void THistoryForm::AddButtonClick(TObject*) {
  if (ShowingHistory() || !OnCurrentColor) return;
  TPaletteChange change;
  change.Kind = TPaletteChange::AddColor;
  change.Color = static_cast<TColor>(static_cast<DWORD>(OnCurrentColor()) & 0xFFFFFF);
  // Selects the last row, where the added colour is expected. The reload set the buttons for the
  // old selection, so they are updated once more.
  if (ChangePalette(change)) ColorsBox->SetItemIndex(ColorsBox->Count() - 1), UpdateButtons();
}

void THistoryForm::RemoveButtonClick(TObject*) {
  const int i = ColorsBox->ItemIndex();
  TColor c;
  if (!ChosenColor(c)) return;
  if (ShowingHistory()) {
    // The history is told the colour, while a palette is told the row as well, since the same
    // colour may stand in it more than once.
    history_.Remove(c);
    Changed();
    return;
  }
  TPaletteChange change;
  change.Kind = TPaletteChange::RemoveColor;
  change.Index = static_cast<size_t>(i);
  change.Color = c;
  ChangePalette(change);
}

void THistoryForm::MoveColor(int By) {
  const int i = ColorsBox->ItemIndex();
  TColor c;
  // With 3 rows, moving row 0 by -1 or row 2 by +1 falls outside the list and does nothing.
  if (ShowingHistory() || !ChosenColor(c) || i + By < 0 || i + By >= ColorsBox->Count()) return;
  TPaletteChange change;
  change.Kind = TPaletteChange::MoveColor;
  change.Index = static_cast<size_t>(i);
  change.To = static_cast<size_t>(i + By);
  change.Color = c;
  if (ChangePalette(change)) {
    // The selection follows the colour to its new row, so pressing the button or key again moves
    // the same colour on.
    ColorsBox->SetItemIndex(i + By);
    UpdateButtons();
  }
}

// ---- keys --------------------------------------------------------------------------------------

// Enter goes on to the list's colours.
void THistoryForm::ListsBoxKeyDown(TObject*, Word& Key, TShiftState Shift) {
  // Other keys, and Enter with Ctrl or Alt, leave Key as it is for the list; a handled Enter is
  // set to 0 so that nothing else acts on it.
  if (Key != VK_RETURN || (Shift & (ssCtrl | ssAlt))) return;
  Key = 0;
  ColorsBox->SetFocus();
}

// Enter uses the colour, Delete removes it, Ctrl with an arrow moves it.
void THistoryForm::ColorsBoxKeyDown(TObject*, Word& Key, TShiftState Shift) {
  // Leaves only the modifier keys, so other state bits cannot spoil the comparisons. They are
  // exact: Shift with Delete removes nothing, and Ctrl with Shift and an arrow moves nothing.
  const TShiftState mods = Shift & (ssShift | ssCtrl | ssAlt);
  if (Key == VK_RETURN && mods == 0) UseButtonClick(this);
  else if (Key == VK_DELETE && mods == 0) RemoveButtonClick(this);
  else if ((Key == VK_UP || Key == VK_DOWN) && mods == ssCtrl) MoveColor(Key == VK_UP ? -1 : +1);
  else return;
  // Reached for the handled keys even if the action found nothing to do, as with Ctrl and Up on
  // the first row. A plain arrow returned above and still moves the selection.
  Key = 0;
}
