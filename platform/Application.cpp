#include "Application.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QScreen>
#include <QSettings>
#include <cmath>

#include "Clipboard.h"
#include "Forms.h"
#include "QtHost_p.h"
#include "WinApi_p.h"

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

void InitializeFonts();  // Fonts.cpp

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
};
}  // namespace

// The program keeps nothing between runs, but Qt's own dialogs remember state
// (the colour dialog its custom colours) in the user's settings. Their
// user-scope settings go to a place that can be neither read nor created.
constexpr const char* kNoSettings = "/proc/velmora-keeps-no-settings";

void TApplication::Initialize() {
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QString::fromLatin1(kNoSettings));
  QApplication::setStyle(new ClassicMetricsStyle);
  InitializeFonts();
  QIcon icon;
  // The larger pictures serve scaled screens; each is drawn for its size.
  for (int size : {16, 32, 48, 64, 128}) icon.addFile(QStringLiteral(":/icon%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
}

void TApplication::SetTitle(const String& t) {
  title_ = t;
  // Not the display name: the toolkit would append that to every window caption.
  QGuiApplication::setApplicationName(QString::fromStdU16String(t));
}

void CloseOnTerminationSignals();  // Signals.cpp

void TApplication::Run() {
  CloseOnTerminationSignals();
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

