#include "PickMode.h"

#include <cstdio>

#include "Application.h"
#include "Clipboard.h"
#include "Portal.h"
#include "ScreenPick.h"
#include "Session.h"
#include "WinApi.h"

namespace {

// The program's eyedropper cursor, worn by the pointer over the still image and over the live screen alike.
constexpr const char16_t* kEyedropperCursor = u"eye_dropper1";

// The magnifier's line has room for the HTML form's seven characters; the
// longer forms (oklch(...) and the like) would be cut off there.
String MagnifierText(int r, int g, int b) { return ColorFormText(TColorForm::Html, r, g, b); }

// The pick on a Wayland session, where no program may read the live screen:
// the aim over a still image of it, as the main window's eyedropper does
// there, with the same fall-backs down to the portal's own pick.
TScreenPickOutcome PickOnWaylandSession(const TCommandLine& Options) {
  TScreenPickOutcome outcome;
  auto* picker = new TScreenColorPicker(Application);
  picker->SetSampleSize(Options.Average);
  picker->SetShowMagnifier(Options.Magnifier);
  picker->SetCursor(LoadCursorW(HInstance, kEyedropperCursor));
  picker->SetTextFormatter(MagnifierText);
  picker->OnPick = [&outcome](TObject*, TScreenPickResult result, TColor color) {
    switch (result) {
      case TScreenPickResult::spPicked: outcome = {TScreenPickEnd::Picked, color, {}}; break;
      case TScreenPickResult::spUnavailable:
        outcome = {TScreenPickEnd::Unavailable, clBlack,
                   "picking from the screen on this Wayland session needs a way to take an image of the screen "
                   "or the desktop portal, and neither could be found (install " + ToUtf8(TScreenColorPicker::WhatPicksHere()) + ")"};
        break;
      case TScreenPickResult::spFailed:
        outcome = {TScreenPickEnd::Unavailable, clBlack, "the desktop portal failed to pick a colour"};
        break;
      default: outcome = {TScreenPickEnd::Cancelled, clBlack, {}}; break;
    }
    Application->Terminate();
  };
  picker->Execute(nullptr);
  Application->Run();  // until the answer, or a termination signal (a cancel)
  return outcome;
}

}  // namespace

int RunPick(const TCommandLine& Options) {
  // Only a copy made by the pick is handed on at exit.
  Application->SetKeepClipboardOnExit(Options.Copy);
  TScreenPickOutcome outcome;
  if (WaylandSession()) {
    outcome = PickOnWaylandSession(Options);
  } else {
    TScreenPickOptions o;
    o.Average = Options.Average;
    o.Magnifier = Options.Magnifier;
    o.MagnifierText = MagnifierText;
    o.Cursor = kEyedropperCursor;
    outcome = PickFromX11Screen(o);
  }
  switch (outcome.End) {
    case TScreenPickEnd::Cancelled: return 1;
    case TScreenPickEnd::Unavailable:
      std::fprintf(stderr, "velmora: %s\n", outcome.Problem.c_str());
      return 2;
    case TScreenPickEnd::Picked: break;
  }
  const auto c = static_cast<DWORD>(outcome.Color);
  const String text = ColorFormText(Options.Format, GetRValue(c), GetGValue(c), GetBValue(c));
  std::printf("%s\n", ToUtf8(text).c_str());
  // The text is out before the copy, so a script reading it is not held up.
  if (std::fflush(stdout) != 0) return 2;
  if (Options.Copy) {
    try {
      Clipboard()->Open();
      Clipboard()->SetAsText(text);
      Clipboard()->Close();
    } catch (const std::exception&) {
      Clipboard()->Close();
      std::fprintf(stderr, "velmora: the colour could not be put on the clipboard\n");
    }
  }
  return 0;
}
