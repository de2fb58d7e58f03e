#include "KWinScreenShot_p.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QPixelFormat>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include "PortalRequest_p.h"
#include "ScreenshotFile.h"

namespace {

// KWin answers in tens of milliseconds at 1280 x 800, a few hundred at 4K;
// one that has not written the pixels by then is given up.
constexpr int kShotLimitMs = 5000;
constexpr qsizetype kRowAlignment = 64;  // more padding than that at a row's end is no layout KWin makes

const QString kService = QStringLiteral("org.kde.KWin");
const QString kPath = QStringLiteral("/org/kde/KWin/ScreenShot2");
const QString kInterface = QStringLiteral("org.kde.KWin.ScreenShot2");

// A field of the reply, of the one type KWin gives it.
template <class T>
bool Field(const QVariantMap& results, const char* name, T& out) {
  const QVariant v = results.value(QLatin1String(name));
  if (v.metaType() != QMetaType::fromType<T>()) return false;
  out = v.value<T>();
  return true;
}

}  // namespace

bool ReadKWinShotLayout(const QVariantMap& Results, KWinShotLayout& Layout, std::string& Why) {
  QString type;
  uint width = 0, height = 0, stride = 0, format = 0;
  if (!Field(Results, "type", type) || !Field(Results, "width", width) || !Field(Results, "height", height) ||
      !Field(Results, "stride", stride) || !Field(Results, "format", format)) {
    Why = "its answer lacks the image's type, size, stride or format";
    return false;
  }
  if (type != QLatin1String("raw")) {
    Why = "its answer is of type \"" + type.left(40).toStdString() + "\", not raw pixels";
    return false;
  }
  // The bounds of every still image (ScreenshotFile.h).
  if (width < 1 || height < 1 || width > kMaxScreenshotSide || height > kMaxScreenshotSide ||
      std::uint64_t(width) * height > kMaxScreenshotPixels) {
    Why = "its image is " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }
  // 32 or 64 bits a pixel of red, green and blue: every format KWin takes
  // the desktop in, and none that needs a colour table.
  if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats) {
    Why = "its image's format " + std::to_string(format) + " is unknown";
    return false;
  }
  const auto f = static_cast<QImage::Format>(format);
  const QPixelFormat pixel = QImage::toPixelFormat(f);
  const int bits = pixel.bitsPerPixel();
  if (pixel.colorModel() != QPixelFormat::RGB || (bits != 32 && bits != 64)) {
    Why = "its image's format " + std::to_string(format) + " is not one of RGB pixels";
    return false;
  }
  const qsizetype row = qsizetype(width) * (bits / 8);
  if (stride < row || stride - row >= kRowAlignment || stride % 4 != 0) {
    Why = "its image's rows are " + std::to_string(stride) + " bytes apart for " + std::to_string(row) + " bytes of pixels";
    return false;
  }
  double scale = 1;
  if (Results.contains(QStringLiteral("scale")) &&
      (!Field(Results, "scale", scale) || !std::isfinite(scale) || scale <= 0 || scale > 16)) {
    Why = "its answer's scale is not a number from 0 to 16";
    return false;
  }
  Layout = KWinShotLayout{int(width), int(height), qsizetype(stride), f, scale};
  return true;
}

QImage KWinShotImage(const KWinShotLayout& Layout, QByteArray Bytes) {
  if (Bytes.size() != Layout.Bytes() || Layout.Width < 1 || Layout.Height < 1) return {};
  const auto* bits = reinterpret_cast<const uchar*>(Bytes.constData());
  if (Layout.Format == QImage::Format_RGB32 || Layout.Format == QImage::Format_ARGB32_Premultiplied) {
    // The bytes stay where they are: the image keeps them alive.
    auto* kept = new QByteArray(std::move(Bytes));
    return QImage(reinterpret_cast<uchar*>(kept->data()), Layout.Width, Layout.Height, Layout.Stride,
                  QImage::Format_RGB32, [](void* p) { delete static_cast<QByteArray*>(p); }, kept);
  }
  return QImage(bits, Layout.Width, Layout.Height, Layout.Stride, Layout.Format).convertToFormat(QImage::Format_RGB32);
}

KWinScreenShot::~KWinScreenShot() { Abandon(); }

