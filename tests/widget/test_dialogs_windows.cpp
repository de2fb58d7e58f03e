// The about box and the named-colour chart: opened from the main window,
// shown modally, laid out from their stored layouts, freed after each showing.
// And the source-page link, which opens web addresses and nothing else.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QToolTip>
#include <memory>
#include <stdexcept>
#include <vector>

#include "DelphiColors.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "ShellApi.h"
#include "U_about.h"
#include "test_dialogs_support.h"
#include "Controls_p.h"

namespace {

// Opens the about box and the colour chart by clicks on the main window, inspects each from inside
// its modal loop, and closes it again. The fixture compares the number of windows before and
// after, so one that outlives its showing fails its test. Other tests create the windows directly
// to read the modal result, or compare pictures of two showings. The chart is checked pixel by
// pixel against a table of columns, rows and colours. The link tests replace the URL opener with a
// recorder, so no browser starts and the addresses handed on can be compared.
TColor Pixel(const QImage& img, int x, int y) {
  const QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

struct WindowsTest : MainFormFixture {
  int formsBefore = 0;
  WindowsTest() : MainFormFixture(MainFormRole::ApplicationMain) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    // Read after the base SetUp, so that the main window is part of the count.
    formsBefore = Screen->FormCount();
  }
  void TearDown() override {
    // This has to come before the base TearDown, because the count was taken while the main window
    // existed.
    EXPECT_EQ(Screen->FormCount(), formsBefore) << "a secondary window outlived its showing";
    MainFormFixture::TearDown();
  }
  // Opens a window by a click on the main window and hands it to `look` while it is shown.
  template <class T>
  void Open(TControl* opener, std::function<void(T&)> look) {
    // Set inside the modal loop and read once the click has returned, after the window closed. It
    // stays false when another window came up, so a test cannot pass without its checks having
    // run.
    bool seen = false;
    WhenModal([&](QWidget* w) {
      T* window = FormOf<T>(w);
      if (!window) {
        ADD_FAILURE() << "not the expected window";
        w->close();
        return;
      }
      seen = true;
      look(*window);
    });
    ClickOn(opener);
    EXPECT_TRUE(seen);
  }
};

// ---- about box -----------------------------------------------------------------

TEST_F(WindowsTest, AboutBoxStandsOverTheMainWindowWithItsTextsAndLink) {
  Open<TAboutBox>(form->Label2, [this](TAboutBox& box) {
    EXPECT_EQ(box.Caption(), u"  About");
    EXPECT_EQ(box.BorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_EQ(box.ClientWidth(), 315);
    EXPECT_EQ(box.ClientHeight(), 128);
    EXPECT_EQ(box.Color(), 0xEFEFEF);
    EXPECT_EQ(box.Font()->Name(), "Tahoma");
    EXPECT_EQ(box.Font()->Height(), -11);
    EXPECT_EQ(box.Owner(), nullptr);
    QWidget* w = WidgetOf(&box);
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "a dialog frame does not resize";
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    // Measured against the main window's frame, not the screen; CentredOn allows for the width of
    // the box's own frame.
    EXPECT_TRUE(CentredOn(w, WidgetOf(form)->frameGeometry().center()));

    EXPECT_EQ(box.Label1->Caption(), u"Velmora");
    EXPECT_EQ(box.Label2->Caption(), u"Version 3.0");
    EXPECT_EQ(box.Label3->Caption(), u"A colour picker by the Velmora developers.");
    EXPECT_TRUE(box.Label3->WordWrap());
    EXPECT_EQ(box.Label4->Caption(), u"Original Source");
    EXPECT_EQ(box.Label4->Font()->Style(), fsUnderline);
    EXPECT_EQ(box.Label4->Cursor(), crHandPoint);
    EXPECT_EQ(box.Button1->Caption(), u"OK");
    EXPECT_EQ(box.Button1->Font()->Name(), "Verdana");
    EXPECT_EQ(box.Button1->ModalResult(), mrOk);
    EXPECT_EQ(box.Button1->TabOrder(), 0);

    // Application-modal: the toolkit holds back the main window's input (real clicks: the x11 tier).
    EXPECT_EQ(QApplication::activeModalWidget(), w);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    ClickOn(box.Button1);
  });
}

TEST_F(WindowsTest, AboutBoxEndsWithOkEnterEscapeOrItsCloseBox) {
  struct Way {
    const char* name;
    std::function<void(TAboutBox&)> close;
    int result;
  } ways[] = {
      {"OK", [](TAboutBox& b) { ClickOn(b.Button1); }, mrOk},
      {"Enter", [](TAboutBox& b) { PressKey(WidgetOf(&b), Qt::Key_Return); }, mrOk},
      // OK is also the cancel button.
      {"Escape", [](TAboutBox& b) { PressKey(WidgetOf(&b), Qt::Key_Escape); }, mrOk},
      {"Escape from the link", [](TAboutBox& b) {
         // With the focus on the link, Escape starts from a control that is not the button and
         // must still reach it.
         b.Label4->SetFocus();
         PressKey(WidgetOf(&b), Qt::Key_Escape);
       }, mrOk},
      {"close box", [](TAboutBox& b) { WidgetOf(&b)->close(); }, mrCancel},
  };
  for (auto& way : ways) {
    // Created here instead of through Open, because ShowModal's result is what is being tested and
    // a click on the main window does not give it back.
    auto box = std::make_unique<TAboutBox>(nullptr);
    WhenModal([&](QWidget*) { way.close(*box); });
    EXPECT_EQ(box->ShowModal(), way.result) << way.name;
    EXPECT_FALSE(WidgetOf(box)->isVisible()) << way.name;
  }
}

TEST_F(WindowsTest, AWindowIsFreedAlsoWhenItsShowingEndsByAnException) {
  for (auto open : {&TMainForm::Label2Click, &TMainForm::DelphiColorsBtnClick}) {
    // A QPointer turns null when its widget is destroyed, so it can be asked about the window
    // after the handler has thrown.
    QPointer<QWidget> shown;
    WhenModal([&](QWidget* w) {
      shown = w;
      throw std::runtime_error("handler failed");
    });
    // The click handler is called directly with no sender, so the exception comes straight out to
    // this check instead of passing through the delivery of a mouse event.
    EXPECT_THROW((form.get()->*open)(nullptr), std::runtime_error);
    EXPECT_TRUE(shown.isNull()) << "destroyed on the way out";
    EXPECT_EQ(Screen->FormCount(), formsBefore);
  }
}

// What one showing looked like: the picture of the window and its controls' places.
struct Snapshot {
  // Compared by content: two pictures are equal when their pixels are, whatever image object holds
  // them.
  QImage face;
  std::vector<std::pair<std::string, TRect>> controls;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(TForm& f) {
  Snapshot s;
  s.face = WidgetOf(&f)->grab().toImage();
  // Names go in with the places, in child order, so a control that was added, renamed, moved or
  // reordered makes two snapshots differ.
  for (int i = 0; i < f.ControlCount(); ++i) s.controls.emplace_back(f.Controls(i)->Name(), f.Controls(i)->BoundsRect());
  return s;
}

TEST_F(WindowsTest, EachOpeningIsAFreshIdenticalWindowFreedWhenItCloses) {
  // Both casts are needed because the braces must hold one type, and the label and the button are
  // different classes.
  for (TControl* opener : {static_cast<TControl*>(form->Label2), static_cast<TControl*>(form->DelphiColorsBtn)}) {
    std::vector<Snapshot> shots;
    std::vector<QPointer<QWidget>> windows;
    for (int i = 0; i < 2; ++i) {
      bool seen = false;
      WhenModal([&](QWidget* w) {
        TForm* f = FormOf(w);
        // On failure this leaves the lambda with the window still open, and WhenModal's guard
        // closes it after five seconds.
        ASSERT_NE(f, nullptr);
        seen = true;
        // Something the next opening must not see: a changed caption on a control.
        shots.push_back(Take(*f));
        windows.emplace_back(w);
        if (auto* box = dynamic_cast<TAboutBox*>(f)) {
          box->Label2->SetCaption(u"changed");
          ClickOn(box->Button1);
        } else {
          // The two openers lead to two kinds of window, so one that is not the about box is taken
          // to be the chart.
          ClickOn(static_cast<TDelphiColorsForm*>(f)->Image1);
        }
      });
      ClickOn(opener);
      EXPECT_TRUE(seen);
      EXPECT_TRUE(windows.back().isNull()) << "destroyed after its showing";
    }
    // Stops the test before the indexed reads below if a showing did not deliver its snapshot.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FALSE(shots[0].face.isNull());
    EXPECT_TRUE(shots[0] == shots[1]) << opener->Name();
  }
}

// ---- named-colour chart ----------------------------------------------------------

constexpr int kChartWidth = 406, kChartHeight = 485;
// Left and right edges are both inclusive, with a one-pixel divider between neighbours: column 0
// ends at 96, the divider is 97 and column 1 starts at 98. The last column ends at 405, the
// picture's last pixel.
constexpr int kColumnLeft[] = {1, 98, 278, 362};
constexpr int kColumnRight[] = {96, 276, 360, 405};
constexpr int kDividers[] = {97, 277, 361};
// RRGGBB of each row's swatch as drawn, top to bottom.
constexpr unsigned kSwatches[] = {0x000000, 0x00FFFF, 0x000000, 0x0000FF, 0xF0FBFF, 0x808080, 0xFF00FF, 0x808080,
                                  0x008000, 0x00FF00, 0xD3D3D3, 0x800000, 0xA4A0A0, 0xC0DCC0, 0x000080, 0x808000,
                                  0x800080, 0xFF0000, 0xC0C0C0, 0x87CEEB, 0x008080, 0xFFFFFF, 0xFFFF00};

// Turns the table's red-first notation into the blue-first TColor that Pixel returns: 0x00FFFF
// becomes RGB(0, 255, 255), which is stored as 0xFFFF00.
TColor FromRRGGBB(unsigned v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// Checks every pixel of the chart's grid: header band, dividers, row lines, cells and swatches.
void ExpectChart(const QImage& img) {
  // The size is settled first, since the loops below read pixels by these constants and a smaller
  // picture would be read outside its bounds.
  ASSERT_EQ(img.width(), kChartWidth);
  ASSERT_EQ(img.height(), kChartHeight);
  for (int y = 0; y < kChartHeight; ++y) ASSERT_EQ(Pixel(img, 0, y), 0xF3F3F3) << "left edge, row " << y;
  for (int x = 0; x < kChartWidth; ++x) {
    for (int y : {0, 1, 23}) ASSERT_EQ(Pixel(img, x, y), 0xF3F3F3) << x << "," << y;
    // Headings stand in the middle of the band; its top and bottom white rows are bare.
    for (int y : {2, 3, 21, 22}) {
      // Column 0 is left out because it belongs to the grey left edge, checked over the full
      // height above.
      if (x > 0) {
        ASSERT_EQ(Pixel(img, x, y), clWhite) << x << "," << y;
      }
    }
  }
  // Rows start below the header band. Twenty-two rows of 19 pixels, one of 20 and 23 lines make
  // 461, and 24 + 461 = 485, the picture's height.
  int top = 24;
  for (int row = 0; row < 23; ++row) {
    const int h = row == 9 ? 20 : 19;  // "clLime" is a pixel taller
    const int bottom = top + h - 1;
    for (int y = top; y <= bottom; ++y) {
      for (int x : kDividers) ASSERT_EQ(Pixel(img, x, y), 0xE3E3E3) << "divider " << x << " row " << row;
      for (int x = kColumnLeft[3]; x <= kColumnRight[3]; ++x)
        ASSERT_EQ(Pixel(img, x, y), FromRRGGBB(kSwatches[row])) << "swatch of row " << row << " at " << x << "," << y;
      // The cell background runs up to where the text starts.
      for (int c = 0; c < 3; ++c)
        for (int x = kColumnLeft[c]; x < kColumnLeft[c] + 6; ++x) {
          ASSERT_EQ(Pixel(img, x, y), 0xEEEEEE) << "cell " << c << " row " << row << " at " << x << "," << y;
        }
    }
    for (int c = 0; c < 3; ++c) {
      // The glyphs themselves are not compared, as they depend on the font. One pixel darker than
      // 96 is enough, and the cell's background, with a grey value of 238, cannot pass for it.
      bool ink = false;
      for (int y = top; y <= bottom && !ink; ++y)
        for (int x = kColumnLeft[c] + 6; x <= kColumnRight[c] && !ink; ++x) ink = qGray(img.pixel(x, y)) < 96;
      EXPECT_TRUE(ink) << "text in column " << c << " of row " << row;
    }
    for (int x = 1; x < kChartWidth; ++x) ASSERT_EQ(Pixel(img, x, bottom + 1), 0xCCCCCC) << "line under row " << row;
    // Skips the line at bottom + 1, so the next row starts one pixel below it.
    top = bottom + 2;
  }
  EXPECT_EQ(top - 1, kChartHeight - 1) << "the last line is the picture's last row";
}

TEST_F(WindowsTest, ChartIsABorderlessPictureCentredOnTheScreenThatAClickCloses) {
  Open<TDelphiColorsForm>(form->DelphiColorsBtn, [](TDelphiColorsForm& chart) {
    EXPECT_EQ(chart.Caption(), u"DelphiColorsForm");
    EXPECT_EQ(chart.BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_TRUE(chart.AutoSize());
    EXPECT_EQ(chart.Color(), clBtnFace);
    EXPECT_EQ(chart.Owner(), nullptr);
    QWidget* w = WidgetOf(&chart);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->size(), QSize(kChartWidth, kChartHeight));
    EXPECT_EQ(w->frameGeometry(), w->geometry()) << "no frame";
    EXPECT_TRUE(CentredOn(w, QGuiApplication::primaryScreen()->geometry().center()));

    TImage* image = chart.Image1;
    EXPECT_EQ(image->BoundsRect(), Rect(0, 0, kChartWidth, kChartHeight));
    EXPECT_EQ(image->PictureWidth(), kChartWidth);
    EXPECT_EQ(image->PictureHeight(), kChartHeight);
    EXPECT_TRUE(image->ShowHint());
    EXPECT_EQ(image->Hint(), u"Click to close.");

    ExpectChart(w->grab().toImage());

    // Resting over the picture shows the hint; the click anywhere on it closes the window.
    QHelpEvent hover(QEvent::ToolTip, QPoint(200, 300), w->mapToGlobal(QPoint(200, 300)));
    // The event is sent straight to the image, so the hint comes up without waiting for the mouse
    // to rest.
    QApplication::sendEvent(WidgetOf(image), &hover);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Click to close."));
    // This point lies in the swatch column of the last row, which covers rows 465 to 483, far from
    // the header.
    QTest::mouseClick(WidgetOf(image), Qt::LeftButton, {}, QPoint(380, 470));
  });
}

TEST_F(WindowsTest, ChartShownDirectlyEndsWithCancelWhenClicked) {
  auto chart = std::make_unique<TDelphiColorsForm>(nullptr);
  // The click lands in the header band near the top left corner, another place that has to close
  // the chart.
  WhenModal([&](QWidget*) { QTest::mouseClick(WidgetOf(chart->Image1), Qt::LeftButton, {}, QPoint(5, 5)); });
  EXPECT_EQ(chart->ShowModal(), mrCancel);
}

// A borderless window may have no close box and no window manager to close
// it: the keys close it too, and no other key does.
TEST_F(WindowsTest, ChartEndsWithEscapeEnterOrSpace) {
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    auto chart = std::make_unique<TDelphiColorsForm>(nullptr);
    bool stayed = false;
    WhenModal([&](QWidget* w) {
      // Sent before the closing key in the same showing, so `stayed` tells whether one of them had
      // already ended it.
      for (Qt::Key other : {Qt::Key_Tab, Qt::Key_A, Qt::Key_Down}) PressKey(w, other);
      stayed = w->isVisible();
      PressKey(w, key);
    });
    EXPECT_EQ(chart->ShowModal(), mrCancel) << key;
    EXPECT_TRUE(stayed) << "Tab, a letter and an arrow leave it open";
    EXPECT_FALSE(WidgetOf(chart)->isVisible()) << key;
  }
}

// ---- the source page link ----------------------------------------------------------

struct OpenerRecorder {
  std::vector<String> opened;
  OpenerRecorder() {
    // Returning true reports the address as opened, which is what lets ShellExecuteW give a
    // success value in the tests.
    SetUrlOpener([this](const String& a) {
      opened.push_back(a);
      return true;
    });
  }
  // The installed function holds a pointer to this object, so it must be removed before the object
  // is gone.
  ~OpenerRecorder() { SetUrlOpener(nullptr); }
};

TEST(ShellExecute, OnlyWebAddressesAreHandedOnUnchanged) {
  OpenerRecorder rec;
  const char16_t* refused[] = {
      u"",
      u"file:///etc/passwd",
      u"javascript:alert(1)",
      u"ftp://example.org/",
      u"https://",
      u"mailto:someone@example.org",
      u"/usr/bin/xterm",
      u"example.org",
      u"http://exa mple.org/",
      u" https://example.org/",
      u"https://example.org/\n",
  };
  for (const char16_t* address : refused) {
    // By the Windows convention the returned handle is really a number: above 32 means success, up
    // to 32 is an error code.
    const auto r = reinterpret_cast<std::intptr_t>(ShellExecuteW(nullptr, u"open", address, nullptr, nullptr, 1));
    EXPECT_LE(r, 32) << ToUtf8(address);
  }
  EXPECT_TRUE(rec.opened.empty());

  // A ";" belongs to a valid address; it reaches the opener inside the one address, never a shell.
  const std::vector<String> accepted = {u"https://example.org/velmora", u"HTTP://example.org",
                                        u"https://example.org/;xterm"};
  for (const String& address : accepted) {
    const auto r =
        reinterpret_cast<std::intptr_t>(ShellExecuteW(nullptr, u"open", address.c_str(), nullptr, nullptr, 1));
    EXPECT_GT(r, 32) << ToUtf8(address);
  }
  // Compared as a whole list, so order and spelling count: the capital "HTTP" must arrive as it
  // was written.
  EXPECT_EQ(rec.opened, accepted);
  // Emptied so that the check below sees just the call with the other verb.
  rec.opened.clear();
  EXPECT_LE(reinterpret_cast<std::intptr_t>(ShellExecuteW(nullptr, u"edit", u"https://example.org/", nullptr, nullptr, 1)),
            32);
  EXPECT_TRUE(rec.opened.empty()) << "only the open verb";
}

TEST_F(WindowsTest, OriginalSourceOpensTheSettingOnlyWhenItIsAWebAddress) {
  OpenerRecorder rec;
  // The setting outlives this test, so its value is kept here and put back at the end.
  const String build = SourcePageAddress;
  struct Case {
    String address;
    // The first case works out its expectation from the built-in address, so the test holds
    // whatever address the program was built with, a web address or not.
    bool opens;
  } cases[] = {{build, IsWebAddress(build)},
               {u"", false},
               {u"file:///etc/passwd", false},
               {u"https://example.org/velmora", true}};
  for (const Case& c : cases) {
    // Set before the box is opened, so the address is in place both when the box is created and
    // when its link is clicked.
    SourcePageAddress = c.address;
    rec.opened.clear();
    Open<TAboutBox>(form->Label2, [&](TAboutBox& box) {
      ClickOn(box.Label4);
      EXPECT_TRUE(WidgetOf(&box)->isVisible()) << "the box stays open";
      ClickOn(box.Button1);
    });
    // The list must hold exactly the one address, so a link that opened it twice would fail as
    // well as one that did nothing.
    EXPECT_EQ(rec.opened, c.opens ? std::vector<String>{c.address} : std::vector<String>{}) << ToUtf8(c.address);
  }
  SourcePageAddress = build;
}

}  // namespace
