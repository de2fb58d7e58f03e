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
// With any --kwin-* argument it also stands in for KDE's compositor KWin
// (org.kde.KWin): its screenshot interface, each CaptureWorkspace taking
// the next --kwin-shot (none: KWin has no screenshot interface):
//   pixels     a 4 x 2 image of ARGB32 (premultiplied) at scale 2, written
//              whole to the pipe after the reply; pixel (x, y) is
//              0xFF000000 | 0x40 * x << 16 | 0x80 * y << 8 | 0x33
//   padded     the same pixels as RGBA8888 with rows 24 bytes apart
//   short      the reply, then 20 of the image's 32 bytes, then the pipe closed
//   stride     rows 8 bytes apart for 16 bytes of pixels
//   huge       32767 x 32767 pixels (4 GiB), and not one written
//   refuse     KWin's "not authorized"         cancelled  KWin's "cancelled"
// its colour pick, each taking the next --kwin-pick (none: no colour picker):
//   color=RRGGBB  that colour    cancel  KWin's "cancelled"    busy  another pick is on
// and --kwin-compositing TYPE, its compositing type (gl2, qpainter, none).
// Standard output says "ready" once the name is owned, "request PATH PARENT"
// for every colour pick, "screenshot PATH PARENT OPTIONS" for every
// screenshot, "closed PATH" when the program closes a request,
// "kwin-shot OPTIONS" for every KWin screenshot and "kwin-pick" for every
// KWin colour pick.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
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
  QStringList kwinShots, kwinPicks;
  QString compositing;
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

// ---- the stand-in KWin ----------------------------------------------------------------

// The next of a list of answers; the last one repeats.
QString Next(const QStringList& list, int& next) {
  return list.isEmpty() ? QString() : list[std::min(next++, static_cast<int>(list.size()) - 1)];
}

// Writes all of `bytes`, then closes the pipe.
void WriteAndClose(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n <= 0) break;
    done += n;
  }
  ::close(fd);
}

class KWinShot : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    if (m.interface() != QLatin1String("org.kde.KWin.ScreenShot2") || m.member() != QLatin1String("CaptureWorkspace"))
      return false;
    const QList<QVariant> args = m.arguments();
    QVariantMap options;
    if (args.size() == 2 && args[0].canConvert<QDBusArgument>()) args[0].value<QDBusArgument>() >> options;
    QStringList said;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
      said << it.key() + (it.value().toBool() ? QStringLiteral("=true") : QStringLiteral("=false"));
    Say(QStringLiteral("kwin-shot ") + said.join(u','));
    const int fd = args.size() == 2 ? ::dup(args[1].value<QDBusUnixFileDescriptor>().fileDescriptor()) : -1;
    const QString answer = Next(TheScript().kwinShots, next_);
    const auto fail = [&](const char* error) {
      if (fd >= 0) ::close(fd);
      c.send(m.createErrorReply(QString::fromLatin1(error), QStringLiteral("as told")));
      return true;
    };
    if (answer == QLatin1String("refuse")) return fail("org.kde.KWin.ScreenShot2.Error.NoAuthorized");
    if (answer == QLatin1String("cancelled")) return fail("org.kde.KWin.ScreenShot2.Error.Cancelled");
    uint width = 4, height = 2, stride = 16, format = 6;  // QImage::Format_ARGB32_Premultiplied
    QByteArray bytes;
    const auto pixel = [](uint x, uint y) { return 0xFF000000u | (0x40u * x) << 16 | (0x80u * y) << 8 | 0x33u; };
    if (answer == QLatin1String("padded")) {
      stride = 24;
      format = 17;  // QImage::Format_RGBA8888: bytes R, G, B, A
    } else if (answer == QLatin1String("stride")) {
      stride = 8;
    } else if (answer == QLatin1String("huge")) {
      width = height = 32767;
      stride = width * 4;
    } else if (answer != QLatin1String("pixels") && answer != QLatin1String("short")) {
      Say(QStringLiteral("unknown kwin shot ") + answer);
      return fail("org.freedesktop.DBus.Error.Failed");
    }
    if (answer != QLatin1String("huge"))
      for (uint y = 0; y < height; ++y) {
        QByteArray row;
        for (uint x = 0; x < width; ++x) {
          const uint p = pixel(x, y);
          if (format == 17) {
            row.append(char(p >> 16)).append(char(p >> 8)).append(char(p)).append(char(p >> 24));
          } else {
            row.append(reinterpret_cast<const char*>(&p), 4);
          }
        }
        row.resize(stride, '\0');
        bytes += row;
      }
    if (answer == QLatin1String("short")) bytes.truncate(20);
    const QVariantMap results{{QStringLiteral("type"), QStringLiteral("raw")}, {QStringLiteral("width"), width},
                              {QStringLiteral("height"), height},       {QStringLiteral("stride"), stride},
                              {QStringLiteral("format"), format},       {QStringLiteral("scale"), 2.0}};
    c.send(m.createReply(QVariant(results)));
    // As KWin does: the reply first, then the pixels.
    if (answer == QLatin1String("huge")) ::close(fd);
    else WriteAndClose(fd, bytes);
    return true;
  }

 private:
  int next_ = 0;
};

