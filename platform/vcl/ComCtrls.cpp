/*
 * Draws and drives two controls: a pair of arrows that steps the number in an attached edit, and a
 * horizontal slider. Each has a host widget that paints from the control's state and owns a repeat
 * timer; a press on an arrow or beside the thumb acts at once and starts that timer, which goes on
 * until release. The up-down reads its value back from the edit's text before a step, while the
 * track bar keeps its position itself. User input on the track bar goes through UserScroll, which
 * stores the position before Changed tells the listener.
 */
#include "ComCtrls.h"

#include <QLineEdit>
#include <QStyleOption>
#include <QTimer>

#include "Accessible.h"
#include "Bevel_p.h"
#include "Controls_p.h"

namespace {
// A held arrow (up-down) or a press beside the thumb (track bar) repeats:
// first after this wait, then at this pace.
constexpr int kFirstDelayMs = 400;
constexpr int kRepeatMs = 100;
}  // namespace

// ---- up-down -------------------------------------------------------------------

class UpDownWidget : public Host<QWidget> {
 public:
  UpDownWidget(TUpDown* c) : Host<QWidget>(c), owner(c) {
    repeat.setSingleShot(false);
    // The first timeout comes after the long wait set in MouseDown; changing the interval here
    // gives the later ones the quicker pace.
    QObject::connect(&repeat, &QTimer::timeout, [this] {
      repeat.setInterval(kRepeatMs);
      if (owner->pressed_) owner->Step(owner->pressed_);
    });
  }
  TUpDown* owner;
  QTimer repeat;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 21 splits into 10 and 11. MouseDown splits
    // at the same height, so the arrow drawn sunken is the one under the pointer.
    const QRect parts[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
      QStyleOptionButton opt;
      opt.initFrom(this);
      opt.rect = parts[i];
      const bool down = owner->pressed_ == (i == 0 ? 1 : -1);
      opt.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
      style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
      QStyleOption arrow;
      arrow.initFrom(this);
      arrow.rect = parts[i].adjusted(3, 2, -3, -2);
      style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    }
  }
};

// Arrow keys in the attached edit step the value, as the arrows would.
class TArrowKeyFilter : public QObject {
 public:
  TArrowKeyFilter(TUpDown* u) : updown(u) {}
  TUpDown* updown;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Returning true keeps the key from the edit, whose cursor therefore does not react to it.
      if (k->key() == Qt::Key_Up) { updown->Step(+1); return true; }
      if (k->key() == Qt::Key_Down) { updown->Step(-1); return true; }
    }
    return QObject::eventFilter(o, e);
  }
};

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new UpDownWidget(this);
  // Without focus of its own, a click on the arrows leaves the keyboard focus where it was, for
  // example in the edit.
  w->setFocusPolicy(Qt::NoFocus);
  ControlAccess::SetWidget(this, w);
}

// The filter has no parent object to delete it, so it is taken off the edit and deleted here.
TUpDown::~TUpDown() {
  if (associate_ && WidgetOf(associate_) && keyFilter_) WidgetOf(associate_)->removeEventFilter(keyFilter_);
  delete keyFilter_;
}

// The old edit loses the filter before the new one gets it, so arrow keys in a detached edit no
// longer step this value. One filter serves every edit attached in turn, and null only detaches.
void TUpDown::SetAssociate(TEdit* e) {
  if (associate_ && WidgetOf(associate_) && keyFilter_) WidgetOf(associate_)->removeEventFilter(keyFilter_);
  associate_ = e;
  if (!associate_) return;
  if (!keyFilter_) keyFilter_ = new TArrowKeyFilter(this);
  WidgetOf(associate_)->installEventFilter(keyFilter_);
  // Attaching takes over the edit's place: the arrows sit at its right end.
  SetBounds(associate_->Left() + associate_->Width(), associate_->Top(), Width(), associate_->Height());
  // The arrows own the edit's text from now on: it shows their position.
  associate_->SetText(ToString16(std::to_string(position_)));
}

