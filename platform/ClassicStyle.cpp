#include "ClassicStyle_p.h"

#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "Bevel_p.h"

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
};
}  // namespace

QStyle* MakeClassicMetricsStyle() { return new ClassicMetricsStyle; }
