// The floor for start-up time and memory: a bare Qt window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.setWindowTitle(QStringLiteral("Bare Qt window"));
  w.setFixedSize(469, 217);
  w.show();
  return QApplication::exec();
}
