// The main window on the offscreen platform: start-up state, the channel
// cascade, the gradient bars and the tab order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>

#include "Controls_p.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "ProgramIcon_p.h"
#include "WorkedExamples.h"

namespace {

// The ramps step by 2 and end at 254, so the red and blue bars never reach the 255 this colour
// needs; the green bar would need red and blue both at 255.
constexpr TColor kMark = 0xFF00FF;  // a colour no gradient ever draws at these channels

// Tests set channels through one kind of control and look at the others, so a pass shows that the
// cascade carried the value across. Mark and Marked work as a pair: paint a bar over, act, then
// see whether it was drawn again.
struct MainFormTest : MainFormFixture {
  // Counts the writes that one cascade pass makes to the output texts.
  int CountTextWrites(const std::function<void()>& action) {
    // Only HexOutEdit is watched, so one pass counts as one write. The handler refers to this
    // local counter and is therefore taken off again before the function returns.
    int writes = 0;
    form->HexOutEdit->OnChange = [&](TObject*) { ++writes; };
    action();
    form->HexOutEdit->OnChange = nullptr;
    return writes;
  }
  static void Mark(TPaintBox* box) {
    box->Canvas()->Brush.Color = kMark;
    box->Canvas()->FillRect(Rect(0, 0, box->Width(), box->Height()));
  }
  // A single pixel of another colour is enough to count as redrawn.
  static bool Marked(TPaintBox* box) {
    for (int y = 0; y < box->Height(); ++y)
      for (int x = 0; x < box->Width(); ++x)
        if (box->Canvas()->GetPixel(x, y) != kMark) return false;
    return true;
  }
  // Checks every pixel of a bar against the ramp it should show.
  static void ExpectRamp(TPaintBox* box, const std::function<TColor(int)>& colorAt) {
    // A failed ASSERT leaves only this helper, and the calling test goes on to its next line. The
    // size is checked first because the loops below rely on it.
    ASSERT_EQ(box->Width(), 128);
    ASSERT_EQ(box->Height(), 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 128; ++x)
        ASSERT_EQ(box->Canvas()->GetPixel(x, y), colorAt(x)) << box->Name() << " at " << x << "," << y;
  }
  void Type(TEdit* edit, const QString& keys) { QTest::keyClicks(WidgetOf(edit), keys); }
  // Sets the channels one after another, so a change to all three runs three passes, with mixed
  // colours in between; a channel already at its value runs none.
  void SetRGB(int r, int g, int b) {
    form->UpDownR->SetPosition(r);
    form->UpDownG->SetPosition(g);
    form->UpDownB->SetPosition(b);
  }
  // Reads the track bars, not the up-downs that SetRGB writes, so the values must have travelled
  // through the form.
  std::tuple<int, int, int> Channels() const {
    return {form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()};
  }
};

TEST_F(MainFormTest, StartsBlackWithStoredTextsAndRamps) {
  TMainForm& f = *form;
  EXPECT_EQ(f.HexOutEdit->Text(), u"#000000");
  EXPECT_EQ(f.DelphiOutEdit->Text(), u"$00000000");
  EXPECT_EQ(f.DecOutEdit->Text(), u"0");
  EXPECT_EQ(f.ColorPanel->Color(), clBlack);
  for (TEdit* e : {f.EditR, f.EditG, f.EditB}) EXPECT_EQ(e->Text(), u"0");
  for (TTrackBar* t : {(TTrackBar*)f.TrackR, (TTrackBar*)f.TrackG, (TTrackBar*)f.TrackB}) EXPECT_EQ(t->Position(), 0);
  EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
  EXPECT_FALSE(f.CheckBox1->Checked());
  EXPECT_FALSE(f.Timer1->Enabled());
  EXPECT_EQ(f.Timer1->Interval(), 55);
  EXPECT_TRUE(f.ButtonWeb216->Visible());
  EXPECT_TRUE(f.InvertBtn->Visible());
  EXPECT_EQ(f.Eyedropper->ScreenDC, nullptr);
  ASSERT_NE(f.BoxBuf, nullptr);
  // One row is enough for the strip: a ramp's colour depends on x alone, and ExpectRamp holds all
  // seven rows of a bar to it.
  EXPECT_EQ(f.BoxBuf->Width(), 128);
  EXPECT_EQ(f.BoxBuf->Height(), 1);
  // With 128 columns and a step of 2 the ramp runs from 0 to 254.
  ExpectRamp(f.RedBox, [](int i) { return RGB(2 * i, 0, 0); });
  ExpectRamp(f.GreenBox, [](int i) { return RGB(0, 2 * i, 0); });
  ExpectRamp(f.BlueBox, [](int i) { return RGB(0, 0, 2 * i); });
}

TEST_F(MainFormTest, WindowSettings) {
  TMainForm& f = *form;
  EXPECT_EQ(f.Caption(), u" Velmora   v.3.0");
  EXPECT_EQ(f.ClientWidth(), 469);
  EXPECT_EQ(f.ClientHeight(), 217);
  EXPECT_EQ(f.Color(), 0xF2F2F2);
  EXPECT_EQ(f.Font()->Name(), "MS Sans Serif");
  // A negative height is the Windows way to give the character height without the internal
  // leading, here 11 pixels.
  EXPECT_EQ(f.Font()->Height(), -11);
  QWidget* w = WidgetOf(&f);
  // Equal minimum and maximum sizes fix the window's size.
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the window must not be resizable";
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  // Integer division drops the odd half pixel: on a screen 800 wide, 331 / 2 puts the left edge at
  // 165.
  EXPECT_EQ(f.Left(), (Screen->Width() - 469) / 2);
  EXPECT_EQ(f.Top(), (Screen->Height() - 217) / 2);
  // The strip at the bottom is docked there.
  EXPECT_EQ(f.ConPanel->BoundsRect(), Rect(0, 184, 469, 217));
}

TEST(ProgramIcon, ThreeRampBandsInThreeSizes) {
  const QIcon icon = QApplication::windowIcon();
  // Unscaled, the window carries the three pictures and no larger ones.
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
  for (int size : {16, 32, 48}) {
    // RGB32 makes every pixel opaque, so the values compare equal to those of qRgb.
    const QImage img = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(size, size));
    // Rounds so that the outer bands stay equal: 16 splits into 5, 6 and 5 rows, 32 into 11, 10
    // and 11, and 48 into three times 16.
    const int outer = (size + 1) / 3;  // red and blue bands; green takes the rest
    const int bandTop[3] = {0, outer, size - outer};
    // Looks at the first and last row of each band, where a border off by one would show: for size
    // 16 these are rows 0 and 4, 5 and 10, 11 and 15. Each must run from black at the left edge to
    // the full colour at the right.
    for (int band = 0; band < 3; ++band)
      for (int y : {bandTop[band], (band == 2 ? size : bandTop[band + 1]) - 1}) {
        EXPECT_EQ(img.pixel(0, y), qRgb(0, 0, 0)) << size << " band " << band;
        QRgb full = band == 0 ? qRgb(255, 0, 0) : band == 1 ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
        EXPECT_EQ(img.pixel(size - 1, y), full) << size << " band " << band << " row " << y;
      }
  }
  // The 32-pixel picture's bands are 11, 10 and 11 rows high.
  const QImage img32 = icon.pixmap(QSize(32, 32)).toImage();
  // Rows 10 and 11, then 20 and 21, lie on either side of the two borders.
  EXPECT_EQ(QColor(img32.pixel(31, 10)).red(), 255);
  EXPECT_EQ(QColor(img32.pixel(31, 11)).green(), 255);
  EXPECT_EQ(QColor(img32.pixel(31, 20)).green(), 255);
  EXPECT_EQ(QColor(img32.pixel(31, 21)).blue(), 255);
}

