// Layer-internal parts of the Win32 calls.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <functional>
#include <memory>

#include "WinApi.h"

class QScreen;
struct xcb_connection_t;

// The toolkit's own X connection, or null when the program does not run on
// X11 (natively on Wayland, say).
xcb_connection_t* ToolkitX11Connection();

IScreenReader& CurrentScreenReader();

// Between the toolkit's device-independent global coordinates and the display
// server's physical pixels (ScreenMapping.cpp).
QPoint NativeFromLogical(QPointF p);
QPointF LogicalFromNative(QPoint p);
// The pointer in the display server's own coordinates, asked of the server;
// false where there is no X11 server to ask.
bool QueryPointerOnX11(QPoint& physical);
// The X11 root window's size in physical pixels; false without an X11 server.
bool X11RootSize(QSize& size);
// A screen's rectangle in the display server's physical pixels.
QRect NativeScreenGeometry(const QScreen* s);
// Moves the pointer in the display server's own coordinates; false where
// there is no X11 server.
bool WarpPointerOnX11(QPoint physical);
// The screen that shows a physical point (else the primary one), and its
// rectangle in physical pixels.
QScreen* NativeScreenAt(QPoint physical, QRect* nativeRect);
// The X11 screen's reader, or null when the program does not run on X11.
std::unique_ptr<IScreenReader> MakeX11ScreenReader();

// Called once when the mouse capture next goes away, by release or by a capture elsewhere.
void OnCaptureLost(std::function<void()> listener);

HCURSOR RegisterCursor(const QCursor& c);
// A cursor of the program's resources as a picture at the screen's ratio
// (opaque black and white pixels, the rest transparent) and its hot spot in
// the picture's pixels; false when there is no such cursor.
bool LoadCursorImage(const char16_t* name, QImage& image, QPoint& hotSpot);
const QCursor* CursorOf(HCURSOR h);
// Hands the cursor back to the window under the pointer.
void RestoreWindowCursors();
