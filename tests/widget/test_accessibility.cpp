// What a screen reader reads of every window: names, roles and values of the
// controls, the events that tell it of a change, and the actions it presses,
// read through the toolkit's accessibility interfaces as its bridge reads them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <climits>
#include <functional>
#include <vector>

#include "Accessible_p.h"
#include "DelphiColors.h"
#include "MainFormFixture.h"
#include "PanelCells.h"
#include "U_about.h"
#include "test_dialogs_support.h"
#include "test_mccolors_panel.h"
#include "Controls_p.h"

namespace {

using Role = QAccessible::Role;

// Walks the accessible objects under a window's widget and compares roles, names, values and
// relations with what is expected. Of gives the toolkit's own interface for a control, so
// interfaces are compared by pointer and not deleted. Checks of the tree go through Walk, Find and
// ExpectReadable. Tests of events put a Listening in scope, make a change, then count what was
// recorded. Modal windows are examined inside Open's callback, since the click that opens one
// comes back after it has closed.
QAccessibleInterface* Of(const TControl* c) { return QAccessible::queryAccessibleInterface(WidgetOf(c)); }

QString NameOf(QAccessibleInterface* i) { return i ? i->text(QAccessible::Name) : QString(); }

// Goes depth first, a parent before its children. A null child ends its branch, so `visit` is
// handed non-null interfaces. There is no stopping early; a visitor that has what it wants must
// ignore the rest.
void Walk(QAccessibleInterface* i, const std::function<void(QAccessibleInterface*)>& visit) {
  if (!i) return;
  visit(i);
  for (int k = 0; k < i->childCount(); ++k) Walk(i->child(k), visit);
}

// Gives the first match in Walk's order, or null when there is none. Both role and name must fit,
// as the main window has a slider and a spin button that are both called "Red".
QAccessibleInterface* Find(QAccessibleInterface* root, Role role, const QString& name) {
  QAccessibleInterface* found = nullptr;
  Walk(root, [&](QAccessibleInterface* i) {
    if (!found && i->role() == role && NameOf(i) == name) found = i;
  });
  return found;
}

// What the listener heard: each event with its object's role, name and value.
struct Heard {
  QAccessible::Event type;
  Role role;
  QString name;
  QVariant value;
};

// Records events from construction to the end of the scope. The handler holds `this`, so the
// object must stay where it was built, and the destructor puts null in the handler's place.
struct Listening {
  std::vector<Heard> heard;
  Listening() {
    ListenToAccessibility([this](QAccessibleEvent* e) {
      // Role and name are copied while the event is being delivered, so an entry keeps what a
      // client would read at that moment, even if the name changes later.
      QAccessibleInterface* i = e->accessibleInterface();
      QVariant value;
      if (e->type() == QAccessible::ValueChanged) value = static_cast<QAccessibleValueChangeEvent*>(e)->value();
      heard.push_back({e->type(), i ? i->role() : QAccessible::NoRole, NameOf(i), value});
    });
  }
  ~Listening() { ListenToAccessibility(nullptr); }
  // Without `value` the default is an invalid QVariant, which lets an event with any value count.
  // With 4, an event that told 4 counts and one that told 5 does not.
  int Count(QAccessible::Event type, Role role, const QString& name, QVariant value = {}) const {
    int n = 0;
    for (const Heard& h : heard)
      n += h.type == type && h.role == role && h.name == name && (!value.isValid() || h.value == value);
    return n;
  }
};

struct AccessibilityTest : MainFormFixture {
  AccessibilityTest() : MainFormFixture(MainFormRole::ApplicationMain) {}
  // Opens a window by a click on the main window and hands it to `look` while it is shown.
  void Open(TControl* opener, const std::function<void(TForm&)>& look) {
    bool seen = false;
    // Registered ahead of the click, which stays in the window's modal loop until the callback
    // closes it. `seen` makes a click that opens nothing fail, as the checks in `look` would then
    // be skipped.
    WhenModal([&](QWidget* w) {
      TForm* window = FormOf(w);
      ASSERT_NE(window, nullptr);
      seen = true;
      // An ASSERT that fails in `look` returns from `look` alone, so the close below still ends
      // the modal loop.
      look(*window);
      w->close();
    });
    ClickOn(opener);
    EXPECT_TRUE(seen);
  }
};

// ---- names, roles, values --------------------------------------------------------------

struct Expected {
  Role role;
  const char* name;
};

// Every object the keyboard reaches has a name; every slider and spin button
// carries its value and range; and the controls a screen reader must find are
// there by role and name.
void ExpectReadable(QAccessibleInterface* window, Role role, const char* name, const std::vector<Expected>& parts) {
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), role);
  EXPECT_EQ(NameOf(window), QString::fromUtf8(name));
  // An ASSERT in this visitor leaves the one object being visited; the walk goes on to the others.
  Walk(window, [&](QAccessibleInterface* i) {
    if (i->state().focusable && !i->state().invisible) {
      EXPECT_FALSE(NameOf(i).isEmpty()) << "an unnamed focusable object of role " << i->role() << " in " << name;
    }
    if (i->role() == QAccessible::Slider || i->role() == QAccessible::SpinBox) {
      QAccessibleValueInterface* v = i->valueInterface();
      ASSERT_NE(v, nullptr) << NameOf(i).toStdString() << " has no value";
      // Strictly less, so a range of 0 to 0 fails, though the two comparisons after it would
      // accept a value of 0.
      EXPECT_LT(v->minimumValue().toInt(), v->maximumValue().toInt()) << NameOf(i).toStdString();
      EXPECT_GE(v->currentValue().toInt(), v->minimumValue().toInt()) << NameOf(i).toStdString();
      EXPECT_LE(v->currentValue().toInt(), v->maximumValue().toInt()) << NameOf(i).toStdString();
      EXPECT_GT(v->minimumStepSize().toInt(), 0) << NameOf(i).toStdString();
    }
  });
  for (const Expected& p : parts)
    EXPECT_NE(Find(window, p.role, QString::fromUtf8(p.name)), nullptr)
        << "no " << p.role << " named \"" << p.name << "\" in " << name;
}

