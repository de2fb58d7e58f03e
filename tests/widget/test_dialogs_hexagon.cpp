// The hexagon colour dialog through real modal loops: what it opens with, how
// each way of closing ends, and what it keeps for the next showing.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>
#include <string>
#include <vector>

#include "WindowWait.h"
#include "MCColorDialog.h"
#include "MCColors.h"
#include "PanelAccess.h"
#include "PanelCells.h"
#include "test_dialogs_support.h"
#include "Controls_p.h"

namespace {

// Runs the hexagon dialog for real and answers it from a timer while Execute is still blocking.
// Each test puts a colour and a blackness into the dialog component, lets an answer act on the
// shown panel and buttons, then checks Execute's result and what the component kept. A confirmed
// showing copies the panel's state back; a cancelled one leaves the component as it was. Where a
// test needs cell positions or darkened colours, a separate probe panel supplies them. The
// constant is in blue-green-red order: red FF, green 66, blue 00.
constexpr TColor kOrange = 0x0066FF;  // a named swatch

// The dialog's window and its three controls, found from the modal widget.
struct Shown {
  TForm* form = nullptr;
  TMCColorPanel* panel = nullptr;
  TButton* ok = nullptr;
  TButton* cancel = nullptr;
};

// Relies on the dialog creating its controls in the order panel, OK, Cancel. For another window it
// records a failure and returns with panel null, which callers must test before using the rest.
Shown Inspect(QWidget* w) {
  Shown s;
  s.form = FormOf(w);
  // The count is checked before the three indexed reads below, so these stay within the list.
  if (!s.form || s.form->ControlCount() != 3) {
    ADD_FAILURE() << "not the hexagon dialog";
    return s;
  }
  s.panel = dynamic_cast<TMCColorPanel*>(s.form->Controls(0));
  s.ok = dynamic_cast<TButton*>(s.form->Controls(1));
  s.cancel = dynamic_cast<TButton*>(s.form->Controls(2));
  EXPECT_TRUE(s.panel && s.ok && s.cancel);
  return s;
}

// How many OnChange events setting the panel's colour fires: none when the
// cell with that stored colour is the one already selected.
int ChangesOnSetColor(TMCColorPanel* panel, TColor c) {
  int changes = 0;
  panel->SetOnChange([&](TObject*) { ++changes; });
  panel->SetColor(c);
  // The handler refers to a local counter, so it has to be removed before this function returns.
  panel->SetOnChange(nullptr);
  return changes;
}

struct HexagonDialogTest : ::testing::Test {
  // One component serves a whole test, so what one showing stores is what the next one opens with.
  TMCColorDialog dialog{nullptr};
  int formsBefore = 0;
  // The count is compared again in TearDown, which catches a dialog window left behind by any
  // showing in the test.
  void SetUp() override { formsBefore = Screen->FormCount(); }
  void TearDown() override { EXPECT_EQ(Screen->FormCount(), formsBefore) << "the dialog's window was not freed"; }

