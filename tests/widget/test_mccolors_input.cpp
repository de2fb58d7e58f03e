// The hexagon panel's mouse, keyboard, focus and hints.
#include <QApplication>
#include <QKeySequence>
#include <functional>
#include <QMouseEvent>
#include <QToolTip>

#include "WindowWait.h"
#include "Regions.h"
#include "test_mccolors_panel.h"
#include "Controls_p.h"

namespace {

// The default panel's blackness bar is (110, 101, 115, 188); at y = 110 no cell
// reaches near it, at y = 143 the middle row's last hit hexagon reaches x = 107.
constexpr int kBarY = 110;

// Builds a left-button event at a point in the widget's own coordinates and delivers it
// synchronously, so the effects can be checked on the next line. `held` is the button state once
// the event has happened: a press passes LeftButton, a release NoButton.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

using PanelInput = PanelFixture;

TEST_F(PanelInput, PressOnACellSelectsItAndADoublePressConfirms) {
  struct Case { const char* what; int x, y; TShiftState shift; int index, changes, selected; } cases[] = {
      {"swatch Red", 5, 56, ssLeft, kRed, 1, 0},
      {"second press of a double click", 5, 56, ssLeft | ssDouble, kRed, 1, 1},
      {"right button acts alike", 5, 56, ssRight | ssDouble, kRed, 1, 1},
      {"first honeycomb cell", 30, 101, ssLeft, kFirstHexagon, 1, 0},
      {"last grey bar", 117, 200, ssLeft, kLastCell, 1, 0},
  };
  for (const Case& c : cases) {
    // Starting from white makes the landing on the row's cell a real move. Select may fire
    // OnChange itself, so the counters are cleared after it and before the press.
    panel->Select(kWhite);
    ResetCounts();
    panel->MouseDown(TMouseButton::mbLeft, c.shift, c.x, c.y);
    EXPECT_EQ(panel->SelectedIndex(), c.index) << c.what;
    EXPECT_EQ(changes, c.changes) << c.what;
    EXPECT_EQ(selected, c.selected) << c.what;
  }
}

TEST_F(PanelInput, PressInThePreviewBoxConfirmsWithoutTouchingTheSelection) {
  // Runs with no cell and with Red selected, because the box confirms in both cases. Ctrl+Enter
  // differs: with nothing selected it does not confirm.
  for (int start : {-1, kRed}) {
    panel->Select(start);
    ResetCounts();
    panel->MouseDown(TMouseButton::mbLeft, ssLeft, 60, 10);
    EXPECT_EQ(selected, 1) << "selection " << start;
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(panel->SelectedIndex(), start);
  }
}

TEST_F(PanelInput, NativeDoubleClickFiresChangeTwiceAndSelectedOnce) {
  QWidget* w = WidgetOf(panel);
  const QPoint red(5, 56);
  ResetCounts();
  SendMouse(w, QEvent::MouseButtonPress, red, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, red, Qt::NoButton);
  SendMouse(w, QEvent::MouseButtonDblClick, red, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, red, Qt::NoButton);
  // Both presses land on Red and each reports a change, though the second finds Red already
  // selected. OnSelected comes from the double-click press alone.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(panel->SelectedIndex(), kRed);
  EXPECT_TRUE(panel->Focused()) << "a press focuses the panel";
}

TEST_F(PanelInput, PressOnTheBlacknessBarSetsItAndStartsTracking) {
  const TRect r = panel->GetBlacknessRect();
  // The rows below use literal coordinates measured from this rectangle, so the test stops here if
  // the layout has moved.
  ASSERT_EQ(r, Rect(110, 101, 115, 188));
  // The bar takes presses from x = 107 to 118 and y = 101 to 188, both ends included. A press maps
  // y over the full 87 px height: y = 110 gives 100 * 9 / 87 = 10.34, so 10. In the last row the
  // point is within 3 px of the bar as well, but the cell wins: no tracking, and the blackness
  // stays 0.
  struct Case { const char* what; int x, y; int blackness; bool tracking; int index; } cases[] = {
      {"3 px left of the bar", 107, kBarY, 10, true, kWhite},  // MulDiv(100, 9, 87)
      {"3 px right of the bar", 118, kBarY, 10, true, kWhite},
      {"4 px left", 106, kBarY, 0, false, kWhite},
      {"4 px right", 119, kBarY, 0, false, kWhite},
      {"top row", 112, 101, 0, true, kWhite},
      {"bottom row", 112, 188, 100, true, kWhite},
      {"below the bar", 112, 189, 0, false, kWhite},
      {"a hexagon's hit area reaches in", 107, 143, 0, false, kFirstHexagon + 57 + 12},
  };
  for (const Case& c : cases) {
    // Ends the tracking a previous row may have started; otherwise `tracking` could read true from
    // that row and not from this press.
    panel->MouseUp(TMouseButton::mbLeft, 0, 0, 0);
    panel->Select(kWhite);
    panel->SetBlackness(0);
    ResetCounts();
    panel->MouseDown(TMouseButton::mbLeft, ssLeft, c.x, c.y);
    EXPECT_EQ(panel->Blackness(), c.blackness) << c.what;
    EXPECT_EQ(panel->bTracking, c.tracking) << c.what;
    EXPECT_EQ(panel->SelectedIndex(), c.index) << c.what;
    // The top row starts tracking but sets 0 over 0, which is no change, so no event is expected
    // there.
    EXPECT_EQ(changes, c.blackness != 0 || c.index != kWhite ? 1 : 0) << c.what;
  }
}

TEST_F(PanelInput, DragMovesTheThumbUntilAnyRelease) {
  panel->MouseDown(TMouseButton::mbLeft, ssLeft, 112, kBarY);
  ASSERT_TRUE(panel->bTracking);
  // While dragging, y is mapped over 78 px, the bar's 87 less the thumb's 9, and clamped to 0 and
  // 100; x does not matter. The rows build on each other: the preview box must leave the 50 of the
  // row before it, although y = 10 lies above the bar, where the first row gave 0.
  struct Step { const char* what; int x, y; int blackness; TCursor cursor; } steps[] = {
      {"above the bar", 112, 90, 0, crDefault},
      {"below bottom less 9", 112, 180, 100, crDefault},
      {"at bottom less 9", 112, 179, 100, crDefault},  // MulDiv(100, 78, 78)
      {"middle, over the thumb's range", 112, 140, 50, crDefault},  // MulDiv(100, 39, 78)
      {"over the preview box", 60, 10, 50, crHandPoint},
      {"far outside the panel", 300, 120, 24, crDefault},  // MulDiv(100, 19, 78) = 24.36
  };
  for (const Step& s : steps) {
    panel->MouseMove(ssLeft, s.x, s.y);
    EXPECT_EQ(panel->Blackness(), s.blackness) << s.what;
    EXPECT_EQ(panel->Cursor(), s.cursor) << s.what;
  }
  panel->MouseUp(TMouseButton::mbRight, 0, 112, 140);  // any button ends it
  EXPECT_FALSE(panel->bTracking);
  ResetCounts();
  // The same move set the blackness to 0 in the first step, so a value still at 24 shows that the
  // release ended the drag.
  panel->MouseMove(ssLeft, 112, 90);
  EXPECT_EQ(panel->Blackness(), 24);
  EXPECT_EQ(changes, 0);
}

TEST_F(PanelInput, HoverOverThePreviewShowsTheHandWithoutTracking) {
  panel->MouseMove(0, 3, 3);
  EXPECT_EQ(panel->Cursor(), crHandPoint);
  // The panel's cursor must also arrive at the Qt widget, since that is the one shown on screen.
  EXPECT_EQ(WidgetOf(panel)->cursor().shape(), Qt::PointingHandCursor);
  panel->MouseMove(0, 60, 22);  // the box's bottom edge is outside it
  EXPECT_EQ(panel->Cursor(), crDefault);
  EXPECT_EQ(panel->Blackness(), 0);
}

// ---- keyboard ----------------------------------------------------------------

TEST_F(PanelInput, KeysWithoutCtrlMoveTheSelectionAndAlwaysReportAChange) {
  // Left and Right walk the whole list, wrap at its ends and cross from one kind to the next (39
  // to 40). Up and Down move by a row of 8 and stay within the 40 swatches: 16 goes to 8 or 24,
  // while 35 stays, as 43 would be a hexagon. Space and Enter move nothing.
  struct Case { int start; Word key; int index; } cases[] = {
      {kLastCell, VK_RIGHT, 0},   {0, VK_LEFT, kLastCell},  {10, VK_RIGHT, 11},  {10, VK_LEFT, 9},
      {kRed, VK_UP, 8},           {kRed, VK_DOWN, 24},      {3, VK_UP, 3},       {35, VK_DOWN, 35},
      {7, VK_DOWN, 15},           {32, VK_UP, 24},          {60, VK_UP, 60},     {60, VK_DOWN, 60},
      {180, VK_DOWN, 180},        {10, VK_SPACE, 10},       {10, VK_RETURN, 10}, {39, VK_RIGHT, 40},
  };
  for (const Case& c : cases) {
    panel->Select(c.start);
    ResetCounts();
    Word key = c.key;
    panel->KeyDown(key, ssShift);  // Shift is ignored
    EXPECT_EQ(panel->SelectedIndex(), c.index) << "from " << c.start << " key " << c.key;
    // One change is expected even where the index stays, as for Up from 3, so a handler cannot
    // take OnChange as proof that the selection moved.
    EXPECT_EQ(changes, 1) << "from " << c.start << " key " << c.key;
    EXPECT_EQ(selected, 0);
  }
}

// Keys that carry no letter or digit reach the panel through the window's
// real key path too, and count as "any other key".
TEST_F(PanelInput, FunctionPunctuationAndKeypadKeysReportAChange) {
  // With Shift held, the Shift key's own press is a key of its own: two changes.
  struct Case { Qt::Key key; Qt::KeyboardModifiers mods; int changes; } cases[] = {
      {Qt::Key_F1, {}, 1},           {Qt::Key_F5, {}, 1},           {Qt::Key_F12, {}, 1},
      {Qt::Key_Insert, {}, 1},       {Qt::Key_Comma, {}, 1},        {Qt::Key_Semicolon, {}, 1},
      {Qt::Key_BracketLeft, {}, 1},  {Qt::Key_Apostrophe, {}, 1},   {Qt::Key_Exclam, Qt::ShiftModifier, 2},
      {Qt::Key_Plus, Qt::KeypadModifier, 1},  {Qt::Key_Minus, Qt::KeypadModifier, 1},
      {Qt::Key_Asterisk, Qt::KeypadModifier, 1}, {Qt::Key_Slash, Qt::KeypadModifier, 1},
      {Qt::Key_7, Qt::KeypadModifier, 1},
  };
  panel->SetFocus();
  for (const Case& c : cases) {
    panel->Select(10);
    ResetCounts();
    QTest::keyClick(WidgetOf(panel), c.key, c.mods);
    EXPECT_EQ(changes, c.changes) << "key " << QKeySequence(c.key).toString().toStdString();
    // These keys report a change yet leave the selection alone, as Space and Enter do without
    // Ctrl.
    EXPECT_EQ(panel->SelectedIndex(), 10);
  }
}

// Handlers run in the middle of the panel's own work: whatever they do, the
// selection stays none or a cell of the panel's current list.
TEST_F(PanelInput, HandlersThatSelectOrResizeDuringARebuildLeaveNoStaleSelection) {
  struct Case { const char* what; std::function<void()> reaction; } cases[] = {
      {"selects a cell", [this] { panel->SetColor(clRed); }},
      {"resizes the panel", [this] { panel->SetWidth(panel->Width() == 150 ? 160 : 150); }},
      {"sets the blackness", [this] { panel->SetBlackness(30); }},
  };
  for (const Case& c : cases) {
    // Puts back the starting width, since the resizing reaction leaves another one behind. The
    // SetWidth(130) below is then a real resize in each round and forces a rebuild.
    panel->SetWidth(120);
    panel->Select(kRed);
    bool reacting = false;
    panel->SetOnChange([&](TObject*) {
      // Once, when a rebuild has just cleared the selection.
      if (reacting || panel->SelectedIndex() != -1) return;
      // Set before the reaction runs, because the reaction fires OnChange again from inside this
      // handler. Without the flag, the resizing reaction would clear the selection, re-enter here
      // and resize once more, over and over.
      reacting = true;
      c.reaction();
    });
    panel->SetWidth(130);
    // The handler refers to `reacting` and `c`, which end with this round, so it is removed before
    // the panel can fire again.
    panel->SetOnChange(nullptr);
    EXPECT_TRUE(reacting) << c.what;
    // An assertion and not an expectation, because the next line uses the index to fetch a cell
    // and -1 names none.
    ASSERT_NE(panel->SelectedIndex(), -1) << c.what << ": the rebuild selects the kept colour again";
    EXPECT_EQ(panel->Color(), panel->GetCellColor(panel->Cell(panel->SelectedIndex()))) << c.what;
    panel->SetBlackness(0);
  }
}

TEST_F(PanelInput, KeysWithNothingSelectedDoNothing) {
  // With no selection the plain keys have no starting point and fire nothing, whereas Ctrl+Left
  // and Ctrl+Right do pick a cell from there.
  for (Word k : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN, VK_SPACE}) {
    panel->Select(-1);
    ResetCounts();
    Word key = k;
    panel->KeyDown(key, 0);
    EXPECT_EQ(panel->SelectedIndex(), -1);
    EXPECT_EQ(changes + selected, 0) << "key " << k;
  }
}

