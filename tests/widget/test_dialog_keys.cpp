// Enter and Escape in a window with a colour panel: they press the window's
// buttons before the panel sees them; Ctrl+Enter stays the panel's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "Forms.h"
#include "MCColors.h"
#include "StdCtrls.h"
#include "Controls_p.h"

namespace {

// Builds a small window with a colour panel, a default OK button and a Cancel button, and counts
// what each key sets off. Keys are sent to the panel's own widget, so a button's click count shows
// that the window took the key on the way. The four counters start at zero for each test.
struct DialogKeys : ::testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TMCColorPanel* panel = nullptr;
  int changes = 0, selections = 0, okClicks = 0, cancelClicks = 0;

  void SetUp() override {
    form->SetClientSize(200, 260);
    panel = new TMCColorPanel(form.get());
    panel->SetParent(form.get());
    auto* ok = new TButton(form.get());
    ok->SetParent(form.get());
    ok->SetBounds(8, 220, 60, 25);
    ok->SetText(u"OK");
    ok->SetDefault(true);
    ok->OnClick = [this](TObject*) { ++okClicks; };
    auto* cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetBounds(80, 220, 60, 25);
    cancel->SetText(u"Cancel");
    cancel->SetCancel(true);
    cancel->OnClick = [this](TObject*) { ++cancelClicks; };
    form->Show();
    QApplication::processEvents();
    panel->SetFocus();
    // Attached last, after showing and focusing, so that nothing the panel reports during setup is
    // counted.
    panel->SetOnChange([this](TObject*) { ++changes; });
    panel->SetOnSelected([this](TObject*) { ++selections; });
  }
};

TEST_F(DialogKeys, EnterAndEscapeGoToTheButtonsFirst) {
  QTest::keyClick(WidgetOf(panel), Qt::Key_Return);
  EXPECT_EQ(okClicks, 1);
  QTest::keyClick(WidgetOf(panel), Qt::Key_Escape);
  EXPECT_EQ(cancelClicks, 1);
  EXPECT_EQ(changes, 0) << "the panel never saw the keys";
  EXPECT_EQ(selections, 0);
}

TEST_F(DialogKeys, CtrlEnterAndArrowsStayThePanels) {
  // The same key as a plain Enter but for the modifier: it must raise OnSelected once and leave
  // the default button alone.
  QTest::keyClick(WidgetOf(panel), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(okClicks, 0);
  QTest::keyClick(WidgetOf(panel), Qt::Key_Left);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(okClicks + cancelClicks, 0);
}

}  // namespace
