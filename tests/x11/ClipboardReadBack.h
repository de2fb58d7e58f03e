// The clipboard as another program reads it (xclip), and the clipboard
// keepers still running: what the copy after exit is checked by.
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

// The process ids of the keepers that still run; one that ended but was not
// yet reaped by whatever adopted it does not count.
inline QString Keepers() {
  QStringList live;
  for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat("/proc/" + pid + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close >= 0 && line.contains("(velmora-clipkee)") && line.mid(close + 2, 1) != "Z") live << pid;
  }
  return live.join(' ');
}
