// Copying to the real X clipboard, read back by another program (xclip), and
// the copy outliving the program when "Close on selection" ends it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <memory>

#include "FakeClipboardManager.h"
#include "OstrelMain.h"
#include "X11Support.h"

namespace {

QString Paste(const char* target = nullptr) {
  QStringList args{"-o", "-selection", "clipboard"};
  if (target) args << "-t" << target;
  return QString::fromUtf8(RunTool("xclip", args));
}

struct ClipboardX11 : ::testing::Test {
  std::unique_ptr<TMainForm> form;
  void SetUp() override {
    form = std::make_unique<TMainForm>(nullptr);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  }
  void TearDown() override {
    form->Close();
    form.reset();
  }
  void SetRGB(int r, int g, int b) {
    form->UpDownR->SetPosition(r);
    form->UpDownG->SetPosition(g);
    form->UpDownB->SetPosition(b);
  }
  QString CopyForm(int index) {
    form->RadioGroup1->SetItemIndex(index);
    form->ColorPickBtnClick(form->ColorPickBtn);
    return Paste();
  }
};

TEST_F(ClipboardX11, SixFormsReadBackByAnotherProgram) {
  struct Case { int r, g, b; const char* forms[6]; } cases[] = {
      {1, 2, 3, {"#010203", "$00030201", "0x00030201", "&030201", "197121", "1,2,3"}},
      {255, 255, 255, {"#FFFFFF", "$00FFFFFF", "0x00FFFFFF", "&FFFFFF", "16777215", "255,255,255"}},
      {255, 128, 0, {"#FF8000", "$000080FF", "0x000080FF", "&0080FF", "33023", "255,128,0"}},
  };
  for (auto& k : cases) {
    SetRGB(k.r, k.g, k.b);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CopyForm(i).toStdString(), k.forms[i]) << "form " << i;
  }
}

TEST_F(ClipboardX11, StartUpTextsAndEditsCopiedAsShown) {
  EXPECT_EQ(CopyForm(0), "#000000");
  EXPECT_EQ(CopyForm(1), "$00000000");
  EXPECT_EQ(CopyForm(4), "0");
  form->UpDownR->SetPosition(255);
  form->EditG->SetText(u"");
  EXPECT_EQ(CopyForm(5), "255,,0");
  form->EditB->SetText(u"abc");
  EXPECT_EQ(CopyForm(5), "255,,abc");
}

TEST_F(ClipboardX11, OfferedAsUnicodeTextReplacingTheWholeClipboard) {
  RunTool("sh", {"-c", "printf '<b>x</b>' | xclip -selection clipboard -t text/html"});
  Settle(100);
  SetRGB(1, 2, 3);
  // A real click on the button.
  const TPoint p = form->ColorPickBtn->ClientToScreen(Point(32, 19));
  Xdotool({"mousemove", QString::number(p.X), QString::number(p.Y), "click", "1"});
  Settle();
  const QString targets = Paste("TARGETS");
  EXPECT_TRUE(targets.contains("UTF8_STRING")) << targets.toStdString();
  EXPECT_TRUE(targets.contains("STRING")) << targets.toStdString();
  EXPECT_FALSE(targets.contains("text/html")) << "the earlier content is gone";
  EXPECT_EQ(Paste("UTF8_STRING"), "#010203");
}

// Starts the real program, ticks "Close on selection" and presses "Copy to
// Clipboard"; returns how long the program took to end after the press (ms),
// or -1 when it did not end.
qint64 CopyAndCloseTheRealProgram() {
  QProcess app;
  app.start(VELMORA_BINARY, {});
  if (!app.waitForStarted()) return -1;
  const QString win = QString::fromUtf8(RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Velmora   v"}))
                          .trimmed()
                          .split('\n')
                          .first();
  EXPECT_FALSE(win.isEmpty());
  const QStringList geometry = QString::fromUtf8(RunTool("xdotool", {"getwindowgeometry", "--shell", win})).split('\n');
  int x = 0, y = 0;
  for (const QString& line : geometry) {
    if (line.startsWith("X=")) x = line.mid(2).toInt();
    if (line.startsWith("Y=")) y = line.mid(2).toInt();
  }
  Settle(300);
  // "Close on selection" at client (14, 200), "Copy to Clipboard" at (40, 159).
  Xdotool({"mousemove", QString::number(x + 14), QString::number(y + 200), "click", "1"});
  Settle(200);
  QElapsedTimer clock;
  clock.start();
  Xdotool({"mousemove", QString::number(x + 40), QString::number(y + 159), "click", "1"});
  // The event loop turning inside the tools may already have seen the end.
  const bool exited = app.state() == QProcess::NotRunning || app.waitForFinished(10000);
  if (!exited) {
    app.kill();
    app.waitForFinished();
    return -1;
  }
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
  return clock.elapsed();
}

QString Keepers() { return QString::fromUtf8(RunTool("pgrep", {"-x", "velmora-clipkee"})).trimmed(); }

// With no clipboard manager running, the text stays on the clipboard.
TEST(ClipboardAfterExit, CopyOutlivesTheProgramWithoutAManager) {
  const qint64 ms = CopyAndCloseTheRealProgram();
  ASSERT_GE(ms, 0) << "the program must end after the copy";
  EXPECT_LT(ms, 5000) << "the exit must not wait for an absent clipboard manager";
  EXPECT_EQ(Paste(), "#000000");
  EXPECT_EQ(Paste("UTF8_STRING"), "#000000");

  // The keeper ends by itself once another program takes the clipboard.
  EXPECT_FALSE(Keepers().isEmpty());
  RunTool("sh", {"-c", "printf other | xclip -selection clipboard"});
  for (int i = 0; i < 50 && !Keepers().isEmpty(); ++i) Settle(100);
  EXPECT_TRUE(Keepers().isEmpty());
  EXPECT_EQ(Paste(), "other");
}

// With a clipboard manager running, the text goes to the manager and no keeper starts.
TEST(ClipboardAfterExit, CopyGoesToARunningManager) {
  ASSERT_TRUE(Keepers().isEmpty());
  FakeClipboardManager manager;
  const qint64 ms = CopyAndCloseTheRealProgram();
  ASSERT_GE(ms, 0) << "the program must end after the copy";
  EXPECT_TRUE(manager.Saved());
  EXPECT_EQ(manager.Text(), "#000000");
  EXPECT_EQ(Paste("UTF8_STRING"), "#000000");
  EXPECT_TRUE(Keepers().isEmpty());
}

}  // namespace
