// Starting the clipboard keeper, which serves the copy on X11 after the
// program has gone (clipkeeper/).
#include "ClipboardKeeper_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "Clipboard.h"
#include "PipeWrite_p.h"
#include "Program.h"
#include "StartProgram_p.h"

std::string KeeperPath() {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString& folder : {dir + QStringLiteral("/" VELMORA_KEEPER_FROM_BINDIR), dir}) {
    const QString path = QDir::cleanPath(folder + QStringLiteral("/%1-clipkeeper").arg(QString::fromStdString(Program().Name)));
    if (QFileInfo(path).isExecutable()) return path.toStdString();
  }
  return {};
}

namespace {

constexpr int kKeeperReadyMs = 3000;  // the longest the exit waits for the keeper to own the clipboard

void ReportKeeperFailure(const std::string& path, const char* what) {
  if (path.empty())
    std::fprintf(stderr, "%s: no clipboard keeper was found; the copy ends with the program\n", Program().Name.c_str());
  else
    std::fprintf(stderr, "%s: the clipboard keeper %s %s; the copy ends with the program\n", Program().Name.c_str(),
                 path.c_str(), what);
}

}  // namespace

// Starts the keeper detached from this process, hands it the text through a
// pipe and waits (boundedly) until it owns the clipboard.
bool HandTextToKeeper(const std::string& path, const std::string& utf8) {
  if (path.empty() || access(path.c_str(), X_OK) != 0) {
    ReportKeeperFailure(path, "cannot be run");
    return false;
  }
  int in[2], ready[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    ReportKeeperFailure(path, "could not be started");
    return false;
  }
  if (pipe2(ready, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    ReportKeeperFailure(path, "could not be started");
    return false;
  }
  const char* const argv[] = {path.c_str(), nullptr};
  ProgramStart keeper;
  keeper.path = path.c_str();
  keeper.argv = argv;
  keeper.input = in[0];
  keeper.output = ready[1];
  keeper.detached = true;
  const bool started = StartProgram(keeper) == 0;
  close(in[0]);
  close(ready[1]);
  bool owned = false;
  if (started) {
    const bool written = WriteAllWithoutSigpipe(in[1], utf8);
    close(in[1]);
    pollfd pfd{ready[0], POLLIN, 0};
    char byte = 0;
    owned = written && poll(&pfd, 1, kKeeperReadyMs) > 0 && read(ready[0], &byte, 1) == 1;
  } else {
    close(in[1]);
  }
  close(ready[0]);
  if (!owned) ReportKeeperFailure(path, started ? "did not take the clipboard" : "could not be started");
  return owned;
}