TEST_F(PanelInput, CtrlArrowsJumpBetweenKinds) {
  // Ctrl+Right enters the next kind at its first cell and Ctrl+Left the previous kind at its last,
  // wrapping between swatches and greys. With nothing selected the ends are the other way round:
  // Left takes cell 0 and Right the last cell.
  struct Case { int start; Word key; int index; } cases[] = {
      {-1, VK_LEFT, 0},                {-1, VK_RIGHT, kLastCell},
      {10, VK_LEFT, kLastCell},        {10, VK_RIGHT, kFirstHexagon},
      {100, VK_LEFT, kWhite},          {100, VK_RIGHT, kFirstGrey},
      {kFirstGrey, VK_LEFT, kFirstGrey - 1}, {180, VK_RIGHT, 0},
  };
  for (const Case& c : cases) {
    panel->Select(c.start);
    ResetCounts();
    Word key = c.key;
    panel->KeyDown(key, ssCtrl);
    EXPECT_EQ(panel->SelectedIndex(), c.index) << "from " << c.start << " key " << c.key;
    EXPECT_EQ(changes, 1);
  }
}

TEST_F(PanelInput, SelectEdgeOfKindFindsEachRunsEnds) {
  struct Case { TCellKind kind; bool first; int index; } cases[] = {
      {ckPredefined, true, 0},           {ckPredefined, false, kWhite},
      {ckHexagon, true, kFirstHexagon},  {ckHexagon, false, kFirstGrey - 1},
      {ckGrayscale, true, kFirstGrey},   {ckGrayscale, false, kLastCell},
  };
  for (const Case& c : cases) {
    panel->SelectEdgeOfKind(c.kind, c.first);
    EXPECT_EQ(panel->SelectedIndex(), c.index);
  }
  // A panel too narrow for grey bars has none to select.
  panel->SetWidth(1);
  // Selected after the resize, because a rebuild chooses the selection anew by colour and could
  // replace an earlier one.
  panel->Select(3);
  ResetCounts();
  panel->SelectEdgeOfKind(ckGrayscale, true);
  EXPECT_EQ(panel->SelectedIndex(), 3);
  EXPECT_EQ(changes, 0);
}