// On a scaled screen the icon goes up to the first picture that covers the
// 48-pixel slot at that ratio, each drawn for its own size.
TEST(ProgramIcon, LargerPicturesServeScaledScreens) {
  // The slot needs 48 times the ratio: 60 at 1.25 is covered by 64, while 72 at 1.5 and 96 at 2.0
  // take 128. At 3.0 it would need 144, and the list still ends at 128, the largest picture.
  const struct { qreal ratio; int largest; } cases[] = {{1.0, 48}, {1.25, 64}, {1.5, 128}, {2.0, 128}, {3.0, 128}};
  for (const auto& c : cases) {
    const QList<QSize> sizes = ProgramIcon(c.ratio).availableSizes();
    ASSERT_FALSE(sizes.isEmpty()) << c.ratio;
    EXPECT_EQ(sizes.first(), QSize(16, 16)) << c.ratio;
    EXPECT_EQ(sizes.last(), QSize(c.largest, c.largest)) << c.ratio;
  }
  const QImage big = ProgramIcon(2.0).pixmap(QSize(128, 128)).toImage();
  ASSERT_EQ(big.size(), QSize(128, 128));
  EXPECT_EQ(QColor(big.pixel(127, 0)).red(), 255);
  EXPECT_EQ(QColor(big.pixel(127, 127)).blue(), 255);
}

