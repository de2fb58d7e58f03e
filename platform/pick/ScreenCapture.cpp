#include "ScreenCapture_p.h"

#include <QBuffer>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScreenshotFile.h"
#include "Session.h"

namespace {

constexpr int kScreenCopyLimitMs = 5000;  // grim answers in well under a second; a hung one is given up

}  // namespace

// The image grim writes: the whole layout, at the highest scale among the
// screens, as a binary PPM (P6, 8 bits a channel) on standard output. Read
// here in one conversion of the pixel bytes; the toolkit's own reader takes
// several times as long over a screen's worth.
QImage FromPpm(const QByteArray& data) {
  TPpmLayout ppm;
  // A size that does not match the bytes is refused before anything is allocated.
  if (!ReadPpmLayout(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()), ppm))
    return {};
  const QImage rgb(reinterpret_cast<const uchar*>(data.constData() + ppm.PixelsAt), ppm.Width, ppm.Height,
                   static_cast<qsizetype>(ppm.Width) * 3, QImage::Format_RGB888);
  return rgb.convertToFormat(QImage::Format_RGB32);  // a copy: data goes when this returns
}

QImage FromPortalPng(const QByteArray& data, std::string* Problem) {
  std::string problem = PngStructureProblem(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                            static_cast<std::size_t>(data.size()));
  QImage image;
  if (problem.empty()) {
    // The toolkit's PNG reader alone (no guess at the format), with a bound
    // on the pixels it may allocate; the check above keeps libpng's own
    // chunk buffers within the file.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxScreenshotPixels * 4 >> 20));
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    if (!reader.read(&image)) problem = "the PNG reader cannot read it";
  }
  if (Problem) *Problem = problem;
  return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

namespace {

const char* ScreenshotOutcome(PortalOutcome outcome) {
  switch (outcome) {
    case PortalOutcome::Answered: return "came with no image that could be read";
    case PortalOutcome::Cancelled: return "was refused or called off";
    case PortalOutcome::Failed: return "failed";
    case PortalOutcome::Unavailable: return "is not offered here";
  }
  return "failed";
}

}  // namespace

QImage TakePortalImageFile(const QString& Path) {
  const QByteArray path = QFile::encodeName(Path);
  // Opened without following a link, and checked through the open file, so
  // what is read and deleted is the file the portal wrote for us.
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  QImage image;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()) {
    std::string problem = "it is larger than 256 MiB";
    if (static_cast<std::uint64_t>(st.st_size) <= kMaxScreenshotFileBytes) {
      QFile file;
      if (file.open(fd, QIODevice::ReadOnly)) image = FromPortalPng(file.read(kMaxScreenshotFileBytes + 1), &problem);
      file.close();
    }
    if (image.isNull()) qCInfo(PickLog, "the portal's screenshot is refused: %s", problem.c_str());
    ::unlink(path.constData());
  }
  ::close(fd);
  return image;
}

ScreenCapture::ScreenCapture() = default;
ScreenCapture::~ScreenCapture() { Abandon(); }

void ScreenCapture::Start(QWidget* Window, Done OnDone) {
  Abandon();
  window_ = Window;
  done_ = std::move(OnDone);
  pending_ = true;
  known_.clear();
  software_ = false;
  if (DesktopIs({"KDE"})) TryKWin();
  else TryScreenCopy();
}

void ScreenCapture::Abandon() {
  pending_ = false;
  ++serial_;
  kwin_.Abandon();
  portal_.Abandon();
  if (grim_) {
    grim_->disconnect(this);
    grim_->kill();
    grim_->waitForFinished(1000);
    grim_->deleteLater();
    grim_ = nullptr;
  }
}

void ScreenCapture::Ask(const QDBusMessage& question, std::function<void(const QDBusMessage&)> answer) {
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(question, 2000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, answer = std::move(answer), serial = serial_](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (serial == serial_ && pending_) answer(w->reply());
          });
}

void ScreenCapture::TryKWin() {
  kwin_.Start([this](KWinShotOutcome outcome, QImage image, const std::string& why) {
    KWinAnswered(outcome, std::move(image), why);
  });
}

void ScreenCapture::KWinAnswered(KWinShotOutcome outcome, QImage image, const std::string& why) {
  switch (outcome) {
    case KWinShotOutcome::Taken:
      qCInfo(PickLog, "still image from KWin");
      Finish(std::move(image));
      return;
    case KWinShotOutcome::Refused:
      qCInfo(PickLog, "KWin refused its screenshot: %s", why.c_str());
      known_.push_back("KWin takes screenshots only for a program installed with its desktop entry, and this one is not");
      TryScreenCopy();
      return;
    case KWinShotOutcome::Failed:
      qCInfo(PickLog, "KWin's screenshot failed: %s", why.c_str());
      known_.push_back("KWin's screenshot failed: " + why);
      TryScreenCopy();
      return;
    case KWinShotOutcome::Absent: break;
  }
  qCInfo(PickLog, "KWin offers no screenshot here");
  // KWin loads its screenshot (and colour picker) only when it composites
  // with OpenGL; its software compositing is the usual reason for none.
  QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Compositor"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.kde.kwin.Compositing") << QStringLiteral("compositingType");
  Ask(get, [this](const QDBusMessage& reply) {
    const QString type = reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    software_ = type == QLatin1String("qpainter") || type == QLatin1String("none");
    if (type == QLatin1String("qpainter"))
      known_.push_back("KWin composites in software (QPainter), and then offers neither a screenshot nor a colour "
                       "picker, which both need its OpenGL compositing");
    else if (type == QLatin1String("none"))
      known_.push_back("KWin does not composite, and then offers neither a screenshot nor a colour picker");
    TryScreenCopy();
  });
}