TEST_F(PanelInput, CtrlUpDownStepTheBlacknessAndCtrlEnterConfirms) {
  // Ctrl+Up lowers the blackness by 1 and Ctrl+Down raises it. At 0 and 100 the step has nowhere
  // to go, and then no change is reported. Ctrl+Enter confirms only when a cell is selected, and
  // Ctrl+Space does nothing.
  struct Case { int start; int blackness; Word key; int after; int changes; int selected; } cases[] = {
      {kRed, 0, VK_UP, 0, 0, 0},      {kRed, 100, VK_DOWN, 100, 0, 0},
      {kRed, 5, VK_UP, 4, 1, 0},      {kRed, 5, VK_DOWN, 6, 1, 0},
      {kRed, 5, VK_RETURN, 5, 0, 1},  {-1, 5, VK_RETURN, 5, 0, 0},
      {kRed, 5, VK_SPACE, 5, 0, 0},
  };
  for (const Case& c : cases) {
    panel->Select(c.start);
    panel->SetBlackness(static_cast<Byte>(c.blackness));
    ResetCounts();
    Word key = c.key;
    panel->KeyDown(key, ssCtrl);
    EXPECT_EQ(panel->Blackness(), c.after) << "key " << c.key << " at " << c.blackness;
    EXPECT_EQ(changes, c.changes) << "key " << c.key << " at " << c.blackness;
    EXPECT_EQ(selected, c.selected) << "key " << c.key << " selection " << c.start;
    EXPECT_EQ(panel->SelectedIndex(), c.start);
  }
}

