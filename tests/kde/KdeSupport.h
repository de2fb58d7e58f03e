// Helpers for tests in a headless KDE Plasma session (session.sh): KWin's
// own screenshots, its list of windows, real input through KWin's fake-input
// protocol (velmora-kde-input), each with the event loop turning between
// steps.
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "SessionSupport.h"

// The session's settings (session.sh).
inline QSize KdeLogicalSize() {
  const QStringList wh = SessionVar("VELMORA_KDE_SIZE").split(u'x');
  return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}
inline int KdeScale() { return std::max(1, SessionVar("VELMORA_KDE_SCALE").toInt()); }

// The session's bus, one connection for the whole test program.
inline QDBusConnection KdeBus() {
  static const QDBusConnection bus =
      QDBusConnection::connectToBus(SessionVar("VELMORA_KDE_BUS"), QStringLiteral("velmora-kde-session"));
  return bus;
}

// One method call; an error reply comes back as such.
inline QDBusMessage KdeCall(const QString& service, const QString& path, const QString& iface, const QString& method,
                            const QVariantList& args = {}, int ms = 10000) {
  QDBusMessage m = QDBusMessage::createMethodCall(service, path, iface, method);
  m.setArguments(args);
  return KdeBus().call(m, QDBus::Block, ms);
}

// The whole desktop as KWin shows it, in device pixels, without the
// pointer: KWin's own CaptureWorkspace, which the session grants this test
// program (its desktop entry). The pixels come on a pipe after the reply.
inline QImage Screenshot() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  QDBusMessage reply;
  {
    // The message holds a copy of the pipe's write end until it goes.
    const QVariantMap options{{QStringLiteral("include-cursor"), false}, {QStringLiteral("native-resolution"), true}};
    reply = KdeCall("org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                    "CaptureWorkspace", {options, QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]))});
    ::close(fds[1]);
  }
  QImage image;
  if (reply.type() == QDBusMessage::ReplyMessage) {
    const QVariantMap r = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const int width = r.value("width").toInt(), height = r.value("height").toInt(), stride = r.value("stride").toInt();
    const auto format = static_cast<QImage::Format>(r.value("format").toInt());
    QByteArray data(qsizetype(stride) * height, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fds[0], data.data() + got, size_t(data.size() - got));
      if (n <= 0) break;
      got += n;
    }
    if (got == data.size() && width > 0 && height > 0)
      image = QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
                  .convertToFormat(QImage::Format_RGB32);
  }
  ::close(fds[0]);
  return image;
}

// A window as KWin places it, in logical pixels.
struct KWinWindow {
  QString caption, resourceClass;
  qint64 pid = 0;
  QRect frame, client;  // client: the surface's own area, without KWin's decoration
  bool active = false, fullScreen = false;
};

// Every window KWin manages now, from a KWin script that hands them to this
// test program over the bus.
class WindowList : public QDBusVirtualObject {
 public:
  std::vector<KWinWindow> Get() {
    static const bool registered = [this] {
      return KdeBus().interface()->registerService(kService).value() == QDBusConnectionInterface::ServiceRegistered &&
             KdeBus().registerVirtualObject(QStringLiteral("/windows"), this);
    }();
    if (!registered) return {};
    QTemporaryDir folder;
    const QString script = folder.filePath("list.js"), name = QStringLiteral("velmora-list-%1").arg(++runs_);
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(R"(const out = workspace.clientList().map(c => ({
  caption: c.caption, resourceClass: String(c.resourceClass), pid: c.pid, active: c.active,
  fullScreen: c.fullScreen, frame: c.frameGeometry, client: c.bufferGeometry}));
