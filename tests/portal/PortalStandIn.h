// A private session bus and the stand-in portal on it, for tests of the
// portal's colour pick. The toolkit's event loop turns while they start.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

#ifndef VELMORA_TEST_PORTAL
#error "VELMORA_TEST_PORTAL names the stand-in portal program"
#endif
#ifndef VELMORA_TEST_BUS_CONFIG
#error "VELMORA_TEST_BUS_CONFIG names the private bus's configuration"
#endif

// A dbus-daemon of the test's own; no service on it starts by itself.
class PrivateBus {
 public:
  ~PrivateBus() { Stop(); }
  // The bus's address, or empty when it did not start.
  QString Start() {
    daemon_.start(QStringLiteral("/usr/bin/dbus-daemon"),
                  {QStringLiteral("--config-file=" VELMORA_TEST_BUS_CONFIG), QStringLiteral("--print-address"),
                   QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
    if (!daemon_.waitForStarted(5000)) return {};
    QElapsedTimer clock;
    clock.start();
    while (!daemon_.canReadLine() && clock.elapsed() < 10000) daemon_.waitForReadyRead(100);
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return address_;
  }
  void Stop() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  QString Address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

// The stand-in portal (tests/portal/velmora-test-portal.cpp) on a bus.
class PortalStandIn {
 public:
  ~PortalStandIn() { Stop(); }
  // Starts it with its arguments and waits until it owns the portal's name.
  bool Start(const QString& busAddress, const QStringList& args) {
    Stop();
    lines_.clear();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(VELMORA_TEST_PORTAL), args);
    return process_.waitForStarted(5000) && WaitFor(QStringLiteral("ready"), 10000);
  }
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }
  // Answers the oldest request it holds back.
  void Answer(const QString& answer) {
    process_.write(("answer " + answer + "\n").toUtf8());
    process_.waitForBytesWritten(1000);
  }
  // Answers the oldest screenshot it holds back.
  void AnswerShot(const QString& answer) {
    process_.write(("shot " + answer + "\n").toUtf8());
    process_.waitForBytesWritten(1000);
  }
  // Every line it has said so far.
  QStringList Lines() {
    Read();
    return lines_;
  }
  // The requests so far: the request object's path and the parent window named.
  struct Request {
    QString path, parent;
  };
  std::vector<Request> Requests() {
    std::vector<Request> out;
    for (const QString& l : Lines())
      if (l.startsWith(QStringLiteral("request "))) {
        const QStringList parts = l.mid(8).split(u' ');
        out.push_back({parts.value(0), parts.value(1)});
      }
    return out;
  }
  // Waits, with the event loop turning, until some line starts with `prefix`, `count` times.
  bool WaitFor(const QString& prefix, int ms, int count = 1) {
    QElapsedTimer clock;
    clock.start();
    while (true) {
      int seen = 0;
      for (const QString& l : Lines())
        if (l.startsWith(prefix)) ++seen;
      if (seen >= count) return true;
      if (clock.elapsed() > ms) return false;
      QTest::qWait(10);
    }
  }

 private:
  void Read() {
    while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
  }
  QProcess process_;
  QStringList lines_;
};