TEST_F(AccessibilityTest, EveryWindowNamesItsControlsWithTheirRoles) {
  ExpectReadable(Of(form.get()), QAccessible::Window, "Velmora   v.3.0",
                 {{QAccessible::Slider, "Red"},
                  {QAccessible::Slider, "Green"},
                  {QAccessible::Slider, "Blue"},
                  {QAccessible::SpinBox, "Red"},
                  {QAccessible::SpinBox, "Green"},
                  {QAccessible::SpinBox, "Blue"},
                  {QAccessible::EditableText, "HTML"},
                  {QAccessible::EditableText, "Delphi"},
                  {QAccessible::EditableText, "Decimal"},
                  {QAccessible::StaticText, "HTML:"},
                  {QAccessible::Graphic, "Current colour #000000, black"},
                  {QAccessible::Graphic, "Red gradient"},
                  {QAccessible::Button, "Pick a colour from the screen"},
                  {QAccessible::Link, "About Velmora..."},
                  {QAccessible::Button, "Copy to Clipboard"}});

  // A window reached by a click on `opener`, and what must be found in it. The hexagon's cells are
  // matched by their whole text: one with a colour name begins with "Name:", as white does, and
  // one without begins at "RGB".
  struct Window {
    TControl* opener;
    Role role;
    const char* name;
    std::vector<Expected> parts;
  } windows[] = {
      {form->ColorBtn2, QAccessible::Dialog, "Select Color",
       {{QAccessible::ColorChooser, "Colour hexagon"},
        {QAccessible::List, "Colours"},
        {QAccessible::ListItem, "Name: White, RGB (255, 255, 255), HTML: #FFFFFF"},
        {QAccessible::ListItem, "RGB (0, 255, 255), HTML: #00FFFF"},
        {QAccessible::Slider, "Blackness"},
        {QAccessible::Button, "OK"}}},
      {form->DelphiColorsBtn, QAccessible::Dialog, "DelphiColorsForm",
       {{QAccessible::Table, "Named colors in Delphi"},
        {QAccessible::ColumnHeader, "Meaning"},
        {QAccessible::Cell, "clSkyBlue"},
        {QAccessible::Cell, "#87CEEB"}}},
      {form->Label2, QAccessible::Dialog, "About",
       {{QAccessible::StaticText, "Velmora"},
        {QAccessible::StaticText, "A colour picker by the Velmora developers."},
        {QAccessible::Link, "Original Source"},
        {QAccessible::Button, "OK"}}},
  };
  for (const Window& w : windows)
    Open(w.opener, [&](TForm& window) { ExpectReadable(Of(&window), w.role, w.name, w.parts); });
}