// A window that takes plain Enter as its default button would, and records
// every key offered to it.
class DialogForm : public TForm {
 public:
  using TForm::TForm;
  // Key and shift state of each CM_DIALOGKEY, in order of arrival; a key the panel keeps for
  // itself leaves no entry.
  std::vector<std::pair<Word, TShiftState>> offered;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == CM_DIALOGKEY) {
      offered.emplace_back(static_cast<Word>(m.WParam), static_cast<TShiftState>(m.LParam));
      // A result of 1 means the window has taken the key. Here that is Enter with no modifier, so
      // Ctrl+Enter is recorded but passed on to the panel.
      m.Result = m.WParam == VK_RETURN && m.LParam == 0 ? 1 : 0;
      return;
    }
    TForm::WndProc(m);
  }
};

TEST(PanelDialogKeys, ArrowsStayWithThePanelAndEnterGoesToTheWindowFirst) {
  DialogForm form(nullptr);
  form.SetClientSize(140, 230);
  auto* panel = new PanelAccess(&form);
  panel->SetParent(&form);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(&form), kWindowWaitMs));
  panel->SetFocus();
  ASSERT_TRUE(panel->Focused());
  // The panel claims the arrow keys and nothing else. That is why Left below never reaches
  // `offered`, while Enter does.
  EXPECT_EQ(panel->Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
  int changes = 0, selected = 0;
  panel->SetOnChange([&](TObject*) { ++changes; });
  panel->SetOnSelected([&](TObject*) { ++selected; });

  QTest::keyClick(WidgetOf(panel), Qt::Key_Left);
  EXPECT_EQ(panel->SelectedIndex(), kWhite - 1);
  EXPECT_TRUE(form.offered.empty()) << "the panel keeps the arrows";
  EXPECT_TRUE(panel->Focused());

  QTest::keyClick(WidgetOf(panel), Qt::Key_Return);
  ASSERT_EQ(form.offered.size(), 1u);
  EXPECT_EQ(form.offered[0].first, VK_RETURN);
  // The single change is the one from the Left key. Had Enter reached the panel too, it would have
  // counted as another key and made this 2.
  EXPECT_EQ(changes, 1) << "the window took plain Enter";

  QTest::keyClick(WidgetOf(panel), Qt::Key_Return, Qt::ControlModifier);
  // QTest also presses the Ctrl key itself; a size of 2 shows that this press was not offered as a
  // dialog key.
  ASSERT_EQ(form.offered.size(), 2u);
  EXPECT_EQ(form.offered[1].second, static_cast<TShiftState>(ssCtrl));
  EXPECT_EQ(selected, 1) << "Ctrl+Enter reaches the panel";
  form.Close();
}

