// The layer's own clipboard backend: the desktop's clipboard, through the toolkit.
#include "DesktopClipboard_p.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class DesktopClipboard : public IClipboardBackend {
 public:
  bool Open() override { return QGuiApplication::clipboard() != nullptr; }
  bool SetText(const String& text) override {
    QClipboard* c = QGuiApplication::clipboard();
    const QString q = QString::fromStdU16String(text);
    c->setText(q, QClipboard::Clipboard);
    // Read back: what the desktop refused does not come back.
    return c->text(QClipboard::Clipboard) == q;
  }
  String Text() override {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text(QClipboard::Clipboard).toStdU16String() : String();
  }
  void Close() override {}
};

}  // namespace

std::unique_ptr<IClipboardBackend> MakeDesktopClipboard() { return std::make_unique<DesktopClipboard>(); }
