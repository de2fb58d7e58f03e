// Layer-internal: one still image of the whole desktop on a Wayland session,
// where no program may read the live screen. Tried in this order, each
// falling to the next when it is refused or cannot be had, without a word:
//   - on KDE, KWin's own screenshot (KWinScreenShot_p.h: no dialog, no file,
//     no cursor in it), granted to the program as its package installs it;
//   - the wlroots screen-copy protocol, through grim (no chooser, no dialog);
//   - the desktop portal's Screenshot, not interactive (a desktop may ask the
//     user once whether the program may take screenshots).
// The file a portal writes is read once and deleted. When no image comes,
// what is known of why goes with the answer, for the one line said when no
// other way picks either: a non-interactive screenshot shows nothing the
// user could call off, so one answered "cancelled" failed, and on KDE the
// portal's backend fails that way when KWin composites in software, when
// ~/Pictures (where it saves every shot) is missing, and when it crashed.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>


#include "KWinScreenShot_p.h"
#include "PortalRequest_p.h"

class QDBusMessage;
class QProcess;
class QWidget;

class ScreenCapture : public QObject {
  Q_OBJECT

 public:
  // A null image when none could be had, with what is known of why (each
  // a clause for a sentence; none when nothing more than "not offered").
  using Done = std::function<void(QImage, const std::vector<std::string>& Known)>;

  ScreenCapture();
  ~ScreenCapture() override;

  // Starts taking an image for Window and returns at once; Done runs from
  // the event loop. A new Start drops the one under way.
  void Start(QWidget* Window, Done OnDone);
  void Abandon();
  bool Pending() const { return pending_; }

 private:
  void TryKWin();
  void KWinAnswered(KWinShotOutcome outcome, QImage image, const std::string& why);
  void TryScreenCopy();
  void ScreenCopyEnded();
  void TryPortal();
  void PortalAnswered(PortalOutcome outcome, const QVariantMap& results);
  void Finish(QImage image);
  // One question on the session bus, answered from the event loop unless
  // the capture was dropped or ended meanwhile.
  void Ask(const QDBusMessage& question, std::function<void(const QDBusMessage&)> answer);

  QPointer<QWidget> window_;
  KWinScreenShot kwin_;
  QProcess* grim_ = nullptr;
  PortalRequest portal_;
  std::vector<std::string> known_;
  bool software_ = false;  // KWin composites in software: no screenshot, no colour picker
  quint64 serial_ = 0;  // bumped when a capture starts or is dropped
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