callDBus("org.velmora.KdeTest", "/windows", "org.velmora.KdeTest", "windows", JSON.stringify(out));
)");
    file.close();
    answer_.clear();
    answered_ = false;
    KdeCall("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript", {script, name});
    KdeCall("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start");
    Eventually([&] { return answered_; }, 5000);
    KdeCall("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript", {name});
    std::vector<KWinWindow> out;
    const auto rect = [](const QJsonObject& o) {
      return QRect(o["x"].toInt(), o["y"].toInt(), o["width"].toInt(), o["height"].toInt());
    };
    for (const QJsonValue& v : QJsonDocument::fromJson(answer_.toUtf8()).array()) {
      const QJsonObject o = v.toObject();
      out.push_back({o["caption"].toString(), o["resourceClass"].toString(), qint64(o["pid"].toDouble()),
                     rect(o["frame"].toObject()), rect(o["client"].toObject()), o["active"].toBool(),
                     o["fullScreen"].toBool()});
    }
    return out;
  }

  QString introspect(const QString&) const override {
    return QStringLiteral("<interface name=\"org.velmora.KdeTest\"><method name=\"windows\">"
                          "<arg type=\"s\" direction=\"in\"/></method></interface>");
  }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QLatin1String("windows")) return false;
    answer_ = message.arguments().value(0).toString();
    answered_ = true;
    connection.send(message.createReply());
    return true;
  }

 private:
  static constexpr const char* kService = "org.velmora.KdeTest";
  QString answer_;
  bool answered_ = false;
  int runs_ = 0;
};

inline std::vector<KWinWindow> Windows() {
  static WindowList list;
  return list.Get();
}
inline std::vector<KWinWindow> WindowsOf(qint64 pid) {
  std::vector<KWinWindow> out;
  for (const KWinWindow& w : Windows())
    if (w.pid == pid) out.push_back(w);
  return out;
}

// Real input through velmora-kde-input: each command is answered once KWin
// has handled it. Positions are the desktop's logical pixels, fractions
// kept (KWin's fixed-point, a 256th of a pixel).
class KdeInput {
 public:
  static constexpr int kLeft = 0x110, kRight = 0x111;  // evdev's BTN_LEFT, BTN_RIGHT
  // evdev key codes
  static constexpr int kEscape = 1, kReturn = 28, kShift = 42, kSpace = 57, kTab = 15;
  static constexpr int kUpKey = 103, kLeftKey = 105, kRightKey = 106, kDownKey = 108;

  ~KdeInput() { Stop(); }
  bool Start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WAYLAND_DISPLAY", SessionVar("VELMORA_KDE_WAYLAND_DISPLAY"));
    client_.setProcessEnvironment(env);
    client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client_.start(SessionVar("VELMORA_KDE_INPUT"), {});
    return client_.waitForStarted(5000) && Answer() == "ready";
  }
  void Stop() {
    if (client_.state() == QProcess::NotRunning) return;
    client_.closeWriteChannel();
    if (!client_.waitForFinished(5000)) client_.kill();
    client_.waitForFinished();
  }
  bool Move(QPointF p) { return Send(QStringLiteral("a %1 %2").arg(p.x(), 0, 'f', 4).arg(p.y(), 0, 'f', 4)); }
  bool Button(int button, bool down) { return Send(QStringLiteral("%1 %2").arg(down ? 'd' : 'u').arg(button)); }
  bool Click(QPointF p, int button = kLeft) { return Move(p) && Button(button, true) && Button(button, false); }
  bool Key(int code, bool down) { return Send(QStringLiteral("k %1 %2").arg(code).arg(down ? 1 : 0)); }
  bool Tap(int code) { return Key(code, true) && Key(code, false); }

 private:
  bool Send(const QString& command) {
    if (client_.state() != QProcess::Running) return false;
    client_.write((command + u'\n').toUtf8());
    return Answer() == "ok";
  }
  // The next line the client writes: its answer comes within a round trip
  // to KWin, so nothing else here needs to run meanwhile.
  QByteArray Answer() {
    while (!client_.canReadLine() && client_.waitForReadyRead(10000)) {
    }
    return client_.canReadLine() ? client_.readLine().trimmed() : QByteArray();
  }
  QProcess client_;
};