bool TUpDown::ParseWhole(const String& text, int lo, int hi, int& value) {
  // Nine digits at most keep the value below 1000000000, so neither the sum nor the cast can
  // overflow. "007" reads as 7; a sign, a space or a tenth digit is refused, and value is then
  // left untouched.
  if (text.empty() || text.size() > 9) return false;
  long v = 0;
  for (char16_t ch : text) {
    if (ch < u'0' || ch > u'9') return false;
    v = v * 10 + (ch - u'0');
  }
  if (v < lo || v > hi) return false;
  value = static_cast<int>(v);
  return true;
}

// Reading also stores: after "42" has been read, a half-typed "4x" still gives 42. This is why
// position_ is mutable and why code that needs the current value calls this first.
int TUpDown::Position() const {
  int v;
  if (associate_ && ParseWhole(associate_->Text(), min_, max_, v)) position_ = v;
  return position_;
}

void TUpDown::SetPosition(int v) {
  // std::clamp needs its lower bound first, so the two limits are put in order here.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (v == Position()) return;
  position_ = v;
  if (associate_) associate_->SetText(ToString16(std::to_string(v)));
}

void TUpDown::Step(int direction) {
  const int current = Position();
  // A step that would pass a limit stops on it: at 98 with an increment of 5 and a maximum of 100,
  // up gives 100, and a further press changes nothing.
  const int next = std::clamp(current + direction * increment_, std::min(min_, max_), std::max(min_, max_));
  if (next != current) SetPosition(next);
}

void TUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  // Stays set until MouseUp; the timer steps by it and the painting shows that arrow sunken.
  pressed_ = Y < Height() / 2 ? +1 : -1;
  auto* w = static_cast<UpDownWidget*>(WidgetOf(this));
  w->update();
  Step(pressed_);
  // The wait is given anew at each press, because the last repeat left the timer at the quick
  // pace.
  w->repeat.start(kFirstDelayMs);
}

void TUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  auto* w = static_cast<UpDownWidget*>(WidgetOf(this));
  w->repeat.stop();
  pressed_ = 0;
  w->update();
  TWinControl::MouseUp(Button, Shift, X, Y);
}

// ---- track bar ----------------------------------------------------------------

namespace {
constexpr int kChannelMargin = 8;   // px from each end to the first and last thumb centre
constexpr int kThumbWidth = 11;     // px across a horizontal thumb
constexpr int kThumbTop = 2;        // px from the top to the thumb
constexpr int kThinGroove = 4;      // px high without the selection-range style
constexpr int kWideGroove = 10;     // px high with it
}  // namespace

class TrackWidget : public Host<QWidget> {
 public:
  TrackWidget(TTrackBar* c) : Host<QWidget>(c), owner(c) {
    QObject::connect(&repeat, &QTimer::timeout, [this] { PageTowards(); });
  }
  TTrackBar* owner;
  QTimer repeat;
  int pageTarget = 0;  // x of the pointer while the groove beside the thumb is held