TEST_F(AccessibilityTest, TheContrastCheckIsReadAsTheRest) {
  // 0x77 is 119 in each channel, so the swatch reads #777777. Its relative luminance is about
  // 0.1845, and 1.05 / (0.1845 + 0.05) is about 4.478 against white. The expected 4.47:1 is that
  // number cut, not rounded, just under the 4.5 for normal text.
  for (TUpDown* u : {form->UpDownR, form->UpDownG, form->UpDownB}) u->SetPosition(0x77);
  form->ContrastItemClick(nullptr);
  ASSERT_NE(form->ContrastForm, nullptr);
  QAccessibleInterface* window = Of(form->ContrastForm);
  ExpectReadable(window, QAccessible::Window, "Contrast",
                 {{QAccessible::Graphic, "Colour #777777, \u2248 gray"},
                  {QAccessible::Graphic, "Against #FFFFFF, white"},
                  {QAccessible::EditableText, "Against"},
                  {QAccessible::Button, "Pick..."},
                  {QAccessible::Button, "Swap"},
                  {QAccessible::StaticText, "Contrast ratio:"},
                  {QAccessible::StaticText, "4.47:1"},
                  {QAccessible::StaticText, "AA normal text (4.5:1)"},
                  {QAccessible::StaticText, "Sample text at normal size"},
                  {QAccessible::Button, "Close"}});
  // The second colour typed is read out by its swatch.
  Listening listener;
  form->ContrastForm->AgainstEdit->SetText(u"navy");
  EXPECT_NE(Find(window, QAccessible::Graphic, "Against #000080, navy"), nullptr);
  // The count goes by the name read during the event, so the swatch must have its new name before
  // it tells of the change. More than one telling is accepted.
  EXPECT_GE(listener.Count(QAccessible::NameChanged, QAccessible::Graphic, "Against #000080, navy"), 1);
  form->ContrastForm->Close();
}

// A client sends the selection's two offsets: any pair selects within the
// text and nothing overflows (start -1 and end INT_MAX made end - start
// overflow an int, and left the text unselected).
TEST_F(AccessibilityTest, ASelectionFromAClientIsClampedToTheText) {
  form->ContrastItemClick(nullptr);
  ASSERT_NE(form->ContrastForm, nullptr);
  form->ContrastForm->AgainstEdit->SetText(u"#3C78B4");
  QAccessibleInterface* edit = Of(form->ContrastForm->AgainstEdit);
  ASSERT_NE(edit, nullptr);
  QAccessibleTextInterface* text = edit->textInterface();
  ASSERT_NE(text, nullptr);
  // The text has seven characters, so 7 is the largest end. Offsets in the wrong order are
  // exchanged as well as clamped: 5 and 2 select 2 to 5, and INT_MAX with INT_MIN selects the
  // whole text.
  const struct { int start, end, wantStart, wantEnd; } cases[] = {
      {-1, INT_MAX, 0, 7}, {INT_MIN, INT_MAX, 0, 7}, {2, 5, 2, 5}, {5, 2, 2, 5}, {INT_MAX, INT_MIN, 0, 7}, {3, 100, 3, 7},
  };
  for (const auto& c : cases) {
    text->setSelection(0, c.start, c.end);
    // No case expects -1, so a call that leaves the two untouched fails.
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, c.wantStart) << c.start << ".." << c.end;
    EXPECT_EQ(end, c.wantEnd) << c.start << ".." << c.end;
  }
  form->ContrastForm->Close();
}

