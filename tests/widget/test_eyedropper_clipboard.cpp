// The eyedropper's drag and ticks with a screen of the test's own, and the
// copy's failure path, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <memory>
#include <vector>

#include "Clipboard.h"
#include "StderrCapture.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "WinApi.h"
#include "ClipboardKeeper_p.h"
#include "Controls_p.h"

namespace {

// A screen whose every pixel has one colour, or none at all.
struct UniformScreen : IScreenReader {
  DWORD color;
  explicit UniformScreen(DWORD c) : color(c) {}
  DWORD Pixel(int, int) override { return color; }
};

// Stands in for a clipboard that fails in one of two places. With openFails set, Open refuses;
// without it, Open succeeds and SetText refuses. Close is counted so that a test can tell whether
// a successful Open was paired with a Close.
struct FailingClipboard : IClipboardBackend {
  bool openFails;
  int opens = 0, closes = 0;
  explicit FailingClipboard(bool failOpen) : openFails(failOpen) {}
  bool Open() override {
    ++opens;
    return !openFails;
  }
  bool SetText(const String&) override { return false; }
  String Text() override { return {}; }
  void Close() override { ++closes; }
};

struct Fixture : MainFormFixture {
  // The setters are free functions, so what a test installs does not go away with the fixture
  // object. Both are reset before the base class takes the form down.
  void TearDown() override {
    SetScreenReader(nullptr);
    SetClipboardBackend(nullptr);
    MainFormFixture::TearDown();
  }
  // The point is in the picture's own coordinates. The press alone starts the drag; the button
  // stays down until a test ends it.
  void Press() { QTest::mousePress(WidgetOf(form->Image1), Qt::LeftButton, {}, QPoint(32, 19)); }
  // Reads the colour back from the three track bars, so a comparison with it also checks that the
  // sample reached the controls.
  TColor Channels() const { return RGB(form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()); }
};

TEST_F(Fixture, TicksDuringADragWriteTheSampleAndAnUnreadablePixelGivesBlack) {
  // Three different channel values, so a swapped red and blue would show up.
  SetScreenReader(std::make_unique<UniformScreen>(static_cast<DWORD>(RGB(9, 99, 199))));
  Press();
  EXPECT_FALSE(form->Image1->Visible());
  EXPECT_TRUE(form->Timer1->Enabled());
  // The tick handler is called directly, which keeps the test independent of the timer's interval.
  form->Timer1Timer(form->Timer1);
  EXPECT_EQ(Channels(), RGB(9, 99, 199));
  EXPECT_EQ(form->EditB->Text(), u"199");
  // CLR_INVALID is 0xFFFFFFFF. Split into channels like a colour it would read 255, 255, 255, so
  // the black expected below proves that the value is recognised as no colour at all.
  SetScreenReader(std::make_unique<UniformScreen>(CLR_INVALID));
  form->Timer1Timer(form->Timer1);
  EXPECT_EQ(Channels(), clBlack);
  EXPECT_EQ(form->HexOutEdit->Text(), u"#000000");
  // The release goes to the form, since the picture that took the press is hidden during the drag.
  QTest::mouseRelease(WidgetOf(form), Qt::LeftButton);
}

TEST_F(Fixture, EveryWayOutOfTheDragEndsItThroughTheEndEvent) {
  SetScreenReader(std::make_unique<UniformScreen>(static_cast<DWORD>(RGB(1, 1, 1))));
  // Each way gets the form's widget, except the last, which ignores it and gives up the capture
  // directly, without any input event.
  struct Way { const char* name; std::function<void(QWidget*)> act; } ways[] = {
      {"release", [](QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton); }},
      {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
      {"right button", [](QWidget* w) { QTest::mousePress(w, Qt::RightButton); }},
      {"capture lost", [](QWidget*) { ReleaseCapture(); }},
  };
  for (auto& way : ways) {
    int ends = 0;
    // The handler already bound is kept and called from the counting one, so the form's own
    // end-of-drag work still runs and its effects can be checked below.
    const TEndDragEvent bound = form->Image1->OnEndDrag;
    form->Image1->OnEndDrag = [&](TObject* s, TObject* t, int x, int y) {
      ++ends;
      EXPECT_EQ(t, nullptr) << "nothing accepts the drop";
      bound(s, t, x, y);
    };
    Press();
    ASSERT_FALSE(form->Image1->Visible()) << way.name;
    way.act(WidgetOf(form));
    // The counting handler refers to ends and bound, which live for one round of the loop, so it
    // is replaced before they go out of scope.
    form->Image1->OnEndDrag = bound;
    // Exactly one: a way out that ended the drag and then also lost the capture could otherwise
    // report the end twice.
    EXPECT_EQ(ends, 1) << way.name;
    EXPECT_TRUE(form->Image1->Visible()) << way.name;
    EXPECT_FALSE(form->Timer1->Enabled()) << way.name;
    EXPECT_EQ(Screen->Cursor(), crDefault) << way.name;
    EXPECT_EQ(GetCapture(), nullptr) << way.name;
  }
  // A click with no tick in between changes nothing.
  EXPECT_EQ(Channels(), clBlack);
  // The no-drop slot holds the eyedropper's slot number, which is no cursor.
  EXPECT_EQ(Screen->Cursors(crNoDrop), 1);
  EXPECT_FALSE(IsCursorHandle(Screen->Cursors(crNoDrop)));
  EXPECT_TRUE(IsCursorHandle(Screen->Cursors(1)));
}

TEST_F(Fixture, EachDragLoadsTheCursorAfreshAndReleasesTheOldOne) {
  Press();
  // The handle is copied out here because the second drag puts a new one into slot 1.
  const HCURSOR first = Screen->Cursors(1);
  QTest::mouseRelease(WidgetOf(form), Qt::LeftButton);
  Press();
  QTest::mouseRelease(WidgetOf(form), Qt::LeftButton);
  EXPECT_NE(Screen->Cursors(1), first);
  EXPECT_FALSE(IsCursorHandle(first));
  EXPECT_TRUE(IsCursorHandle(Screen->Cursors(1)));
}

// Answers the next modal message box, reporting what it showed.
struct MessageBoxWatcher {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  bool seen = false;
  // Must be called before the action that opens the box: a modal box runs its own event loop, and
  // the opening call does not return until something answers it. The timer fires inside that loop.
  // It holds a pointer to this watcher, so the watcher has to outlive the wait.
  void Arm() {
    QTimer::singleShot(20, [this] { Check(); });
  }
  void Check() {
    // The cast gives null both when no modal widget is up and when it is not a message box. In
    // either case the watcher tries again 20 ms later.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      Arm();
      return;
    }
    // Everything is noted before the click, because the click closes the box.
    seen = true;
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  }
};

