// Layer-internal: the X server the program runs on, asked directly: the
// toolkit's connection, the pointer, the root window's size, and the reader
// of the live screen's pixels.
#pragma once

#include <QPoint>
#include <QSize>
#include <memory>
#include <string>

#include "ScreenReader.h"

struct xcb_connection_t;

// The toolkit's own X connection, or null when the program does not run on
// X11 (natively on Wayland, say).
xcb_connection_t* ToolkitX11Connection();
// The name of the X display the toolkit opened, for a connection of the
// layer's own to the same display; empty without one.
std::string ToolkitX11DisplayName();
// The pointer in the display server's own coordinates, asked of the server;
// false where there is no X11 server to ask.
bool QueryPointerOnX11(QPoint& physical);
// The X11 root window's size in physical pixels; false without an X11 server.
bool X11RootSize(QSize& size);
// Moves the pointer in the display server's own coordinates; false where
// there is no X11 server.
bool WarpPointerOnX11(QPoint physical);
// The X11 screen's reader, or null when the program does not run on X11.
std::unique_ptr<IScreenReader> MakeX11ScreenReader();
