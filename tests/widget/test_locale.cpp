// Inside the running program under a user's locale, set in the environment
// before the toolkit starts, as a desktop session sets it (this program runs
// once each under German, French and Turkish): the toolkit hands it to the C
// library, and still every number the windows read and write is the C
// locale's.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "WindowWait.h"
#include "ColorTemplate.h"
#include "ColorText.h"
#include "ContrastCheck.h"
#include "Controls_p.h"
#include "EyedropperOptions.h"

namespace {

String U(const char* s) { return QString::fromUtf8(s).toStdU16String(); }

TEST(Locale, TheToolkitGaveTheUsersLocaleToTheCLibrary) {
  const char* wanted = std::getenv("LC_ALL");
  ASSERT_NE(wanted, nullptr) << "run with LC_ALL set (ctest sets it)";
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(numeric, nullptr);
  EXPECT_STREQ(numeric, wanted) << "the locale is missing (LOCPATH) or the toolkit did not set it";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%g", 4.5);
  EXPECT_STREQ(probe, "4,5") << "the C library writes this locale's numbers";
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
}

TEST(Locale, TheContrastWindowReadsAndWritesTheCLocalesNumbers) {
  auto form = std::make_unique<TContrastForm>(nullptr);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(form.get()), kWindowWaitMs));
  form->SetTextColor(RGB(255, 255, 255));
  const struct { const char* against; TColor color; const char* ratio; } cases[] = {
      {"rgb(23.5% 47.1% 70.6%)", RGB(60, 120, 180), "4.62:1"},
      {"hsl(210 50% 47.1%)", RGB(60, 120, 180), "4.62:1"},
      {"hsl(0.5833turn, 50%, 47.1%)", RGB(60, 120, 180), "4.62:1"},
      {"INDIGO", RGB(75, 0, 130), "12.95:1"},
  };
  for (const auto& c : cases) {
    form->AgainstEdit->SetText(U(c.against));
    EXPECT_EQ(form->Against(), c.color) << c.against;
    EXPECT_EQ(form->RatioText->Caption(), U(c.ratio)) << c.against;
    EXPECT_TRUE(form->ProblemLabel->Caption().empty()) << c.against;
  }
  EXPECT_EQ(form->Check1->Caption(), U("AA normal text (4.5:1)"));
  EXPECT_EQ(form->Check3->Caption(), U("AAA normal text (7:1)"));
}

TEST(Locale, TheMagnifiersTextTheFormsAndTheTemplatesAreTheCLocales) {
  EXPECT_EQ(MagnifierText(60, 120, 180, false), U("#3C78B4"));
  EXPECT_EQ(MagnifierText(60, 120, 180, true), U("#3C78B4 !"));
  EXPECT_EQ(ColorFormText(TColorForm::CssHsl, 60, 120, 180), U("hsl(210 50% 47.1%)"));
  EXPECT_EQ(ColorFormText(TColorForm::Oklch, 60, 120, 180), U("oklch(56.05% 0.11259 250.51)"));
  EXPECT_EQ(ColorFormText(TColorForm::Vec3, 60, 120, 180), U("vec3(0.235, 0.471, 0.706)"));
  EXPECT_EQ(ColorFormText(TColorForm::CssHsl, 200, 30, 90), U("hsl(338.8 73.9% 45.1%)"));
  EXPECT_EQ(FillColorTemplate("%fr %fg %fb", 60, 120, 180), "0.235 0.471 0.706");
}

}  // namespace
