// Automatic drag of a control: a left press on it starts the drag at once;
// releasing the button anywhere, Escape, the right button or the loss of the
// mouse capture ends it, always through the end-of-drag event. Nothing in the
// program accepts a drop, so the pointer's moves show the no-drop cursor slot.
// The arrow keys move the pointer meanwhile, to aim at a single pixel.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>

#include "DragDrop_p.h"
#include "Forms.h"
#include "Magnifier_p.h"
#include "Cursors.h"
#include "PointerCapture_p.h"

namespace {

class DragSession : public QObject {
 public:
  explicit DragSession(TControl* source) : source_(source) {}
  TControl* Source() const { return source_; }

  void Begin() {
    // Installed first, so filters installed by the capture below see the
    // pointer's events before this one takes them.
    qApp->installEventFilter(this);
    TDragObject* dragObject = nullptr;  // the layer's own drag object serves
    if (source_->OnStartDrag) source_->OnStartDrag(source_, dragObject);
    if (!GetCapture()) {
      if (auto* form = dynamic_cast<TForm*>(source_->Owner())) SetCapture(form->Handle());
    }
    OnCaptureLost([this] { End(); });
  }

  void End() {
    if (ending_) return;
    ending_ = true;
    qApp->removeEventFilter(this);
    if (GetCapture()) ReleaseCapture();
    TControl* source = source_;
    const TPoint at = PointerInSource();
    Session().release()->deleteLater();  // gone once the event loop turns
    if (source->OnEndDrag) source->OnEndDrag(source, nullptr, at.X, at.Y);
  }

  static std::unique_ptr<DragSession>& Session() {
    static std::unique_ptr<DragSession> session;
    return session;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove:
        // No control accepts this drop: each move asks for the no-drop cursor.
        if (Screen) ::SetCursor(Screen->Cursors(crNoDrop));
        return true;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) End();
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) End();
        return true;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
          End();
          return true;
        }
        if (NudgePointer(*static_cast<QKeyEvent*>(e))) return true;
        break;
      case QEvent::KeyRelease:
        // The focused control heard nothing of the press, nor of its release.
        if (IsNudgeKey(*static_cast<QKeyEvent*>(e))) return true;
        break;
      default:
        break;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  TControl* source_;
  bool ending_ = false;

  TPoint PointerInSource() const {
    TPoint p;
    GetCursorPos(&p);
    return source_->ScreenToClient(p);
  }
};

}  // namespace

void BeginAutomaticDrag(TControl* source) {
  if (DragSession::Session()) return;  // one drag at a time
  DragSession::Session() = std::make_unique<DragSession>(source);
  DragSession::Session()->Begin();
}

bool Dragging() { return DragSession::Session() != nullptr; }

void ForgetDragSource(TControl* source) {
  auto& s = DragSession::Session();
  if (s && s->Source() == source) {
    qApp->removeEventFilter(s.get());
    s.reset();
  }
}
