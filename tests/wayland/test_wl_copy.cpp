// Handing the copy to wl-copy at exit, against stand-ins for wl-copy that
// behave as the real one does on each desktop: one that sets the clipboard
// and ends, one that has read the text but waits for the keyboard (GNOME,
// while its colour picker holds it), and ones that fail before or after
// reading. The exit is not held up by the waiting one, and standard error
// says "gone" only where the text is.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "StderrCapture.h"
#include "WaylandClipboard_p.h"

namespace {

TEST(WlCopyHandOver, TheExitWaitsOnlyUntilWlCopyHasTheTextAndSaysGoneOnlyWhenItIs) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString got = dir.filePath("got"), pid = dir.filePath("pid");
  const struct Case {
    const char* name;
    const char* body;  // the stand-in's shell script; it reads standard input into "got"
    bool handed, gone, said;
  } cases[] = {
      {"sets the clipboard and ends", "cat >\"$D/got\"\nexit 0\n", true, false, false},
      {"has the text and waits for the keyboard", "echo $$ >\"$D/pid\"\ncat >\"$D/got\"\nexec sleep 60\n", true,
       false, false},
      {"fails after reading", "cat >\"$D/got\"\nexit 1\n", false, true, true},
      {"fails before reading", "exit 1\n", false, true, true},
      {"never reads", "echo $$ >\"$D/pid\"\nexec sleep 60\n", false, false, true},
  };
  for (const Case& k : cases) {
    QFile::remove(got);
    QFile::remove(pid);
    const QString script = dir.filePath("wl-copy");
    QFile::remove(script);
    {
      QFile f(script);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("#!/bin/sh\nD='" + dir.path().toUtf8() + "'\n" + k.body);
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    bool handed = false;
    qint64 ms = 0;
    std::string said;
    {
      StderrCapture catcher;
      QElapsedTimer clock;
      clock.start();
      handed = HandToWlCopy("#336699", script.toLocal8Bit().constData());
      ms = clock.elapsed();
      said = catcher.Text();
    }
    std::printf("[ wl-copy   ] %s: %s after %lld ms%s%s", k.name, handed ? "handed over" : "not handed over",
                static_cast<long long>(ms), said.empty() ? "\n" : ", said: ", said.c_str());
    EXPECT_EQ(handed, k.handed) << k.name;
    EXPECT_EQ(said.find("gone") != std::string::npos, k.gone) << k.name << ": " << said;
    EXPECT_EQ(!said.empty(), k.said) << k.name << ": " << said;
    if (k.handed) {
      EXPECT_LT(ms, 1000) << k.name << ": the exit is not held up";
      QFile f(got);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k.name;
      EXPECT_EQ(f.readAll(), "#336699") << k.name;
    }
    // The stand-ins that wait are this test's to end.
    QFile p(pid);
    if (p.open(QIODevice::ReadOnly)) {
      const pid_t waiting = static_cast<pid_t>(p.readAll().trimmed().toInt());
      if (waiting > 0 && kill(waiting, SIGTERM) == 0) waitpid(waiting, nullptr, 0);
    }
  }
}

}  // namespace
