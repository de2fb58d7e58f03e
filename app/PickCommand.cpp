#include "PickCommand.h"

#include <cstdio>
#include <utility>

#include "Application.h"
#include "Clipboard.h"
#include "ColorText.h"
#include "EyedropperOptions.h"
#include "WaylandPick.h"
#include "X11Pick.h"
#include "Session.h"
#include "StandardStreams.h"
#include "UserStores.h"
#include "WinApi.h"

namespace {

// The pick on a Wayland session, where no program may read the live screen:
// the aim over a still image of it, as the main window's eyedropper does
// there, with the same fall-backs down to the portal's own pick.
TScreenPickOutcome PickOnWaylandSession(const TScreenPickOptions& Options) {
  TScreenPickOutcome outcome;
  auto* picker = new TScreenColorPicker(Application);
  picker->SetOptions(Options);
  picker->OnPick = [&outcome](TObject*, const TScreenPickOutcome& o) {
    outcome = o;
    Application->Terminate();
  };
  picker->Execute(nullptr);
  Application->Run();  // until the answer, or a termination signal (a cancel)
  return outcome;
}

}  // namespace

int RunPick(const TCommandLine& Options, TX11PickGrab* Grab) {
  // Only a copy made by the pick is handed on at exit.
  Application->SetKeepClipboardOnExit(Options.Copy);
  const TScreenPickOptions o = EyedropperOptions(Options.Average, Options.Magnifier, Options.ColorSpace);
  // The start takes no grab on a Wayland session; one handed over there
  // anyway is given back.
  if (WaylandSession()) DropGrab(std::exchange(Grab, nullptr));
  const TScreenPickOutcome outcome = WaylandSession() ? PickOnWaylandSession(o) : PickFromX11Screen(o, Grab);
  switch (outcome.Result) {
    case TScreenPickResult::spCancelled: return 1;
    case TScreenPickResult::spFailed:
    case TScreenPickResult::spUnavailable:
      std::fprintf(stderr, "velmora: %s\n", outcome.Problem.c_str());
      return 2;
    case TScreenPickResult::spPicked: break;
  }
  const auto c = static_cast<DWORD>(outcome.Color);
  const std::string utf8 = PickText(Options, GetRValue(c), GetGValue(c), GetBValue(c));
  const String text = ToString16(utf8);
  // The text is out before the copy, so a script reading it is not held up;
  // a write that failed still leaves the copy to be tried.
  int status = 0;
  if (const std::string why = WriteStandardOutput(utf8 + "\n"); !why.empty()) {
    std::fprintf(stderr, "velmora: the colour could not be written to standard output: %s\n", why.c_str());
    status = 2;
  }
  if (outcome.OutOfGamut) std::fprintf(stderr, "velmora: out of gamut: the colour lies outside sRGB and was clamped into it\n");
  // The pick joins the history whatever became of its text; a history that
  // cannot be kept says so in a line and leaves the exit status alone.
  if (Options.History) {
    THistoryStore& history = UserHistory();
    history.Add(outcome.Color);
    for (std::string p; !(p = history.TakeProblem()).empty();) std::fprintf(stderr, "velmora: %s\n", p.c_str());
  }
  if (Options.Copy) {
    try {
      Clipboard()->Open();
      Clipboard()->SetAsText(text);
      Clipboard()->Close();
    } catch (const std::exception&) {
      Clipboard()->Close();
      std::fprintf(stderr, "velmora: the colour could not be put on the clipboard\n");
      return 2;
    }
    // Handed on now, so a copy that cannot outlive the program is told in
    // the exit status; the layer has said why in one line.
    if (!Application->KeepClipboardNow()) return 2;
  }
  return status;
}
