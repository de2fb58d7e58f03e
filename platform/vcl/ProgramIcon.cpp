#include "ProgramIcon_p.h"

#include <QPixmap>
#include <QString>

#include "DeviceContext_p.h"
#include "Program.h"

// The window's icon goes to the X server with every picture it holds, and the
// 128-pixel one alone is 64 kB: on an unscaled screen that transfer was a
// tenth of the start. So the larger pictures come only where they are drawn:
// up to the first size that covers the 48-pixel slot at the screen's ratio.
QIcon ProgramIcon(qreal ratio) {
  QIcon icon;
  const TProgramDescription& program = Program();
  if (program.IconPictures.empty()) return icon;
  constexpr int kLargestUnscaled = 48;  // px
  for (int size : program.IconSizes) {
    // Each picture is drawn for its size, not scaled from another.
    icon.addPixmap(QPixmap::fromImage(ReadPng(QString::fromStdString(program.IconPictures).arg(size))));
    if (size >= kLargestUnscaled * ratio) break;
  }
  return icon;
}
