// The screen object: its size and the cursors shown over the program's windows.
#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "Controls_p.h"
#include "Cursors_p.h"
#include "ScreenMapping_p.h"

TScreen* Screen = nullptr;

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  // The standard slots hold the desktop's own cursors.
  for (TCursor n : {crDefault, crArrow, crCross, crIBeam, crDrag, crNoDrop, crHandPoint})
    cursors_[n] = RegisterCursor(ToQCursor(n));
}

TScreen::~TScreen() {
  for (auto& [n, h] : cursors_) DestroyCursor(h);
}

HCURSOR TScreen::Cursors(TCursor n) const {
  auto it = cursors_.find(n);
  return it == cursors_.end() ? 0 : it->second;
}

void TScreen::SetCursors(TCursor n, HCURSOR h) {
  if (HCURSOR old = Cursors(n); old && old != h) DestroyCursor(old);
  cursors_[n] = h;
}

void TScreen::SetCursor(TCursor n) {
  cursor_ = n;
  if (n == crDefault) RestoreWindowCursors();
  else ::SetCursor(Cursors(n));
}

// In physical pixels, as the pointer and the screen's pixels are.
int TScreen::Width() const { return NativeScreenGeometry(QGuiApplication::primaryScreen()).width(); }

int TScreen::Height() const { return NativeScreenGeometry(QGuiApplication::primaryScreen()).height(); }
