// The main window's colour commands: "Web", "Invert", the swatch click and
// the two colour dialogs, each answered from inside its own modal loop.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "MCColors.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "test_dialogs_support.h"
#include "Controls_p.h"

namespace {

using RGBTriple = std::tuple<int, int, int>;

struct CommandsTest : MainFormFixture {
  std::vector<String> htmlWrites;  // the HTML text after each write that reached it

  CommandsTest() : MainFormFixture(MainFormRole::ApplicationMain) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    form->HexOutEdit->OnChange = [this](TObject*) { htmlWrites.push_back(form->HexOutEdit->Text()); };
  }
  void TearDown() override {
    if (form) form->HexOutEdit->OnChange = nullptr;
    MainFormFixture::TearDown();
  }
  void Set(int r, int g, int b) {
    form->UpDownR->SetPosition(r);
    form->UpDownG->SetPosition(g);
    form->UpDownB->SetPosition(b);
    htmlWrites.clear();
  }
  RGBTriple Channels() const {
    return {form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()};
  }
  // Channels, swatch and the three output texts agree on one colour.
  void ExpectShows(int r, int g, int b) {
    EXPECT_EQ(Channels(), RGBTriple(r, g, b));
    EXPECT_EQ(form->ColorPanel->Color(), RGB(r, g, b));
    EXPECT_EQ(form->EditR->Text(), ToString16(std::to_string(r)));
    EXPECT_EQ(form->EditB->Text(), ToString16(std::to_string(b)));
    EXPECT_EQ(form->DecOutEdit->Text(), ToString16(std::to_string(RGB(r, g, b))));
  }
};

TEST_F(CommandsTest, WebSnapsAllThreeChannelsFromTheColorBeforeTheClick) {
  const std::pair<RGBTriple, RGBTriple> cases[] = {
      {{25, 26, 230}, {0, 51, 255}},
      {{128, 127, 179}, {153, 102, 204}},
  };
  for (auto& [in, out] : cases) {
    auto [r, g, b] = in;
    Set(r, g, b);
    ClickOn(form->ButtonWeb216);
    auto [R, G, B] = out;
    ExpectShows(R, G, B);
    EXPECT_EQ(htmlWrites.size(), 3u) << "one cascade per changed channel";
    htmlWrites.clear();
    ClickOn(form->ButtonWeb216);
    EXPECT_TRUE(htmlWrites.empty()) << "a web-safe colour stays";
    ExpectShows(R, G, B);
  }
  EXPECT_EQ(form->WebSafeColor(static_cast<TColor>(0x7F19E6u | 0xAB000000u)), RGB(255, 0, 102))
      << "the high byte is dropped";
}

TEST_F(CommandsTest, WebOnBlackAndWhiteWritesNothing) {
  for (int v : {0, 255}) {
    Set(v, v, v);
    ClickOn(form->ButtonWeb216);
    EXPECT_TRUE(htmlWrites.empty()) << v;
    ExpectShows(v, v, v);
  }
}

TEST_F(CommandsTest, InvertWritesRedGreenBlueInTurnAndTwiceRestores) {
  Set(0, 128, 255);
  ClickOn(form->InvertBtn);
  ExpectShows(255, 127, 0);
  // Each write ran its whole cascade before the next one started.
  EXPECT_EQ(htmlWrites, (std::vector<String>{u"#FF80FF", u"#FF7FFF", u"#FF7F00"}));
  ClickOn(form->InvertBtn);
  ExpectShows(0, 128, 255);
}

TEST_F(CommandsTest, SwatchClickHidesAndShowsBothButtonsTogether) {
  Set(25, 26, 230);
  TButton* web = form->ButtonWeb216;
  TButton* invert = form->InvertBtn;
  QTest::mouseClick(WidgetOf(form->ColorPanel), Qt::LeftButton, {}, QPoint(30, 10));
  EXPECT_FALSE(web->Visible());
  EXPECT_FALSE(invert->Visible());
  EXPECT_FALSE(WidgetOf(web)->isVisible());
  // Where "Web" stood, the click now reaches the swatch: it shows the buttons and runs no command.
  QTest::mouseClick(WidgetOf(form->ColorPanel), Qt::LeftButton, {}, QPoint(web->Left() + 20, web->Top() + 10));
  EXPECT_TRUE(web->Visible());
  EXPECT_TRUE(invert->Visible());
  EXPECT_TRUE(htmlWrites.empty());
  ExpectShows(25, 26, 230);
  // A click on a button is its command alone.
  ClickOn(invert);
  EXPECT_TRUE(web->Visible());
  ExpectShows(230, 229, 25);
}

