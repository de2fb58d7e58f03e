// The channel rows' track bar never has the selection-range style, also after
// its window is created again, so its groove stays thin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <memory>

#include "Forms.h"
#include "ThinTrackBar.h"
#include "Controls_p.h"

namespace {

// Rows of the groove that differ from the background, down the column x.
int GrooveRows(TTrackBar* t, int x) {
  const QImage img = WidgetOf(t)->grab().toImage();
  const QRgb background = img.pixel(x, 0);
  int rows = 0;
  for (int y = 0; y < img.height(); ++y)
    if (img.pixel(x, y) != background) ++rows;
  return rows;
}

struct TrackBars : ::testing::Test {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  template <class T>
  T* Make() {
    auto* t = new T(form.get());
    t->SetBounds(0, 0, 150, 25);
    t->SetParent(form.get());
    t->SetMax(255);
    t->SetThumbLength(16);
    t->SetTickStyle(TTickStyle::tsNone);
    return t;
  }
};

TEST_F(TrackBars, ThinTrackBarKeepsTheStyleOffThroughRecreation) {
  TTrackBar* plain = Make<TTrackBar>();
  TThinTrackBar* thin = Make<TThinTrackBar>();
  for (TTrackBar* t : {plain, static_cast<TTrackBar*>(thin)}) {
    t->SetShowSelRange(true);  // the base class's switch, on by default
    t->RecreateWnd();
  }
  EXPECT_TRUE(plain->WindowStyle() & TBS_ENABLESELRANGE);
  EXPECT_TRUE(plain->WideGroove());
  EXPECT_FALSE(thin->WindowStyle() & TBS_ENABLESELRANGE);
  EXPECT_FALSE(thin->WideGroove());
  // The other style bits are the base class's own.
  EXPECT_EQ(thin->WindowStyle(), plain->WindowStyle() & ~TBS_ENABLESELRANGE);
  EXPECT_TRUE(thin->WindowStyle() & TBS_NOTICKS);
  EXPECT_TRUE(thin->WindowStyle() & TBS_FIXEDLENGTH);

  // What is drawn follows the style: a wide groove against a thin one,
  // looked at away from the thumb.
  form->Show();
  QApplication::processEvents();
  EXPECT_GT(GrooveRows(plain, 100), GrooveRows(thin, 100));
  EXPECT_LE(GrooveRows(thin, 100), 4);
}

TEST_F(TrackBars, SetPositionClampsAndFiresOnlyOnAChange) {
  TThinTrackBar* t = Make<TThinTrackBar>();
  int fired = 0;
  t->OnChange = [&](TObject* s) {
    EXPECT_EQ(s, t);
    ++fired;
  };
  struct Step { int set, want, fires; } steps[] = {{10, 10, 1}, {10, 10, 0}, {300, 255, 1}, {999, 255, 0}, {-5, 0, 1}};
  for (auto& s : steps) {
    fired = 0;
    t->SetPosition(s.set);
    EXPECT_EQ(t->Position(), s.want);
    EXPECT_EQ(fired, s.fires) << "set " << s.set;
  }
}

}  // namespace
