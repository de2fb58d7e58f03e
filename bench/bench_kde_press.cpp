// The still image on KDE, inside the kde tier's headless KWin session (run
// by kde_press.sh): from the press to the image shown, through KWin's own
// screenshot and through the desktop portal's, side by side, each against
// KWin's capture alone (the D-Bus call and the pipe read to their end, with
// nothing checked or shown) measured in the same run.
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "ScreenCapture_p.h"
#include "StillImageWindows_p.h"

namespace {

constexpr int kRuns = 15;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// KWin's capture alone: CaptureWorkspace as the program asks for it, and
// its pixels read to their end.
double KWinCaptureMs() {
  QElapsedTimer t;
  t.start();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  QDBusMessage reply;
  {
    QDBusMessage call = QDBusMessage::createMethodCall("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                                       "org.kde.KWin.ScreenShot2", "CaptureWorkspace");
    call << QVariantMap{{"include-cursor", false}, {"native-resolution", true}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    ::close(fds[1]);
    reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
  }
  qint64 want = -1;
  if (reply.type() == QDBusMessage::ReplyMessage) {
    const QVariantMap r = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    want = r.value("stride").toLongLong() * r.value("height").toLongLong();
  }
  static std::vector<char> buffer(1 << 20);
  for (qint64 got = 0; got < want;) {
    const ssize_t n = ::read(fds[0], buffer.data(), buffer.size());
    if (n <= 0) break;
    got += n;
  }
  ::close(fds[0]);
  return want > 0 ? t.nsecsElapsed() / 1e6 : -1;
}

// From the press (the capture asked for) to the image on the screen: the
// overlay's first paint done.
struct PaintSeen : QObject {
  QEventLoop loop;
  bool painted = false;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("StillImageWindow") && !painted) {
      painted = true;
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }
    return false;
  }
};

double PressToShownMs(StillImageWindows& aim) {
  ScreenCapture capture;
  PaintSeen seen;
  qApp->installEventFilter(&seen);
  QElapsedTimer t;
  t.start();
  bool shown = false;
  capture.Start(nullptr, [&](QImage image, const std::vector<std::string>&) {
    shown = !image.isNull() && aim.Start(std::move(image), {});
    if (!shown) seen.loop.quit();
  });
  QTimer::singleShot(10000, &seen.loop, &QEventLoop::quit);
  seen.loop.exec();
  const double ms = t.nsecsElapsed() / 1e6;
  qApp->removeEventFilter(&seen);
  aim.End(false);
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return shown && seen.painted ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("VELMORA_KDE_BUS")) {
    std::fprintf(stderr, "runs inside the kde tier's session: bash bench/kde_press.sh BUILD\n");
    return 1;
  }
  // The session's display and bus, and folders of this run's own.
  QTemporaryDir runtime, home;
  qputenv("DBUS_SESSION_BUS_ADDRESS", qgetenv("VELMORA_KDE_BUS"));
  qputenv("WAYLAND_DISPLAY", qgetenv("VELMORA_KDE_WAYLAND_DISPLAY"));
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_SESSION_TYPE", "wayland");
  qputenv("QT_QPA_PLATFORM", "wayland");
  QApplication app(argc, argv);
  const QScreen* s = QGuiApplication::primaryScreen();
  const QSize screen = s->size() * s->devicePixelRatio();

  // A window of the program's is on the screen before any press.
  QWidget window;
  window.resize(469, 217);
  window.show();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  // Through KWin: the road on KDE. Through the portal: what a program KWin
  // does not grant (or one that asks the portal alone) gets, with grim,
  // which fails on KWin, out of the way.
  StillImageWindows aim;
  const QByteArray path = qgetenv("PATH");
  QTemporaryDir noGrim;
  std::vector<double> kwin, portal, alone;
  for (int i = 0; i < kRuns; ++i) {
    alone.push_back(KWinCaptureMs());
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("PATH", path);
    kwin.push_back(PressToShownMs(aim));
    qputenv("XDG_CURRENT_DESKTOP", "");
    qputenv("PATH", noGrim.path().toLocal8Bit());
    portal.push_back(PressToShownMs(aim));
  }
  if (std::count(kwin.begin(), kwin.end(), -1.0) || std::count(portal.begin(), portal.end(), -1.0) ||
      std::count(alone.begin(), alone.end(), -1.0)) {
    std::fprintf(stderr, "a press showed no image\n");
    return 1;
  }
  const double k = Median(kwin), p = Median(portal), a = Median(alone);
  std::printf("KDE %d x %d, press to image shown (median of %d): through KWin %.1f ms, through the portal %.1f ms "
              "(portal / KWin %.2f); KWin's capture alone %.1f ms (KWin's road / it %.2f, the portal's / it %.2f)\n",
              screen.width(), screen.height(), kRuns, k, p, p / k, a, k / a, p / a);
  return 0;
}