// ---- focus -----------------------------------------------------------------------

TEST_F(PanelInput, FocusGainAndLossRepaintAtOnce) {
  auto* other = new PanelAccess(form.get());
  // The first panel ends at 10 + 210 = 220, so a top of 300 keeps the two apart. This one is there
  // to take the focus away.
  other->SetTop(300);
  other->SetParent(form.get());
  const int before = PaintsBegun();
  panel->SetFocus();
  EXPECT_EQ(PaintsBegun(), before + 1) << "SetFocus paints before it returns";
  // The frame inverts what lies under it, so the corner pixel is the form's colour with all 24
  // bits flipped.
  EXPECT_EQ(panel->bm->Canvas()->GetPixel(0, 0), ColorToRGB(form->Color()) ^ 0xFFFFFF)
      << "focus frame drawn";
  const int focused = PaintsBegun();
  WidgetOf(other)->setFocus();
  // At least one, not exactly one, since the panel gaining the focus may paint as well.
  EXPECT_GE(PaintsBegun(), focused + 1) << "WM_KILLFOCUS paints before it returns";
  EXPECT_FALSE(panel->Focused());
  EXPECT_EQ(panel->bm->Canvas()->GetPixel(0, 0), ColorToRGB(form->Color())) << "focus frame gone";
}

