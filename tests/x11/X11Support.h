// Helpers for tests on a real X server: external tools for input and for
// reading the screen back, with the event loop turning while they work.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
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

// The window that has the keyboard, as the server says (no guessing of a client).
inline unsigned long KeyboardFocus() { return RunTool("xdotool", {"getwindowfocus", "-f"}).trimmed().toULong(); }

// Texts show as texts in a failed expectation.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : 0;
  std::free(r);
  return a;
}

// Another program's window (ImageMagick's display, not one of ours) at a
// known place on the screen, showing three stripes of known colours side by
// side, each `stripeWidth` x `height` physical pixels.
class KnownColoursWindow {
 public:
  bool Show(const TColor (&stripes)[3], int stripeWidth, int height, int left, int top) {
    QImage img(3 * stripeWidth, height, QImage::Format_RGB32);
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y) {
        const auto c = static_cast<DWORD>(stripes[x / stripeWidth]);
        img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    const QString file = dir_.filePath("stripes.png");
    if (!img.save(file)) return false;
    display_.start("display", {"-geometry", QString("+%1+%2").arg(left).arg(top), "-borderwidth", "0", "-title",
                               "known colours", file});
    if (!display_.waitForStarted()) return false;
    RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "known colours"});
    return true;
  }
  ~KnownColoursWindow() {
    display_.kill();
    display_.waitForFinished();
  }

 private:
  QProcess display_;
  QTemporaryDir dir_;
};
