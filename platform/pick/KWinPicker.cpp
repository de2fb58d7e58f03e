/*
 * Asks KWin's colour picker over the session bus for one colour and tells the handler given to
 * Start how it went. The call does not block: Start returns at once, and Answered later sorts the
 * reply into picked, cancelled, absent or failed. The members serial_ and pending_ decide whether
 * a reply still belongs to the current pick.
 */
#include "KWinPicker_p.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <limits>

namespace {

// D-Bus's own "no limit": the pick is on the screen until the user ends it.
constexpr int kNoLimit = std::numeric_limits<int>::max();

}  // namespace

void KWinPicker::Start(Done OnDone) {
  Abandon();
  done_ = std::move(OnDone);
  pending_ = true;
  const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/ColorPicker"),
                                                           QStringLiteral("org.kde.kwin.ColorPicker"), QStringLiteral("pick"));
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kNoLimit), this);
  // The lambda holds the serial of its own call, so a reply that comes after serial_ has moved on
  // is dropped. The watcher is still emitting its signal here, hence deleteLater.
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial = serial_](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    if (serial == serial_ && pending_) Answered(w->reply());
  });
}

// The pick is closed before the handler runs, and no member is touched after it.
void KWinPicker::Answered(const QDBusMessage& reply) {
  pending_ = false;
  ++serial_;
  Done done = done_;  // a copy: the handler may free this
  if (!done) return;
  if (reply.type() == QDBusMessage::ErrorMessage) {
    const QString error = reply.errorName();
    if (error == QLatin1String("org.kde.kwin.ColorPicker.Error.Cancelled")) {
      done(KWinPickOutcome::Cancelled, 0, {});
      return;
    }
    // These errors mean that nothing on the bus takes the call, which is kept apart from a picker
    // that failed.
    for (const char* absent : {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
                               "org.freedesktop.DBus.Error.UnknownObject", "org.freedesktop.DBus.Error.UnknownInterface",
                               "org.freedesktop.DBus.Error.UnknownMethod"})
      if (error == QLatin1String(absent)) {
        done(KWinPickOutcome::Absent, 0, "KWin offers no colour picker");
        return;
      }
    done(KWinPickOutcome::Failed, 0, "KWin's colour picker answered " + error.left(80).toStdString() + ": " +
                                         reply.errorMessage().left(120).toStdString());
    return;
  }
  // The colour as KWin sends it: a structure of one 32-bit ARGB value.
  const QList<QVariant> args = reply.arguments();
  // Qt hands over a structure still packed; its signature is checked before it is unpacked.
  if (args.size() == 1 && args[0].metaType() == QMetaType::fromType<QDBusArgument>()) {
    const QDBusArgument arg = args[0].value<QDBusArgument>();
    if (arg.currentSignature() == QLatin1String("(u)")) {
      uint argb = 0;
      arg.beginStructure();
      arg >> argb;
      arg.endStructure();
      // QRgb has the same layout, so 0xFFFF8000 is red 255, green 128, blue 0.
      done(KWinPickOutcome::Picked, QRgb(argb), {});
      return;
    }
  }
  done(KWinPickOutcome::Failed, 0, "KWin's colour picker answered with no colour");
}
