// The keyboard's ways to what the mouse reaches: the context-menu key of the
// layer (the Menu key and Shift+F10), and in the main window the menus, the
// swatch, the about link and the eyedropper from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "MainFormFixture.h"
#include "Menus.h"
#include "OstrelMain.h"
#include "ShellApi.h"
#include "StdCtrls.h"
#include "U_about.h"
#include "test_dialogs_support.h"
#include "Controls_p.h"

namespace {

// The popup the toolkit has active, or null when none is up; tests use the null to prove that a
// key opened nothing.
QWidget* OpenPopup() { return QApplication::activePopupWidget(); }

// Does nothing when no popup is up, so loops and teardowns can call it unconditionally. The events
// are then processed so that work queued by the closing menu has run before the next check.
void ClosePopup() {
  if (QWidget* p = OpenPopup()) QTest::keyClick(p, Qt::Key_Escape);
  QApplication::processEvents();
}

// ---- the layer's context-menu key -----------------------------------------------------

// A window with a button that has a menu, and a panel with a menu holding an
// edit that has none.
struct ContextMenu : ::testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TButton* button = nullptr;
  TPanel* panel = nullptr;
  TEdit* edit = nullptr;
  TPopupMenu* buttonMenu = nullptr;
  TPopupMenu* panelMenu = nullptr;

  void SetUp() override {
    form->SetClientSize(300, 200);
    button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 10, 80, 30);
    panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(100, 10, 180, 120);
    edit = new TEdit(form.get());
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 100, 21);
    // Goes through the addresses of the two fields, so each menu is stored in the fixture as it is
    // made. Each gets one item, so there is something to show.
    for (TPopupMenu** m : {&buttonMenu, &panelMenu}) {
      *m = new TPopupMenu(form.get());
      auto* item = new TMenuItem(form.get());
      item->SetCaption(u"Item");
      (*m)->Add(item);
    }
    button->SetPopupMenu(buttonMenu);
    panel->SetPopupMenu(panelMenu);
    form->Show();
    // Waits until the window is up, since the tests send it input and compare popup positions in
    // global coordinates.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form), kWindowWaitMs));
  }
  void TearDown() override { ClosePopup(); }
  // A key as the focused control gets it.
  static void Key(TWinControl* focused, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    focused->SetFocus();
    QTest::keyClick(WidgetOf(focused), key, mods);
  }

  // The middle in global coordinates, because a popup's pos() is global too. The button, 80 x 30,
  // gives (40, 15) in its own coordinates before the mapping.
  static QPoint Middle(const TControl* c) { return WidgetOf(c)->mapToGlobal(QPoint(c->Width() / 2, c->Height() / 2)); }
};

TEST_F(ContextMenu, MenuKeyAndShiftF10OpenTheFocusedControlsMenuAtItsMiddle) {
  // The menu is closed and checked shut at the end of each pass; otherwise the second key could
  // pass on the menu the first one opened.
  for (auto [key, mods] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}}) {
    Key(button, key, mods);
    ASSERT_TRUE(buttonMenu->Showing()) << key;
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_EQ(OpenPopup()->pos(), Middle(button)) << key;
    ClosePopup();
    EXPECT_FALSE(buttonMenu->Showing());
  }
  // Other keys leave it shut: F10 alone, Ctrl+Menu, Ctrl+Shift+F10.
  for (auto [key, mods] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::NoModifier)},
                           {Qt::Key_Menu, Qt::KeyboardModifiers(Qt::ControlModifier)},
                           {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier}}) {
    Key(button, key, mods);
    EXPECT_EQ(OpenPopup(), nullptr) << key << " " << mods;
    // Should a key wrongly open a menu, it is closed here, so one failing combination does not
    // fail the next.
    ClosePopup();
  }
}

TEST_F(ContextMenu, AControlWithoutAMenuAsksItsParents) {
  Key(edit, Qt::Key_Menu);
  EXPECT_TRUE(panelMenu->Showing());
  EXPECT_FALSE(buttonMenu->Showing());
  ASSERT_NE(OpenPopup(), nullptr);
  // The place comes from the control that owns the menu, not from the focused one: (90, 60) within
  // the 180 x 120 panel rather than (50, 10) within the edit.
  EXPECT_EQ(OpenPopup()->pos(), Middle(panel));
}

TEST_F(ContextMenu, OnContextPopupComesFirstAndMayKeepTheMenuShut) {
  std::vector<TPoint> asked;
  // Captured by reference, so the same handler first claims the request and later, once this is
  // false, lets it through.
  bool handle = true;
  button->OnContextPopup = [&](TObject* sender, TPoint at, bool& handled) {
    EXPECT_EQ(sender, button);
    asked.push_back(at);
    handled = handle;
  };
  Key(button, Qt::Key_Menu);
  QTest::mousePress(WidgetOf(button), Qt::RightButton, {}, QPoint(7, 9));
  // The release is sent as well, so the count of two below also shows that a right click asks
  // once, not on press and again on release.
  QTest::mouseRelease(WidgetOf(button), Qt::RightButton, {}, QPoint(7, 9));
  EXPECT_FALSE(buttonMenu->Showing()) << "handled: the menu stays shut";
  EXPECT_FALSE(panelMenu->Showing()) << "nor does the parent's open";
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], Point(-1, -1)) << "the key";
  EXPECT_EQ(asked[1], Point(7, 9)) << "the right press, in the control's coordinates";

  handle = false;
  // Only the press is sent: the menu is expected to open on it, without waiting for the release.
  // It is still open when the test ends, and TearDown closes it.
  QTest::mousePress(WidgetOf(button), Qt::RightButton, {}, QPoint(7, 9));
  EXPECT_TRUE(buttonMenu->Showing()) << "not handled: the menu opens";
  ASSERT_NE(OpenPopup(), nullptr);
  EXPECT_EQ(OpenPopup()->pos(), WidgetOf(button)->mapToGlobal(QPoint(7, 9))) << "at the pointer";
}

