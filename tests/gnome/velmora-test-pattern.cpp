// A window of known pixels for the gnome tier to aim at: two flat colours
// side by side (an edge to nudge across) and a one-pixel checkerboard (a
// known average). Its pixels are laid out in Pattern.h.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>

#include "Pattern.h"

namespace {

class PatternWindow : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QImage image(kPatternSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, PatternPixel(QPoint(x, y)));
    QPainter(this).drawImage(0, 0, image);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  PatternWindow w;
  w.setTitle(QStringLiteral("velmora-test-pattern"));
  w.resize(kPatternSize);
  w.setMinimumSize(kPatternSize);
  w.setMaximumSize(kPatternSize);
  w.show();
  return app.exec();
}
