// Layer-internal: one request to the desktop portal over the session bus.
// The request's answer comes as a signal on an object of its own, whose path
// the program fixes in advance with a token, so it listens there before it
// asks. Used by the colour pick and by the screenshot.
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class QDBusMessage;
class QDBusPendingCall;
class QWidget;

enum class PortalOutcome {
  Answered,     // code 0; the results come with it
  Cancelled,    // code 1: the user called it off
  Failed,       // any other code, a refused call, or an answer of the wrong shape
  Unavailable,  // no portal with the interface, or one older than the version asked
};

class PortalRequest : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(PortalOutcome, const QVariantMap& results)>;

  ~PortalRequest() override { Abandon(); }

  // Calls Method of the Screenshot interface over Window (may be null) with
  // the options (a handle token is added) once the interface's version is
  // at least MinVersion, and returns at once. Done runs from the event loop
  // with the outcome, unless the request was dropped or Window closed by
  // then. A new Start drops the request under way.
  void Start(QWidget* Window, const QString& Method, const QVariantMap& Options, uint MinVersion, Done OnDone);
  // Drops the request under way; the portal is asked to close its dialog.
  void Abandon();
  bool Pending() const { return pending_; }

 public Q_SLOTS:
  void Response(const QDBusMessage& m);

 private:
  template <class F>
  void Watch(const QDBusPendingCall& call, F onReply);
  void VersionKnown(const QDBusMessage& reply);
  void Asked(const QDBusMessage& reply);
  void Subscribe(const QString& path);
  void Unsubscribe();
  void Finish(PortalOutcome outcome, const QVariantMap& results);

  QPointer<QWidget> window_;
  bool hasWindow_ = false;
  bool pending_ = false;
  quint64 serial_ = 0;   // bumped whenever a request ends: replies that belong to an older one are dropped
  QString requestPath_;  // where the answer to the request under way comes, once asked
  QString method_;
  QVariantMap options_;
  uint minVersion_ = 0;
  Done done_;
};

// Which way each pick went (a still image from grim or from the portal, the
// portal's own pick, or nothing as its window had closed), one line a press
// on standard error as "NAME.pick: ...", NAME the program's. Off unless asked
// for, since a pick that works is no news: QT_LOGGING_RULES="NAME.pick.info=true".
const QLoggingCategory& PickLog();

// The window the portal's dialog belongs to, as the portal names windows.
QString PortalParentWindow(QWidget* window);
