// At exit, the copy this program owns is handed on: to wl-copy on a Wayland
// session, else to the X clipboard manager when one takes it in time, else to
// the keeper.
#include <QClipboard>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include "ClipboardAfterExit.h"
#include "ClipboardKeeper_p.h"
#include "ClipboardManager_p.h"
#include "Session.h"
#include "WaylandClipboard_p.h"
#include "X11Screen_p.h"

namespace {

// A manager answers the save in a few milliseconds once it has read the
// text; the exit waits this long at most, then the keeper takes the text.
constexpr int kManagerAnswerMs = 300;
// The longest the exit waits for the toolkit to see that the clipboard was taken.
constexpr int kToolkitReleaseMs = 200;

}  // namespace

bool KeepClipboardAfterExit() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return true;
  // What this program owns right now, however it got there (the copy
  // button, Ctrl+C or an edit's context menu); nothing once another program
  // has taken the clipboard.
  const QString text = clipboard->ownsClipboard() ? clipboard->text(QClipboard::Clipboard) : QString();
  xcb_connection_t* c = ToolkitX11Connection();  // none natively on Wayland
  const uint32_t ours = c ? ToolkitClipboardOwner(c) : 0;
  // Natively or through XWayland alike, the copy must live on in the compositor.
  if (WaylandSession()) {
    const bool kept = text.isEmpty() || HandToWaylandClipboard(text.toUtf8().toStdString());
    if (c) ReleaseToolkitSelections(c, ours, kToolkitReleaseMs);
    return kept;
  }
  if (!c) return true;
  bool kept = true;
  if (!text.isEmpty()) {
    // A manager that refused, or did not answer in time, may never save it:
    // the keeper serves it then, as it does when no manager runs.
    if (HandClipboardToManager(c, kManagerAnswerMs) != ManagerHandOver::Taken)
      kept = HandTextToKeeper(KeeperPath(), text.toStdString());
  }
  ReleaseToolkitSelections(c, ours, kToolkitReleaseMs);
  return kept;
}
