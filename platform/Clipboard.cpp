#include "Clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The last text this program put on the clipboard, to hand on at exit.
std::unique_ptr<String>& LastText() {
  static std::unique_ptr<String> last;
  return last;
}

class DesktopClipboard : public IClipboardBackend {
 public:
  bool Open() override { return QGuiApplication::clipboard() != nullptr; }
  bool SetText(const String& text) override {
    QClipboard* c = QGuiApplication::clipboard();
    const QString q = QString::fromStdU16String(text);
    c->setText(q, QClipboard::Clipboard);
    // Read back: what the desktop refused does not come back.
    if (c->text(QClipboard::Clipboard) != q) return false;
    LastText() = std::make_unique<String>(text);
    return true;
  }
  String Text() override {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text(QClipboard::Clipboard).toStdU16String() : String();
  }
  void Close() override {}
};

std::unique_ptr<IClipboardBackend>& Backend() {
  static std::unique_ptr<IClipboardBackend> backend;
  if (!backend) backend = std::make_unique<DesktopClipboard>();
  return backend;
}

}  // namespace

std::unique_ptr<IClipboardBackend> SetClipboardBackend(std::unique_ptr<IClipboardBackend> backend) {
  std::unique_ptr<IClipboardBackend> previous = std::move(Backend());
  Backend() = std::move(backend);
  return previous;
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

void TClipboard::Open() {
  if (openCount_ == 0 && !Backend()->Open()) throw EClipboardException("Cannot open clipboard");
  // Counted only after success, so a failed open needs no Close.
  ++openCount_;
}

void TClipboard::SetAsText(const String& text) {
  Open();
  const bool stored = Backend()->SetText(text);
  // Closed before the throw, so a refusal leaves the count balanced.
  Close();
  if (!stored) throw EClipboardException("The clipboard refused the text");
}

String TClipboard::AsText() {
  Open();
  String text = Backend()->Text();
  Close();
  return text;
}

void TClipboard::Close() {
  if (openCount_ == 0) return;
  // AsText inside a caller's Open goes 1, 2, 1 and leaves the backend open.
  if (--openCount_ == 0) Backend()->Close();
}

// ---- keeping the text after exit ------------------------------------------------

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

bool ClipboardManagerRuns(xcb_connection_t* c) {
  const xcb_atom_t manager = Atom(c, "CLIPBOARD_MANAGER");
  if (manager == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr);
  const bool runs = r && r->owner != XCB_NONE;
  std::free(r);
  return runs;
}

// Installed, the keeper sits in a private folder at a fixed place relative to
// the program's own; in the build tree, beside the program.
std::string KeeperPath() {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString& folder : {dir + QStringLiteral("/" VELMORA_KEEPER_FROM_BINDIR), dir}) {
    const QString path = QDir::cleanPath(folder + QStringLiteral("/velmora-clipkeeper"));
    if (QFileInfo(path).isExecutable()) return path.toStdString();
  }
  return {};
}

constexpr int kKeeperReadyMs = 3000;  // the longest the exit waits for the keeper to own the clipboard

// Starts the keeper detached from this process, hands it the text through a
// pipe and waits (boundedly) until it owns the clipboard.
void StartKeeper(const std::string& path, const QByteArray& utf8) {
  int in[2], ready[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(ready, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  const pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    setsid();
    if (fork() != 0) _exit(0);  // the keeper is re-parented, never our zombie
    dup2(in[0], STDIN_FILENO);
    dup2(ready[1], STDOUT_FILENO);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(ready[1]);
  if (child > 0) {
    const char* p = utf8.constData();
    qsizetype left = utf8.size();
    while (left > 0) {
      const ssize_t n = write(in[1], p, static_cast<size_t>(left));
      if (n <= 0) break;
      p += n;
      left -= n;
    }
    close(in[1]);
    waitpid(child, nullptr, 0);
    pollfd pfd{ready[0], POLLIN, 0};
    if (poll(&pfd, 1, kKeeperReadyMs) > 0) {
      char byte;
      [[maybe_unused]] ssize_t n = read(ready[0], &byte, 1);
    }
  } else {
    close(in[1]);
  }
  close(ready[0]);
}

}  // namespace

void KeepClipboardAfterExit() {
  if (!LastText() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || !clipboard->ownsClipboard()) return;  // another program took it since
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  if (ClipboardManagerRuns(c)) return;  // the toolkit hands it over as it shuts down
  const std::string path = KeeperPath();
  if (path.empty()) return;
  StartKeeper(path, QString::fromStdU16String(*LastText()).toUtf8());
}
