// A hexagon panel on a shown window, with its inner state opened for tests
// and a recorder of the events it fires.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "Forms.h"
#include "MCColors.h"
#include "ControlHost_p.h"

class TestPanel : public TMCColorPanel {
 public:
  explicit TestPanel(TComponent* owner) : TMCColorPanel(owner) {}
  using TMCColorPanel::bm;
  using TMCColorPanel::bTracking;
  using TMCColorPanel::CellAtPos;
  using TMCColorPanel::FRadius;
  using TMCColorPanel::GetBlacknessRect;
  using TMCColorPanel::GetCellColor;
  using TMCColorPanel::KeyDown;
  using TMCColorPanel::MouseDown;
  using TMCColorPanel::MouseMove;
  using TMCColorPanel::MouseUp;
  using TMCColorPanel::rcPreview;
  using TMCColorPanel::SelectEdgeOfKind;
  using TMCColorPanel::SetSelectedCell;

  int CellCount() const { return FColorCells->Count(); }
  PCell Cell(int i) const { return FColorCells->Cells(i); }
  int IndexOf(PCell c) const { return c ? FColorCells->IndexOf(c) : -1; }
  int SelectedIndex() const { return IndexOf(FSelectedCell); }
  void Select(int i) { SetSelectedCell(i < 0 ? nullptr : Cell(i)); }
};

struct PanelFixture : ::testing::Test {
  std::unique_ptr<TForm> form;
  TestPanel* panel = nullptr;
  int changes = 0;
  int selected = 0;

  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsToolWindow);
    form->SetClientSize(140, 230);
    panel = new TestPanel(form.get());
    panel->SetLeft(10);
    panel->SetTop(10);
    panel->SetParent(form.get());
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form)));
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

constexpr int kFirstHexagon = 40;
constexpr int kFirstGrey = 167;
constexpr int kLastCell = 205;
constexpr int kRed = 16;
constexpr int kWhite = 39;
constexpr int kCentre = 103;  // the honeycomb's white centre
