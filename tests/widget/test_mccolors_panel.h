// A hexagon panel on a shown window, with its inner state opened for tests
// and a recorder of the events it fires.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "WindowWait.h"
#include "Forms.h"
#include "MCColors.h"
#include "Controls_p.h"
#include "PanelAccess.h"
#include "PanelCells.h"

struct PanelFixture : ::testing::Test {
  std::unique_ptr<TForm> form;
  PanelAccess* panel = nullptr;
  int changes = 0;
  int selected = 0;

  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsToolWindow);
    form->SetClientSize(140, 230);
    panel = new PanelAccess(form.get());
    panel->SetLeft(10);
    panel->SetTop(10);
    panel->SetParent(form.get());
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form), kWindowWaitMs));
    panel->SetOnChange([this](TObject* s) {
      EXPECT_EQ(s, panel);
      ++changes;
    });
    panel->SetOnSelected([this](TObject* s) {
      EXPECT_EQ(s, panel);
      ++selected;
    });
  }
  void TearDown() override {
    form->Close();
    form.reset();
  }
  void ResetCounts() { changes = selected = 0; }
};
