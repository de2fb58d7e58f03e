// Helpers for tests in a headless Wayland session (session.sh): real input
// through wayvnc, the compositor's window tree, screenshots and the clipboard,
// each through the session's own tools, with the event loop turning.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRect>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <vector>

#include "SessionSupport.h"

// Runs a session tool to its end (at most `ms`); its standard output, and its exit code through `code`.
inline QByteArray Tool(const QString& program, const QStringList& args, int* code = nullptr, int ms = 10000) {
  return SessionTool(SessionVar("VELMORA_WAYLAND_DISPLAY"), program, args, code, ms);
}

// A window as the compositor shows it.
struct SessionWindow {
  QString title, shell;  // shell: "xdg_shell" for a native window, "xwayland" for an X one
  qint64 pid = 0, x11Window = 0;
  QRect rect;  // the client area on the output
  bool focused = false;
};

inline void CollectWindows(const QJsonObject& node, std::vector<SessionWindow>& out) {
  if (node.contains("pid")) {
    const QJsonObject r = node["rect"].toObject(), w = node["window_rect"].toObject();
    SessionWindow win;
    win.title = node["name"].toString();
    win.shell = node["shell"].toString();
    win.pid = node["pid"].toInteger();
    win.x11Window = node["window"].toInteger();
    win.rect = QRect(r["x"].toInt() + w["x"].toInt(), r["y"].toInt() + w["y"].toInt(), w["width"].toInt(),
                     w["height"].toInt());
    win.focused = node["focused"].toBool();
    out.push_back(win);
  }
  for (const char* children : {"nodes", "floating_nodes"})
    for (const QJsonValue& c : node[children].toArray()) CollectWindows(c.toObject(), out);
}

// Every window of the session, from sway's tree.
inline std::vector<SessionWindow> Windows() {
  std::vector<SessionWindow> out;
  CollectWindows(QJsonDocument::fromJson(Tool("swaymsg", {"-t", "get_tree"})).object(), out);
  return out;
}

inline std::vector<SessionWindow> WindowsOf(qint64 pid) {
  std::vector<SessionWindow> out;
  for (const SessionWindow& w : Windows())
    if (w.pid == pid) out.push_back(w);
  return out;
}

// The whole output, as grim takes it.
inline QImage Screenshot() {
  return QImage::fromData(Tool("grim", {"-t", "png", "-"}), "PNG").convertToFormat(QImage::Format_RGB32);
}

// The clipboard's text as another program reads it; `ok` false when it holds none.
inline QString Paste(bool* ok = nullptr) { return SessionPaste(SessionVar("VELMORA_WAYLAND_DISPLAY"), ok); }

// Real pointer and key input through wayvnc's virtual devices, at the
// output's physical pixels: a minimal RFB
// 3.8 client without authentication that sends pointer and key events only.
class VncInput {
 public:
  // wayvnc may still be letting the last test's client go: a refused
  // connection is tried again, for twenty seconds at most.
  bool Connect(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    while (!TryConnect(path)) {
      socket_.abort();
      if (clock.elapsed() > 20000) return false;
      QTest::qWait(100);
    }
    return true;
  }

 private:
  bool TryConnect(const QString& path) {
    socket_.connectToServer(path);
    if (!socket_.waitForConnected(5000)) return false;
    if (!Read(12).startsWith("RFB 003.")) return false;
    Write("RFB 003.008\n");
    const QByteArray count = Read(1);
    if (count.isEmpty() || count[0] == 0) return false;  // the server refused us
    if (!Read(static_cast<unsigned char>(count[0])).contains('\x01')) return false;  // no "None" security
    Write(QByteArray(1, '\x01'));
    if (Read(4) != QByteArray(4, '\0')) return false;  // security result: OK
    Write(QByteArray(1, '\x01'));                       // ClientInit: share the desktop
    const QByteArray init = Read(24);                  // ServerInit up to the name's length
    if (init.size() != 24) return false;
    Read(static_cast<int>(qFromBigEndian<quint32>(init.constData() + 20)));
    return true;
  }

 public:
  void Move(QPoint p) { Pointer(p, 0); }
  void Click(QPoint p, quint8 button = kLeft) {
    Pointer(p, 0);
    Pointer(p, button);
    Pointer(p, 0);
  }
  static constexpr quint8 kLeft = 1, kRight = 4;  // RFB's button mask
  // One key pressed and released; keysym as X names keys (0xff0d Return, 0xff1b Escape).
  void Tap(quint32 keysym) {
    Key(keysym, true);
    Key(keysym, false);
  }

 private:
  void Pointer(QPoint p, quint8 buttons) {
    QByteArray m(6, '\0');
    m[0] = 5;  // PointerEvent
    m[1] = static_cast<char>(buttons);
    qToBigEndian<quint16>(static_cast<quint16>(p.x()), m.data() + 2);
    qToBigEndian<quint16>(static_cast<quint16>(p.y()), m.data() + 4);
    Write(m);
  }
  void Key(quint32 keysym, bool down) {
    QByteArray m(8, '\0');
    m[0] = 4;  // KeyEvent
    m[1] = down ? 1 : 0;
    qToBigEndian<quint32>(keysym, m.data() + 4);
    Write(m);
  }
  void Write(const QByteArray& bytes) {
    socket_.write(bytes);
    socket_.waitForBytesWritten(1000);
    QTest::qWait(40);  // one event at a time, as a hand would give them
  }
  QByteArray Read(int n) {
    QByteArray out;
    while (out.size() < n) {
      if (!socket_.bytesAvailable() && !socket_.waitForReadyRead(5000)) break;
      out += socket_.read(n - out.size());
    }
    return out;
  }
  QLocalSocket socket_;
};
