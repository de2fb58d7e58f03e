// Reading grim's output, the PPM a Wayland session's still image comes from:
// what grim writes is read pixel for pixel, anything else is refused with a
// null image, whatever its header claims. Likewise the PNG file the desktop
// portal writes: checked whole before the decoder sees it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "DisplayCheck.h"
#include "ScreenCapture_p.h"
#include "ScreenshotFile.h"
#include "StderrCapture.h"

namespace {

// A header followed by `pixels` bytes, each byte its own index (mod 256).
QByteArray Ppm(const QByteArray& header, int pixels) {
  // The count is independent of the header, so a case can pair a header with too few or too many
  // bytes; nothing here makes the two agree.
  QByteArray data = header;
  for (int i = 0; i < pixels; ++i) data.append(static_cast<char>(i & 0xFF));
  return data;
}

// Byte i holds the value i, so a pixel's colour tells which bytes it was read from. Pixel (0, 1)
// must start at byte 9; a reader that padded rows to 12 bytes would return 12 there.
TEST(GrimPpm, WhatGrimWritesIsReadPixelForPixel) {
  // Three wide, so a row's 9 bytes are no whole number of words.
  const QImage image = FromPpm(Ppm("P6\n3 2\n255\n", 3 * 2 * 3));
  // Stops the test here, since the checks below would read pixels of a null image.
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Offset of the pixel's red byte in tightly packed rows: (2, 1) gives (3 + 2) * 3 = 15, so
      // its channels are 15, 16 and 17, the last bytes of the 18.
      const int at = (y * 3 + x) * 3;
      EXPECT_EQ(image.pixel(x, y), qRgb(at, at + 1, at + 2)) << x << "," << y;
    }
}

// The zeros must not turn the numbers octal: 0255 is 255 here, not 173. The tab after it is the
// single white space that ends the header, so the next byte is already red.
TEST(GrimPpm, AnyWhiteSpaceAndLeadingZerosBetweenTheNumbers) {
  QByteArray data("P6 \t\r\n 001\n\n1 0255\t");
  // The length is given because the last byte is zero; without it the append would stop there and
  // leave the pixel a byte short.
  data.append("\xFF\x80\x00", 3);
  const QImage image = FromPpm(data);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(1, 1));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 128, 0));
}

TEST(GrimPpm, EveryOtherHeaderOrSizeIsRefused) {
  // Most rows carry the bytes their pixels need, so that the header alone is at fault. The side of
  // 65536 comes with its full 196608 bytes, so a size comparison alone would let it through. The
  // 65535 x 65535 row is the reverse: each side is within the limit, and the 12 bytes must be
  // found too few for a product that does not fit 32 bits. With CR LF the CR ends the header,
  // which leaves 4 bytes where 3 belong.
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

// ---- the portal's PNG -------------------------------------------------------------------

QByteArray File(const QString& path) {
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
  // failed open the caller gets an empty array and the test goes on, already marked as failed.
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

// The folder is a string literal set by the build, joined to the slash at compile time; the name
// is relative to it.
QByteArray Fuzz(const char* name) { return File(QStringLiteral(VELMORA_FUZZ_DIR "/") + QString::fromUtf8(name)); }

// Encodes in memory, the buffer writing straight into the returned array, so no file is needed.
QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "png"));
  return bytes;
}

