#include "PortalRequest_p.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "Program.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Tokens name request objects per connection, and every request shares the one connection.
unsigned& TokensIssued() {
  static unsigned issued = 0;
  return issued;
}

bool ReadMap(const QVariant& v, QVariantMap& map) {
  if (v.metaType() != QMetaType::fromType<QDBusArgument>()) return false;
  const QDBusArgument arg = v.value<QDBusArgument>();
  if (arg.currentSignature() != QLatin1String("a{sv}")) return false;
  arg >> map;
  return true;
}

}  // namespace

const QLoggingCategory& PickLog() {
  // The layer has no name of its own: the category takes the program's.
  static const QByteArray name = QByteArray::fromStdString(Program().Name + ".pick");
  static const QLoggingCategory category(name.constData(), QtWarningMsg);
  return category;
}

QString PortalParentWindow(QWidget* window) {
  if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
    return QStringLiteral("x11:") + QString::number(window->window()->winId(), 16);
  // A native Wayland window would need an exported xdg-foreign handle, which
  // the toolkit does not hand out; the portal takes an empty name as none.
  return {};
}

void PortalRequest::Start(QWidget* Window, const QString& Method, const QVariantMap& Options, uint MinVersion,
                          Done OnDone) {
  Abandon();
  pending_ = true;
  window_ = Window;
  hasWindow_ = Window != nullptr;
  method_ = Method;
  options_ = Options;
  minVersion_ = MinVersion;
  done_ = std::move(OnDone);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    // Told from the event loop, as every other outcome is.
    QTimer::singleShot(0, this, [this, serial = serial_] {
      if (serial == serial_ && pending_) Finish(PortalOutcome::Unavailable, {});
    });
    return;
  }
  QDBusMessage get = QDBusMessage::createMethodCall(kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kScreenshot << QStringLiteral("version");
  Watch(bus.asyncCall(get), [this](const QDBusMessage& reply) { VersionKnown(reply); });
}

void PortalRequest::Response(const QDBusMessage& m) {
  if (!pending_ || m.path() != requestPath_) return;
  // Anything but the documented shape is a failure.
  const QList<QVariant> args = m.arguments();
  QVariantMap results;
  if (args.size() != 2 || args[0].metaType() != QMetaType::fromType<uint>() || !ReadMap(args[1], results)) {
    Finish(PortalOutcome::Failed, {});
    return;
  }
  switch (args[0].toUInt()) {
    case 0: Finish(PortalOutcome::Answered, results); break;
    case 1: Finish(PortalOutcome::Cancelled, {}); break;
    default: Finish(PortalOutcome::Failed, {}); break;
  }
}

// Runs onReply with the call's reply unless its request was dropped or answered meanwhile.
template <class F>
void PortalRequest::Watch(const QDBusPendingCall& call, F onReply) {
  auto* watcher = new QDBusPendingCallWatcher(call, this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, onReply, serial = serial_](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (serial == serial_ && pending_) onReply(w->reply());
          });
}

void PortalRequest::VersionKnown(const QDBusMessage& reply) {
  // No portal, no Screenshot interface, or one too old for the method.
  const QList<QVariant> args = reply.arguments();
  const QVariant version = args.size() == 1 && args[0].metaType() == QMetaType::fromType<QDBusVariant>()
                               ? args[0].value<QDBusVariant>().variant()
                               : QVariant();
  if (reply.type() != QDBusMessage::ReplyMessage || version.metaType() != QMetaType::fromType<uint>() ||
      version.toUInt() < minVersion_) {
    Finish(PortalOutcome::Unavailable, {});
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString token = QString::fromStdString(Program().Name + "%1").arg(++TokensIssued());
  QString sender = bus.baseService();
  if (sender.startsWith(u':')) sender.remove(0, 1);
  sender.replace(u'.', u'_');
  // Listening before asking: a quick answer may come before the call returns.
  Subscribe(kObject + QStringLiteral("/request/") + sender + u'/' + token);
  QVariantMap options = options_;
  options.insert(QStringLiteral("handle_token"), token);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenshot, method_);
  call << PortalParentWindow(window_) << options;
  Watch(bus.asyncCall(call), [this](const QDBusMessage& r) { Asked(r); });
}

void PortalRequest::Asked(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage) {
    Finish(PortalOutcome::Failed, {});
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

void PortalRequest::Subscribe(const QString& path) {
  requestPath_ = path;
  QDBusConnection::sessionBus().connect(kService, path, kRequest, QStringLiteral("Response"), this,
                                        SLOT(Response(QDBusMessage)));
}

void PortalRequest::Unsubscribe() {
  if (requestPath_.isEmpty()) return;
  QDBusConnection::sessionBus().disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                                           SLOT(Response(QDBusMessage)));
  requestPath_.clear();
}

void PortalRequest::Abandon() {
  ++serial_;
  if (!pending_) return;
  pending_ = false;
  const QString path = requestPath_;
  Unsubscribe();
  if (!path.isEmpty())
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(kService, path, kRequest, QStringLiteral("Close")));
}

void PortalRequest::Finish(PortalOutcome outcome, const QVariantMap& results) {
  pending_ = false;
  ++serial_;
  Unsubscribe();
  if (hasWindow_ && (!window_ || !window_->isVisible())) {  // nobody waits for it any more
    qCInfo(PickLog, "the portal's answer to %s is dropped: the window that asked has closed", qPrintable(method_));
    return;
  }
  // A copy: the handler may free this request.
  Done done = done_;
  if (done) done(outcome, results);
}
