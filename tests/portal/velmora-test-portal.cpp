// A stand-in for the desktop portal, for tests on a private session bus: it
// owns org.freedesktop.portal.Desktop and answers colour picks as told.
//
//   velmora-test-portal [--version N] [--no-screenshot] [--answer A]... [--shot S]...
//
// Each colour pick takes the next --answer (the last one repeats):
//   color=R,G,B  a pick of that colour (channels 0..1)   cancel  code 1
//   error        code 2              refuse  the call itself fails
//   never        held until "answer A" comes on standard input
//   malformed answers: no-color color-ints color-pair color-text color-nan
//   code-text one-arg
// Each screenshot takes the next --shot the same way; with none it is refused:
//   file=PATH  the image at PATH (uri file://PATH)   cancel  code 1
//   error      code 2              refuse  the call itself fails
//   never      held until "shot A" comes on standard input
//   malformed answers: no-uri uri-number uri-remote
// Standard output says "ready" once the name is owned, "request PATH PARENT"
// for every colour pick, "screenshot PATH PARENT OPTIONS" for every
// screenshot and "closed PATH" when the program closes a request.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <deque>
#include <unistd.h>

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kRequestRoot = QStringLiteral("/org/freedesktop/portal/desktop/request");

void Say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

QVariant Structure(std::initializer_list<QVariant> fields) {
  QDBusArgument arg;
  arg.beginStructure();
  for (const QVariant& f : fields) {
    if (f.metaType() == QMetaType::fromType<double>()) arg << f.toDouble();
    else arg << f.toInt();
  }
  arg.endStructure();
  return QVariant::fromValue(arg);
}

QVariant DoubleTriple(double r, double g, double b) { return Structure({r, g, b}); }

// Sends the answer to one request; false when the answer is not one this program knows.
bool Answer(const QString& path, const QString& answer) {
  QDBusMessage m = QDBusMessage::createSignal(path, kRequestInterface, QStringLiteral("Response"));
  const QString color = QStringLiteral("color");
  if (answer.startsWith(QStringLiteral("color="))) {
    const QStringList parts = answer.mid(6).split(u',');
    if (parts.size() != 3) return false;
    m << 0u << QVariantMap{{color, DoubleTriple(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble())}};
  } else if (answer == QLatin1String("cancel")) {
    m << 1u << QVariantMap{};
  } else if (answer == QLatin1String("error")) {
    m << 2u << QVariantMap{};
  } else if (answer == QLatin1String("no-color")) {
    m << 0u << QVariantMap{{QStringLiteral("colour"), DoubleTriple(1, 0, 0)}};
  } else if (answer == QLatin1String("color-ints")) {
    m << 0u << QVariantMap{{color, Structure({1, 0, 0})}};
  } else if (answer == QLatin1String("color-pair")) {
    m << 0u << QVariantMap{{color, Structure({1.0, 0.0})}};
  } else if (answer == QLatin1String("color-text")) {
    m << 0u << QVariantMap{{color, QStringLiteral("red")}};
  } else if (answer == QLatin1String("color-nan")) {
    m << 0u << QVariantMap{{color, DoubleTriple(1, std::nan(""), 0)}};
  } else if (answer == QLatin1String("code-text")) {
    m << QStringLiteral("0") << QVariantMap{{color, DoubleTriple(1, 0, 0)}};
  } else if (answer == QLatin1String("one-arg")) {
    m << 0u;
  } else {
    return false;
  }
  return QDBusConnection::sessionBus().send(m);
}

// Sends the answer to one screenshot; false when the answer is not one this program knows.
bool AnswerShot(const QString& path, const QString& answer) {
  QDBusMessage m = QDBusMessage::createSignal(path, kRequestInterface, QStringLiteral("Response"));
  const QString uri = QStringLiteral("uri");
  if (answer.startsWith(QStringLiteral("file="))) m << 0u << QVariantMap{{uri, QStringLiteral("file://") + answer.mid(5)}};
  else if (answer == QLatin1String("cancel")) m << 1u << QVariantMap{};
  else if (answer == QLatin1String("error")) m << 2u << QVariantMap{};
  else if (answer == QLatin1String("no-uri")) m << 0u << QVariantMap{};
  else if (answer == QLatin1String("uri-number")) m << 0u << QVariantMap{{uri, 7}};
  else if (answer == QLatin1String("uri-remote")) m << 0u << QVariantMap{{uri, QStringLiteral("https://example.invalid/a.png")}};
  else return false;
  return QDBusConnection::sessionBus().send(m);
}

struct Script {
  QStringList answers;
  QStringList shots;
  int next = 0, nextShot = 0;
  QString TakeShot() {
    if (shots.isEmpty()) return QStringLiteral("refuse");
    const QString a = shots[std::min(nextShot, static_cast<int>(shots.size()) - 1)];
    ++nextShot;
    return a;
  }
  std::deque<QString> held;  // requests told to wait, oldest first
  std::deque<QString> heldShots;
  QString Take() {
    if (answers.isEmpty()) return QStringLiteral("never");
    const QString a = answers[std::min(next, static_cast<int>(answers.size()) - 1)];
    ++next;
    return a;
  }
};
Script& TheScript() {
  static Script s;
  return s;
}

