// Layer-internal: aiming over a still image of the desktop, where no program
// may read the live screen (Wayland). The image is shown unchanged,
// full-screen, one window per screen in its device-independent geometry; the
// pointer aims at the image pixel under its hot spot, with the fraction of
// its position, so the pick is the device pixel at any scale; until the
// pointer has been seen (its first enter from the compositor, motion or
// press), the aim waits: no magnifier, and Enter picks nothing. The windows
// translate their input into the one aiming model (AimModel.h): the
// aiming keys move the aim, not the pointer, which cannot be moved there;
// the magnifier is drawn over the image. A left click or Enter picks;
// Escape, a right click or closing a window calls it off. Either way every
// window goes and the image is freed. A click ends the aim at its release,
// once both halves have come to the image.
#pragma once

#include <QCursor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "AimModel.h"
#include "Magnifier.h"
#include "StillImage.h"
#include "WinApi.h"

class QScreen;
class QSinglePointEvent;

// The still image as the screen's pixels, for the samples of an aim. It
// reads the image's memory directly: a tick reads one pixel.
class StillImageReader : public IScreenReader {
 public:
  // Image is RGB32 and outlives the reader; null or none reads nothing.
  void SetImage(const QImage* Image);
  DWORD Pixel(int x, int y) override {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    const QRgb c = reinterpret_cast<const QRgb*>(bits_ + y * bytesPerLine_)[x];
    return static_cast<DWORD>(RGB(qRed(c), qGreen(c), qBlue(c)));
  }
  void Block(int x, int y, int width, int height, DWORD* out) override;

 private:
  const uchar* bits_ = nullptr;
  qsizetype bytesPerLine_ = 0;
  int width_ = 0, height_ = 0;
};

class StillImageWindows;

class StillImageWindow : public QWidget {
 public:
  StillImageWindow(StillImageWindows* aim, QScreen* screen, const TRect& imageRect);
  // The image pixels this window shows, right and bottom edges excluded.
  const TRect& ImageRect() const { return imageRect_; }
  // Repaints where the magnifier was and where it is now (empty: none).
  void MoveMagnifier(const QRect& logical);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  TPoint PixelAt(const QSinglePointEvent* e) const;

  StillImageWindows* aim_;
  TRect imageRect_;
  QRect magnifier_;  // logical, within the window; empty when it shows none
  Qt::MouseButtons pressed_;  // pressed over this window and not yet released
};

class StillImageWindows : public QObject {
 public:
  struct Options {
    int SampleSize = 1;      // 1, 3 or 5: the side of the averaged square
    bool Magnifier = true;
    QCursor Cursor;
    std::function<QString(DWORD sample)> Text;  // the magnifier's text; none: the swatch alone
  };
  // The aimed sample changed (0x00BBGGRR, CLR_INVALID off the image).
  std::function<void(DWORD sample)> OnAim;
  // Aiming ended: picked with the sample, or called off by the user.
  std::function<void(bool picked, DWORD sample)> OnEnd;

  StillImageWindows();
  ~StillImageWindows() override;

  // Shows Image over every screen and starts aiming. False, with nothing
  // shown, where the session reports no screen to show it on.
  bool Start(QImage Image, const Options& Options);
  // Ends aiming: every window goes and the image is freed. Tell says whether
  // OnEnd hears of it (a new pick drops the old one unheard).
  void End(bool Picked, bool Tell = true);
  bool Active() const { return !windows_.empty(); }

  // The pointer's hot spot is over an image pixel.
  void PointerAtPixel(TPoint Pixel) {
    if (aim_.PointerAt(Pixel) && options_.Magnifier) MagnifierMoved();
  }
  // Or at a device-independent global position.
  void PointerAt(QPointF Global) { PointerAtPixel(StillImagePixel(geometry_, Global.x(), Global.y())); }
  // A key pressed in one of the windows; false for a key the aim does not answer.
  bool Key(TAimKey Key, bool Shift);
  // Moves the aim by whole image pixels.
  void Nudge(int Dx, int Dy);

  const QImage& Image() const { return image_; }
  const TStillImageGeometry& Geometry() const { return geometry_; }
  // The aimed pixel and its sample; false before the pointer has been seen.
  bool Aim(TPoint& Pixel, DWORD& Sample) const;
  const std::vector<QPointer<StillImageWindow>>& Windows() const { return windows_; }
  // The magnifier's place in a window's logical coordinates; false where it
  // does not show.
  bool MagnifierPlace(const StillImageWindow* window, QRect& logical) const;
  // Its face at a scale, drawn again only when the aim or the scale changed.
  const QImage& Face(double Scale);

 private:
  void MagnifierMoved();
  void Close();

  QImage image_;
  StillImageReader reader_;
  TStillImageGeometry geometry_;
  Options options_;
  TAim aim_;
  std::vector<QPointer<StillImageWindow>> windows_;
  QImage face_;
  double faceScale_ = 0;
  bool overrideCursor_ = false;
};
