// What the tests in a headless desktop session of their own (tests/wayland,
// tests/gnome, tests/kde) share: the session's settings, waiting with the
// event loop turning, the session's tools run on its Wayland display, the
// clipboard read back as another program reads it, and a picture found in a
// screenshot.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline QString SessionVar(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Waits, with the event loop turning, until `done` holds; false when it never did within `ms`.
inline bool Eventually(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(50);
  }
  return true;
}

// Runs a tool on the session's Wayland display to its end (at most `ms`),
// the event loop turning meanwhile; its standard output, and through `code`
// its exit code (-1 when it did not start, crashed or was ended for taking too long).
inline QByteArray SessionTool(const QString& waylandDisplay, const QString& program, const QStringList& args,
                              int* code = nullptr, int ms = 10000) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("WAYLAND_DISPLAY", waylandDisplay);
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForStarted(5000)) {
    if (code) *code = -1;
    return {};
  }
  QElapsedTimer clock;
  clock.start();
  while (p.state() != QProcess::NotRunning && clock.elapsed() < ms) {
    p.waitForFinished(20);
    QTest::qWait(5);
  }
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished();
    if (code) *code = -1;
    return {};
  }
  if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return p.readAllStandardOutput();
}

// The clipboard's text as another program of the session reads it; `ok` false when it holds none.
inline QString SessionPaste(const QString& waylandDisplay, bool* ok = nullptr) {
  int code = 0;
  const QByteArray text =
      SessionTool(waylandDisplay, "wl-paste", {"--no-newline", "--type", "text/plain;charset=utf-8"}, &code, 5000);
  if (ok) *ok = code == 0;
  return QString::fromUtf8(text);
}

// The clipboard's text once it is the text expected (a copy the test's input
// asked for reaches the program after the input tool has returned), or as
// it is after a fault's deadline, for the test's expectation to judge.
inline std::string CopiedText(const QString& waylandDisplay, const std::string& expected, int ms = 10000) {
  QString text;
  Eventually([&] {
    bool ok = false;
    text = SessionPaste(waylandDisplay, &ok);
    return ok && text.toStdString() == expected;
  }, ms);
  return text.toStdString();
}

// Where a picture's pixels first appear on the screen: the top-left of the
// first place, scanning row by row, whose `probe` pixels all match.
inline std::optional<QPoint> Find(const QImage& shot, const std::vector<std::pair<QPoint, QRgb>>& probe) {
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      bool all = true;
      for (const auto& [at, color] : probe) {
        const QPoint p(x + at.x(), y + at.y());
        if (!shot.rect().contains(p) || (shot.pixel(p) & 0xFFFFFF) != (color & 0xFFFFFF)) {
          all = false;
          break;
        }
      }
      if (all) return QPoint(x, y);
    }
  return std::nullopt;
}