// ---- hints ------------------------------------------------------------------------

TEST_F(PanelInput, HintTextsDescribeTheCellOrTheBlackness) {
  panel->SetHint(u"Pick a colour");
  // `own` marks the cell hints, which set their own display time. Colours are stored as 0xBBGGRR
  // but written as RRGGBB, so the first honeycomb cell, 0xFFFF00, reads #00FFFF. The last row lies
  // within the 3 px where a press would catch the bar, yet gets the panel's hint: hints go by the
  // exact bar rectangle.
  struct Case { const char* what; int blackness; int x, y; const char16_t* text; bool own; } cases[] = {
      {"swatch Red", 0, 5, 56, u"Name: Red\rRGB (255, 0, 0)\rHTML: #FF0000", true},
      {"first grey bar", 0, 3, 200, u"RGB (255, 255, 255)\rHTML: #FFFFFF", true},
      {"honeycomb centre at 50", 50, 54, 143, u"RGB (128, 128, 128)\rHTML: #808080", true},
      {"first honeycomb cell", 0, 30, 101, u"RGB (0, 255, 255)\rHTML: #00FFFF", true},
      {"bar at 35", 35, 112, 150, u"Blackness 35%", false},
      {"preview box", 0, 60, 10, u"Pick a colour", false},
      {"beside the bar, outside it", 35, 108, kBarY, u"Pick a colour", false},
  };
  for (const Case& c : cases) {
    panel->SetBlackness(static_cast<Byte>(c.blackness));
    THintInfo info;
    info.CursorPos = Point(c.x, c.y);
    info.CursorRect = Rect(0, 0, 120, 210);
    // An arbitrary marker: if it is still there afterwards, the panel left the timeout alone. The
    // text below does the opposite job and must be replaced in each row.
    info.HideTimeout = 1234;
    info.HintStr = u"left over";
    const LRESULT result = panel->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(ToUtf8(info.HintStr), ToUtf8(c.text)) << c.what;
    const bool atPointer = std::u16string_view(c.text) != u"Pick a colour";
    // Cell and blackness hints shrink the rectangle to an empty one at the pointer, so the next
    // move ends them. The panel's own hint keeps the whole control.
    EXPECT_EQ(info.CursorRect, atPointer ? Rect(c.x, c.y, c.x, c.y) : Rect(0, 0, 120, 210)) << c.what;
    EXPECT_EQ(info.HideTimeout, c.own ? 5000 : 1234) << c.what;
  }
}