TEST_F(ContextMenu, AMenuThatGoesIsUnsetOnItsControls) {
  // The menu goes while the button still refers to it. The button has to drop that pointer, or the
  // key pressed next would reach a deleted object.
  delete buttonMenu;
  EXPECT_EQ(button->PopupMenu(), nullptr);
  Key(button, Qt::Key_Menu);
  EXPECT_EQ(OpenPopup(), nullptr);
  // A control that goes first leaves the menu with nothing to unset.
  delete edit;
  edit = nullptr;
  panel->SetPopupMenu(nullptr);
  EXPECT_EQ(panel->PopupMenu(), nullptr);
}

// ---- the main window ------------------------------------------------------------------

struct MainWindowKeys : MainFormFixture {
  MainWindowKeys() : MainFormFixture(MainFormRole::ApplicationMain) {}
  // An open popup is closed before the base fixture's teardown, so no menu is still up when that
  // runs.
  void TearDown() override {
    ClosePopup();
    MainFormFixture::TearDown();
  }
  void Press(TWinControl* c, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    c->SetFocus();
    QTest::keyClick(WidgetOf(c), key, mods);
  }
};

TEST_F(MainWindowKeys, TheCopyButtonsAndThePicturesMenusOpenFromTheKeyboard) {
  Press(form->ColorPickBtn, Qt::Key_Menu);
  EXPECT_TRUE(form->CopyAsMenu->Showing());
  ClosePopup();
  Press(form->Image1, Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(form->Eyedropper->PickMenu->Showing());
  // Down to the second item, "Sample 3 x 3 average", and choose it.
  for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) QTest::keyClick(OpenPopup(), k);
  QApplication::processEvents();  // the item is clicked once the menu has closed
  EXPECT_FALSE(form->Eyedropper->PickMenu->Showing());
  EXPECT_EQ(form->Eyedropper->SampleSize(), 3);
}

TEST_F(MainWindowKeys, SpaceAndEnterToggleTheSwatchsButtons) {
  // Space has to hide both buttons and Return to bring them back, so the test relies on their
  // being visible at the start and on the state left by the first key.
  Press(form->ColorPanel, Qt::Key_Space);
  EXPECT_FALSE(form->ButtonWeb216->Visible());
  EXPECT_FALSE(form->InvertBtn->Visible());
  Press(form->ColorPanel, Qt::Key_Return);
  EXPECT_TRUE(form->ButtonWeb216->Visible());
  EXPECT_TRUE(form->InvertBtn->Visible());
}

TEST_F(MainWindowKeys, TheAboutLinkOpensTheBoxWhoseLinkEnterAndSpaceFollowAndEscapeCloses) {
  std::vector<String> opened;
  SetUrlOpener([&](const String& a) {
    opened.push_back(a);
    return true;
  });
  // The address is a global that outlives the test, so it is kept here and put back at the end, as
  // the opener is reset.
  const String build = SourcePageAddress;
  SourcePageAddress = u"https://example.org/velmora";
  for (Qt::Key openKey : {Qt::Key_Return, Qt::Key_Space}) {
    bool seen = false;
    // Set up before the key is pressed, because the box is modal: the press returns only once the
    // box has closed, so these steps must run while it is up.
    WhenModal([&](QWidget* w) {
      auto* box = FormOf<TAboutBox>(w);
      // A failed assertion here leaves only the lambda, not the test; seen then stays false and
      // the check after the press fails too.
      ASSERT_NE(box, nullptr);
      seen = true;
      EXPECT_TRUE(box->Button1->Focused()) << "OK first";
      PressKey(w, Qt::Key_Tab);
      EXPECT_TRUE(box->Label4->Focused()) << "then the link";
      PressKey(w, Qt::Key_Return);
      PressKey(w, Qt::Key_Space);
      EXPECT_TRUE(w->isVisible()) << "following the link keeps the box";
      PressKey(w, Qt::Key_Escape);
    });
    Press(form->Label2, openKey);
    EXPECT_TRUE(seen) << openKey;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape closed the box";
  }
  // Two keys open the box, and in each box Enter and Space both follow the link: 2 x 2 = 4
  // openings.
  EXPECT_EQ(opened, std::vector<String>(4, u"https://example.org/velmora"));
  SourcePageAddress = build;
  SetUrlOpener(nullptr);
}

// With no X server to grab (offscreen), the keyboard's aim says why, and the
// colour stays.
TEST_F(MainWindowKeys, EnterOnTheEyedropperWithNothingToGrabTellsWhy) {
  form->UpDownR->SetPosition(12);
  QString said;
  // Any modal window is closed, so the press below can return. If it is not a message box, said
  // stays empty and the check of its text fails.
  WhenModal([&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) said = box->text();
    w->close();
  });
  Press(form->Image1, Qt::Key_Return);
  EXPECT_TRUE(said.startsWith("The screen could not be picked from: ")) << said.toStdString();
  // The value was set through UpDownR and is read from TrackR, so this also needs the two to be in
  // step.
  EXPECT_EQ(form->TrackR->Position(), 12);
}

}  // namespace