  // Moves one page towards the held point and stops the timer once the thumb covers it. The right
  // edge counts as outside the thumb, as in MouseDown's hit test.
  void PageTowards() {
    const TRect t = owner->ThumbRect();
    if (pageTarget < t.Left) owner->UserScroll(owner->position_ - owner->pageSize_);
    else if (pageTarget >= t.Right) owner->UserScroll(owner->position_ + owner->pageSize_);
    else repeat.stop();
    repeat.setInterval(kRepeatMs);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(ControlAccess::Background(owner)));
    const QColor shadow = ToQColor(clBtnShadow), light = ToQColor(clBtnHighlight);
    const TRect c = owner->ChannelRect();
    const QRect ch(c.Left, c.Top, c.Width(), c.Height());
    if (owner->WideGroove()) {
      p.fillRect(ch, ToQColor(clWindow));
      if (owner->SelEnd() > owner->SelStart()) {
        // Maps a value to a pixel in the groove: with a range of 0 to 10 and a groove 100 px wide,
        // 5 lies 50 px from its left end. The product is taken in 64 bits, and the span is at
        // least 1 so an empty range does not divide by zero.
        auto xAt = [&](int v) {
          const int span = std::max(owner->Max() - owner->Min(), 1);
          return c.Left + static_cast<int>((static_cast<long long>(v - owner->Min()) * c.Width()) / span);
        };
        p.fillRect(QRect(QPoint(xAt(owner->SelStart()), ch.top() + 2), QPoint(xAt(owner->SelEnd()), ch.bottom() - 2)),
                   ToQColor(clHighlight));
      }
    }
    // Sunken groove edges.
    Frame3D(c, BF_RECT, shadow, light, [&p](const TRect& side, const QColor& color) {
      p.fillRect(QRect(side.Left, side.Top, side.Width(), side.Height()), color);
    });
    if (!(owner->WindowStyle() & TBS_NOTHUMB)) {
      const TRect t = owner->ThumbRect();
      QStyleOptionButton opt;
      opt.initFrom(this);
      opt.rect = QRect(t.Left, t.Top, t.Width(), t.Height());
      opt.state |= owner->tracking_ ? QStyle::State_Sunken : QStyle::State_Raised;
      style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
    }
    if (hasFocus()) {
      QStyleOptionFocusRect f;
      f.initFrom(this);
      f.rect = rect().adjusted(0, 0, 0, -1);
      f.backgroundColor = ToQColor(ControlAccess::Background(owner));
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
  }
};

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new TrackWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  ControlAccess::SetWidget(this, w);
  SetTabStop(true);
}

// Pulls the position into the new range without calling OnChange; SetMax does the same at the
// other end.
void TTrackBar::SetMin(int v) {
  min_ = v;
  if (position_ < min_) position_ = min_;
  Invalidate();
}

void TTrackBar::SetMax(int v) {
  max_ = v;
  if (position_ > max_) position_ = max_;
  Invalidate();
}

void TTrackBar::SetPosition(int v) {
  // With a maximum below the minimum, the upper bound becomes the minimum, so the position stays
  // there and std::clamp keeps valid bounds.
  v = std::clamp(v, min_, std::max(min_, max_));
  if (v == position_) return;
  position_ = v;
  Invalidate();
  AccessibleValueChanged(this);
  Changed();
}

// Unlike SetPosition, this calls Changed even when the position stays the same, as when a key is
// pressed at the end of the range. Assistive tools are told only of a real change.
void TTrackBar::UserScroll(int v) {
  const int before = position_;
  position_ = std::clamp(v, min_, std::max(min_, max_));
  Invalidate();
  if (position_ != before) AccessibleValueChanged(this);
  Changed();
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

void TTrackBar::SetTickStyle(TTickStyle t) {
  tickStyle_ = t;
  // The tick and range styles are read in CreateParams, so a window that already exists must be
  // made again to take them up.
  if (HandleAllocated()) RecreateWnd();
}

void TTrackBar::SetShowSelRange(bool s) {
  showSelRange_ = s;
  if (HandleAllocated()) RecreateWnd();
}

void TTrackBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.WinClassName = "msctls_trackbar32";
  Params.Style |= TBS_HORZ | TBS_FIXEDLENGTH;
  if (tickStyle_ == TTickStyle::tsNone) Params.Style |= TBS_NOTICKS;
  else if (tickStyle_ == TTickStyle::tsAuto) Params.Style |= TBS_AUTOTICKS;
  if (showSelRange_) Params.Style |= TBS_ENABLESELRANGE;
}

void TTrackBar::CreateWindowHandle(const TCreateParams& Params) {
  // The groove follows the style the window was really created with, not showSelRange_, so a
  // CreateParams override that drops the range style gets the thin groove.
  wideGroove_ = (Params.Style & TBS_ENABLESELRANGE) != 0;
  Invalidate();
}

// The groove is centred on the thumb: a thumb length of 20 puts the centre at 12, and the wide
// groove then runs from 7 to 17.
TRect TTrackBar::ChannelRect() const {
  const int h = wideGroove_ ? kWideGroove : kThinGroove;
  const int centre = kThumbTop + thumbLength_ / 2;
  return Rect(kChannelMargin - 2, centre - h / 2, Width() - kChannelMargin + 2, centre - h / 2 + h);
}

