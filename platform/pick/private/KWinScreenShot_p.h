// Layer-internal: KDE's compositor KWin's own image of the whole desktop,
// org.kde.KWin.ScreenShot2's CaptureWorkspace, asked with the cursor left
// out and at the screens' native resolution. KWin answers with the pixels'
// layout and then writes the raw pixels to a pipe the program passes; it
// writes no file, and needs neither the portal nor ~/Pictures. KWin 5.27 to
// 6.7 grant it only to a program whose installed desktop entry names the
// interface in X-KDE-DBUS-Restricted-Interfaces and the running binary's
// absolute path in Exec= (resources/velmora.desktop.in).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <string>

class QDBusMessage;
class QSocketNotifier;

// The pixels' layout as KWin's reply gives it.
struct KWinShotLayout {
  int Width = 0, Height = 0;
  qsizetype Stride = 0;  // bytes from one row to the next
  QImage::Format Format = QImage::Format_Invalid;
  double Scale = 1;      // device pixels per logical one, where KWin says
  qsizetype Bytes() const { return Stride * Height; }
};

// The layout in a reply's results, checked before any memory is set aside
// for the pixels; false, with Why set, for any other shape: a field missing
// or of another type, a type other than "raw", a size past any still image's
// (ScreenshotFile.h: sides of 1 to 65535 pixels, 2^27 pixels in all), a
// format of other than 32 or 64 bits a pixel, a stride shorter than a row or
// longer than a row and its alignment, a scale that is not a number from 0
// to 16.
bool ReadKWinShotLayout(const QVariantMap& Results, KWinShotLayout& Layout, std::string& Why);
// The image in Bytes, exactly Layout.Bytes() of them, as RGB32. KWin's
// premultiplied ARGB is the desktop as shown over black, so it is taken as
// it is, with no copy.
QImage KWinShotImage(const KWinShotLayout& Layout, QByteArray Bytes);

enum class KWinShotOutcome {
  Taken,    // the image comes with it
  Refused,  // KWin does not grant this program its screenshots
  Absent,   // no KWin, or one with no screenshot interface (not composited with OpenGL)
  Failed,   // anything else: an error, a reply of another shape, pixels cut short, no answer in time
};

class KWinScreenShot : public QObject {
 public:
  using Done = std::function<void(KWinShotOutcome, QImage, const std::string& Why)>;

  ~KWinScreenShot() override;
  // Asks KWin for the desktop and returns at once; Done runs from the event
  // loop, unless the shot is dropped first. A new Start drops the one under way.
  void Start(Done OnDone);
  void Abandon();
  bool Pending() const { return pending_; }

 private:
  void Answered(const QDBusMessage& reply);
  void Readable();
  void Finish(KWinShotOutcome outcome, QImage image, const std::string& why);
  void ClosePipe();

  bool pending_ = false;
  quint64 serial_ = 0;  // bumped when a shot ends: a late reply to an older one is dropped
  int pipe_ = -1;       // the read end
  QSocketNotifier* readable_ = nullptr;
  KWinShotLayout layout_;
  QByteArray pixels_;
  qsizetype got_ = 0;
  Done done_;
};
