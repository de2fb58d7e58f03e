// The clipboard as another program reads it (xclip), and the clipboard
// keepers of this display still running: what the copy after exit is checked by.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "X11Support.h"

// The clipboard's text, or the content of one of its targets.
inline QString Paste(const char* target = nullptr) {
  QStringList args{"-o", "-selection", "clipboard"};
  if (target) args << "-t" << target;
  return QString::fromUtf8(RunTool("xclip", args));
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