TEST(ProgramSettings, ToolkitDialogsRememberNothingBetweenRuns) {
  // What Qt's dialogs would store for the user (the colour dialog's custom
  // colours) can be neither written nor read back.
  {
    QSettings s(QSettings::UserScope, "QtProject");
    s.setValue("Qt/customColors/0", 0xFF0000u);
    // QSettings holds a new value in memory and writes it later; sync forces the write now, so
    // that status can report its failure.
    s.sync();
    EXPECT_EQ(s.status(), QSettings::AccessError);
  }
  // A second object is needed because the first would answer from its own unsaved value; the block
  // above has ended its life by now.
  QSettings again(QSettings::UserScope, "QtProject");
  EXPECT_FALSE(again.contains("Qt/customColors/0"));
}

TEST_F(MainFormTest, WorkedExamplesSetTextsAndSwatch) {
  for (const WorkedExample& k : kWorkedExamples) {
    // The examples share one form, so each starts from the channels the previous one left.
    SetRGB(k.r, k.g, k.b);
    EXPECT_EQ(form->HexOutEdit->Text(), k.html);
    EXPECT_EQ(form->DelphiOutEdit->Text(), k.delphi);
    EXPECT_EQ(form->DecOutEdit->Text(), k.dec);
    EXPECT_EQ(form->ColorPanel->Color(), RGB(k.r, k.g, k.b));
    EXPECT_EQ(Channels(), std::make_tuple(k.r, k.g, k.b));
  }
}

TEST_F(MainFormTest, TypingKeysOneAtATime) {
  TEdit* e = form->EditR;
  // With the text selected, the first key replaces the starting "0" instead of being added to it.
  e->SelectAll();
  Type(e, "3");
  EXPECT_EQ(form->TrackR->Position(), 3);
  Type(e, "0");
  EXPECT_EQ(form->TrackR->Position(), 30);
  Type(e, "0");
  EXPECT_EQ(form->TrackR->Position(), 30) << "300 is out of range: the channel keeps its last valid value";
  EXPECT_EQ(e->Text(), u"300");
  // The output still shows 30, hex 1E, while the edit reads 300: a rejected text changes neither
  // the channel nor what follows from it.
  EXPECT_EQ(form->HexOutEdit->Text(), u"#1E0000");
  Type(e, "4");
  EXPECT_EQ(e->Text(), u"300") << "a channel edit holds at most three characters";
}

