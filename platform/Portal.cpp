// The desktop portal's colour pick over the session bus: the request's
// answer comes as a signal on an object of its own, whose path the program
// fixes in advance with a token, so it listens there before it asks.
#include "Portal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Forms.h"
#include "QtHost_p.h"
#include "Session.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
constexpr uint kPickColorVersion = 2;  // the first version of the interface with PickColor

// Tokens name request objects per connection, and every picker shares the one connection.
unsigned& TokensIssued() {
  static unsigned issued = 0;
  return issued;
}

// The window the portal's dialog belongs to, as the portal names windows.
QString ParentWindow(QWidget* window) {
  if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
    return QStringLiteral("x11:") + QString::number(window->window()->winId(), 16);
  // A native Wayland window would need an exported xdg-foreign handle, which
  // the toolkit does not hand out; the portal takes an empty name as none.
  return {};
}

bool ReadMap(const QVariant& v, QVariantMap& map) {
  if (v.metaType() != QMetaType::fromType<QDBusArgument>()) return false;
  const QDBusArgument arg = v.value<QDBusArgument>();
  if (arg.currentSignature() != QLatin1String("a{sv}")) return false;
  arg >> map;
  return true;
}

bool ReadColor(const QVariant& v, double& r, double& g, double& b) {
  if (v.metaType() != QMetaType::fromType<QDBusArgument>()) return false;
  const QDBusArgument arg = v.value<QDBusArgument>();
  if (arg.currentSignature() != QLatin1String("(ddd)")) return false;
  arg.beginStructure();
  arg >> r >> g >> b;
  arg.endStructure();
  return true;
}

// What an answer says. Anything but the documented shape is a failure.
TScreenPickResult ReadResponse(const QDBusMessage& m, TColor& color) {
  const QList<QVariant> args = m.arguments();
  QVariantMap results;
  if (args.size() != 2 || args[0].metaType() != QMetaType::fromType<uint>() || !ReadMap(args[1], results))
    return TScreenPickResult::spFailed;
  switch (args[0].toUInt()) {
    case 0: break;
    case 1: return TScreenPickResult::spCancelled;
    default: return TScreenPickResult::spFailed;
  }
  double r = 0, g = 0, b = 0;
  if (!ReadColor(results.value(QStringLiteral("color")), r, g, b) || !PortalColorToColor(r, g, b, color))
    return TScreenPickResult::spFailed;
  return TScreenPickResult::spPicked;
}

}  // namespace

// One request at a time: the version check, the call, then the answer.
class PortalClient : public QObject {
  Q_OBJECT

 public:
  explicit PortalClient(TScreenColorPicker* owner) : owner_(owner) {}
  ~PortalClient() override { Abandon(); }

