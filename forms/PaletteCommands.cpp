/*
 * Fills the "Copy as" and "Add to palette" menus and runs the dialogs that make a palette or add a
 * colour to one. Each menu item holds its own copy of the callback, so it still works after the
 * filling function has returned. An empty palette name means "a new one": AddColorToPalette then
 * asks for a name through CreatePaletteAsked, and returns an empty name when nothing was added.
 */
#include "PaletteCommands.h"

#include <cctype>

#include "Dialogs.h"
#include "Palette.h"

String ToText(const std::string& Utf8) { return ToString16(Utf8); }

String Sentence(const std::string& Line) {
  std::string s = Line;
  // toupper is only defined for values of an unsigned char, and the bytes of a non-ASCII UTF-8
  // letter may be negative as plain char.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (!s.empty() && s.back() != '.') s += '.';
  return ToText(s);
}

namespace {
template <class Into>
void CopyAsItems(Into* into, const std::function<void(TColorForm)>& copy) {
  for (const TColorFormInfo& form : kColorForms) {
    auto* item = new TMenuItem(into);
    item->SetCaption(form.Caption);
    item->OnClick = [copy, f = form.Form](TObject*) { copy(f); };
    into->Add(item);
  }
}
}  // namespace

void FillCopyAsItems(TMenuItem* Parent, std::function<void(TColorForm)> Copy) { CopyAsItems(Parent, Copy); }
void FillCopyAsItems(TPopupMenu* Menu, std::function<void(TColorForm)> Copy) { CopyAsItems(Menu, Copy); }

// Old items go from the last one back; the loop relies on each deletion lowering Count.
void FillAddToPaletteItems(TMenuItem* Parent, TPaletteStore& Palettes, std::function<void(const std::string&)> Add) {
  while (Parent->Count() > 0) delete Parent->Items(Parent->Count() - 1);
  for (const std::string& name : Palettes.Names()) {
    auto* item = new TMenuItem(Parent);
    // "&" marks a mnemonic in a caption; a name's own is doubled.
    String caption;
    for (char16_t ch : ToText(name)) caption += ch == u'&' ? String(u"&&") : String(1, ch);
    item->SetCaption(caption);
    item->OnClick = [Add, name](TObject*) { Add(name); };
    Parent->Add(item);
  }
  if (Parent->Count() > 0) {
    auto* line = new TMenuItem(Parent);
    line->SetCaption(u"-");
    Parent->Add(line);
  }
  auto* fresh = new TMenuItem(Parent);
  fresh->SetCaption(u"New palette...");
  fresh->OnClick = [Add](TObject*) { Add(std::string()); };
  Parent->Add(fresh);
}

std::string CreatePaletteAsked(TPaletteStore& Palettes) {
  String text;
  for (;;) {
    // The text is declared outside the loop, so a refused name is still there to be corrected.
    if (!InputQuery(u"New palette", u"Name of the new palette:", text)) return {};
    const std::string name = ToUtf8(text);
    std::string problem = PaletteNameProblem(name);
    if (problem.empty() && Palettes.Create(name, problem)) return name;
    MessageDlg(Sentence(problem), TMsgDlgType::mtError, mbOK, 0);
  }
}

std::string AddColorToPalette(TPaletteStore& Palettes, std::string Name, TColor Color) {
  if (Name.empty()) Name = CreatePaletteAsked(Palettes);
  if (Name.empty()) return {};
  TPaletteChange change;
  change.Kind = TPaletteChange::AddColor;
  // Only the three colour bytes are stored: 0x02123456 becomes 0x123456.
  change.Color = static_cast<TColor>(static_cast<DWORD>(Color) & 0xFFFFFF);
  std::string problem;
  if (!Palettes.Change(Name, change, nullptr, problem)) {
    MessageDlg(u"The colour could not be added: " + Sentence(problem), TMsgDlgType::mtError, mbOK, 0);
    return {};
  }
  return Name;
}
