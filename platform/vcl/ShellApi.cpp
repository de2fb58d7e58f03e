#include "ShellApi.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
constexpr std::intptr_t kHandedOn = 42;  // any value above 32 means success

bool DesktopOpener(const String& address) {
  // The desktop's opener (xdg-open or the portal) gets the address as an address, never a command line.
  return QDesktopServices::openUrl(QUrl(QString::fromStdU16String(address), QUrl::StrictMode));
}

TUrlOpener& Opener() {
  static TUrlOpener opener = DesktopOpener;
  return opener;
}

HINSTANCE Result(std::intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }
}  // namespace

bool IsWebAddress(const String& Address) {
  const QString text = QString::fromStdU16String(Address);
  // Blanks and control characters have no place in an address; a strict parse refuses the rest.
  for (QChar c : text)
    if (c.isSpace() || c.category() == QChar::Other_Control) return false;
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

HINSTANCE ShellExecuteW(HWND, const char16_t* Operation, const char16_t* File, const char16_t*, const char16_t*,
                        int) {
  if (Operation && String(Operation) != u"open") return Result(SE_ERR_NOASSOC);
  if (!File || !*File) return Result(SE_ERR_FNF);
  const String address(File);
  if (!IsWebAddress(address)) return Result(SE_ERR_NOASSOC);
  const TUrlOpener& open = Opener();
  return Result(open && open(address) ? kHandedOn : SE_ERR_NOASSOC);
}

TUrlOpener SetUrlOpener(TUrlOpener opener) {
  TUrlOpener previous = std::move(Opener());
  Opener() = opener ? std::move(opener) : TUrlOpener(DesktopOpener);
  return previous;
}
