#include "DisplayCheck.h"

#include <QtGlobal>
#include <QString>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Program.h"
#include "MessageQuote.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string XProblem(const std::string& display) {
  const std::string name = display.empty() ? Env("DISPLAY") : display;
  if (name.empty()) return "no display: DISPLAY is not set";
  int screen = 0;
  xcb_connection_t* c = xcb_connect(name.c_str(), &screen);
  const int error = xcb_connection_has_error(c);
  xcb_disconnect(c);
  // The toolkit would stop at a screen number the server does not have with
  // a message about its plugins.
  if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
    return "no such screen: the X display " + Quoted(name) + " has no screen " + std::to_string(screen);
  if (error != 0) return "no display: the X display " + Quoted(name) + " cannot be opened";
  return "";
}

std::string WaylandProblem() {
  const std::string name = Env("WAYLAND_DISPLAY").empty() ? "wayland-0" : Env("WAYLAND_DISPLAY");
  std::string path = name;
  if (name[0] != '/') {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return "no display: XDG_RUNTIME_DIR is not set, so no Wayland display can be found";
    path = runtime + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return "no display: the Wayland display's path is too long";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return ok ? "" : "no display: the Wayland display " + Quoted(name) + " cannot be opened";
}

}  // namespace

std::string MissingDisplay(const std::string& Platform, const std::string& Display) {
  // The platforms the toolkit will try, in its order: the option, its
  // variable (a list with ';'), else by the session.
  std::string names = Platform.empty() ? Env("QT_QPA_PLATFORM") : Platform;
  if (names.empty()) {
    const bool wayland = Env("XDG_SESSION_TYPE") == "wayland" || !Env("WAYLAND_DISPLAY").empty();
    if (!wayland && Env("DISPLAY").empty() && Display.empty())
      return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    names = wayland && Env("QT_QPA_PLATFORM").empty() ? "wayland;xcb" : "xcb";
  }
  std::string first;
  for (const std::string& entry : Split(names, ';')) {
    const std::string plugin = entry.substr(0, entry.find(':'));
    std::string problem;
    if (plugin == "xcb") problem = XProblem(Display);
    else if (plugin.rfind("wayland", 0) == 0) problem = WaylandProblem();
    if (problem.empty()) return "";  // this one opens, or it needs no display server
    if (first.empty()) first = problem;
  }
  return first;
}

namespace {

// The toolkit's line may hold what it was given (a -platform name, say): it
// is escaped and cut like any outside input, at a length its own words fit.
constexpr size_t kToolkitLine = 200;

QtMessageHandler previousHandler = nullptr;
std::vector<std::pair<QtMsgType, std::pair<std::string, QString>>> held;  // messages kept during the start
bool starting = false;

void DuringStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!starting) {
    if (previousHandler) previousHandler(type, context, message);
    return;
  }
  const std::string category = context.category ? context.category : "";
  if (type == QtFatalMsg) {
    // The toolkit's own warning says which display failed; its fatal
    // message is the paragraph about plugins.
    std::string why;
    for (const auto& [t, m] : held) {
      const bool display = m.first.rfind("qt.qpa.xcb", 0) == 0 || m.first.rfind("qt.qpa.wayland", 0) == 0;
      if (m.first.rfind("qt.qpa", 0) == 0)
        why = (display ? "no display: " : "the toolkit cannot start: ") + Escaped(m.second.toStdString(), kToolkitLine);
    }
    if (why.empty())
      why = "the toolkit cannot start: " + Escaped(message.section(QLatin1Char('\n'), 0, 0).toStdString(), kToolkitLine);
    std::fprintf(stderr, "%s: %s\n", Program().Name.c_str(), why.c_str());
    std::fflush(stderr);
    _exit(2);
  }
  held.push_back({type, {category, message}});
}

}  // namespace

void ExitQuietlyIfTheToolkitCannotStart() {
  starting = true;
  previousHandler = qInstallMessageHandler(DuringStart);
}

namespace {

// After the start, whatever the toolkit writes is escaped and cut like any
// outside input: its own warnings and a library's through it (libpng's
// about a file, a peer's answer) can carry bytes from outside.
constexpr size_t kToolkitMessage = 1000;

void QuotedAfterStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QString safe = QString::fromStdString(Escaped(message.toStdString(), kToolkitMessage));
  if (previousHandler) previousHandler(type, context, safe);
}

}  // namespace

void ToolkitStarted() {
  starting = false;
  qInstallMessageHandler(QuotedAfterStart);
  // What the toolkit said on the way goes where it would have gone.
  for (const auto& [type, m] : held) qt_message_output(type, QMessageLogContext(), m.second);
  held.clear();
}
