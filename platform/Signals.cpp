// A terminal's Ctrl+C (SIGINT), a closing terminal or session (SIGHUP) and a
// plain kill (SIGTERM) end the program the way its close box does: the main
// window's close runs, and a copy on the clipboard is handed on at exit.
// The handler only writes a byte to a pipe; the event loop does the rest.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "Forms.h"

namespace {

int wakePipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(wakePipe[1], &byte, 1);
  errno = saved;
}

void CloseTheProgram() {
  char drain[64];
  while (read(wakePipe[0], drain, sizeof drain) > 0) {
  }
  if (!Application || Application->Terminated()) return;
  if (TForm* main = Application->MainForm()) main->Close();
  // A window that refuses to close does not keep a signalled program alive.
  if (!Application->Terminated()) Application->Terminate();
}

}  // namespace

void CloseOnTerminationSignals() {
  if (wakePipe[0] >= 0 || !qApp) return;
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { CloseTheProgram(); });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}
