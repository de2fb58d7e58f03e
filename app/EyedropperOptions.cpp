/*
 * Holds the settings and menu items that screen picks share. EyedropperOptions bundles a pick's
 * settings with the common cursor and magnifier text. AddColorSpaceItems builds a radio pair that
 * reports the chosen colour space, and refreshes the sRGB item from the display profile's state at
 * each popup.
 */
#include "EyedropperOptions.h"

#include "ColorText.h"

String MagnifierText(int R, int G, int B, bool OutOfGamut) {
  return ColorFormText(TColorForm::Html, R, G, B) + (OutOfGamut ? u" !" : u"");
}

TScreenPickOptions EyedropperOptions(int Average, bool Magnifier, TColorSpace Space) {
  TScreenPickOptions o;
  o.Average = Average;
  o.Magnifier = Magnifier;
  o.MagnifierText = MagnifierText;
  o.Cursor = kEyedropperCursor;
  o.ColorSpace = Space;
  return o;
}

String SrgbItemCaption(TDisplayProfileState State) {
  switch (State) {
    case TDisplayProfileState::Converts: return u"sRGB";
    case TDisplayProfileState::NoProfile: return u"sRGB (no display profile)";
    case TDisplayProfileState::SameAsSrgb: return u"sRGB (the display profile is sRGB)";
    case TDisplayProfileState::Refused: return u"sRGB (display profile refused)";
    case TDisplayProfileState::NoLittleCms: return u"sRGB (LittleCMS 2 missing)";
    case TDisplayProfileState::NotRead: return u"sRGB (not on Wayland)";
  }
  // Reached only by a value outside the enumerators.
  return u"sRGB";
}

void AddColorSpaceItems(TComponent* Owner, TPopupMenu* Menu, int Group, TMenuItem*& Display, TMenuItem*& Srgb,
                         std::function<void(TColorSpace)> Chosen) {
  Display = new TMenuItem(Owner);
  Display->SetCaption(u"Display values");
  Srgb = new TMenuItem(Owner);
  for (TMenuItem* item : {Display, Srgb}) {
    item->SetRadioItem(true);
    item->SetGroupIndex(Group);
    item->SetAutoCheck(true);
    Menu->Add(item);
    const TColorSpace space = item == Display ? TColorSpace::Display : TColorSpace::Srgb;
    // Captured by value, since the handler runs long after this call has returned.
    item->OnClick = [Chosen, space](TObject*) {
      if (Chosen) Chosen(space);
    };
  }
  Srgb->SetCaption(SrgbItemCaption(TDisplayProfileState::NoProfile));
  Srgb->SetChecked(true);
  // Srgb is a reference to the caller's variable; the popup handler keeps a copy of the pointer so
  // that it does not depend on that variable.
  TMenuItem* srgb = Srgb;
  Menu->OnPopup = [srgb](TObject*) {
    const TDisplayProfileState state = DisplayProfileState();
    srgb->SetCaption(SrgbItemCaption(state));
    // Only a profile that converts makes sRGB selectable; in the other states the caption gives
    // the reason.
    srgb->SetEnabled(state == TDisplayProfileState::Converts);
  };
}
