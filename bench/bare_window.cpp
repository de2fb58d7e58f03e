// The floors for start-up time and memory: a bare Qt window of the main
// window's size and, with the argument "label", the same window showing one
// line of text. The second shows what any window with text pays the toolkit
// before it maps: the font configuration, a font face, and the accessibility
// bridge that the first text change wakes.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.setWindowTitle(QStringLiteral("Bare Qt window"));
  w.setFixedSize(469, 217);
  if (argc > 1 && std::strcmp(argv[1], "label") == 0) {
    auto* label = new QLabel(QStringLiteral("Named colors in Delphi"), &w);
    label->move(8, 8);
  }
  w.show();
  return QApplication::exec();
}