void KWinScreenShot::Start(Done OnDone) {
  Abandon();
  done_ = std::move(OnDone);
  pending_ = true;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    QTimer::singleShot(0, this, [this, serial = serial_] {
      if (serial == serial_) Finish(KWinShotOutcome::Failed, {}, "no pipe could be made for its pixels");
    });
    return;
  }
  pipe_ = fds[0];
  // A larger pipe lets KWin write a screen's worth in fewer turns; the
  // default serves where the system refuses.
  ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CaptureWorkspace"));
  const QVariantMap options{{QStringLiteral("include-cursor"), false}, {QStringLiteral("native-resolution"), true}};
  call << options << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
  // The message and the call keep copies of the write end; ours goes now,
  // theirs with the call once answered, so that KWin's end alone remains.
  ::close(fds[1]);
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kShotLimitMs), this);
  call = QDBusMessage();
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial = serial_](QDBusPendingCallWatcher* w) {
    const QDBusMessage reply = w->reply();
    delete w;
    if (serial == serial_ && pending_) Answered(reply);
  });
  QTimer::singleShot(kShotLimitMs, this, [this, serial = serial_] {
    if (serial == serial_ && pending_) Finish(KWinShotOutcome::Failed, {}, "it gave no image within 5 s");
  });
}

void KWinScreenShot::Abandon() {
  ++serial_;
  pending_ = false;
  ClosePipe();
  pixels_ = QByteArray();
}

void KWinScreenShot::Answered(const QDBusMessage& reply) {
  if (reply.type() == QDBusMessage::ErrorMessage) {
    const QString error = reply.errorName();
    if (error == QLatin1String("org.kde.KWin.ScreenShot2.Error.NoAuthorized")) {
      Finish(KWinShotOutcome::Refused, {}, "no installed desktop entry of this program's grants it");
      return;
    }
    for (const char* absent : {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
                               "org.freedesktop.DBus.Error.UnknownObject", "org.freedesktop.DBus.Error.UnknownInterface",
                               "org.freedesktop.DBus.Error.UnknownMethod"})
      if (error == QLatin1String(absent)) {
        Finish(KWinShotOutcome::Absent, {}, "KWin offers no screenshot interface");
        return;
      }
    Finish(KWinShotOutcome::Failed, {}, "it answered " + error.left(80).toStdString());
    return;
  }
  const QList<QVariant> args = reply.arguments();
  QVariantMap results;
  if (args.size() != 1 || args[0].metaType() != QMetaType::fromType<QDBusArgument>() ||
      args[0].value<QDBusArgument>().currentSignature() != QLatin1String("a{sv}")) {
    Finish(KWinShotOutcome::Failed, {}, "its answer is not a map of the image's layout");
    return;
  }
  args[0].value<QDBusArgument>() >> results;
  std::string why;
  if (!ReadKWinShotLayout(results, layout_, why)) {
    Finish(KWinShotOutcome::Failed, {}, why);
    return;
  }
  // The pixels' memory is set aside once their size is known to be sane.
  pixels_ = QByteArray(layout_.Bytes(), Qt::Uninitialized);
  got_ = 0;
  readable_ = new QSocketNotifier(pipe_, QSocketNotifier::Read, this);
  connect(readable_, &QSocketNotifier::activated, this, [this] { Readable(); });
  Readable();  // what KWin wrote before the reply was read
}

void KWinScreenShot::Readable() {
  while (pending_ && got_ < pixels_.size()) {
    const ssize_t n = ::read(pipe_, pixels_.data() + got_, size_t(pixels_.size() - got_));
    if (n > 0) {
      got_ += n;
    } else if (n == 0) {
      Finish(KWinShotOutcome::Failed, {}, "it wrote " + std::to_string(got_) + " of the image's " +
                                               std::to_string(pixels_.size()) + " bytes");
      return;
    } else if (errno == EINTR) {
      continue;
    } else {
      if (errno != EAGAIN && errno != EWOULDBLOCK) Finish(KWinShotOutcome::Failed, {}, "its pixels could not be read");
      return;
    }
  }
  if (!pending_) return;
  ClosePipe();
  QImage image = KWinShotImage(layout_, std::move(pixels_));
  pixels_ = QByteArray();
  if (image.isNull()) Finish(KWinShotOutcome::Failed, {}, "its pixels could not be read");
  else Finish(KWinShotOutcome::Taken, std::move(image), {});
}

void KWinScreenShot::ClosePipe() {
  if (readable_) {
    readable_->setEnabled(false);
    readable_->deleteLater();
    readable_ = nullptr;
  }
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
}

void KWinScreenShot::Finish(KWinShotOutcome outcome, QImage image, const std::string& why) {
  pending_ = false;
  ++serial_;
  ClosePipe();
  pixels_ = QByteArray();
  Done done = done_;  // a copy: the handler may free this
  if (done) done(outcome, std::move(image), why);
}
