// Helpers for tests in a headless GNOME session (session.sh): real input
// through the shell's remote desktop service, the shell's own screenshots,
// the portal's permission store and the clipboard, each with the event loop
// turning between steps.
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "SessionSupport.h"

// The session's bus, one connection for the whole test program.
inline QDBusConnection GnomeBus() {
  static const QDBusConnection bus =
      QDBusConnection::connectToBus(SessionVar("VELMORA_GNOME_BUS"), QStringLiteral("velmora-gnome-session"));
  return bus;
}

// One method call; an error reply comes back as such.
inline QDBusMessage Call(const QString& service, const QString& path, const QString& iface, const QString& method,
                         const QVariantList& args = {}, int ms = 10000) {
  QDBusMessage m = QDBusMessage::createMethodCall(service, path, iface, method);
  m.setArguments(args);
  return GnomeBus().call(m, QDBus::Block, ms);
}

// The clipboard's text as another program reads it; `ok` false when it holds none.
inline QString Paste(bool* ok = nullptr) { return SessionPaste(SessionVar("VELMORA_GNOME_WAYLAND_DISPLAY"), ok); }

// The whole monitor as the shell shows it, without the pointer. The shell
// takes screenshots only for a few bus names; org.gnome.Screenshot is one,
// and no other program of the session takes it.
inline QImage Screenshot() {
  static QTemporaryDir folder;
  static const bool named = GnomeBus().interface()->registerService(QStringLiteral("org.gnome.Screenshot")).value() ==
                            QDBusConnectionInterface::ServiceRegistered;
  if (!named) return {};
  const QString file = folder.filePath("shot.png");
  const QDBusMessage reply = Call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                                  "org.gnome.Shell.Screenshot", "Screenshot", {false, false, file}, 20000);
  if (reply.type() != QDBusMessage::ReplyMessage || !reply.arguments().value(0).toBool()) return {};
  QImage image(file, "PNG");
  QFile::remove(file);
  return image.convertToFormat(QImage::Format_RGB32);
}

// Real pointer and keys through org.gnome.Mutter.RemoteDesktop, with no
// screen cast (so no PipeWire): the pointer moves only relative to where it
// is, so each move first runs into the bottom-right corner, whose position is
// known, and comes back from there, fractions kept. The top-left corner is the shell's hot
// corner: nothing here passes through it.
class RemoteInput {
 public:
  static constexpr int kLeft = 0x110, kRight = 0x111;  // evdev's BTN_LEFT, BTN_RIGHT
  static constexpr quint32 kShift = 0xffe1, kReturn = 0xff0d, kEscape = 0xff1b, kTab = 0xff09;  // X keysyms
  static constexpr quint32 kLeftKey = 0xff51, kUpKey = 0xff52, kRightKey = 0xff53, kDownKey = 0xff54;

  ~RemoteInput() { Stop(); }
  // The monitor's logical size and scale: the pointer stops at its last
  // device pixel, a fraction short of the logical edge at scale 2.
  bool Start(QSize screen, int scale = 1) {
    screen_ = screen;
    corner_ = QPointF(screen.width() - 1.0 / scale, screen.height() - 1.0 / scale);
    const QDBusMessage made = Call(kService, "/org/gnome/Mutter/RemoteDesktop", kService, "CreateSession");
    if (made.type() != QDBusMessage::ReplyMessage) return false;
    session_ = made.arguments().value(0).value<QDBusObjectPath>().path();
    return Session("Start").type() == QDBusMessage::ReplyMessage;
  }
  void Stop() {
    if (session_.isEmpty()) return;
    Session("Stop");
    session_.clear();
  }
  void Move(QPoint p) { Move(QPointF(p)); }
  // To a logical position, fractions and all: the shell keeps them.
  void Move(QPointF p) {
    Session("NotifyPointerMotionRelative", {20000.0, 20000.0});
    QTest::qWait(30);
    Session("NotifyPointerMotionRelative", {p.x() - corner_.x(), p.y() - corner_.y()});
    QTest::qWait(60);
  }
  void Button(int button, bool down) {
    Session("NotifyPointerButton", {button, down});
    QTest::qWait(60);
  }
  void Click(QPoint p, int button = kLeft) {
    Move(p);
    Button(button, true);
    Button(button, false);
  }
  void Key(quint32 keysym, bool down) {
    Session("NotifyKeyboardKeysym", {keysym, down});
    QTest::qWait(40);
  }
  void Tap(quint32 keysym) {
    Key(keysym, true);
    Key(keysym, false);
  }

 private:
  static constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
  QDBusMessage Session(const char* method, const QVariantList& args = {}) {
    return Call(kService, session_, "org.gnome.Mutter.RemoteDesktop.Session", method, args);
  }
  QString session_;
  QSize screen_;
  QPointF corner_;
};

// Whether some program has a request open with the desktop portal: the
// portal serves each one as an object of its own under
// .../desktop/request/SENDER/TOKEN until it is answered.
inline bool PortalRequestOpen() {
  const QString root = QStringLiteral("/org/freedesktop/portal/desktop/request");
  const auto children = [](const QString& path) {
    const QDBusMessage r =
        Call("org.freedesktop.portal.Desktop", path, "org.freedesktop.DBus.Introspectable", "Introspect");
    QStringList names;
    static const QRegularExpression node(QStringLiteral("<node name=\"([^\"]+)\""));
    for (auto m = node.globalMatch(r.arguments().value(0).toString()); m.hasNext();) names << m.next().captured(1);
    return names;
  };
  for (const QString& sender : children(root))
    if (!children(root + u'/' + sender).isEmpty()) return true;
  return false;
}

// The answer GNOME's portal keeps for "Allow Applications to Take
// Screenshots?" for programs that are not sandboxed (application id "").
inline bool ForgetScreenshotPermission() {
  const QDBusMessage r = Call("org.freedesktop.impl.portal.PermissionStore", "/org/freedesktop/impl/portal/PermissionStore",
                              "org.freedesktop.impl.portal.PermissionStore", "DeletePermission",
                              {QStringLiteral("screenshot"), QStringLiteral("screenshot"), QString()});
  return r.type() == QDBusMessage::ReplyMessage ||
         r.errorName() == QLatin1String("org.freedesktop.portal.Error.NotFound");
}
inline bool GrantScreenshotPermission() {
  const QDBusMessage r =
      Call("org.freedesktop.impl.portal.PermissionStore", "/org/freedesktop/impl/portal/PermissionStore",
           "org.freedesktop.impl.portal.PermissionStore", "SetPermission",
           {QStringLiteral("screenshot"), true, QStringLiteral("screenshot"), QString(), QStringList{"yes"}});
  return r.type() == QDBusMessage::ReplyMessage;
}
// What it keeps now: {"yes"}, {"no"}, or nothing when it was never asked.
inline QStringList ScreenshotPermission() {
  const QDBusMessage r = Call("org.freedesktop.impl.portal.PermissionStore", "/org/freedesktop/impl/portal/PermissionStore",
                              "org.freedesktop.impl.portal.PermissionStore", "GetPermission",
                              {QStringLiteral("screenshot"), QStringLiteral("screenshot"), QString()});
  return r.type() == QDBusMessage::ReplyMessage ? r.arguments().value(0).toStringList() : QStringList();
}