// Sends the tooltip request directly, so the tests need not wait for Qt's hover delay.
void AskForHint(QWidget* w, QPoint at) {
  QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &e);
}

TEST_F(PanelInput, TheToolTipShowsTheHintLineByLineAndGoesAtTheNextMove) {
  QWidget* w = WidgetOf(panel);
  AskForHint(w, QPoint(5, 56));
  ASSERT_TRUE(QToolTip::isVisible());
  // The hint separates its lines with \r; the tooltip must show them as \n.
  EXPECT_EQ(QToolTip::text().toStdString(), "Name: Red\nRGB (255, 0, 0)\nHTML: #FF0000");
  // The hint's rectangle is empty at the pointer: one pixel on, it goes.
  SendMouse(w, QEvent::MouseMove, QPoint(6, 56), Qt::NoButton);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 10000));
}

TEST_F(PanelInput, ThePanelsOwnHintStaysWhileThePointerMovesOverIt) {
  panel->SetHint(u"Pick a colour");
  QWidget* w = WidgetOf(panel);
  AskForHint(w, QPoint(60, 10));
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), "Pick a colour");
  SendMouse(w, QEvent::MouseMove, QPoint(70, 12), Qt::NoButton);
  // A hint that goes at a move goes within the event loop's next turns: looked
  // for a while, the fault ends the wait.
  QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 500);
  EXPECT_TRUE(QToolTip::isVisible()) << "the whole control is the hint's rectangle";
  // The tooltip is shared by the whole application, so it is taken down and waited for here.
  // Otherwise a later test could find it still visible.
  QToolTip::hideText();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 10000));
}

// A control that keeps its hint up for a fifth of a second only.
class BriefHint : public TWinControl {
 public:
  using TWinControl::TWinControl;

 protected:
  void WndProc(TMessage& m) override {
    // The timeout is set first and the message still goes on to the base class, so the rest of the
    // hint is handled as for an ordinary control.
    if (m.Msg == CM_HINTSHOW) HintInfoOf(m)->HideTimeout = 200;
    TWinControl::WndProc(m);
  }
};

TEST(Hints, TheToolTipHonoursHideTimeoutAndAControlWithoutShowHintShowsNone) {
  TForm form(nullptr);
  form.SetClientSize(100, 100);
  auto* brief = new BriefHint(&form);
  brief->SetBounds(0, 0, 50, 50);
  brief->SetParent(&form);
  brief->SetHint(u"brief");
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(&form), kWindowWaitMs));
  AskForHint(WidgetOf(brief), QPoint(10, 10));
  // Having a hint text is not enough. This check comes first, while no tooltip is up that could be
  // mistaken for the control's.
  EXPECT_FALSE(QToolTip::isVisible()) << "ShowHint is off";
  brief->SetShowHint(true);
  AskForHint(WidgetOf(brief), QPoint(10, 10));
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), "brief");
  // The pointer does not move here, so the timeout has to remove the tooltip. The 10 seconds are
  // only an upper limit for slow machines.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 10000)) << "gone after its 200 ms";
  form.Close();
}

}  // namespace
