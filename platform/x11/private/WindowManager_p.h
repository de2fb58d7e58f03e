// The frame a window manager draws around a top-level window, and the hints it
// reads to choose that frame (X11). Without a window manager there is no frame.
#pragma once

#include <QMargins>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <optional>

class QWindow;

// The frame the window manager will give a window that is not mapped yet, in
// the toolkit's logical pixels. The window manager is asked and given a
// bounded time to answer; no frame when none runs, it cannot be asked or it
// does not answer in time, or the program does not run on X11.
QMargins FrameBeforeMap(QWindow* window);

// Whether a window manager runs on the window's screen (X11).
bool WindowManagerRuns(QWindow* window);

// The frame around a window that the window manager manages now: the extents
// it names, else the frame window around the client in the window tree.
QMargins CurrentFrame(QWindow* window);

// Where the window's client area is on the screen as the X server has it now,
// in logical pixels; nothing off X11.
std::optional<QPoint> ClientOrigin(QWindow* window);

// Asks for the client area at `at` (logical pixels) past the toolkit, which
// skips a move to where it believes the window already is.
void MoveClient(QWindow* window, QPoint at);

// Calls `changed` each time the window manager changes the frame extents it
// names for the X window `window`; an empty function ends that.
void WhenFrameChanges(uintptr_t window, std::function<void()> changed);

// Calls `destroyed` with the X id of each of the toolkit's top-level windows
// that is destroyed, by the toolkit or by another client; one watcher at a time.
void WhenWindowDestroyed(std::function<void(uintptr_t window)> destroyed);

// Tells the window manager that the window's size is fixed: neither a resize
// nor a maximise among its functions and decorations (Motif hints). Call
// after the toolkit has written its own hints, before the window maps.
void MarkFixedSize(QWindow* window);