  void Start(QWidget* window) {
    Abandon();
    pending_ = true;
    window_ = window;
    hasWindow_ = window != nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
      // Told from the event loop, as every other outcome is.
      QTimer::singleShot(0, this, [this, serial = serial_] {
        if (serial == serial_ && pending_) Finish(TScreenPickResult::spUnavailable, clBlack);
      });
      return;
    }
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"));
    get << kScreenshot << QStringLiteral("version");
    Watch(bus.asyncCall(get), [this](const QDBusMessage& reply) { VersionKnown(reply); });
  }

  bool Pending() const { return pending_; }

 public Q_SLOTS:
  void Response(const QDBusMessage& m) {
    if (!pending_ || m.path() != requestPath_) return;
    TColor color = clBlack;
    const TScreenPickResult result = ReadResponse(m, color);
    Finish(result, color);
  }

 private:
  // Runs onReply with the call's reply unless its request was dropped or answered meanwhile.
  template <class F>
  void Watch(const QDBusPendingCall& call, F onReply) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onReply, serial = serial_](QDBusPendingCallWatcher* w) {
              w->deleteLater();
              if (serial == serial_ && pending_) onReply(w->reply());
            });
  }

  void VersionKnown(const QDBusMessage& reply) {
    // No portal, no Screenshot interface, or one too old to pick colours.
    const QList<QVariant> args = reply.arguments();
    const QVariant version = args.size() == 1 && args[0].metaType() == QMetaType::fromType<QDBusVariant>()
                                 ? args[0].value<QDBusVariant>().variant()
                                 : QVariant();
    if (reply.type() != QDBusMessage::ReplyMessage || version.metaType() != QMetaType::fromType<uint>() ||
        version.toUInt() < kPickColorVersion) {
      Finish(TScreenPickResult::spUnavailable, clBlack);
      return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("velmora%1").arg(++TokensIssued());
    QString sender = bus.baseService();
    if (sender.startsWith(u':')) sender.remove(0, 1);
    sender.replace(u'.', u'_');
    // Listening before asking: a quick answer may come before the call returns.
    Subscribe(kObject + QStringLiteral("/request/") + sender + u'/' + token);
    QDBusMessage pick = QDBusMessage::createMethodCall(kService, kObject, kScreenshot, QStringLiteral("PickColor"));
    pick << ParentWindow(window_) << QVariantMap{{QStringLiteral("handle_token"), token}};
    Watch(bus.asyncCall(pick), [this](const QDBusMessage& r) { Asked(r); });
  }

  void Asked(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage) {
      Finish(TScreenPickResult::spFailed, clBlack);
      return;
    }
    // A portal that predates tokens answers on a path of its own choosing.
    const QList<QVariant> args = reply.arguments();
    if (args.size() == 1 && args[0].metaType() == QMetaType::fromType<QDBusObjectPath>()) {
      const QString path = args[0].value<QDBusObjectPath>().path();
      if (path != requestPath_) {
        Unsubscribe();
        Subscribe(path);
      }
    }
  }

  void Subscribe(const QString& path) {
    requestPath_ = path;
    QDBusConnection::sessionBus().connect(kService, path, kRequest, QStringLiteral("Response"), this,
                                          SLOT(Response(QDBusMessage)));
  }

  void Unsubscribe() {
    if (requestPath_.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                                             SLOT(Response(QDBusMessage)));
    requestPath_.clear();
  }

  // Drops the request under way; the portal is asked to close its dialog.
  void Abandon() {
    ++serial_;
    if (!pending_) return;
    pending_ = false;
    const QString path = requestPath_;
    Unsubscribe();
    if (!path.isEmpty())
      QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(kService, path, kRequest, QStringLiteral("Close")));
  }

  void Finish(TScreenPickResult result, TColor color) {
    pending_ = false;
    ++serial_;
    Unsubscribe();
    if (hasWindow_ && (!window_ || !window_->isVisible())) return;  // nobody waits for it any more
    // A copy: the handler may free the picker, and this client with it.
    TScreenPickEvent onPick = owner_->OnPick;
    if (onPick) onPick(owner_, result, color);
  }

  TScreenColorPicker* owner_;
  QPointer<QWidget> window_;
  bool hasWindow_ = false;
  bool pending_ = false;
  quint64 serial_ = 0;   // bumped whenever a request ends: replies that belong to an older one are dropped
  QString requestPath_;  // where the answer to the request under way comes, once asked
};

struct TScreenColorPicker::Impl {
  explicit Impl(TScreenColorPicker* owner) : client(owner) {}
  PortalClient client;
};

TScreenColorPicker::TScreenColorPicker(TComponent* AOwner) : TComponent(AOwner), d_(std::make_unique<Impl>(this)) {}
TScreenColorPicker::~TScreenColorPicker() = default;

bool TScreenColorPicker::Needed() { return WaylandSession(); }

void TScreenColorPicker::Execute(TForm* Window) { d_->client.Start(Window ? WidgetOf(Window) : nullptr); }

bool TScreenColorPicker::Pending() const { return d_->client.Pending(); }

bool PortalColorToColor(double Red, double Green, double Blue, TColor& Color) {
  if (std::isnan(Red) || std::isnan(Green) || std::isnan(Blue)) return false;
  auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  Color = RGB(channel(Red), channel(Green), channel(Blue));
  return true;
}

#include "Portal.moc"
