// Layer-internal: the magnifier's window and the pointer's nudge by key.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "Magnifier.h"

// The aiming key a toolkit key is, for the one key table of AimModel.h.
TAimKey AimKeyOf(const QKeyEvent& e);
// Whether a key moves the pointer during a drag: the four arrows.
bool IsNudgeKey(const QKeyEvent& e);
// Moves the pointer by one physical pixel in the arrow's direction, ten with
// Shift; false, with nothing moved, for any other key.
bool NudgePointer(const QKeyEvent& e);

// The magnifier's face for a block (kMagnifierSpan square centred on the hot
// spot), its sample and the sample's text, in device pixels of a screen at
// the scale: the blocks, the centre framed, the sample's swatch and text below.
QImage MagnifierFace(const TPixelBlock& block, DWORD sample, const QString& text, double scale);

// A borderless window of its own beside the pointer that takes neither the
// focus nor the pointer's input. Its face is drawn in device pixels, so each
// block is sharp at any scale.
class MagnifierWindow : public QWidget {
 public:
  MagnifierWindow();
  // Shows the block (kMagnifierSpan square, centred on the hot spot) and the
  // sample beside the hot spot with its text, drawing again only what changed.
  void Present(const TPixelBlock& block, DWORD sample, const QString& text, QPoint hotSpot);
  // The window's rectangle on the screen in physical pixels, or an empty one
  // while it is hidden.
  QRect NativeRect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  // Moves the window beside the hot spot; answers the scale of its screen.
  double Place(QPoint hotSpot);
  void Render(double scale);

  TPixelBlock block_;
  DWORD sample_ = CLR_INVALID;
  QString text_;
  QImage face_;  // device pixels, at the window's ratio
  QRect native_;
};