TEST_F(AccessibilityTest, TheArrowsOfASpinButtonAreNoObjectOfTheirOwn) {
  QAccessibleInterface* window = Of(form.get());
  for (TUpDown* u : {form->UpDownR, form->UpDownG, form->UpDownB}) {
    EXPECT_EQ(window->indexOfChild(Of(u)), -1);
    Walk(window, [&](QAccessibleInterface* i) { EXPECT_NE(i->object(), WidgetOf(u)); });
  }
}

// A label names the edit or track bar to its right on its row, and says so both ways.
TEST_F(AccessibilityTest, LabelsNameTheFieldBesideThemAndNothingElse) {
  struct Case { TLabel* label; TControl* field; } cases[] = {
      {form->HexOutLbl, form->HexOutEdit},
      {form->DelphiOutLbl, form->DelphiOutEdit},
      {form->DecOutLbl, form->DecOutEdit},
  };
  for (const Case& c : cases) {
    // Asks the field for what labels it; further down the label is asked for what it labels. Each
    // must give exactly one answer, the other's own interface, so a relation reported from one end
    // alone fails.
    const auto labelledBy = Of(c.field)->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1) << NameOf(Of(c.field)).toStdString();
    EXPECT_EQ(labelledBy[0].first, Of(c.label));
    const auto labels = Of(c.label)->relations(QAccessible::Labelled);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first, Of(c.field));
  }
  // The credit line has no field beside it; in the about box the notice
  // stands left of the OK button, which has a caption of its own.
  EXPECT_TRUE(Of(form->Label1)->relations(QAccessible::Labelled).isEmpty());
  Open(form->Label2, [](TForm& window) {
    auto& box = static_cast<TAboutBox&>(window);
    EXPECT_TRUE(Of(box.Label5)->relations(QAccessible::Labelled).isEmpty());
  });
}

// ---- events -------------------------------------------------------------------------------

