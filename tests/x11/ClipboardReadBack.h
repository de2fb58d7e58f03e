// The clipboard as another program reads it (xclip), and the clipboard
// keepers of this display still running: what the copy after exit is checked by.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "X11Support.h"

// The clipboard's text, or the content of one of its targets. A copy this
// program made a moment ago is on the server first (a round trip on its
// own connection).
inline QString Paste(const char* target = nullptr) {
  xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  QStringList args{"-o", "-selection", "clipboard"};
  if (target) args << "-t" << target;
  return QString::fromUtf8(RunTool("xclip", args));
}

// The clipboard's text once it reads `text`, or what it reads after the
// deadline: a copy another program makes is there some time later.
inline QString PasteOnce(const QString& text, const char* target = nullptr) {
  return Eventually([target] { return Paste(target); }, text);
}

// Another program (xclip) takes the clipboard with `text`; it owns it on
// return, or the test fails. xclip takes it in a process of its own after
// the command has returned.
inline void ClipboardTo(const char* text) {
  RunTool("sh", {"-c", QString("printf %1 | xclip -selection clipboard").arg(text)});
  EXPECT_EQ(PasteOnce(text), text) << "xclip took the clipboard";
}

// Whether a process runs for this test's display. A keeper is tied to it by
// the DISPLAY it inherited, read from /proc/<pid>/environ: the program
// starts its keeper detached, in a session of its own and re-parented away,
// so neither its parent nor its session leads back to the test, while the
// display it serves does. A process of another user's is not readable, and
// not ours.
inline bool ServesThisDisplay(const QString& pid) {
  QFile env("/proc/" + pid + "/environ");
  if (!env.open(QIODevice::ReadOnly)) return false;
  const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
  return env.readAll().split('\0').contains(display);
}

// The process ids of the keepers of this test's display that still run;
// keepers of other programs or other displays on the machine are not
// counted, and one that ended but was not yet reaped by whatever adopted it
// does not count either.
inline QString Keepers() {
  QStringList live;
  for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat("/proc/" + pid + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close >= 0 && line.contains("(velmora-clipkee)") && line.mid(close + 2, 1) != "Z" && ServesThisDisplay(pid))
      live << pid;
  }
  return live.join(' ');
}