class KWinPick : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    if (m.interface() != QLatin1String("org.kde.kwin.ColorPicker") || m.member() != QLatin1String("pick")) return false;
    Say(QStringLiteral("kwin-pick"));
    const QString answer = Next(TheScript().kwinPicks, next_);
    if (answer.startsWith(QStringLiteral("color="))) {
      QDBusArgument color;
      color.beginStructure();
      color << (0xFF000000u | answer.mid(6).toUInt(nullptr, 16));
      color.endStructure();
      c.send(m.createReply(QVariant::fromValue(color)));
    } else if (answer == QLatin1String("cancel")) {
      c.send(m.createErrorReply(QStringLiteral("org.kde.kwin.ColorPicker.Error.Cancelled"), QStringLiteral("Color picking got cancelled")));
    } else {
      c.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("Color picking is already in progress")));
    }
    return true;
  }

 private:
  int next_ = 0;
};

class KWinCompositor : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    const QList<QVariant> args = m.arguments();
    if (m.interface() != QLatin1String("org.freedesktop.DBus.Properties") || m.member() != QLatin1String("Get") ||
        args.size() != 2 || args[1].toString() != QLatin1String("compositingType"))
      return false;
    c.send(m.createReply(QVariant::fromValue(QDBusVariant(TheScript().compositing))));
    return true;
  }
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
    else if (args[i] == QLatin1String("--kwin-shot") && i + 1 < args.size()) TheScript().kwinShots << args[++i];
    else if (args[i] == QLatin1String("--kwin-pick") && i + 1 < args.size()) TheScript().kwinPicks << args[++i];
    else if (args[i] == QLatin1String("--kwin-compositing") && i + 1 < args.size()) TheScript().compositing = args[++i];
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
  KWinShot kwinShot;
  KWinPick kwinPick;
  KWinCompositor compositor;
  const Script& script = TheScript();
  if (!script.kwinShots.isEmpty() || !script.kwinPicks.isEmpty() || !script.compositing.isEmpty()) {
    if ((!script.kwinShots.isEmpty() && !bus.registerVirtualObject(QStringLiteral("/org/kde/KWin/ScreenShot2"), &kwinShot)) ||
        (!script.kwinPicks.isEmpty() && !bus.registerVirtualObject(QStringLiteral("/ColorPicker"), &kwinPick)) ||
        (!script.compositing.isEmpty() && !bus.registerVirtualObject(QStringLiteral("/Compositor"), &compositor)) ||
        !bus.registerService(QStringLiteral("org.kde.KWin")))
      return 1;
  }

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