// However a value changes, by a key on it or through another control, its
// slider or spin button tells of the new value.
TEST_F(AccessibilityTest, EveryValueChangeIsToldWithTheNewValue) {
  // The cases share one window and run in order, each from the values the earlier ones left: red
  // goes 0, 4, 5, 60; green 0, 255, 254, 253; blue 0, 16, 17. Moving or adding a case can change
  // the values expected after it in the same channel.
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::pair<Role, const char*>> told;
    int value;
  } cases[] = {
      {"Right on the red track bar", [this] { QTest::keyClick(WidgetOf(form->TrackR), Qt::Key_Right); },
       {{QAccessible::Slider, "Red"}, {QAccessible::SpinBox, "Red"}}, 4},
      {"End on the green track bar", [this] { QTest::keyClick(WidgetOf(form->TrackG), Qt::Key_End); },
       {{QAccessible::Slider, "Green"}, {QAccessible::SpinBox, "Green"}}, 255},
      {"Page Down on the blue track bar", [this] { QTest::keyClick(WidgetOf(form->TrackB), Qt::Key_PageDown); },
       {{QAccessible::Slider, "Blue"}, {QAccessible::SpinBox, "Blue"}}, 16},
      {"Up in the red edit", [this] { QTest::keyClick(WidgetOf(form->EditR), Qt::Key_Up); },
       {{QAccessible::SpinBox, "Red"}, {QAccessible::Slider, "Red"}}, 5},
      {"Down in the green edit", [this] { QTest::keyClick(WidgetOf(form->EditG), Qt::Key_Down); },
       {{QAccessible::SpinBox, "Green"}, {QAccessible::Slider, "Green"}}, 254},
      {"Up in the blue edit", [this] { QTest::keyClick(WidgetOf(form->EditB), Qt::Key_Up); },
       {{QAccessible::SpinBox, "Blue"}, {QAccessible::Slider, "Blue"}}, 17},
      {"60 typed into the red edit",
       [this] {
         // Selecting first makes the digits replace the 5 left by an earlier case. An event for
         // the 6 on the way to 60 would not count, as the value is compared too.
         form->EditR->SelectAll();
         QTest::keyClicks(WidgetOf(form->EditR), QStringLiteral("60"));
       },
       {{QAccessible::SpinBox, "Red"}, {QAccessible::Slider, "Red"}}, 60},
      {"the arrows of the green up-down", [this] { form->UpDownG->Step(-1); },
       {{QAccessible::SpinBox, "Green"}, {QAccessible::Slider, "Green"}}, 253},
  };
  for (const Case& c : cases) {
    // A new listener for each case keeps the exact count of 1 about this action. The count also
    // fails if the track bar and the edit, in updating each other, tell the same value twice.
    Listening listener;
    c.act();
    for (const auto& [role, name] : c.told)
      EXPECT_EQ(listener.Count(QAccessible::ValueChanged, role, name, c.value), 1)
          << c.what << ": " << name << " as role " << role;
  }
  // A key that moves nothing tells of nothing.
  QTest::keyClick(WidgetOf(form->TrackG), Qt::Key_End);
  // Started after the first End, which moved green from 253 to 255 and so had something to tell.
  // The second End finds it at 255.
  Listening listener;
  QTest::keyClick(WidgetOf(form->TrackG), Qt::Key_End);
  EXPECT_EQ(listener.Count(QAccessible::ValueChanged, QAccessible::Slider, "Green"), 0);
}

TEST_F(AccessibilityTest, TheSwatchIsRenamedWithEachColor) {
  Listening listener;
  // 60, 120 and 180 are 3C, 78 and B4 in hexadecimal. The complete name can first appear at the
  // third step, so it is expected once.
  form->UpDownR->SetPosition(60);
  form->UpDownG->SetPosition(120);
  form->UpDownB->SetPosition(180);
  // With its name: the nearest, marked as near, or its own.
  const QString near = QStringLiteral("Current colour #3C78B4, \u2248 steelblue");
  EXPECT_EQ(listener.Count(QAccessible::NameChanged, QAccessible::Graphic, near), 1);
  EXPECT_EQ(NameOf(Of(form->ColorPanel)), near);
  // Red 70 and green 130 with blue still 180 give 46, 82 and B4, steelblue's exact value, so the
  // mark for a near colour is gone.
  form->UpDownR->SetPosition(70);
  form->UpDownG->SetPosition(130);
  EXPECT_EQ(NameOf(Of(form->ColorPanel)), QStringLiteral("Current colour #4682B4, steelblue"));
}

// ---- actions --------------------------------------------------------------------------------

