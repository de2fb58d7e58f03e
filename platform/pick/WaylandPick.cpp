// The pick on a Wayland session, in this order: one still image of the
// desktop to aim over (ScreenCapture, StillImageWindows); where none can be
// had, a one-click pick with no live colour: on KDE KWin's own
// (KWinPicker_p.h), else or failing that the desktop portal's. A pick that
// comes back "cancelled" when the user had nothing on the screen to call
// off failed: so the portal's on KDE when KWin's own is not there (the
// portal's KDE backend asks KWin for it), with what is known of why.
#include "WaylandPick.h"

#include <QDBusArgument>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Forms.h"
#include "KWinPicker_p.h"
#include "PortalRequest_p.h"
#include "Controls_p.h"
#include "ScreenCapture_p.h"
#include "Session.h"
#include "StillImageWindows_p.h"
#include "Cursors_p.h"

namespace {

constexpr uint kPickColorVersion = 2;  // the first version of the interface with PickColor

bool ReadColor(const QVariant& v, double& r, double& g, double& b) {
  if (v.metaType() != QMetaType::fromType<QDBusArgument>()) return false;
  const QDBusArgument arg = v.value<QDBusArgument>();
  if (arg.currentSignature() != QLatin1String("(ddd)")) return false;
  arg.beginStructure();
  arg >> r >> g >> b;
  arg.endStructure();
  return true;
}

// GNOME asks "Allow Applications to Take Screenshots?" in a dialog of the
// shell's that takes the pointer at once, between a click's press and its
// release; the release then never reaches the program, the toolkit keeps the
// pressed window as the target of every later move, and the still image
// would never see the pointer move. So the image is asked for once the
// button that started the pick is up, or after a second if its release went
// elsewhere.
constexpr int kReleaseWaitMs = 1000;

class ReleaseWait : public QObject {
 public:
  explicit ReleaseWait(std::function<void()> up) : up_(std::move(up)) {
    qApp->installEventFilter(this);
    QTimer::singleShot(kReleaseWaitMs, this, [this] { Up(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
      QTimer::singleShot(0, this, [this] { Up(); });  // after the release has been handled
    return false;
  }

 private:
  void Up() {
    if (!up_) return;
    qApp->removeEventFilter(this);
    auto up = std::move(up_);
    up_ = nullptr;
    up();
  }
  std::function<void()> up_;
};

}  // namespace

struct TScreenColorPicker::Impl {
  TScreenColorPicker* owner;
  ScreenCapture capture;
  StillImageWindows aim;
  KWinPicker kwinPick;
  PortalRequest pick;
  QPointer<QWidget> window;
  bool hasWindow = false;
  std::vector<std::string> known;  // why no image came, and why KWin's own pick did not serve
  bool kwinPickAbsent = false;
  std::unique_ptr<ReleaseWait> release;

  explicit Impl(TScreenColorPicker* o) : owner(o) {
    aim.OnAim = [this](DWORD sample) {
      TScreenAimEvent onAim = owner->OnAim;
      if (onAim) onAim(owner, ColorToRGB(static_cast<TColor>(sample)));
    };
    aim.OnEnd = [this](bool picked, DWORD sample) {
      Tell(picked ? TScreenPickResult::spPicked : TScreenPickResult::spCancelled,
           picked ? ColorToRGB(static_cast<TColor>(sample)) : clBlack);
    };
  }

  void Start(QWidget* w) {
    Abandon();
    window = w;
    hasWindow = w != nullptr;
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
      release = std::make_unique<ReleaseWait>([this] {
        release.release()->deleteLater();  // it is the caller
        Capture();
      });
      return;
    }
    Capture();
  }

  void Capture() {
    if (hasWindow && !window) return;
    capture.Start(window, [this](QImage image, const std::vector<std::string>& why) {
      known = why;
      Captured(std::move(image));
    });
  }

  void Abandon() {
    release.reset();
    capture.Abandon();
    kwinPick.Abandon();
    pick.Abandon();
    aim.End(false, false);  // dropped unheard: a new pick or the picker's end
  }

  void Captured(QImage image) {
    if (hasWindow && (!window || !window->isVisible())) {
      qCInfo(PickLog, "no aim: the window that asked has closed");
      return;
    }
    if (image.isNull()) {
      kwinPickAbsent = false;
      if (DesktopIs({"KDE"})) {
        qCInfo(PickLog, "KWin's own pick, with no still image");
        kwinPick.Start([this](KWinPickOutcome outcome, QRgb color, const std::string& why) {
          KWinPicked(outcome, color, why);
        });
        return;
      }
      PortalPick();
      return;
    }
    const TScreenPickOptions& o = owner->options_;
    StillImageWindows::Options options;
    options.SampleSize = o.Average;
    options.Magnifier = o.Magnifier;
    if (const QCursor* c = o.Cursor ? CursorOf(LoadCursorW(HInstance, o.Cursor)) : nullptr) options.Cursor = *c;
    if (TAimTextFormatter formatter = o.MagnifierText)
      options.Text = [formatter](DWORD sample) {
        const auto c = static_cast<DWORD>(ColorToRGB(static_cast<TColor>(sample)));
        // The image holds the values as captured: none is converted, none out of gamut.
        return QString::fromStdU16String(formatter(GetRValue(c), GetGValue(c), GetBValue(c), false));
      };
    if (!aim.Start(std::move(image), options))
      Tell(TScreenPickResult::spFailed, clBlack, "the session reports no screen to show the image of the desktop on");
  }

  void KWinPicked(KWinPickOutcome outcome, QRgb color, const std::string& why) {
    if (hasWindow && (!window || !window->isVisible())) return;
    switch (outcome) {
      case KWinPickOutcome::Picked: Tell(TScreenPickResult::spPicked, RGB(qRed(color), qGreen(color), qBlue(color))); return;
      case KWinPickOutcome::Cancelled: Tell(TScreenPickResult::spCancelled, clBlack); return;
      case KWinPickOutcome::Absent: kwinPickAbsent = true; break;
      case KWinPickOutcome::Failed: known.push_back(why); break;
    }
    qCInfo(PickLog, "KWin's own pick did not serve: %s", why.c_str());
    PortalPick();
  }

  // The portal's own one-click pick.
  void PortalPick() {
    qCInfo(PickLog, "the portal's own pick, with no still image");
    pick.Start(window, QStringLiteral("PickColor"), {}, kPickColorVersion,
               [this](PortalOutcome outcome, const QVariantMap& results) { Picked(outcome, results); });
  }

  void Picked(PortalOutcome outcome, const QVariantMap& results) {
    switch (outcome) {
      case PortalOutcome::Answered: {
        double r = 0, g = 0, b = 0;
        TColor color = clBlack;
        if (!ReadColor(results.value(QStringLiteral("color")), r, g, b) || !PortalColorToColor(r, g, b, color)) {
          Tell(TScreenPickResult::spFailed, clBlack);
          return;
        }
        Tell(TScreenPickResult::spPicked, color);
        return;
      }
      case PortalOutcome::Cancelled:
        // The portal's KDE backend answers "cancelled" at once when KWin
        // has no pick to show: nothing was on the screen to call off.
        if (kwinPickAbsent) Tell(TScreenPickResult::spFailed, clBlack);
        else Tell(TScreenPickResult::spCancelled, clBlack);
        return;
      case PortalOutcome::Failed: Tell(TScreenPickResult::spFailed, clBlack); return;
      case PortalOutcome::Unavailable: Tell(TScreenPickResult::spUnavailable, clBlack); return;
    }
  }

  void Tell(TScreenPickResult result, TColor color, std::string problem = {}) {
    if (hasWindow && (!window || !window->isVisible())) return;
    std::string why;
    for (const std::string& k : known) why += (why.empty() ? "" : "; ") + k;
    if (problem.empty() && result == TScreenPickResult::spUnavailable)
      problem = "picking from the screen on this Wayland session needs a way to take an image of the screen "
                "or the desktop portal, and neither could be found" + (why.empty() ? "" : ": " + why) +
                " (install " + ToUtf8(WhatPicksHere()) + ")";
    if (problem.empty() && result == TScreenPickResult::spFailed)
      problem = why.empty() ? "the desktop portal failed to pick a colour"
                            : "neither an image of the screen nor a colour pick could be had: " + why;
    // A copy: the handler may free the picker, and this with it.
    TScreenPickEvent onPick = owner->OnPick;
    if (onPick) onPick(owner, TScreenPickOutcome{result, color, std::move(problem)});
  }
};

TScreenColorPicker::TScreenColorPicker(TComponent* AOwner) : TComponent(AOwner), d_(std::make_unique<Impl>(this)) {}
// The aim's windows go unheard with it (StillImageWindows ends unheard).
TScreenColorPicker::~TScreenColorPicker() = default;

bool TScreenColorPicker::Needed() { return WaylandSession(); }

String TScreenColorPicker::WhatPicksHere() {
  if (DesktopIs({"GNOME", "Unity", "Budgie"})) return u"xdg-desktop-portal-gnome";
  // The portal's KDE backend cannot start without qtwayland5, and crashes
  // on every screenshot without plasma-workspace's QML modules.
  if (DesktopIs({"KDE"})) return u"xdg-desktop-portal-kde, plasma-workspace and qtwayland5";
  if (DesktopIs({"sway", "wlroots", "Hyprland", "river", "Wayfire", "labwc", "niri"}) || std::getenv("SWAYSOCK"))
    return u"grim";
  return u"xdg-desktop-portal and the portal of your desktop";
}

void TScreenColorPicker::Execute(TForm* Window) { d_->Start(Window ? WidgetOf(Window) : nullptr); }

bool TScreenColorPicker::Pending() const {
  return d_->release || d_->capture.Pending() || d_->aim.Active() || d_->kwinPick.Pending() || d_->pick.Pending();
}

bool TScreenColorPicker::Aiming() const { return d_->aim.Active(); }

bool PortalColorToColor(double Red, double Green, double Blue, TColor& Color) {
  if (std::isnan(Red) || std::isnan(Green) || std::isnan(Blue)) return false;
  auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  Color = RGB(channel(Red), channel(Green), channel(Blue));
  return true;
}
