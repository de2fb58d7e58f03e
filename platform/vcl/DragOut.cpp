#include "DragOut_p.h"

#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QPainter>
#include <QPixmap>
#include <cstdlib>

#include "Controls_p.h"

namespace {
std::function<bool(TControl*, const TDragOutData&)>& Handler() {
  static std::function<bool(TControl*, const TDragOutData&)> handler;
  return handler;
}

constexpr int kSwatchSide = 16;  // logical px: the swatch that follows the pointer

// A swatch of the colour under the pointer, with a dark edge so a light colour shows.
QPixmap DragPicture(TColor Color, qreal scale) {
  QPixmap picture(QSize(kSwatchSide, kSwatchSide) * scale);
  picture.setDevicePixelRatio(scale);
  QPainter p(&picture);
  p.fillRect(QRect(0, 0, kSwatchSide, kSwatchSide), QColor(64, 64, 64));
  p.fillRect(QRect(1, 1, kSwatchSide - 2, kSwatchSide - 2), ToQColor(Color));
  return picture;
}
}  // namespace

std::unique_ptr<QMimeData> DragOutMime(const TDragOutData& Data) {
  auto mime = std::make_unique<QMimeData>();
  mime->setText(QString::fromStdU16String(Data.Text));
  mime->setColorData(ToQColor(Data.Color));
  return mime;
}

void SetDragOutHandler(std::function<bool(TControl*, const TDragOutData&)> H) { Handler() = std::move(H); }

bool DragOutDistanceReached(TPoint Press, TPoint Now) {
  const int dx = Now.X - Press.X, dy = Now.Y - Press.Y;
  return std::abs(dx) + std::abs(dy) >= QApplication::startDragDistance();
}

bool DragOut(TControl* Source, const TDragOutData& Data) {
  if (Handler()) return Handler()(Source, Data);
  QWidget* w = WidgetOf(Source);
  if (!w) return false;
  auto* drag = new QDrag(w);
  drag->setMimeData(DragOutMime(Data).release());
  drag->setPixmap(DragPicture(Data.Color, w->devicePixelRatioF()));
  drag->setHotSpot(QPoint(kSwatchSide / 2, kSwatchSide / 2));
  // The toolkit's loop runs until the drop, and frees the drag object after it.
  return drag->exec(Qt::CopyAction, Qt::CopyAction) == Qt::CopyAction;
}