TEST_F(MainFormTest, LeadingZerosAndJunkInAnEdit) {
  TEdit* e = form->EditG;
  e->SetText(u"007");
  EXPECT_EQ(form->TrackG->Position(), 7);
  // The value reaches the other controls, but the edit being changed is not rewritten, or typing
  // would be disturbed by its own result.
  EXPECT_EQ(e->Text(), u"007");
  EXPECT_EQ(form->UpDownG->Position(), 7);
  // Covers letters, an empty text, the values just outside 0 to 255, and digits parted by a space.
  // Each leaves the channel at 7 and stays in the edit as entered.
  for (const char16_t* junk : {u"abc", u"", u"-1", u"256", u"1 2"}) {
    e->SetText(junk);
    EXPECT_EQ(form->TrackG->Position(), 7) << "text '" << ToUtf8(junk) << "'";
    EXPECT_EQ(e->Text(), junk);
  }
  // The next change by another way rewrites the edit with the value.
  form->UpDownG->SetPosition(9);
  EXPECT_EQ(e->Text(), u"9");
}

TEST_F(MainFormTest, SettingTheCurrentValueRedrawsAndWritesNothing) {
  SetRGB(10, 20, 30);
  // Painted over first, because a redraw with the same colours could not be seen otherwise.
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox}) Mark(b);
  const int writes = CountTextWrites([&] { SetRGB(10, 20, 30); });
  EXPECT_EQ(writes, 0);
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox}) EXPECT_TRUE(Marked(b)) << b->Name();
}

TEST_F(MainFormTest, GreenAloneRunsOnePassRedrawingRedAndBlue) {
  SetRGB(10, 20, 30);
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox}) Mark(b);
  // Red and blue are set to the values they already have, so only the green step starts a pass.
  const int writes = CountTextWrites([&] { SetRGB(10, 200, 30); });
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(Marked(form->GreenBox)) << "a channel's own bar is not redrawn by its change";
  // Each bar shows its own channel as the ramp and the other two as fixed values, so green's
  // change alters the red and blue bars but not its own.
  ExpectRamp(form->RedBox, [](int i) { return RGB(2 * i, 200, 30); });
  ExpectRamp(form->BlueBox, [](int i) { return RGB(10, 200, 2 * i); });
  EXPECT_EQ(form->HexOutEdit->Text(), u"#0AC81E");
}

TEST_F(MainFormTest, BarsFollowTheOtherChannels) {
  SetRGB(0, 255, 0);
  ExpectRamp(form->RedBox, [](int i) { return RGB(2 * i, 255, 0); });
  // The green bar keeps its own ramp: it never shows 255.
  form->DrawGrad(2);
  // Drawn afresh with green at 255, the bar still ends at 254, since column i shows 2 * i whatever
  // the channel's own value is.
  ExpectRamp(form->GreenBox, [](int i) { return RGB(0, 2 * i, 0); });
}

TEST_F(MainFormTest, DrawGradOutsideOneToThreeDrawsNothing) {
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox}) Mark(b);
  // A marked pixel in the strip shows that an unknown number leaves the shared buffer alone too,
  // not just the bars.
  form->BoxBuf->Canvas()->SetPixel(5, 0, kMark);
  for (int n : {0, 4, -1, 100}) form->DrawGrad(n);
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox}) EXPECT_TRUE(Marked(b));
  EXPECT_EQ(form->BoxBuf->Canvas()->GetPixel(5, 0), kMark);
}

TEST_F(MainFormTest, RepaintDrawsEachBarFromTheCurrentChannels) {
  SetRGB(40, 50, 60);
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox}) Mark(b);
  // Repaint draws at once, without waiting for the event loop, so the pixels can be read straight
  // after.
  WidgetOf(form)->repaint();
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox}) b->Repaint();
  ExpectRamp(form->RedBox, [](int i) { return RGB(2 * i, 50, 60); });
  // A paint draws the bar it is asked for, so here all three lose their marks, unlike in a cascade
  // pass, which skips the changed channel's own bar.
  ExpectRamp(form->GreenBox, [](int i) { return RGB(40, 2 * i, 60); });
  ExpectRamp(form->BlueBox, [](int i) { return RGB(40, 50, 2 * i); });
}

