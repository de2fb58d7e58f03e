// Layer-internal: one still image of the whole desktop on a Wayland session,
// where no program may read the live screen. Tried in this order, each
// falling to the next when it is refused or cannot be had:
//   - the wlroots screen-copy protocol, through grim (no chooser, no dialog);
//   - the desktop portal's Screenshot, not interactive (a desktop may ask the
//     user once whether the program may take screenshots).
// The file a portal writes is read once and deleted.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "PortalRequest_p.h"

class QProcess;
class QWidget;

class ScreenCapture : public QObject {
  Q_OBJECT

 public:
  // A null image when none could be had.
  using Done = std::function<void(QImage)>;

  ScreenCapture();
  ~ScreenCapture() override;

  // Starts taking an image for Window and returns at once; Done runs from
  // the event loop. A new Start drops the one under way.
  void Start(QWidget* Window, Done OnDone);
  void Abandon();
  bool Pending() const { return pending_; }

 private:
  void TryScreenCopy();
  void ScreenCopyEnded();
  void TryPortal();
  void PortalAnswered(PortalOutcome outcome, const QVariantMap& results);
  void Finish(QImage image);

  QPointer<QWidget> window_;
  QProcess* grim_ = nullptr;
  PortalRequest portal_;
  bool pending_ = false;
  Done done_;
};

// Reads the image the portal wrote at a local path, then deletes the file.
// Only a regular file of this user's is read or deleted.
QImage TakePortalImageFile(const QString& Path);

// The image in grim's output, a binary PPM with 8 bits a channel; a null
// image for anything else, refused before any pixel memory is allocated.
QImage FromPpm(const QByteArray& data);

// The image in a PNG file's bytes, as the portal writes its screenshot; a
// null image for anything else, with Problem saying why: bytes that do not
// hold together as a PNG (ScreenshotFile.h) are refused before the decoder
// sees them, and the decoder may allocate no more than a screenshot needs.
QImage FromPortalPng(const QByteArray& data, std::string* Problem = nullptr);
