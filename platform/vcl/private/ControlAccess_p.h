// Layer-internal: the one door through which the toolkit's input, focus,
// paint and hint events reach the controls, and the mapping of its keys and
// modifiers onto the platform's.
#pragma once

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

#include "Controls.h"

struct TAccessibleExtras;  // Accessible_p.h
struct TDeviceContext;

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// Windows virtual key code for a toolkit key (the keypad's keys by the keypad
// modifier); 0 for a key no virtual key names.
Word VirtualKeyFromQt(int key, Qt::KeyboardModifiers mods = {});

// Friend of the control classes: the one door through which native events reach them.
struct ControlAccess {
  // A right press also asks for the control's context menu; the event is
  // taken when it answered.
  static void MouseDown(TControl* c, QMouseEvent* e, bool dbl);
  static void MouseMove(TControl* c, QMouseEvent* e);
  static void MouseUp(TControl* c, QMouseEvent* e);
  // true: the handler ate the key. The context-menu key (Menu, Shift+F10)
  // asks the control, then each parent in turn, for its context menu.
  static bool KeyDown(TControl* c, QKeyEvent* e);
  static bool KeyUp(TControl* c, QKeyEvent* e);
  static void Click(TControl* c) { c->Click(); }
  static void DblClick(TControl* c) { c->DblClick(); }
  static void Paint(TControl* c) { c->Paint(); }
  // Sends WM_PAINT without a device context while `painter` paints the window.
  static void PaintMessage(TControl* c, QWidget* w, QPainter* painter);
  // Asks the control for its hover hint and shows it; false when the control shows no hints.
  static bool HintShow(TControl* c, QWidget* w, QHelpEvent* e);
  static void NativeResized(TControl* c, int w, int h);
  static void FocusIn(TControl* c);
  static void FocusOut(TControl* c);
  static TDeviceContext* Surface(TControl* c);
  static TColor Background(const TControl* c) { return c->EffectiveBackground(); }
  // The context object for the control's connections to its widget's signals.
  static QObject* Receiver(TControl* c);
  // The native widget a control stands on; derived controls install theirs.
  static QWidget* Widget(const TControl* c);
  static void SetWidget(TControl* c, QWidget* w);
  // The widget that takes the focus when the control is focused: its own,
  // unless the control names another (a radio group its checked button).
  static QWidget* FocusWidget(const TControl* c);
  static void SetFocusWidget(TControl* c, std::function<QWidget*()> which);
  // What the control's window has said about it for assistive technologies;
  // null when it has said nothing.
  static TAccessibleExtras* AccessibleExtras(const TControl* c);
  static TAccessibleExtras& MakeAccessibleExtras(TControl* c);
};
