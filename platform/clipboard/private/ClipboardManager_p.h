// Layer-internal: handing the clipboard this program owns to a running X
// clipboard manager at exit, with a wait of our own.
#pragma once

#include <cstdint>

struct xcb_connection_t;

enum class ManagerHandOver {
  NoManager,    // nothing owns CLIPBOARD_MANAGER
  Taken,        // the manager answered the save with success or owns CLIPBOARD now
  Refused,      // it answered, but saved nothing
  NoAnswer,     // it did not answer within the bound
  Failed,       // no screen on the connection to make the window the answer comes to
};

// Asks the clipboard manager to save the clipboard (the freedesktop
// SAVE_TARGETS conversion) and waits at most `boundMs` for its answer, while
// the toolkit goes on serving the manager's requests for the text.
ManagerHandOver HandClipboardToManager(xcb_connection_t* c, int boundMs);

// The window that owns CLIPBOARD for the toolkit, or none when it owns none.
uint32_t ToolkitClipboardOwner(xcb_connection_t* c);

// Makes the toolkit forget the selections it owns, so its own shutdown does
// not ask a clipboard manager again and wait for the answer. The primary
// selection and a clipboard still owned by `ours` (from ToolkitClipboardOwner
// before the hand-over) are given up; a clipboard another program took is
// waited for, at most `boundMs`, until the toolkit has seen that.
void ReleaseToolkitSelections(xcb_connection_t* c, uint32_t ours, int boundMs);