// The system colour dialog's answer: a colour to confirm, or none to cancel.
void AnswerColorDialog(QColor expectedInitial, std::optional<QColor> choose) {
  WhenModal([=](QWidget* w) {
    auto* dialog = qobject_cast<QColorDialog*>(w);
    if (!dialog) {
      ADD_FAILURE() << "not the colour dialog";
      w->close();
      return;
    }
    EXPECT_EQ(dialog->currentColor().rgb(), expectedInitial.rgb());
    if (choose) {
      dialog->setCurrentColor(*choose);
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
}

TEST_F(CommandsTest, ColorDialog1OpensOnItsLastConfirmedColorNotTheCurrentOne) {
  Set(1, 2, 3);
  AnswerColorDialog(Qt::black, QColor(10, 20, 30));
  ClickOn(form->ColorBtn1);
  ExpectShows(10, 20, 30);
  EXPECT_EQ(form->ColorDialog1->Color(), RGB(10, 20, 30));

  Set(200, 0, 0);
  AnswerColorDialog(QColor(10, 20, 30), std::nullopt);
  ClickOn(form->ColorBtn1);
  EXPECT_TRUE(htmlWrites.empty()) << "a cancelled dialog changes nothing";
  ExpectShows(200, 0, 0);

  // Confirming the colour the window already has sets off no cascade.
  Set(10, 20, 30);
  AnswerColorDialog(QColor(10, 20, 30), QColor(10, 20, 30));
  ClickOn(form->ColorBtn1);
  EXPECT_TRUE(htmlWrites.empty());
}

// The hexagon dialog's answer: check what it opens on, then pick a colour or cancel.
void AnswerHexagonDialog(TColor expectedInitial, std::optional<TColor> choose) {
  WhenModal([=](QWidget* w) {
    TForm* f = FormOf(w);
    auto* panel = f ? dynamic_cast<TMCColorPanel*>(f->Controls(0)) : nullptr;
    if (!panel) {
      ADD_FAILURE() << "not the hexagon dialog";
      w->close();
      return;
    }
    EXPECT_EQ(panel->Color(), expectedInitial);
    if (choose) {
      panel->SetColor(*choose);
      ClickOn(f->Controls(1));
    } else {
      ClickOn(f->Controls(2));
    }
  });
}

TEST_F(CommandsTest, ColorDialog2OpensOnItsLastConfirmedColorNotTheCurrentOne) {
  constexpr TColor kOrange = 0x0066FF;
  Set(1, 2, 3);
  AnswerHexagonDialog(clWhite, kOrange);
  ClickOn(form->ColorBtn2);
  ExpectShows(255, 102, 0);

  Set(0, 0, 200);
  AnswerHexagonDialog(kOrange, std::nullopt);
  ClickOn(form->ColorBtn2);
  EXPECT_TRUE(htmlWrites.empty()) << "a cancelled dialog changes nothing";
  ExpectShows(0, 0, 200);

  Set(255, 102, 0);
  AnswerHexagonDialog(kOrange, kOrange);
  ClickOn(form->ColorBtn2);
  EXPECT_TRUE(htmlWrites.empty()) << "the current colour writes nothing";
}

TEST_F(CommandsTest, DialogComponentsStartAtTheirDefaultsOwnedByTheWindow) {
  EXPECT_EQ(form->ColorDialog1->Owner(), form.get());
  EXPECT_EQ(form->ColorDialog1->Color(), clBlack);
  EXPECT_EQ(form->ColorDialog1->Name(), "ColorDialog1");
  EXPECT_EQ(form->MCColorDialog1->Owner(), form.get());
  EXPECT_EQ(form->MCColorDialog1->Color(), clWhite);
  EXPECT_EQ(form->MCColorDialog1->Blackness(), 0);
  EXPECT_EQ(form->MCColorDialog1->Name(), "MCColorDialog1");
}

}  // namespace