TEST_F(MainFormTest, UpDownArrowsAndKeysStepWithoutWrap) {
  QWidget* arrows = WidgetOf(form->UpDownR);
  // Points inside the control, one on the upper arrow and one on the lower.
  const QPoint up(7, 4), down(7, 17);
  QTest::mouseClick(arrows, Qt::LeftButton, {}, up);
  EXPECT_EQ(form->TrackR->Position(), 1);
  EXPECT_EQ(form->EditR->Text(), u"1");
  QTest::mouseClick(arrows, Qt::LeftButton, {}, down);
  // The second click down comes at 0 and has to stop there.
  QTest::mouseClick(arrows, Qt::LeftButton, {}, down);
  EXPECT_EQ(form->TrackR->Position(), 0) << "no wrap below 0";
  EXPECT_EQ(form->EditR->Text(), u"0");
  form->UpDownR->SetPosition(254);
  // The keys go to the edit, not to the arrows: the edit passes Up and Down on as steps. From 254
  // the first reaches 255 and the second must change nothing.
  QTest::keyClick(WidgetOf(form->EditR), Qt::Key_Up);
  QTest::keyClick(WidgetOf(form->EditR), Qt::Key_Up);
  EXPECT_EQ(form->TrackR->Position(), 255) << "no wrap above 255";
  QTest::keyClick(WidgetOf(form->EditR), Qt::Key_Down);
  EXPECT_EQ(form->EditR->Text(), u"254");
  EXPECT_EQ(form->HexOutEdit->Text(), u"#FE0000");
}

TEST_F(MainFormTest, DraggingATrackBarUpdatesAtEveryStepAndAtTheEnd) {
  TTrackBar* t = form->TrackB;
  QWidget* w = WidgetOf(t);
  const TRect thumb = t->ThumbRect();
  // The press has to land on the thumb itself for the moves to drag it, so its centre is worked
  // out from the current rectangle.
  const QPoint start((thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2);
  int notifications = 0;
  std::vector<std::u16string> seen;
  // The form's own handler is kept and called from the counting one; replacing it outright would
  // cut the cascade that this test looks at.
  const TNotifyEvent cascade = t->OnChange;
  t->OnChange = [&](TObject* s) {
    ++notifications;
    cascade(s);
    // Recorded after the cascade has run, so each entry is the text that belongs to that
    // notification.
    seen.push_back(form->HexOutEdit->Text());
  };
  QTest::mousePress(w, Qt::LeftButton, {}, start);
  for (int dx = 10; dx <= 60; dx += 10) QTest::mouseMove(w, start + QPoint(dx, 0));
  // Taken before the release so that the notification at the end of the drag can be told from the
  // six or more of the moves.
  const int beforeRelease = notifications;
  QTest::mouseRelease(w, Qt::LeftButton, {}, start + QPoint(60, 0));
  // Put back before the locals that the counting handler refers to go out of scope.
  t->OnChange = cascade;
  EXPECT_GE(beforeRelease, 6) << "one notification per step of the drag";
  EXPECT_GT(notifications, beforeRelease) << "the end of the drag notifies too";
  ASSERT_GT(t->Position(), 0);
  EXPECT_EQ(form->EditB->Text(), ToString16(std::to_string(t->Position())));
  // Red and green are still 0, so the text is #0000 and the position in two hex digits; a position
  // of 127 would give #00007F.
  EXPECT_EQ(seen.back(), u"#0000" + ToString16(QString::asprintf("%02X", t->Position()).toStdString()));
  EXPECT_EQ(form->ColorPanel->Color(), RGB(0, 0, t->Position()));
}

TEST_F(MainFormTest, TrackKeysUseLineAndPageSizes) {
  TTrackBar* t = form->TrackG;
  QWidget* w = WidgetOf(t);
  QTest::keyClick(w, Qt::Key_Right);
  // An arrow key steps by 4 and a page key by 16: 0 to 4, then 20. After End, Left takes 255 back
  // to 251.
  EXPECT_EQ(t->Position(), 4);
  QTest::keyClick(w, Qt::Key_PageDown);
  EXPECT_EQ(t->Position(), 20);
  QTest::keyClick(w, Qt::Key_End);
  EXPECT_EQ(t->Position(), 255);
  EXPECT_EQ(form->EditG->Text(), u"255");
  QTest::keyClick(w, Qt::Key_Left);
  EXPECT_EQ(form->EditG->Text(), u"251");
}

// The walk reaches every command, the eyedropper, the swatch and the about
// link included, and moves the focus as keyboard focus, which the window
// then shows; the focus the window starts with shows nothing.
TEST_F(MainFormTest, TabWalksTheTableOrderAsKeyboardFocus) {
  // Key focus needs an active window, and activation takes effect only once the event loop has
  // run, hence the wait.
  WidgetOf(form)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(form), kWindowWaitMs));
  // The first control stands at the end again, so the 20 tabs also check that the walk closes its
  // circle.
  const char* expected[] = {"Image1", "ColorBtn1", "ColorBtn2", "ColorPickBtn", "RadioGroup1", "ColorPanel",
                            "ButtonWeb216", "InvertBtn", "TrackR", "TrackG", "TrackB", "EditR", "EditG", "EditB",
                            "HexOutEdit", "DelphiOutEdit", "DecOutEdit", "CheckBox1", "Label2", "DelphiColorsBtn",
                            "Image1"};
  ASSERT_NE(form->ActiveControl(), nullptr);
  EXPECT_EQ(form->ActiveControl()->Name(), "Image1") << "the eyedropper, top left, has the focus at start";
  EXPECT_FALSE(WidgetOf(form)->testAttribute(Qt::WA_KeyboardFocusChange)) << "no focus shown before a key";
  for (size_t i = 1; i < std::size(expected); ++i) {
    // Sent to whichever widget has the focus now, so each step starts where the last one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->ActiveControl()->Name(), expected[i]) << "after " << i << " tabs";
    EXPECT_TRUE(WidgetOf(form)->testAttribute(Qt::WA_KeyboardFocusChange)) << "after " << i << " tabs";
  }
  // Shift+Tab from the first control goes round to the last.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(form->ActiveControl()->Name(), "DelphiColorsBtn");
}