TEST_F(Fixture, AFailedCopyShowsTheErrorAndStillClosesWhenAsked) {
  // Four rounds: the clipboard fails on opening or on writing, each with the form staying open and
  // then closing.
  for (bool failOpen : {true, false}) {
    for (bool closeOnSelection : {false, true}) {
      // A closing round ends by destroying the form. So the second round leaves none, and the
      // third builds a new one here.
      if (!form) SetUp();
      auto backend = std::make_unique<FailingClipboard>(failOpen);
      // Ownership moves to the clipboard on the next line; this pointer is for reading the
      // counters and is not used once the backend has been replaced.
      FailingClipboard* fake = backend.get();
      SetClipboardBackend(std::move(backend));
      form->CheckBox1->SetChecked(closeOnSelection);
      MessageBoxWatcher watcher;
      watcher.Arm();
      // Returns only after the watcher has pressed OK.
      form->ColorPickBtnClick(form->ColorPickBtn);
      EXPECT_TRUE(watcher.seen);
      EXPECT_EQ(watcher.text, "Cannot open clipboard");
      EXPECT_EQ(watcher.title, "Error");
      EXPECT_EQ(watcher.icon, QMessageBox::Critical);
      EXPECT_EQ(watcher.buttons, 1);
      EXPECT_EQ(fake->closes, failOpen ? 0 : 1) << "closed again exactly when it had been opened";
      EXPECT_FALSE(Clipboard()->IsOpen());
      EXPECT_EQ(form->Visible(), !closeOnSelection) << "fail open " << failOpen;
      if (closeOnSelection) {
        SetClipboardBackend(nullptr);
        form.reset();
      }
    }
  }
}

