// Helpers for tests on a real X server: external tools for input and for
// reading the screen back, with the event loop turning while they work.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <ostream>

#include "Types.h"

// Runs a tool to its end while the program goes on answering the X server.
inline QByteArray RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(5000)) {
    if (exitCode) *exitCode = -1;
    return {};
  }
  // The event loop may reap the process while it turns, so ask for the state.
  while (p.state() != QProcess::NotRunning) {
    p.waitForFinished(20);
    QTest::qWait(5);
  }
  if (exitCode) *exitCode = p.exitCode();
  return p.readAllStandardOutput();
}

// Lets queued input and paints reach the screen.
inline void Settle(int ms = 300) { QTest::qWait(ms); }

// The whole screen as the X server holds it, read by ImageMagick's import.
inline QImage Screenshot() {
  const QByteArray png = RunTool("import", {"-window", "root", "png:-"});
  return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

inline TColor PixelAt(const QImage& img, int x, int y) {
  const QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

inline void Xdotool(const QStringList& args) {
  int code = 0;
  RunTool("xdotool", args, &code);
  EXPECT_EQ(code, 0) << "xdotool " << args.join(' ').toStdString();
}

// Texts show as texts in a failed expectation.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
