// The contrast check window: the ratio and verdicts follow both colours,
// the second colour is read from any CSS text (and anything else is said to
// be no colour), white, black and swap, and the sample shows the one colour
// on the other.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "WindowWait.h"
#include "ContrastCheck.h"
#include "Controls_p.h"

namespace {

// Drives the contrast window the way a user would: a colour set from outside, a second one typed
// as CSS text, and three buttons. The fixture shows a fresh window for each test and records each
// colour it asks its owner to take. Tests change one side, then read back the stored colours, the
// ratio, the five verdicts and the problem line. The last test judges the painted sample by its
// pixels, so it needs the window on screen.
String U(const char* s) { return String(s, s + std::char_traits<char>::length(s)); }

struct Contrast : ::testing::Test {
  std::unique_ptr<TContrastForm> form = std::make_unique<TContrastForm>(nullptr);
  std::vector<TColor> wanted;
  void SetUp() override {
    form->OnTextColorWanted = [this](TColor c) { wanted.push_back(c); };
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form.get()), kWindowWaitMs));
  }
  std::vector<String> Verdicts() const {
    return {form->Verdict1->Caption(), form->Verdict2->Caption(), form->Verdict3->Caption(), form->Verdict4->Caption(),
            form->Verdict5->Caption()};
  }
  // The whole text at once, as a paste puts it (typed, each prefix is read
  // on its way: "#767" on the way to "#767676").
  void Type(const char* text) { form->AgainstEdit->SetText(QString::fromUtf8(text).toStdU16String()); }
};

TEST_F(Contrast, TheRatioAndTheVerdictsFollowBothColors) {
  struct Case { TColor color; const char* against; const char* ratio; std::vector<const char*> verdicts; } cases[] = {
      {RGB(119, 119, 119), "white", "4.47:1", {"Fail", "Pass", "Fail", "Fail", "Pass"}},
      {RGB(118, 118, 118), "#FFF", "4.54:1", {"Pass", "Pass", "Fail", "Pass", "Pass"}},
      {RGB(60, 120, 180), "rgb(255 255 255)", "4.62:1", {"Pass", "Pass", "Fail", "Pass", "Pass"}},
      {RGB(0, 0, 0), "hsl(0, 0%, 100%)", "21.00:1", {"Pass", "Pass", "Pass", "Pass", "Pass"}},
      {RGB(255, 255, 255), "white", "1.00:1", {"Fail", "Fail", "Fail", "Fail", "Fail"}},
  };
  for (const Case& c : cases) {
    form->SetTextColor(c.color);
    Type(c.against);
    EXPECT_EQ(form->Against(), static_cast<TColor>(RGB(255, 255, 255))) << c.against;
    EXPECT_EQ(form->RatioText->Caption(), U(c.ratio)) << c.against;
    std::vector<String> want;
    for (const char* v : c.verdicts) want.push_back(U(v));
    EXPECT_EQ(Verdicts(), want) << c.ratio;
    EXPECT_TRUE(form->ProblemLabel->Caption().empty());
  }
  form->SetTextColor(RGB(60, 120, 180));
  EXPECT_EQ(form->TextColorValue->Caption(), u"#3C78B4   \u2248 steelblue");
  form->SetTextColor(RGB(70, 130, 180));
  EXPECT_EQ(form->TextColorValue->Caption(), u"#4682B4   steelblue");
}

TEST_F(Contrast, TextThatIsNoColorIsSaidSoAndTheLastColorStays) {
  form->SetTextColor(RGB(0, 0, 0));
  Type("#767676");
  ASSERT_EQ(form->Against(), static_cast<TColor>(RGB(118, 118, 118)));
  for (const char* bad : {"#76767", "rgb(1 2)", "blu", "\xE2\x89\x88 red"}) {
    Type(bad);
    EXPECT_EQ(form->Against(), static_cast<TColor>(RGB(118, 118, 118))) << bad;
    EXPECT_EQ(form->ProblemLabel->Caption().rfind(u"Not a colour: ", 0), 0u) << bad;
  }
  Type("red");
  EXPECT_EQ(form->Against(), static_cast<TColor>(RGB(255, 0, 0)));
  EXPECT_TRUE(form->ProblemLabel->Caption().empty());
  // Typed key by key, the colour follows each text that reads as one.
  Type("");
  QTest::keyClicks(WidgetOf(form->AgainstEdit), QStringLiteral("#10203"));
  EXPECT_EQ(form->Against(), static_cast<TColor>(RGB(0x11, 0x00, 0x22))) << "#102 was the last colour on the way";
  QTest::keyClicks(WidgetOf(form->AgainstEdit), QStringLiteral("0"));
  EXPECT_EQ(form->Against(), static_cast<TColor>(RGB(0x10, 0x20, 0x30)));
}

TEST_F(Contrast, WhiteBlackAndSwapAtOneClick) {
  form->SetTextColor(RGB(60, 120, 180));
  form->BlackButton->Click();
  EXPECT_EQ(form->Against(), static_cast<TColor>(RGB(0, 0, 0)));
  EXPECT_EQ(form->AgainstEdit->Text(), u"#000000");
  form->WhiteButton->Click();
  EXPECT_EQ(form->Against(), static_cast<TColor>(RGB(255, 255, 255)));
  Type("#102030");
  form->SwapButton->Click();
  EXPECT_EQ(form->TextColor(), static_cast<TColor>(RGB(16, 32, 48)));
  EXPECT_EQ(form->Against(), static_cast<TColor>(RGB(60, 120, 180)));
  EXPECT_EQ(form->AgainstEdit->Text(), u"#3C78B4");
  ASSERT_EQ(wanted.size(), 1u) << "the main window is asked to take the swapped colour";
  EXPECT_EQ(wanted[0], static_cast<TColor>(RGB(16, 32, 48)));
}

TEST_F(Contrast, TheSampleShowsTheColorOnTheOther) {
  form->SetTextColor(RGB(200, 30, 40));
  Type("#F0F0A0");
  QWidget* sample = WidgetOf(form->SamplePanel);
  QImage image;
  int text = 0, background = 0;
  // As the sample draws itself now, once it shows the colour typed.
  QTest::qWaitFor([&] {
    image = sample->grab().toImage();
    text = background = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        text += p == qRgb(200, 30, 40);
        background += p == qRgb(0xF0, 0xF0, 0xA0);
      }
    return background > image.width() * image.height() / 2;
  });
  EXPECT_GT(background, image.width() * image.height() / 2);
  EXPECT_GT(text, 100) << "the two lines of sample text in the colour checked";
}

}  // namespace