TEST_F(MainFormTest, IdleWindowPaintsNothing) {
  // Drawing a bar must not ask for another paint of the same bar, or the
  // window would repaint itself for ever.
  int paints = 0;
  // The handler counts and then calls the form's real drawing, for it is the drawing that might
  // ask for another paint.
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox})
    b->OnPaint = [&](TObject* s) {
      ++paints;
      form->OutBoxPaint(s);
    };
  // Whatever paints the window had pending come first.
  for (TPaintBox* b : {form->RedBox, form->GreenBox, form->BlueBox}) b->Invalidate();
  // Each of the three invalidated bars has to paint at least once before the window can count as
  // settled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints >= 3; }));
  // Delivers what is still queued, so that no earlier request is counted after the reset.
  QCoreApplication::sendPostedEvents();
  paints = 0;
  form->RedBox->Invalidate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints >= 1; })) << "the bar painted";
  // A paint that asked for another would show within the event loop's next
  // turns: looked for a while, the fault ends the wait.
  QTest::qWaitFor([&] { return paints > 1; }, 300);
  EXPECT_EQ(paints, 1);
}

TEST_F(MainFormTest, CloseFreesTheStripAndBarsStopDrawing) {
  form->Close();
  EXPECT_EQ(form->BoxBuf, nullptr);
  // The bar's canvas can still be painted after Close; only the strip is gone.
  Mark(form->RedBox);
  // DrawGrad has to cope with a null BoxBuf and return without touching the bar.
  form->DrawGrad(1);  // a late paint while closing
  EXPECT_TRUE(Marked(form->RedBox));
}

}  // namespace
