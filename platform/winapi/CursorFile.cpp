#include "CursorFile_p.h"

#include <QGuiApplication>
#include <QList>
#include <cmath>
#include <vector>

// A cursor resource: a line "hotspot X Y", then one text row per pixel row:
// '#' black, 'o' white, '.' transparent.
bool ParseCursorImage(const QByteArray& text, QImage& img, QPoint& hotSpot) {
  const QList<QByteArray> lines = text.split('\n');
  int hx = 0, hy = 0, width = 0;
  std::vector<QByteArray> rows;
  for (const QByteArray& raw : lines) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith("hotspot")) {
      const QList<QByteArray> parts = line.split(' ');
      if (parts.size() != 3) return false;
      hx = parts[1].toInt();
      hy = parts[2].toInt();
      continue;
    }
    if (width == 0) width = static_cast<int>(line.size());
    if (line.size() != width) return false;
    rows.push_back(line);
  }
  if (rows.empty()) return false;
  img = QImage(width, static_cast<int>(rows.size()), QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<size_t>(y)][x];
      img.setPixel(x, y, c == '#' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0x00000000u);
    }
  // On a scaled screen the picture is drawn at the screen's ratio, every
  // pixel a block of pixels with nothing smoothed; the hot spot stays on the
  // same pixel of the picture.
  const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
  if (scale != 1.0) {
    const QSize size(static_cast<int>(std::lround(img.width() * scale)), static_cast<int>(std::lround(img.height() * scale)));
    img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    img.setDevicePixelRatio(scale);
    // The toolkit takes the hot spot in the picture's own pixels: the middle
    // of the hot pixel's block.
    hx = static_cast<int>(std::floor((hx + 0.5) * scale));
    hy = static_cast<int>(std::floor((hy + 0.5) * scale));
  }
  hotSpot = QPoint(hx, hy);
  return true;
}
