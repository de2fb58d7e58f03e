#include "Placement_p.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "WindowManager_p.h"

namespace {

constexpr int kFrameSettleMs = 1000;  // how long after its first map a window follows a new frame

// Follows one window from its showing to a moment after its first exposure, then goes.
class FramePlacer : public QObject {
 public:
  FramePlacer(QWidget* w, FrameCorner corner, std::function<void(QPoint)> placed)
      : QObject(w->windowHandle()), widget_(w), corner_(std::move(corner)), placed_(std::move(placed)) {
    // The placer's own timer, so that a window closed at once takes it along:
    // a single-shot timer of the toolkit's would belong to the event
    // dispatcher and stay for the whole second, one for each window opened.
    settled_.setSingleShot(true);
    settled_.setInterval(kFrameSettleMs);
    QObject::connect(&settled_, &QTimer::timeout, this, [this] { Finish(); });
  }

  // Puts the client where the frame's corner plus the frame's left and top
  // is; the window manager keeps the client there (static gravity).
  void Put(const QMargins& frame) {
    const QPoint corner = corner_(widget_->size().grownBy(frame));
    SetClientOrigin(corner + QPoint(frame.left(), frame.top()));
    if (placed_) placed_(corner);
  }

  bool Done() const { return done_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    QWindow* window = widget_->windowHandle();
    if (o != window) return false;
    if (e->type() == QEvent::Show) {
      // The window's own show, its size final and the map not yet sent.
      Put(FrameBeforeMap(window));
    } else if (e->type() == QEvent::Expose && window->isExposed()) {
      window->removeEventFilter(this);
      Correct(window);
      // Without a window manager no frame comes.
      if (!WindowManagerRuns(window)) {
        Finish();
        return false;
      }
      // Some managers settle the frame a moment after the first map (fluxbox
      // draws the title a pixel taller, or takes away the title it first
      // drew around an undecorated window): a new frame in that moment
      // places the window again. Only the frame is followed, never a move: a
      // manager that moves the window has the last word.
      watched_ = window->winId();
      WhenFrameChanges(watched_, [this, window] {
        if (window->isVisible()) Correct(window);
      });
      settled_.start();
    }
    return false;
  }

 public:
  // Goes with its window, or once the frame has had its time to settle.
  ~FramePlacer() override { Unwatch(); }

 private:
  void Unwatch() {
    if (watched_) WhenFrameChanges(watched_, {});
    watched_ = 0;
  }

  void Finish() {
    Unwatch();
    done_ = true;
    deleteLater();  // not from within its own timer's signal
  }

  // The manager has framed and mapped the window: its frame is known now,
  // whether it answered the request, answered it wrongly, or never did.
  void Correct(QWindow* window) {
    const QMargins frame = CurrentFrame(window);
    const QPoint corner = corner_(widget_->size().grownBy(frame));
    const QPoint client = corner + QPoint(frame.left(), frame.top());
    const auto origin = ClientOrigin(window);
    // The server tells where the client stands now, not where a move asked
    // for a moment ago will put it: the manager may not have handled that
    // request yet. fluxbox names a titled frame around an undecorated window
    // at its first exposure and no frame a moment later; a move for the
    // first frame, still on its way when the second was read, landed last
    // and left the window half a title low. So the window is sent again when
    // it stands elsewhere or was last sent elsewhere: the manager handles a
    // client's requests in order, and the last one stands.
    if (origin && (*origin != client || asked_ != client)) {
      // The toolkit skips a move to where it believes the window already is.
      if (widget_->geometry().topLeft() == client) MoveClient(window, client);
      else SetClientOrigin(client);
    }
    if (placed_) placed_(corner);
  }

  // The client area's corner: the toolkit's move() of a window would take the
  // frame it believes the window has into account.
  void SetClientOrigin(QPoint at) {
    widget_->setGeometry(QRect(at, widget_->size()));
    asked_ = at;
  }

  void MoveClient(QWindow* window, QPoint at) {
    ::MoveClient(window, at);
    asked_ = at;
  }

  QWidget* widget_;
  FrameCorner corner_;
  std::function<void(QPoint)> placed_;
  uintptr_t watched_ = 0;  // the X window whose frame is followed
  QPoint asked_;           // where the client area was last sent
  bool done_ = false;
  QTimer settled_;  // the end of the frame's time to settle
};

}  // namespace

QPoint CentredIn(const QRect& area, QSize outer) {
  return QPoint(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

QPoint BesideFrame(const QRect& other, const QRect& screen, QSize outer, int gap) {
  const int right = other.right() + 1 + gap, left = other.left() - gap - outer.width();
  const int roomRight = screen.right() - other.right(), roomLeft = other.left() - screen.left();
  int x;
  if (right + outer.width() <= screen.right() + 1) x = right;
  else if (left >= screen.left()) x = left;
  else x = roomRight >= roomLeft ? right : left;
  x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - outer.width()));
  const int y = std::clamp(other.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - outer.height()));
  return QPoint(x, y);
}

QRect OuterFrame(QWidget* w) { return w->geometry().marginsAdded(CurrentFrame(w->windowHandle())); }

void PlaceByFrame(QWidget* w, FrameCorner corner, std::function<void(QPoint)> placed) {
  if (!w || !w->windowHandle()) return;
  auto* placer = new FramePlacer(w, std::move(corner), std::move(placed));
  if (w->isVisible()) {
    placer->Put(CurrentFrame(w->windowHandle()));
    delete placer;
    return;
  }
  w->windowHandle()->installEventFilter(placer);
}

bool BeingPlaced(QWidget* w) {
  if (!w || !w->windowHandle()) return false;
  for (QObject* o : w->windowHandle()->children())
    if (auto* placer = dynamic_cast<FramePlacer*>(o); placer && !placer->Done()) return true;
  return false;
}