TEST_F(AccessibilityTest, ActionsDoWhatTheMouseOrTheArrowsDo) {
  QAccessibleInterface* window = Of(form.get());
  auto act = [&](Role role, const char* name, const QString& action) {
    // Looked up anew for each action, because the swatch's name changes with the colour. An ASSERT
    // that fails here leaves `act`, not the test.
    QAccessibleInterface* i = Find(window, role, QString::fromUtf8(name));
    ASSERT_NE(i, nullptr) << name;
    ASSERT_TRUE(i->actionInterface()->actionNames().contains(action)) << name;
    i->actionInterface()->doAction(action);
  };
  act(QAccessible::SpinBox, "Green", QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(form->TrackG->Position(), 1);
  act(QAccessible::SpinBox, "Green", QAccessibleActionInterface::decreaseAction());
  EXPECT_EQ(form->TrackG->Position(), 0);
  Find(window, QAccessible::Slider, "Blue")->valueInterface()->setCurrentValue(300);
  EXPECT_EQ(form->EditB->Text(), u"255") << "set as the program sets it: clamped, and the edit follows";

  // A press is a click, run once the caller has its answer.
  const bool webShown = form->ButtonWeb216->Visible();
  // This name depends on the steps before: green went up and back to 0, and blue was clamped from
  // 300 to 255.
  act(QAccessible::Graphic, "Current colour #0000FF, blue", QAccessibleActionInterface::pressAction());
  EXPECT_EQ(form->ButtonWeb216->Visible(), webShown) << "not yet";
  QApplication::processEvents();
  EXPECT_NE(form->ButtonWeb216->Visible(), webShown) << "the swatch's click shows or hides its buttons";

  bool aboutShown = false;
  // Closes whatever window comes up, so a wrong one makes the wait below run out and fail instead
  // of blocking the test.
  WhenModal([&](QWidget* w) {
    aboutShown = FormOf<TAboutBox>(w) != nullptr;
    w->close();
  });
  act(QAccessible::Link, "About Velmora...", QAccessibleActionInterface::pressAction());
  // The window opens from the event loop and not inside `act`, so the loop has to run until the
  // callback has been called.
  EXPECT_TRUE(QTest::qWaitFor([&] { return aboutShown; }, 5000));

  // The eyedropper's press is the keyboard's aim, whose click would only start
  // a drag; with no X server to grab (offscreen) it says why.
  QString said;
  WhenModal([&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) said = box->text();
    w->close();
  });
  act(QAccessible::Button, "Pick a colour from the screen", QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 5000));
  EXPECT_TRUE(said.startsWith("The screen could not be picked from: ")) << said.toStdString();
}

// ---- the hexagon panel ------------------------------------------------------------------------

using PanelAccessibility = PanelFixture;

TEST_F(PanelAccessibility, EachArrowFocusesTheNewCellAndNamesIt) {
  // The panel has the list of cells as child 0 and the blackness slider as child 1. The checks
  // below rely on a cell having the same index in the list as in the panel.
  QAccessibleInterface* list = Of(panel)->child(0);
  ASSERT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), panel->CellCount());
  panel->Select(kRed);
  panel->SetFocus();
  {
    // Taking the focus hands it on to the selected cell, once the toolkit has
    // told of the panel's own.
    Listening listener;
    // The panel has the focus from the call above, so setting it again would be no change; it is
    // given up first, with the listener running. The step on to the cell comes after the panel's
    // own event, so the event loop must run and the last event is the one examined.
    WidgetOf(panel)->clearFocus();
    panel->SetFocus();
    QApplication::processEvents();
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard.back().type, QAccessible::Focus);
    EXPECT_EQ(listener.heard.back().name, list->child(kRed)->text(QAccessible::Name));
  }
  // Each key starts from the cell the one before reached: Right twice to kRed + 2, Down adds 8,
  // Left takes 1, and Up takes 8, ending at kRed + 1. None comes back to kRed, so that cell must
  // be unselected after each key. Where the name is null, the panel's own text is the one
  // comparison.
  struct Case { Qt::Key key; int index; const char* name; } cases[] = {
      {Qt::Key_Right, kRed + 1, "Name: Light Orange, RGB (255, 153, 0), HTML: #FF9900"},
      {Qt::Key_Right, kRed + 2, "Name: Lime, RGB (153, 204, 0), HTML: #99CC00"},
      {Qt::Key_Down, kRed + 10, nullptr},
      {Qt::Key_Left, kRed + 9, nullptr},
      {Qt::Key_Up, kRed + 1, nullptr},
  };
  for (const Case& c : cases) {
    Listening listener;
    QTest::keyClick(WidgetOf(panel), c.key);
    ASSERT_EQ(panel->SelectedIndex(), c.index);
    QAccessibleInterface* cell = list->child(c.index);
    const QString name = cell->text(QAccessible::Name);
    if (c.name) {
      EXPECT_EQ(name, QString::fromUtf8(c.name));
    }
    EXPECT_EQ(name, QString::fromStdU16String(panel->AccessibleItemName(c.index)));
    EXPECT_EQ(listener.Count(QAccessible::Focus, QAccessible::ListItem, name), 1) << name.toStdString();
    EXPECT_TRUE(cell->state().selected && cell->state().focused);
    EXPECT_EQ(Of(panel)->focusChild(), cell);
    EXPECT_FALSE(list->child(kRed)->state().selected);
  }
}