TRect TTrackBar::ThumbRect() const {
  const int span = std::max(max_ - min_, 1);
  const int usable = Width() - 2 * kChannelMargin;
  // Adding half the span rounds to the nearest pixel. At a width of 116 with a range of 0 to 10,
  // position 5 gives (500 + 5) / 10 = 50, so the centre is 58 and the thumb runs from 53 to 64.
  const int centre = kChannelMargin + static_cast<int>((static_cast<long long>(position_ - min_) * usable + span / 2) / span);
  return Rect(centre - kThumbWidth / 2, kThumbTop, centre - kThumbWidth / 2 + kThumbWidth, kThumbTop + thumbLength_);
}

// The inverse of ThumbRect, rounded to the nearest position: at a width of 116 with a range of 0
// to 10, x = 62 gives 5 and x = 63 gives 6. Points beyond either end are clamped to the range.
int TTrackBar::PositionAt(int x) const {
  const int span = std::max(max_ - min_, 1);
  const int usable = std::max(Width() - 2 * kChannelMargin, 1);
  const long long v = min_ + (static_cast<long long>(x - kChannelMargin) * span + usable / 2) / usable;
  return static_cast<int>(std::clamp<long long>(v, min_, std::max(min_, max_)));
}

void TTrackBar::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // The switch runs after the inherited handler, so a key that it set to 0 scrolls nothing. Keys
  // handled here are set to 0 in turn.
  switch (Key) {
    case VK_LEFT: case VK_UP: UserScroll(position_ - lineSize_); break;
    case VK_RIGHT: case VK_DOWN: UserScroll(position_ + lineSize_); break;
    case VK_PRIOR: UserScroll(position_ - pageSize_); break;
    case VK_NEXT: UserScroll(position_ + pageSize_); break;
    case VK_HOME: UserScroll(min_); break;
    case VK_END: UserScroll(max_); break;
    default: return;
  }
  Key = 0;
}

void TTrackBar::KeyUp(Word& Key, TShiftState Shift) {
  (void)Shift;
  switch (Key) {
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
      Changed();  // the end of a keyboard scroll is a notification of its own
      Key = 0;
      break;
    default: break;
  }
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  SetFocus();
  const TRect t = ThumbRect();
  auto* w = static_cast<TrackWidget*>(WidgetOf(this));
  if (X >= t.Left && X < t.Right && Y >= t.Top && Y < t.Bottom) {
    tracking_ = true;
    // Remembers how far from the thumb's centre it was grabbed, so it does not jump on the first
    // move. Grabbed at 60 with its centre at 58, the offset is 2, and a move to 70 is read as 68.
    grabOffset_ = X - (t.Left + kThumbWidth / 2);
    Invalidate();
    return;
  }
  w->pageTarget = X;
  w->PageTowards();
  // Started after the first page, since PageTowards sets the quick pace and would otherwise cut
  // the first wait short.
  w->repeat.start(kFirstDelayMs);
}

void TTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  auto* w = static_cast<TrackWidget*>(WidgetOf(this));
  // While the groove is held the target follows the pointer, so paging can go further or turn
  // back.
  if (w->repeat.isActive()) w->pageTarget = X;
  if (!tracking_) return;
  const int v = PositionAt(X - grabOffset_);
  if (v != position_) UserScroll(v);
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  auto* w = static_cast<TrackWidget*>(WidgetOf(this));
  // Both states are read before they are cleared below. Releasing a dragged thumb notifies twice,
  // once with the final position and once for the end of the scroll; releasing after paging
  // notifies once.
  const bool wasTracking = tracking_;
  const bool wasPaging = w->repeat.isActive() || Button == TMouseButton::mbLeft;
  w->repeat.stop();
  tracking_ = false;
  if (Button == TMouseButton::mbLeft) {
    if (wasTracking) UserScroll(position_);  // the thumb's final position
    if (wasTracking || wasPaging) Changed();  // end of the scroll
    Invalidate();
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}