void ScreenCapture::TryScreenCopy() {
  // grim speaks the compositor's screen-copy protocol; where the compositor
  // offers none, or grim is not installed, the portal is next.
  const QString grim = QStandardPaths::findExecutable(QStringLiteral("grim"));
  if (grim.isEmpty() || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    TryPortal();
    return;
  }
  grim_ = new QProcess(this);
  grim_->setProcessChannelMode(QProcess::SeparateChannels);
  grim_->setStandardErrorFile(QProcess::nullDevice());
  grim_->setStandardInputFile(QProcess::nullDevice());
  connect(grim_, &QProcess::finished, this, [this] { ScreenCopyEnded(); });
  connect(grim_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) ScreenCopyEnded();
  });
  QTimer::singleShot(kScreenCopyLimitMs, grim_, [this] {
    if (grim_ && grim_->state() != QProcess::NotRunning) grim_->kill();
  });
  // A fixed argument list, no shell: the whole layout as PPM on standard output.
  grim_->start(grim, {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
}

void ScreenCapture::ScreenCopyEnded() {
  if (!grim_) return;
  const bool ok = grim_->exitStatus() == QProcess::NormalExit && grim_->exitCode() == 0 &&
                  grim_->error() != QProcess::FailedToStart;
  // The PPM's bytes go as soon as they are read: only the image stays.
  QImage image = ok ? FromPpm(grim_->readAllStandardOutput()) : QImage();
  grim_->disconnect(this);
  grim_->deleteLater();
  grim_ = nullptr;
  if (image.isNull()) {
    TryPortal();
    return;
  }
  qCInfo(PickLog, "still image from grim");
  Finish(std::move(image));
}

void ScreenCapture::TryPortal() {
  // Not interactive: the whole desktop at once, with no chooser.
  const QVariantMap options{{QStringLiteral("interactive"), false}, {QStringLiteral("modal"), true}};
  portal_.Start(window_, QStringLiteral("Screenshot"), options, 1,
                [this](PortalOutcome outcome, const QVariantMap& results) { PortalAnswered(outcome, results); });
}

void ScreenCapture::PortalAnswered(PortalOutcome outcome, const QVariantMap& results) {
  QImage image;
  if (outcome == PortalOutcome::Answered) {
    const QVariant uri = results.value(QStringLiteral("uri"));
    const QUrl url(uri.metaType() == QMetaType::fromType<QString>() ? uri.toString() : QString());
    if (url.isLocalFile()) image = TakePortalImageFile(url.toLocalFile());
  }
  if (!image.isNull()) {
    qCInfo(PickLog, "still image from the portal");
    Finish(std::move(image));
    return;
  }
  qCInfo(PickLog, "no still image: the portal's screenshot %s", ScreenshotOutcome(outcome));
  if (outcome == PortalOutcome::Failed) known_.push_back("the desktop portal's screenshot failed");
  if (outcome != PortalOutcome::Cancelled) {
    Finish({});
    return;
  }
  // Not interactive, the screenshot showed nothing to call off: a failure.
  const std::string cancelled = "the desktop portal answered its screenshot, which shows nothing to call off, as called off";
  if (!DesktopIs({"KDE"})) {
    known_.push_back(cancelled);
    Finish({});
    return;
  }
  // KDE's backend: the folder it saves every shot in, and whether it is
  // still there to answer (it crashes where plasma-workspace's QML modules
  // are missing, and cannot start without qtwayland5).
  const size_t before = known_.size();
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && !QFileInfo(pictures).isDir())
    known_.push_back("the desktop portal's KDE backend saves every screenshot in " +
                     QDir::toNativeSeparators(pictures).toStdString() + ", which does not exist");
  QDBusMessage owner = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  owner << QStringLiteral("org.freedesktop.impl.portal.desktop.kde");
  Ask(owner, [this, before, cancelled](const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().value(0).toBool())
      known_.push_back("the desktop portal's KDE backend is not running: it crashed or could not start (it needs "
                       "plasma-workspace and qtwayland5)");
    // Software compositing, said already, explains the backend's cancel too.
    if (known_.size() == before && !software_) known_.push_back(cancelled);
    Finish({});
  });
}

void ScreenCapture::Finish(QImage image) {
  pending_ = false;
  ++serial_;
  Done done = done_;
  if (done) done(std::move(image), known_);
}
