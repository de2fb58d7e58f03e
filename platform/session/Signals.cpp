// A terminal's Ctrl+C (SIGINT), a closing terminal or session (SIGHUP) and a
// plain kill (SIGTERM) are handed to the event loop: the signal handler only
// writes a byte to a pipe, and the loop runs what the caller asked for.
#include "Signals_p.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <utility>

namespace {

int wakePipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(wakePipe[1], &byte, 1);
  errno = saved;
}

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

void RunHandler() {
  char drain[64];
  while (read(wakePipe[0], drain, sizeof drain) > 0) {
  }
  if (Handler()) Handler()();
}

}  // namespace

std::function<void()> OnTerminationSignals(std::function<void()> handler) {
  std::function<void()> replaced = std::exchange(Handler(), std::move(handler));
  if (wakePipe[0] >= 0 || !qApp) return replaced;
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return replaced;
  auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { RunHandler(); });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  return replaced;
}
