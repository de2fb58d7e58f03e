// A window of known pixels for the session tiers to aim at: two flat colours
// side by side (an edge to nudge across) and a one-pixel checkerboard (a
// known average); with --device-grid, a grid with a colour of its own in
// every device pixel. Its pixels are laid out in Pattern.h.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <cmath>
#include <cstring>

#include "Pattern.h"

namespace {

class PatternWindow : public QRasterWindow {
 public:
  explicit PatternWindow(bool deviceGrid) : deviceGrid_(deviceGrid) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!deviceGrid_) {
      QImage image(kPatternSize, QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, PatternPixel(QPoint(x, y)));
      painter.drawImage(0, 0, image);
      return;
    }
    // Drawn at the window's own ratio, one image pixel to a device pixel.
    const qreal ratio = devicePixelRatio();
    QImage image(static_cast<int>(std::lround(kDeviceGridSize.width() * ratio)),
                 static_cast<int>(std::lround(kDeviceGridSize.height() * ratio)), QImage::Format_RGB32);
    for (int j = 0; j < image.height(); ++j)
      for (int i = 0; i < image.width(); ++i) image.setPixel(i, j, DeviceGridPixel(i, j));
    image.setDevicePixelRatio(ratio);
    painter.drawImage(0, 0, image);
  }

 private:
  bool deviceGrid_;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const bool deviceGrid = argc > 1 && std::strcmp(argv[1], "--device-grid") == 0;
  PatternWindow w(deviceGrid);
  const QSize size = deviceGrid ? kDeviceGridSize : kPatternSize;
  w.setTitle(deviceGrid ? QStringLiteral("velmora-test-device-grid") : QStringLiteral("velmora-test-pattern"));
  w.resize(size);
  w.setMinimumSize(size);
  w.setMaximumSize(size);
  w.show();
  return app.exec();
}
