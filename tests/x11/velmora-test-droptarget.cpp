// Another program's window that takes one drop, for the drag out of the
// program: it prints "ready" once it is on the screen (its first paint),
// "over" once a drag over it has been answered (a second position comes only
// after the dragging program has its answer to the first), then, for the
// drop, each format offered and its bytes in hexadecimal, one a line, and the
// colour the toolkit reads from them ("colour #3c78b4"), and ends.
//   velmora-test-droptarget LEFT TOP
#include <QApplication>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QWidget>
#include <cstdio>

namespace {

class DropWindow : public QWidget {
 protected:
  void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* e) override {
    e->acceptProposedAction();
    if (++moves_ == 2) Say("over");
  }
  void dropEvent(QDropEvent* e) override {
    e->acceptProposedAction();
    for (const QString& format : e->mimeData()->formats())
      std::printf("%s %s\n", format.toUtf8().constData(), e->mimeData()->data(format).toHex().constData());
    if (e->mimeData()->hasColor())
      std::printf("colour %s\n", qvariant_cast<QColor>(e->mimeData()->colorData()).name().toUtf8().constData());
    std::fflush(stdout);
    QApplication::exit(0);
  }
  void paintEvent(QPaintEvent*) override {
    if (!painted_) Say("ready");
    painted_ = true;
  }

 private:
  static void Say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
  }
  bool painted_ = false;
  int moves_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  DropWindow w;
  w.setAcceptDrops(true);
  w.setWindowTitle(QStringLiteral("Drop target"));
  w.setGeometry(atoi(argv[1]), atoi(argv[2]), 200, 200);
  w.show();
  return app.exec();
}