  // Runs Execute with `answer` acting on the shown dialog.
  bool Run(std::function<void(Shown&)> answer) {
    // The answer has to be armed before Execute, which does not return until the window closes.
    // The timer then fires inside the dialog's own loop.
    WhenModal([answer](QWidget* w) {
      Shown s = Inspect(w);
      if (!s.panel) {
        // Without this close, Execute would keep waiting on a window that no answer is going to
        // end.
        w->close();
        return;
      }
      answer(s);
    });
    return dialog.Execute();
  }
};

TEST_F(HexagonDialogTest, FirstShowingSelectsWhiteAtBlacknessZeroAndOkReturnsWhite) {
  const bool ok = Run([](Shown& s) {
    EXPECT_EQ(s.panel->Color(), clWhite);
    EXPECT_EQ(s.panel->Blackness(), 0);
    EXPECT_EQ(ChangesOnSetColor(s.panel, clWhite), 0) << "\"White\" is selected";
    ClickOn(s.ok);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.Color(), clWhite);
  EXPECT_EQ(dialog.Blackness(), 0);
}

TEST_F(HexagonDialogTest, SmallFixedToolWindowCentredOnTheScreen) {
  Run([](Shown& s) {
    TForm& f = *s.form;
    EXPECT_EQ(f.Caption(), u"Select Color");
    EXPECT_EQ(f.BorderStyle(), TFormBorderStyle::bsToolWindow);
    EXPECT_EQ(f.Position(), TPosition::poScreenCenter);
    EXPECT_EQ(f.Owner(), Application);
    EXPECT_EQ(f.ClientWidth(), 136);
    EXPECT_EQ(f.ClientHeight(), 256);
    QWidget* w = WidgetOf(&f);
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "cannot be resized";
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_TRUE(CentredOn(w, screenCentre));

    // The sizes add up: a margin of 8, a panel 120 wide and another 8 make the client width of
    // 136. The two buttons, 60 wide each, share the panel's width, and their bottom at 248 plus 8
    // gives the height of 256.
    EXPECT_EQ(s.panel->BoundsRect(), Rect(8, 8, 128, 218));
    EXPECT_EQ(s.ok->BoundsRect(), Rect(8, 226, 68, 248));
    EXPECT_EQ(s.cancel->BoundsRect(), Rect(68, 226, 128, 248));
    EXPECT_EQ(s.ok->Caption(), u"O&K");
    EXPECT_EQ(s.ok->ModalResult(), mrOk);
    EXPECT_TRUE(s.ok->Default());
    EXPECT_FALSE(s.ok->Cancel());
    EXPECT_EQ(s.cancel->Caption(), u"Cancel");
    EXPECT_EQ(s.cancel->ModalResult(), mrCancel);
    EXPECT_TRUE(s.cancel->Cancel());
    EXPECT_FALSE(s.cancel->Default());
    EXPECT_EQ(s.panel->TabOrder(), 0);
    EXPECT_TRUE(s.panel->Focused()) << "first in the tab order, so Enter and Escape start from the panel";
    EXPECT_EQ(s.ok->TabOrder(), 1);
    EXPECT_EQ(s.cancel->TabOrder(), 2);
    EXPECT_FALSE(s.panel->OnChange()) << "the dialog leaves OnChange alone";
    ClickOn(s.cancel);
  });
}

TEST_F(HexagonDialogTest, EveryWayToCancelKeepsColorAndBlackness) {
  struct Way {
    const char* name;
    std::function<void(Shown&)> close;
  } ways[] = {
      {"Cancel clicked", [](Shown& s) { ClickOn(s.cancel); }},
      {"Escape", [](Shown& s) { PressKey(WidgetOf(s.form), Qt::Key_Escape); }},
      {"close box", [](Shown& s) { WidgetOf(s.form)->close(); }},
      {"Enter on the focused Cancel",
       [](Shown& s) {
         // Focus shows only in the active window; a loaded machine may not
         // have made the dialog active yet.
         QWidget* w = WidgetOf(s.form);
         w->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(w, kWindowWaitMs));
         s.cancel->SetFocus();
         ASSERT_TRUE(s.cancel->Focused());
         PressKey(w, Qt::Key_Return);
       }},
  };
  dialog.SetColor(kOrange);
  dialog.SetBlackness(40);
  for (auto& way : ways) {
    const bool ok = Run([&way](Shown& s) {
      EXPECT_EQ(s.panel->Color(), kOrange) << way.name;
      s.panel->SetBlackness(10);
      s.panel->SetColor(clLime);
      way.close(s);
    });
    EXPECT_FALSE(ok) << way.name;
    EXPECT_EQ(dialog.Color(), kOrange) << way.name;
    EXPECT_EQ(dialog.Blackness(), 40) << way.name;
    EXPECT_EQ(Screen->FormCount(), formsBefore) << way.name;
  }
}

TEST_F(HexagonDialogTest, EveryWayToConfirmTakesThePanelsColorAndBlackness) {
  struct Way {
    const char* name;
    std::function<void(Shown&)> confirm;
  } ways[] = {
      {"OK clicked", [](Shown& s) { ClickOn(s.ok); }},
      {"Enter", [](Shown& s) { PressKey(WidgetOf(s.form), Qt::Key_Return); }},
      {"accelerator K", [](Shown& s) { PressKey(WidgetOf(s.form), Qt::Key_K); }},
      {"Alt+K", [](Shown& s) { PressKey(WidgetOf(s.form), Qt::Key_K, Qt::AltModifier); }},
      {"the panel's OnSelected", [](Shown& s) { s.panel->OnSelected()(s.panel); }},
  };
  for (auto& way : ways) {
    dialog.SetColor(clWhite);
    dialog.SetBlackness(0);
    const bool ok = Run([&way](Shown& s) {
      s.panel->SetBlackness(25);
      s.panel->SetColor(kOrange);
      way.confirm(s);
    });
    EXPECT_TRUE(ok) << way.name;
    EXPECT_EQ(dialog.Color(), kOrange) << way.name;
    EXPECT_EQ(dialog.Blackness(), 25) << way.name;
  }
}

TEST_F(HexagonDialogTest, BlacknessAbove100OpensAtZeroAndOkStoresZero) {
  // The setter is given a value out of range on purpose. The panel opens at 0, not at 100, and OK
  // then writes that 0 over the 150.
  dialog.SetBlackness(150);
  const bool ok = Run([](Shown& s) {
    EXPECT_EQ(s.panel->Blackness(), 0);
    ClickOn(s.ok);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.Blackness(), 0);
}

TEST_F(HexagonDialogTest, ColorNoCellHasSelectsNothingAndOkStoresWhite) {
  dialog.SetColor(0x123457);
  const bool ok = Run([](Shown& s) {
    EXPECT_EQ(s.panel->Color(), clWhite);
    // With nothing selected, asking for white clears and selects: two changes.
    int changes = 0;
    s.panel->SetOnChange([&](TObject*) { ++changes; });
    s.panel->SetColor(0x123457);
    EXPECT_EQ(changes, 1) << "only the clear: no cell has the colour, so none was selected";
    s.panel->SetOnChange(nullptr);
    ClickOn(s.ok);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.Color(), clWhite);
}

TEST_F(HexagonDialogTest, ReopensAtTheBlacknessAndHoneycombCellOfTheLastOk) {
  // A honeycomb cell whose colour at blackness 40 no earlier cell shares.
  PanelAccess probe;
  probe.SetBlackness(40);
  TColor stored = 0, shown = 0;
  // The search ends at the first match, because a non-zero `shown` stops the loop. A cell that
  // darkens to pure black would leave it zero and the search would go on.
  for (int i = 0; i < probe.CellCount() && !shown; ++i) {
    if (probe.Cell(i)->ck != ckHexagon || probe.Cell(i)->Color == clWhite) continue;
    const TColor c = probe.GetCellColor(probe.Cell(i));
    bool earlier = false;
    // A colour shared with an earlier cell would leave open which cell it selects, so the
    // candidate is compared with every cell before it, swatches included.
    for (int j = 0; j < i; ++j) earlier = earlier || probe.GetCellColor(probe.Cell(j)) == c;
    if (!earlier) {
      stored = probe.Cell(i)->Color;
      shown = c;
    }
  }
  ASSERT_NE(shown, 0);
  ASSERT_NE(stored, shown) << "darkened";

  ASSERT_TRUE(Run([&](Shown& s) {
    s.panel->SetBlackness(40);
    s.panel->SetColor(shown);
    ClickOn(s.ok);
  }));
  EXPECT_EQ(dialog.Color(), shown);
  EXPECT_EQ(dialog.Blackness(), 40);

  EXPECT_FALSE(Run([&](Shown& s) {
    EXPECT_EQ(s.panel->Blackness(), 40);
    EXPECT_EQ(s.panel->Color(), shown);
    // The panel is given the undarkened colour, although the dialog kept the darkened one. No
    // change event means the cell that owns this stored colour is already the selected one.
    EXPECT_EQ(ChangesOnSetColor(s.panel, stored), 0) << "the same honeycomb cell is selected";
    PressKey(WidgetOf(s.form), Qt::Key_Escape);
  }));
  EXPECT_EQ(dialog.Color(), shown);
  EXPECT_EQ(dialog.Blackness(), 40);
}

TEST_F(HexagonDialogTest, DoubleClickOnACellClosesAtOnceWithItsEffectiveColor) {
  PanelAccess probe;
  probe.SetBlackness(30);
  struct Pick {
    int index;
    const char* kind;
  } picks[] = {{9, "swatch \"Orange\""}, {kFirstHexagon + 20, "honeycomb cell"}, {probe.CellCount() - 3, "grey"}};
  dialog.SetBlackness(30);
  for (const Pick& pick : picks) {
    const PCell cell = probe.Cell(pick.index);
    const TPoint at = cell->ck == ckHexagon
                          ? cell->pt
                          : Point((cell->Points[0].X + cell->Points[1].X) / 2, (cell->Points[0].Y + cell->Points[1].Y) / 2);
    const bool ok = Run([at](Shown& s) {
      QTest::mouseDClick(WidgetOf(s.panel), Qt::LeftButton, {}, QPoint(at.X, at.Y));
    });
    EXPECT_TRUE(ok) << pick.kind;
    EXPECT_EQ(dialog.Color(), probe.GetCellColor(cell)) << pick.kind;
    EXPECT_EQ(dialog.Blackness(), 30) << pick.kind;
  }
}

TEST_F(HexagonDialogTest, ClickOnThePreviewBoxClosesWithTheCurrentColor) {
  PanelAccess probe;
  const TRect& p = probe.rcPreview;
  const QPoint inPreview((p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2);
  const std::pair<TColor, TColor> cases[] = {{kOrange, kOrange}, {0x123457, clWhite}};  // no cell has 0x123457
  for (auto [start, expected] : cases) {
    dialog.SetColor(start);
    const bool ok = Run([inPreview](Shown& s) { QTest::mouseClick(WidgetOf(s.panel), Qt::LeftButton, {}, inPreview); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialog.Color(), expected);
  }
}

TEST_F(HexagonDialogTest, AnExceptionWhileShownPassesOnAfterTheWindowIsFreed) {
  dialog.SetColor(kOrange);
  dialog.SetBlackness(20);
  WhenModal([](QWidget* w) {
    Shown s = Inspect(w);
    // The panel is changed before the throw, so the checks below also prove that an aborted
    // showing stores nothing.
    if (s.panel) s.panel->SetColor(clLime);
    throw std::runtime_error("handler failed");
  });
  EXPECT_THROW(dialog.Execute(), std::runtime_error);
  EXPECT_EQ(dialog.Color(), kOrange);
  EXPECT_EQ(dialog.Blackness(), 20);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The next showing works as ever.
  EXPECT_TRUE(Run([](Shown& s) { ClickOn(s.ok); }));
}

TEST_F(HexagonDialogTest, PanelSelectedEndsTheShowingAsOk) {
  const bool ok = Run([this](Shown& s) {
    s.panel->SetColor(kOrange);
    // Called from inside the showing with no sender: the colour comes from the open dialog's
    // panel, not from the argument.
    dialog.PanelSelected(nullptr);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.Color(), kOrange);
  dialog.PanelSelected(nullptr);  // no window any more: nothing to close, nothing touched
  EXPECT_EQ(dialog.Color(), kOrange);
}

}  // namespace
