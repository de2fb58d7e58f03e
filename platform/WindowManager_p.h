// The frame a window manager draws around a top-level window, and the hints it
// reads to choose that frame (X11). Without a window manager there is no frame.
#pragma once

#include <QMargins>

class QWindow;

// The frame the window manager will give a window that is not mapped yet, in
// the toolkit's logical pixels. The window manager is asked and given a
// bounded time to answer; no frame when none runs, it cannot be asked or it
// does not answer in time, or the program does not run on X11.
QMargins FrameBeforeMap(QWindow* window);

// The frame around a window that the window manager manages now.
QMargins CurrentFrame(QWindow* window);

// Tells the window manager that the window's size is fixed: neither a resize
// nor a maximise among its functions and decorations (Motif hints). Call
// after the toolkit has written its own hints, before the window maps.
void MarkFixedSize(QWindow* window);
