// The cursor table: cursors by handle, the program's cursor files loaded by
// name, and the one cursor shown over every window.
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <map>

#include "CursorFile_p.h"
#include "Cursors_p.h"

// The handle is the variable's own address, so it is never null and LoadCursorW can recognise it
// by comparison alone.
const HINSTANCE HInstance = &HInstance;

namespace {
constexpr HCURSOR kFirstHandle = 0x10000;  // handles below are never cursors

struct CursorTable {
  std::map<HCURSOR, QCursor> cursors;
  // Only ever counts up, so a destroyed cursor's handle is not given out again: 0x10000, then
  // 0x10001, even if the first is gone.
  HCURSOR next = kFirstHandle;
  HCURSOR shown = 0;
};
CursorTable& Cursors() {
  static CursorTable table;
  return table;
}
}  // namespace

HCURSOR RegisterCursor(const QCursor& c) {
  CursorTable& t = Cursors();
  const HCURSOR h = t.next++;
  t.cursors.emplace(h, c);
  return h;
}

// The pointer leads into the map: adding cursors leaves it valid, destroying this one does not.
const QCursor* CursorOf(HCURSOR h) {
  auto& map = Cursors().cursors;
  auto it = map.find(h);
  return it == map.end() ? nullptr : &it->second;
}

bool IsCursorHandle(HCURSOR cursor) { return CursorOf(cursor) != nullptr; }

bool LoadCursorImage(const char16_t* name, QImage& image, QPoint& hotSpot) {
  TCursorPicture picture;
  if (!LoadCursorPicture(name, picture)) return false;
  CursorImage(picture, image, hotSpot);
  return true;
}

HCURSOR LoadCursorW(HINSTANCE instance, const char16_t* name) {
  if (instance != HInstance || !name) return 0;
  QImage img;
  QPoint hot;
  if (!LoadCursorImage(name, img, hot)) return 0;
  return RegisterCursor(QCursor(QPixmap::fromImage(img), hot.x(), hot.y()));
}

BOOL DestroyCursor(HCURSOR cursor) {
  CursorTable& t = Cursors();
  // Clears only the record, not the override on the screen; the next SetCursor then returns 0 as
  // the previous cursor.
  if (t.shown == cursor) t.shown = 0;
  return t.cursors.erase(cursor) ? 1 : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorTable& t = Cursors();
  const HCURSOR previous = t.shown;
  const QCursor* c = CursorOf(cursor);
  if (!c) return previous;  // not a cursor: what shows stays
  // Replacing the top override instead of pushing another keeps repeated calls from growing the
  // toolkit's stack.
  if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(*c);
  else QGuiApplication::setOverrideCursor(*c);
  t.shown = cursor;
  return previous;
}

// Empties the whole override stack, including entries pushed elsewhere; registered handles stay
// usable.
void RestoreWindowCursors() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  Cursors().shown = 0;
}