// Writes the most significant byte first, as PNG stores its numbers: 0x80000000 becomes 80 00 00
// 00. It overwrites in place, so the four bytes must already exist.
void Put32(QByteArray& b, int at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

TEST(PortalPng, APngAsTheToolkitWritesItIsReadPixelForPixel) {
  QImage in(5, 3, QImage::Format_RGB32);
  // Red follows the column and green the row, so swapped channels, mirrored rows or a shifted row
  // would show. The largest values are 160, 160 and 66, with no overflow of a channel.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) in.setPixel(x, y, qRgb(40 * x, 80 * y, 60 + x + y));
  const QByteArray bytes = Png(in);
  EXPECT_EQ(PngStructureProblem(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()), "");
  // Starts non-empty to prove that a successful read clears the message.
  std::string problem = "unset";
  const QImage out = FromPortalPng(bytes, &problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(out.size(), in.size());
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(out.pixel(x, y), in.pixel(x, y)) << x << "," << y;
  // The seeds of the fuzz tier: every format PNG has, read.
  for (const char* seed : {"rgb-2x2.png", "rgba-1x1.png", "palette-3x1.png", "grey16-1x2-interlaced.png", "text-chunks.png"})
    EXPECT_FALSE(FromPortalPng(Fuzz((std::string("corpus/png/") + seed).c_str())).isNull()) << seed;
}

// 85 bytes whose iTXt or sCAL chunk declares 1.4 or 1.9 GB: libpng, through
// the toolkit's reader, allocated and zeroed that much before it failed.
// They are refused now before the decoder sees them.
TEST(PortalPng, ChunksThatDoNotFitTheFileAreRefusedBeforeTheDecoder) {
  for (const char* name : {"regressions/png/itxt-1.4gb.png", "regressions/png/scal-1.9gb.png"}) {
    const QByteArray bytes = Fuzz(name);
    // The size is pinned so that a replaced or damaged sample fails here, not with a puzzling
    // message below.
    ASSERT_EQ(bytes.size(), 85) << name;
    std::string problem;
    EXPECT_TRUE(FromPortalPng(bytes, &problem).isNull()) << name;
    EXPECT_EQ(problem, "chunk 2 runs past the end of the file") << name;
  }
  // The pixels are left unset because the cases below test the file's structure. The chunk numbers
  // they expect rely on the encoder writing three chunks before IEND, the third being the image
  // data.
  const QByteArray good = Png(QImage(4, 4, QImage::Format_RGB32));
  // The signature takes 8 bytes. The IHDR chunk takes 25: length 4, type 4, data 13, checksum 4.
  // So its checksum ends at byte 32, just before afterIhdr.
  const int ihdr = 8, afterIhdr = 8 + 25;
  // Each change is made to a copy, so the cases cannot affect one another.
  const auto with = [&](auto change) {
    QByteArray b = good;
    change(b);
    return b;
  };
  // The IHDR's checksum made right again after its size is changed.
  const auto ihdrSized = [&](std::uint32_t w, std::uint32_t h) {
    // Within the chunk the width is at 8, the height at 12 and the checksum at 21. The checksum
    // covers type and data, 4 + 13 = 17 bytes, but not the length. Left stale, it would be a
    // second fault in the file and could be reported in place of the size.
    return with([&](QByteArray& b) {
      Put32(b, ihdr + 8, w);
      Put32(b, ihdr + 12, h);
      QByteArray typeAndData = b.mid(ihdr + 4, 17);
      Put32(b, ihdr + 21, static_cast<std::uint32_t>(
                              PngCrc(reinterpret_cast<const std::uint8_t*>(typeAndData.constData()), 17)));
    });
  };
  // The messages are compared exactly, so they also fix the order of the checks: the bad type
  // leaves the checksum stale as well, yet the type must be the one reported. Cutting 20 bytes
  // removes the 12 of IEND and 8 of chunk 3. The JPEG's length is explicit because its bytes
  // contain a zero.
  const struct { const char* name; QByteArray bytes; const char* problem; } cases[] = {
      {"nothing", "", "it is too short to be a PNG file"},
      {"a JPEG", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 12), "it is no PNG file"},
      {"the signature alone", good.left(8), "it ends inside a chunk's frame (chunk 1)"},
      {"cut inside the image data", good.left(good.size() - 20), "chunk 3 runs past the end of the file"},
      {"no IEND", good.left(good.size() - 12), "it ends inside a chunk's frame (chunk 4)"},
      {"a byte after IEND", good + QByteArray(1, '\0'), "bytes follow its IEND chunk"},
      {"a wrong checksum", with([&](QByteArray& b) { b[afterIhdr - 1] = static_cast<char>(b[afterIhdr - 1] ^ 1); }),
       "the IHDR chunk's checksum is wrong"},
      {"a length past 2^31", with([&](QByteArray& b) { Put32(b, ihdr, 0x80000000u); }), "chunk 1 runs past the end of the file"},
      {"a type that is no letters", with([&](QByteArray& b) { b[ihdr + 4] = '\x1b'; }), "chunk 1 has no valid type"},
      {"65535 x 65535", ihdrSized(65535, 65535), "it has more pixels than any screen"},
      {"a side of 65536", ihdrSized(65536, 1), "its size is not 1 to 65535 pixels a side"},
      {"a zero width", ihdrSized(0, 4), "its size is not 1 to 65535 pixels a side"},
  };
  for (const auto& k : cases) {
    // Fresh for each case, so a message left from the one before cannot satisfy the comparison.
    std::string problem;
    EXPECT_TRUE(FromPortalPng(k.bytes, &problem).isNull()) << k.name;
    EXPECT_EQ(problem, k.problem) << k.name;
  }
}

// The file the portal's reply names is read once, deleted, and refused as
// any bad image when it does not hold together.
TEST(PortalPng, ThePortalsFileIsReadOnceAndDeletedGoodOrBad) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.png"), bad = dir.filePath("bad.png");
  QImage in(2, 2, QImage::Format_RGB32);
  in.fill(qRgb(60, 120, 180));
  ASSERT_TRUE(in.save(good, "png"));
  // A copy, because the call under test deletes the file it is given and the sample must survive.
  ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_FUZZ_DIR "/regressions/png/itxt-1.4gb.png"), bad));
  const QImage image = TakePortalImageFile(good);
  ASSERT_EQ(image.size(), QSize(2, 2));
  EXPECT_EQ(image.pixel(1, 1), qRgb(60, 120, 180));
  EXPECT_TRUE(TakePortalImageFile(bad).isNull());
  EXPECT_FALSE(QFile::exists(good));
  EXPECT_FALSE(QFile::exists(bad));
}

// What the toolkit writes once started (a decoder's warning about a file,
// say) reaches the terminal escaped.
TEST(ToolkitMessages, AreQuotedOnceTheToolkitHasStarted) {
  ExitQuietlyIfTheToolkitCannotStart();
  ToolkitStarted();
  // Must be in place before the warning is written, or there would be nothing to inspect.
  StderrCapture err;
  // Three things a terminal would act on: an escape sequence, the bytes of U+202E, which reverses
  // the text after it, and a line break that would let the rest pass as a message of its own.
  qWarning("iTXt: \x1b[7mreversed\xe2\x80\xae txt.exe\nvelmora: a forged line");
  const std::string text = err.Text();
  // All three must come out as visible text, with the line break as a backslash and n, so the
  // whole message stays on one line.
  EXPECT_NE(text.find("iTXt: \\e[7mreversed\\u202E txt.exe\\nvelmora: a forged line"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  // Puts the toolkit's default handler back, so that later tests in this process do not run with
  // the quoting one.
  qInstallMessageHandler(nullptr);
}

}  // namespace
