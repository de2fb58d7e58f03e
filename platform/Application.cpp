#include "Application.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QGroupBox>
#include <QStyleOption>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "Bevel_p.h"
#include "Clipboard.h"
#include "DeviceContext_p.h"
#include "Forms.h"
#include "QtHost_p.h"
#include "WinApi_p.h"

void InitializeFonts();        // Fonts.cpp

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// ---- application ---------------------------------------------------------------

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
  if (!qApp) {
    new QApplication(argc, argv);
    ownsToolkit_ = true;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  Application = this;
  Screen = new TScreen(this);
}

TApplication::~TApplication() {
  DestroyComponents();
  if (keepClipboard_) KeepClipboardAfterExit();
  Screen = nullptr;
  if (Application == this) Application = nullptr;
  if (ownsToolkit_) delete qApp;
}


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

// The program keeps nothing between runs, but Qt's own dialogs remember state
// (the colour dialog its custom colours) in the user's settings. Their
// user-scope settings go to a place that can be neither read nor created.
constexpr const char* kNoSettings = "/proc/velmora-keeps-no-settings";

// The window's icon goes to the X server with every picture it holds, and the
// 128-pixel one alone is 64 kB: on an unscaled screen that transfer was a
// tenth of the start. So the larger pictures come only where they are drawn:
// up to the first size that covers the 48-pixel slot at the screen's ratio.
QIcon ProgramIcon(qreal ratio) {
  QIcon icon;
  constexpr int kLargestUnscaled = 48;  // px
  for (int size : {16, 32, 48, 64, 128}) {
    // Each picture is drawn for its size, not scaled from another.
    icon.addPixmap(QPixmap::fromImage(ReadPng(QStringLiteral(":/icon%1.png").arg(size))));
    if (size >= kLargestUnscaled * ratio) break;
  }
  return icon;
}

void TApplication::Initialize() {
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QString::fromLatin1(kNoSettings));
  QApplication::setStyle(new ClassicMetricsStyle);
  InitializeFonts();
  QApplication::setWindowIcon(ProgramIcon(qApp->devicePixelRatio()));
}

void TApplication::SetTitle(const String& t) {
  title_ = t;
  // Not the display name: the toolkit would append that to every window caption.
  QGuiApplication::setApplicationName(QString::fromStdU16String(t));
}

void CloseOnTerminationSignals();  // Signals.cpp
void CloseWhenMainWindowDestroyed();  // Forms.cpp

void TApplication::Run() {
  CloseOnTerminationSignals();
  CloseWhenMainWindowDestroyed();
  if (mainForm_) mainForm_->Show();
  if (!terminated_) QApplication::exec();
}

void TApplication::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() {
  terminated_ = true;
  QApplication::quit();
}

// ---- screen ---------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  // The standard slots hold the desktop's own cursors.
  for (TCursor n : {crDefault, crArrow, crCross, crIBeam, crDrag, crNoDrop, crHandPoint})
    cursors_[n] = RegisterCursor(ToQCursor(n));
}

TScreen::~TScreen() {
  for (auto& [n, h] : cursors_) DestroyCursor(h);
}

HCURSOR TScreen::Cursors(TCursor n) const {
  auto it = cursors_.find(n);
  return it == cursors_.end() ? 0 : it->second;
}

void TScreen::SetCursors(TCursor n, HCURSOR h) {
  if (HCURSOR old = Cursors(n); old && old != h) DestroyCursor(old);
  cursors_[n] = h;
}

void TScreen::SetCursor(TCursor n) {
  cursor_ = n;
  if (n == crDefault) RestoreWindowCursors();
  else ::SetCursor(Cursors(n));
}

// In physical pixels, as the pointer and the screen's pixels are.
int TScreen::Width() const { return NativeScreenGeometry(QGuiApplication::primaryScreen()).width(); }

int TScreen::Height() const { return NativeScreenGeometry(QGuiApplication::primaryScreen()).height(); }

