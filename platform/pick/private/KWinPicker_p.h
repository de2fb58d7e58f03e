// Layer-internal: KDE's compositor KWin's own colour pick,
// org.kde.kwin.ColorPicker's pick on /ColorPicker: KWin shows its message,
// takes the pointer and the keys, and answers with the colour under a left
// click or Enter, or that Escape or a right click called it off. It is what
// the desktop portal's KDE backend asks for a PickColor, but the backend
// gives up after D-Bus's 25 s and leaves KWin's pick on the screen (the next
// pick then fails at once); asked here, it is waited for as long as it is
// on the screen. KWin has no way to take it off the screen, and nothing of
// the program's can be pressed while it is up.
#pragma once

#include <QObject>
#include <QRgb>
#include <functional>
#include <string>

class QDBusMessage;

enum class KWinPickOutcome {
  Picked,     // the colour comes with it
  Cancelled,  // the user called it off
  Absent,     // no KWin, or one with no colour picker (not composited with OpenGL)
  Failed,     // anything else: another pick already on the screen, an answer of another shape
};

class KWinPicker : public QObject {
 public:
  using Done = std::function<void(KWinPickOutcome, QRgb, const std::string& Why)>;

  // Asks KWin for its pick and returns at once; Done runs from the event
  // loop, unless the pick is dropped first (its answer is then ignored).
  void Start(Done OnDone);
  void Abandon() {
    ++serial_;
    pending_ = false;
  }
  bool Pending() const { return pending_; }

 private:
  void Answered(const QDBusMessage& reply);

  bool pending_ = false;
  quint64 serial_ = 0;
  Done done_;
};