TEST_F(PanelAccessibility, TheBlacknessIsASliderBesideTheCells) {
  QAccessibleInterface* bar = Of(panel)->child(1);
  ASSERT_EQ(bar->role(), QAccessible::Slider);
  EXPECT_EQ(bar->valueInterface()->maximumValue(), 100);
  panel->SetFocus();
  Listening listener;
  // Ctrl+Down darkens by 1, from 0 to 1; without Ctrl the key moves among the cells.
  QTest::keyClick(WidgetOf(panel), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(listener.Count(QAccessible::ValueChanged, QAccessible::Slider, "Blackness", 1), 1);
  bar->valueInterface()->setCurrentValue(40);
  EXPECT_EQ(panel->Blackness(), 40);
  // The slider's rectangle is in screen coordinates, so the point within the panel is mapped
  // before the two are compared.
  EXPECT_EQ(bar->rect().center(), WidgetOf(panel)->mapToGlobal(QPoint(112, 144)));
  // The honeycomb's names follow the darkening: its white centre, 40% darker.
  EXPECT_EQ(Of(panel)->child(0)->child(kCentre)->text(QAccessible::Name),
            QStringLiteral("RGB (154, 154, 154), HTML: #9A9A9A"));
}

// ---- the chart ----------------------------------------------------------------------------------

TEST_F(AccessibilityTest, TheChartIsATableOfItsText) {
  Open(form->DelphiColorsBtn, [](TForm& window) {
    auto& chart = static_cast<TDelphiColorsForm&>(window);
    QAccessibleTableInterface* table = Of(chart.Image1)->tableInterface();
    ASSERT_NE(table, nullptr);
    // The header row is not counted here, but its four cells come first among the children. Hence
    // the index (row + 1) * 4 + column below: cell (0, 0) is child 4 and cell (10, 3) is child 47.
    ASSERT_EQ(table->rowCount(), 23);
    ASSERT_EQ(table->columnCount(), 4);
    struct Case { int row, column; const char* text; } cases[] = {
        {0, 0, "clNone"}, {0, 2, "$1FFFFFFF"}, {10, 3, "#D3D3D3"}, {22, 1, "Yellow"},
    };
    for (const Case& c : cases) {
      QAccessibleInterface* cell = table->cellAt(c.row, c.column);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(NameOf(cell), QString::fromUtf8(c.text));
      QAccessibleTableCellInterface* ci = cell->tableCellInterface();
      EXPECT_EQ(ci->rowIndex(), c.row);
      EXPECT_EQ(ci->columnIndex(), c.column);
      // value(0) gives null for an empty list, which NameOf reads as an empty name, so a missing
      // header fails the comparison instead of crashing.
      EXPECT_EQ(NameOf(ci->columnHeaderCells().value(0)), table->columnDescription(c.column));
      EXPECT_EQ(Of(chart.Image1)->indexOfChild(cell), (c.row + 1) * 4 + c.column);
    }
    // Each cell lies where the picture shows it: clLime's row is the taller one.
    const QPoint origin = WidgetOf(chart.Image1)->mapToGlobal(QPoint(0, 0));
    // Row 9 starts at 204 and is 21 high, so row 10 starts at 225. The twelve rows 10 to 21 at 20
    // each take 240, which puts row 22 at 465, as the next line expects.
    EXPECT_EQ(table->cellAt(9, 0)->rect(), QRect(origin + QPoint(1, 204), QSize(97, 21)));
    EXPECT_EQ(table->cellAt(22, 3)->rect(), QRect(origin + QPoint(362, 465), QSize(44, 20)));
  });
}

}  // namespace