// A keeper that cannot start must not take the program down with it (a pipe
// whose reader is gone raises SIGPIPE), and says so once.
TEST(ClipboardKeeper, AKeeperThatCannotStartIsReportedOnceAndTheProgramGoesOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString garbage = dir.filePath("not-a-program");
  {
    // The inner scope closes the file before it is run. That writes out the buffered bytes, and
    // Linux refuses to execute a file that is still open for writing.
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x7f\x01\x02 not an executable format\n");
    // The execute permission matters: without it the attempt would fail on access rights and not
    // on the contents.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The three fail at different stages: there is no file, the file cannot be executed, or the
  // program runs and exits without reading its input.
  struct Case { const char* what; std::string path; } cases[] = {
      {"missing file", dir.filePath("missing").toStdString()},
      {"exec fails", garbage.toStdString()},
      {"starts but never reads", "/bin/true"},
  };
  // More than a pipe holds, so the write is still under way when the reader is gone.
  const std::string text(1 << 20, 'x');
  for (const Case& c : cases) {
    // A fresh capture for each case, so the line count below covers one failure alone.
    StderrCapture err;
    EXPECT_FALSE(HandTextToKeeper(c.path, text)) << c.what;
    const std::string said = err.Text();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find("clipboard keeper"), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find(c.path), std::string::npos) << c.what << ": " << said;
  }
}

}  // namespace

namespace {

// Accepts every copy and keeps them in order, so a test can check how many were made as well as
// the latest text.
struct RecordingClipboard : IClipboardBackend {
  std::vector<String> copies;
  bool Open() override { return true; }
  bool SetText(const String& t) override {
    copies.push_back(t);
    return true;
  }
  // The check for empty is needed because back() on an empty vector is undefined.
  String Text() override { return copies.empty() ? String() : copies.back(); }
  void Close() override {}
};

TEST_F(Fixture, RightClickOnTheCopyButtonOffersEveryFormAndEachItemCopiesItOnce) {
  auto backend = std::make_unique<RecordingClipboard>();
  RecordingClipboard* clip = backend.get();
  SetClipboardBackend(std::move(backend));
  // 60, 120, 180 are 3C, 78, B4 in hex. As all three differ, the forms that put red first can be
  // told from those that put blue first.
  form->UpDownR->SetPosition(60);
  form->UpDownG->SetPosition(120);
  form->UpDownB->SetPosition(180);
  QTest::mousePress(WidgetOf(form->ColorPickBtn), Qt::RightButton, {}, QPoint(10, 10));
  ASSERT_TRUE(form->CopyAsMenu->Showing());
  EXPECT_TRUE(clip->copies.empty()) << "opening the menu copies nothing";
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(form->CopyAsMenu->Showing());

  // In menu order, all for the same colour. The decimal form is 180 * 65536 + 120 * 256 + 60 =
  // 11827260, the same number as 0x00B4783C. For hsl, the lightness is (180 + 60) / 510 = 47.1%
  // and the saturation 120 / 240 = 50%. In vec3 each channel is divided by 255, so 60 gives 0.235.
  const char16_t* want[] = {u"#3C78B4",        u"$00B4783C",          u"0x00B4783C",
                            u"&B4783C",        u"11827260",           u"60,120,180",
                            u"rgb(60 120 180)", u"hsl(210 50% 47.1%)", u"oklch(56.05% 0.11259 250.51)",
                            u"vec3(0.235, 0.471, 0.706)", u"QColor(60, 120, 180)"};
  // A heading "Copy as" that cannot be chosen, a line, then the forms.
  constexpr int kFirstForm = 2;
  // Two leading entries and eleven forms make 13. A form added to the menu needs its text added to
  // the list above, at the same place.
  ASSERT_EQ(form->CopyAsMenu->Count(), kFirstForm + static_cast<int>(std::size(want)));
  EXPECT_EQ(form->CopyAsMenu->Items(0)->Caption(), u"Copy as");
  EXPECT_FALSE(form->CopyAsMenu->Items(0)->Enabled());
  EXPECT_TRUE(form->CopyAsMenu->Items(1)->IsLine());
  for (int i = 0; i < static_cast<int>(std::size(want)); ++i) {
    TMenuItem* item = form->CopyAsMenu->Items(kFirstForm + i);
    EXPECT_TRUE(item->Enabled());
    item->Click();
    // The count goes up by exactly one per click, so an item that copied twice or not at all stops
    // the test here.
    ASSERT_EQ(clip->copies.size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(clip->copies.back(), want[i]) << ToUtf8(item->Caption());
  }
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0) << "the radio group's choice is untouched";
  EXPECT_TRUE(form->Visible());
}

}  // namespace
