// The layouts name Windows font families; each resolves to a free font with
// the same metrics, so captions wrap and fit as they were designed to.
#include <QFont>
#include <QGuiApplication>
#include <QFontDatabase>
#include <QStringList>

#include "Fonts_p.h"

#ifndef VELMORA_WINE_FONT_DIR
#define VELMORA_WINE_FONT_DIR "/usr/share/wine/fonts"
#endif

void InitializeFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  const QString dir = QStringLiteral(VELMORA_WINE_FONT_DIR);
  for (const char* file : {"tahoma.ttf", "tahomabd.ttf"})
    QFontDatabase::addApplicationFont(dir + QLatin1Char('/') + QLatin1String(file));
  // Wine's MS Sans Serif holds bitmap strikes only (13, 16 and 20 pixels):
  // right on an unscaled screen, tiny and spaced out on a scaled one. There
  // the outline face with the nearest metrics takes its place.
  if (qApp && qApp->devicePixelRatio() > 1.0)
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  else
    QFontDatabase::addApplicationFont(dir + QStringLiteral("/ms_sans_serif.ttf"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

QFont ToQFont(TFont& f) {
  QFont q(QString::fromStdString(f.Name()));
  // A negative height is the character height in pixels, which is the toolkit's pixel size.
  const int h = f.Height();
  q.setPixelSize(h < 0 ? -h : std::max(1, h * 4 / 5));
  q.setBold(f.Style() & fsBold);
  q.setItalic(f.Style() & fsItalic);
  q.setUnderline(f.Style() & fsUnderline);
  q.setStrikeOut(f.Style() & fsStrikeOut);
  q.setHintingPreference(QFont::PreferFullHinting);
  return q;
}