// The request objects: the program may close a request it dropped.
class Requests : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    if (m.interface() != kRequestInterface || m.member() != QLatin1String("Close")) return false;
    // Still held: a test may answer it all the same, as a portal slow to close would.
    Say(QStringLiteral("closed ") + m.path());
    c.send(m.createReply());
    return true;
  }
};

class ScreenshotInterface : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
  Q_PROPERTY(uint version READ version)

 public:
  ScreenshotInterface(QObject* parent, uint version) : QDBusAbstractAdaptor(parent), version_(version) {}
  uint version() const { return version_; }

 public Q_SLOTS:
  QDBusObjectPath PickColor(const QString& parent, const QVariantMap& options, const QDBusMessage& call) {
    QString sender = call.service().mid(1);
    sender.replace(u'.', u'_');
    const QString token = options.value(QStringLiteral("handle_token")).toString();
    const QString path = kRequestRoot + u'/' + sender + u'/' + (token.isEmpty() ? QStringLiteral("t") : token);
    Say(QStringLiteral("request ") + path + u' ' + parent);
    const QString answer = TheScript().Take();
    if (answer == QLatin1String("refuse")) {
      call.setDelayedReply(true);
      QDBusConnection::sessionBus().send(
          call.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"), QStringLiteral("refused")));
      return {};
    }
    // The answer goes out before the call's own reply, as a quick portal's may.
    if (answer == QLatin1String("never")) TheScript().held.push_back(path);
    else if (!Answer(path, answer)) Say(QStringLiteral("unknown answer ") + answer);
    return QDBusObjectPath(path);
  }

  QDBusObjectPath Screenshot(const QString& parent, const QVariantMap& options, const QDBusMessage& call) {
    QString sender = call.service().mid(1);
    sender.replace(u'.', u'_');
    const QString token = options.value(QStringLiteral("handle_token")).toString();
    const QString path = kRequestRoot + u'/' + sender + u'/' + (token.isEmpty() ? QStringLiteral("t") : token);
    QStringList said;
    for (const QString& key : {QStringLiteral("interactive"), QStringLiteral("modal")})
      if (options.contains(key)) said << key + (options.value(key).toBool() ? QStringLiteral("=true") : QStringLiteral("=false"));
    Say(QStringLiteral("screenshot ") + path + u' ' + parent + u' ' + said.join(u','));
    const QString answer = TheScript().TakeShot();
    if (answer == QLatin1String("refuse")) {
      call.setDelayedReply(true);
      QDBusConnection::sessionBus().send(
          call.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotAllowed"), QStringLiteral("refused")));
      return {};
    }
    if (answer == QLatin1String("never")) TheScript().heldShots.push_back(path);
    else if (!AnswerShot(path, answer)) Say(QStringLiteral("unknown shot ") + answer);
    return QDBusObjectPath(path);
  }

 private:
  uint version_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  uint version = 2;
  bool screenshot = true;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--version") && i + 1 < args.size()) version = args[++i].toUInt();
    else if (args[i] == QLatin1String("--no-screenshot")) screenshot = false;
    else if (args[i] == QLatin1String("--answer") && i + 1 < args.size()) TheScript().answers << args[++i];
    else if (args[i] == QLatin1String("--shot") && i + 1 < args.size()) TheScript().shots << args[++i];
    else {
      std::fprintf(stderr, "velmora-test-portal: unknown argument %s\n", qPrintable(args[i]));
      return 2;
    }
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return 1;
  QObject desktop;
  if (screenshot) new ScreenshotInterface(&desktop, version);
  Requests requests;
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &desktop) ||
      !bus.registerVirtualObject(kRequestRoot, &requests, QDBusConnection::SubPath) ||
      !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
    return 1;

  // "answer A" on standard input answers the oldest held colour pick, "shot A"
  // the oldest held screenshot.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[256];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
      input.setEnabled(false);
      return;
    }
    pending.append(buf, n);
    for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1)) {
      const QString line = QString::fromUtf8(pending.left(nl));
      const bool shot = line.startsWith(QStringLiteral("shot "));
      std::deque<QString>& held = shot ? TheScript().heldShots : TheScript().held;
      if ((!shot && !line.startsWith(QStringLiteral("answer "))) || held.empty()) {
        Say(QStringLiteral("nothing to answer"));
        continue;
      }
      const QString path = held.front();
      held.pop_front();
      const QString answer = line.mid(shot ? 5 : 7);
      if (!(shot ? AnswerShot(path, answer) : Answer(path, answer))) Say(QStringLiteral("unknown answer ") + answer);
    }
  });
  Say(QStringLiteral("ready"));
  return app.exec();
}

#include "velmora-test-portal.moc"
