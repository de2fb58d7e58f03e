// Reading grim's output, the PPM a Wayland session's still image comes from:
// what grim writes is read pixel for pixel, anything else is refused with a
// null image, whatever its header claims.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include "DisplayCheck.h"
#include "ScreenCapture_p.h"
#include "StderrCapture.h"

namespace {

// A header followed by `pixels` bytes, each byte its own index (mod 256).
QByteArray Ppm(const QByteArray& header, int pixels) {
  QByteArray data = header;
  for (int i = 0; i < pixels; ++i) data.append(static_cast<char>(i & 0xFF));
  return data;
}

TEST(GrimPpm, WhatGrimWritesIsReadPixelForPixel) {
  // Three wide, so a row's 9 bytes are no whole number of words.
  const QImage image = FromPpm(Ppm("P6\n3 2\n255\n", 3 * 2 * 3));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const int at = (y * 3 + x) * 3;
      EXPECT_EQ(image.pixel(x, y), qRgb(at, at + 1, at + 2)) << x << "," << y;
    }
}

TEST(GrimPpm, AnyWhiteSpaceAndLeadingZerosBetweenTheNumbers) {
  QByteArray data("P6 \t\r\n 001\n\n1 0255\t");
  data.append("\xFF\x80\x00", 3);
  const QImage image = FromPpm(data);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(1, 1));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 128, 0));
}

TEST(GrimPpm, EveryOtherHeaderOrSizeIsRefused) {
  const struct { const char* name; QByteArray data; } cases[] = {
      {"nothing", ""},
      {"the magic alone", "P6"},
      {"the magic and white space", "P6\n"},
      {"a greyscale PGM", Ppm("P5\n1 1\n255\n", 1)},
      {"a plain-text PPM", "P3\n1 1\n255\n255 0 0\n"},
      {"the magic in lower case", Ppm("p6\n1 1\n255\n", 3)},
      {"white space before the magic", Ppm(" P6\n1 1\n255\n", 3)},
      {"no white space after the magic", Ppm("P61 1\n255\n", 3)},
      {"cut after the width", "P6\n1\n"},
      {"cut after the height", "P6\n1 1\n"},
      {"cut after the maxval", "P6\n1 1\n255"},
      {"no pixels", "P6\n1 1\n255\n"},
      {"a negative width", Ppm("P6\n-1 1\n255\n", 3)},
      {"a negative height", Ppm("P6\n1 -1\n255\n", 3)},
      {"a zero width", Ppm("P6\n0 1\n255\n", 3)},
      {"a zero height", Ppm("P6\n1 0\n255\n", 3)},
      {"a width that is no number", Ppm("P6\nab 1\n255\n", 3)},
      {"a width with a fraction", Ppm("P6\n1.5 1\n255\n", 3)},
      {"no white space between width and height", Ppm("P6\n1x1\n255\n", 3)},
      {"a letter after the maxval", Ppm("P6\n1 1\n255x", 3)},
      {"a comment (not read: grim writes none)", Ppm("P6\n# grim\n1 1\n255\n", 3)},
      {"CR LF after the maxval (the LF is a pixel byte)", Ppm("P6\n1 1\n255\r\n", 3)},
      {"a zero maxval", Ppm("P6\n1 1\n0\n", 3)},
      {"a maxval below 255", Ppm("P6\n1 1\n254\n", 3)},
      {"a maxval of 256", Ppm("P6\n1 1\n256\n", 3)},
      {"two bytes a channel", Ppm("P6\n1 1\n65535\n", 6)},
      {"a maxval too long for any integer", Ppm("P6\n1 1\n99999999999999999999999\n", 3)},
      {"a side of 65536", Ppm("P6\n65536 1\n255\n", 65536 * 3)},
      {"a side of 2^32, which wraps to 0 in 32 bits", Ppm("P6\n4294967296 1\n255\n", 3)},
      {"a side too long for any integer", Ppm("P6\n99999999999999999999999 1\n255\n", 3)},
      {"one byte too few", Ppm("P6\n2 2\n255\n", 2 * 2 * 3 - 1)},
      {"one byte too many", Ppm("P6\n2 2\n255\n", 2 * 2 * 3 + 1)},
      {"100000 x 100000 with a few bytes", Ppm("P6\n100000 100000\n255\n", 12)},
      {"65535 x 65535 with a few bytes", Ppm("P6\n65535 65535\n255\n", 12)},
  };
  for (const auto& k : cases) EXPECT_TRUE(FromPpm(k.data).isNull()) << k.name;
}

// What the toolkit writes once started (a decoder's warning about a file,
// say) reaches the terminal escaped.
TEST(ToolkitMessages, AreQuotedOnceTheToolkitHasStarted) {
  ExitQuietlyIfTheToolkitCannotStart();
  ToolkitStarted();
  StderrCapture err;
  qWarning("iTXt: \x1b[7mreversed\xe2\x80\xae txt.exe\nvelmora: a forged line");
  const std::string text = err.Text();
  EXPECT_NE(text.find("iTXt: \\e[7mreversed\\u202E txt.exe\\nvelmora: a forged line"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  qInstallMessageHandler(nullptr);
}

}  // namespace
