#include "ClassicStyle_p.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

#include "Bevel_p.h"
#include "Contrast.h"

namespace {
// The desktop's own style, with the tighter metrics of the classic controls the
// layouts were designed with, so captions fit the sizes they were given.
class ClassicMetricsStyle : public QProxyStyle {
 public:
  ClassicMetricsStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    switch (m) {
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing: return 4;   // px between the box and its caption
      case PM_IndicatorWidth: case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth: case PM_ExclusiveIndicatorHeight: return 13;  // px
      default: return QProxyStyle::pixelMetric(m, o, w);
    }
  }
  // A group box's frame is the classic etched one, a sunken ring with a
  // raised one inside: drawn here rather than from the style's picture, whose
  // loading made the toolkit load every image plugin it has at start.
  void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    if (e == PE_FrameFocusRect && o) {
      FocusFrame(o, p, w);
      return;
    }
    if (e == PE_PanelButtonCommand && o && (o->state & State_HasFocus)) {
      // The classic focus frame inside the button is the one mark of its
      // keyboard focus, not the base style's coloured outline as well.
      if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(o)) {
        QStyleOptionButton plain(*b);
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(e, &plain, p, w);
        return;
      }
    }
    if (e != PE_FrameGroupBox || !o) {
      QProxyStyle::drawPrimitive(e, o, p, w);
      return;
    }
    const QColor shadow = o->palette.color(QPalette::Dark), light = o->palette.color(QPalette::Light);
    auto fill = [p](const TRect& side, const QColor& c) { p->fillRect(QRect(side.Left, side.Top, side.Width(), side.Height()), c); };
    // The frame starts under the title, where the style's own frame starts.
    constexpr int kTitleGap = 3;  // px
    const auto* box = qobject_cast<const QGroupBox*>(w);
    const bool titled = !box || !box->title().isEmpty();
    const int top = titled ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight, o, w), o->fontMetrics.height()) + kTitleGap
                           : kTitleGap;
    const QRect r = o->rect.adjusted(0, top, 0, 0);
    Frame3D(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), BF_RECT, shadow, light, fill);
    Frame3D(Rect(r.left() + 1, r.top() + 1, r.right(), r.bottom()), BF_RECT, light, shadow, fill);
  }

 private:
  // Keyboard focus only, as the base style shows it: a click leaves no frame
  // until the keyboard has moved the focus in the window. The colour behind
  // is the one the caller names, else the face the control draws on.
  static void FocusFrame(const QStyleOption* o, QPainter* p, const QWidget* w) {
    if (!(o->state & State_KeyboardFocusChange)) return;
    QColor behind;
    if (const auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(o)) behind = f->backgroundColor;
    if (!behind.isValid()) {
      const QPalette::ColorRole face = qobject_cast<const QPushButton*>(w) ? QPalette::Button
                                       : qobject_cast<const QLineEdit*>(w) ? QPalette::Base
                                                                           : QPalette::Window;
      behind = o->palette.color(face);
    }
    DrawFocusFrame(*p, o->rect, behind);
  }
};
}  // namespace

QStyle* MakeClassicMetricsStyle() { return new ClassicMetricsStyle; }

bool ShowsKeyboardFocus(const QWidget* w) {
  return w && w->hasFocus() && w->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void DrawFocusFrame(QPainter& p, const QRect& r, const QColor& behind) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const TColor under = RGB(behind.red(), behind.green(), behind.blue());
  const QColor dot = BlackOrWhiteOn(under) == clBlack ? QColor(Qt::black) : QColor(Qt::white);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  // One logical pixel each, so a scaled screen shows each dot as the block of
  // device pixels it covers.
  const auto put = [&](int x, int y) {
    if (((x + y) & 1) == 0) p.fillRect(QRect(x, y, 1, 1), dot);
  };
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  for (int x = l; x <= rt; ++x) {
    put(x, t);
    if (b > t) put(x, b);
  }
  for (int y = t + 1; y < b; ++y) {
    put(l, y);
    if (rt > l) put(rt, y);
  }
  p.restore();
}
