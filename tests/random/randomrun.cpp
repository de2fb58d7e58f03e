// Throws a seeded stream of random input at the real windows on the offscreen
// platform, and after every event checks that what the window shows agrees
// with itself. A broken rule prints the seed and the event number, so the run
// replays exactly: velmora_randomrun WINDOW SEED EVENTS, WINDOW being "main"
// or "panel". Prints the events, the checks, events per second and the peak
// resident memory.
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ColorText.h"
#include "Forms.h"
#include "MCColors.h"
#include "OstrelMain.h"
#include "PanelAccess.h"
#include "TestFolder.h"
#include "WinApi.h"
#include "Controls_p.h"

namespace {

std::mt19937 rng;
int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool Chance(int percent) { return Pick(1, 100) <= percent; }
template <class T>
const T& OneOf(const std::vector<T>& v) {
  return v[static_cast<size_t>(Pick(0, static_cast<int>(v.size()) - 1))];
}

long PeakResidentKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// A broken rule: what broke, where, and how to run it again.
struct Broken {
  std::string what;
};

unsigned seed = 1;
std::string windowName;
long eventNo = 0;
long checks = 0;
long modalsAnswered = 0;
long stateChanges = 0;  // events after which the window showed something new

void Expect(bool ok, const std::string& what) {
  ++checks;
  if (!ok) throw Broken{what};
}

std::string Str(const String& s) { return QString::fromStdU16String(s).toStdString(); }

const std::vector<Qt::KeyboardModifiers> kModifiers = {
    Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier,
    Qt::ShiftModifier | Qt::ControlModifier, Qt::ControlModifier | Qt::AltModifier, Qt::KeypadModifier,
    Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier};

// Every kind of key: navigation, editing, function keys, punctuation, the keypad's.
std::vector<Qt::Key> AllKeys() {
  std::vector<Qt::Key> keys = {
      Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
      Qt::Key_Home, Qt::Key_End, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
      Qt::Key_Escape, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert,
      Qt::Key_Comma, Qt::Key_Period, Qt::Key_Slash, Qt::Key_Semicolon, Qt::Key_Apostrophe,
      Qt::Key_BracketLeft, Qt::Key_BracketRight, Qt::Key_Minus, Qt::Key_Equal, Qt::Key_Plus,
      Qt::Key_Asterisk, Qt::Key_Backslash, Qt::Key_QuoteLeft, Qt::Key_Exclam, Qt::Key_Menu,
      Qt::Key_CapsLock, Qt::Key_Pause, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt};
  for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) keys.push_back(static_cast<Qt::Key>(k));
  for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) keys.push_back(static_cast<Qt::Key>(k));
  for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) keys.push_back(static_cast<Qt::Key>(k));
  return keys;
}

QString RandomText(int maxLength) {
  static const std::vector<QString> pieces = {
      "0", "1", "7", "9", "25", "255", "256", "300", "007", "-1", "+5", " 4", "x", "abc", "Z",
      QString::fromUtf8("\u00e9"), QString::fromUtf8("\u65e5"), QString::fromUtf8("\U0001F3A8"), "\t", ""};
  QString text;
  const int parts = Pick(0, 4);
  for (int i = 0; i < parts && text.size() < maxLength; ++i) text += OneOf(pieces);
  return text.left(maxLength);
}

// Sends a mouse event the way the platform delivers it, at widget coordinates
// that may lie outside the widget (a drag that leaves it).
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, mods);
  QApplication::sendEvent(w, &e);
}

// Types a text key by key; characters outside ASCII come as the key events of
// an input method would bring them, with no key code.
void Type(QWidget* w, const QString& text) {
  for (int i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch.unicode() < 0x80) {
      QTest::keyClick(w, static_cast<char>(ch.unicode()));
      continue;
    }
    const int units = ch.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString piece = text.mid(i, units);
    i += units - 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, piece);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, piece);
    QApplication::sendEvent(w, &release);
  }
}

void Wheel(QWidget* w, QPoint at, int steps) {
  QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

// Answers whatever modal window comes up during `open`, at random: a colour
// dialog with a random colour or a cancel, a hexagon dialog after a few random
// clicks on its panel, a window with Enter, Escape or its close box.
void AnswerModalsDuring(const std::function<void()>& open) {
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&poll] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    ++modalsAnswered;
    if (auto* color = qobject_cast<QColorDialog*>(w)) {
      if (Chance(60)) {
        color->setCurrentColor(QColor(Pick(0, 255), Pick(0, 255), Pick(0, 255)));
        color->accept();
      } else {
        color->reject();
      }
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      box->accept();
      return;
    }
    for (QWidget* child : w->findChildren<QWidget*>()) {
      if (!Chance(3) || !child->isVisible()) continue;
      const QPoint at(Pick(0, std::max(0, child->width() - 1)), Pick(0, std::max(0, child->height() - 1)));
      Mouse(child, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
      if (QApplication::activeModalWidget() != w) return;  // the click answered it
      Mouse(child, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      if (QApplication::activeModalWidget() != w) return;
    }
    switch (Pick(0, 2)) {
      case 0: QTest::keyClick(w, Qt::Key_Return); break;
      case 1: QTest::keyClick(w, Qt::Key_Escape); break;
      default: w->close(); break;
    }
    // A window that took neither key is closed by its box.
    if (QApplication::activeModalWidget() == w && w->isVisible()) w->close();
  });
  poll.start();
  open();
  poll.stop();
}

// A screen whose every read gives a fresh random colour, or nothing.
struct RandomScreen : IScreenReader {
  DWORD Pixel(int, int) override {
    if (Chance(5)) return CLR_INVALID;
    return static_cast<DWORD>(RGB(Pick(0, 255), Pick(0, 255), Pick(0, 255)));
  }
};

// ---- the main window ------------------------------------------------------------------

struct MainRun {
  TMainForm* form = nullptr;
  std::vector<TControl*> controls;  // every control a pointer can reach
  std::vector<TEdit*> channelEdits;
  std::vector<Qt::Key> keys = AllKeys();

  void Start() {
    form = new TMainForm(nullptr);
    form->Show();
    QApplication::processEvents();
    Collect(form);
    channelEdits = {form->EditR, form->EditG, form->EditB};
    SetScreenReader(std::make_unique<RandomScreen>());
  }
  void Collect(TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      // "Close on selection" would end the run at the next copy.
      if (c != form->CheckBox1) controls.push_back(c);
      if (auto* wc = dynamic_cast<TWinControl*>(c)) Collect(wc);
    }
  }
  static QPoint Inside(const TControl* c) {
    return QPoint(Pick(0, std::max(0, c->Width() - 1)), Pick(0, std::max(0, c->Height() - 1)));
  }

  void Event() {
    switch (Pick(0, 9)) {
      case 0: {  // typing into a channel edit
        TEdit* e = OneOf(channelEdits);
        e->SetFocus();
        if (Chance(50)) QTest::keyClick(WidgetOf(e), Qt::Key_A, Qt::ControlModifier);
        if (Chance(20)) QTest::keyClick(WidgetOf(e), Qt::Key_Backspace);
        Type(WidgetOf(e), RandomText(6));
        break;
      }
      case 1: {  // a paste, sometimes of 10,000 characters
        TEdit* e = OneOf(channelEdits);
        e->SetFocus();
        QString text = Chance(30) ? QString(10000, QChar(u"0123456789x\u00e9"[Pick(0, 11)])) : RandomText(8);
        QGuiApplication::clipboard()->setText(text);
        if (Chance(50)) QTest::keyClick(WidgetOf(e), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(WidgetOf(e), Qt::Key_V, Qt::ControlModifier);
        break;
      }
      case 2: {  // a key to a control with the focus
        TControl* c = OneOf(controls);
        if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->CanFocus()) wc->SetFocus();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : WidgetOf(form);
        AnswerModalsDuring([&] { QTest::keyClick(target, OneOf(keys), OneOf(kModifiers)); });
        break;
      }
      case 3: {  // the mouse wheel
        TControl* c = OneOf(controls);
        Wheel(WidgetOf(c), Inside(c), Pick(-3, 3));
        break;
      }
      case 4:
      case 5: {  // a click
        TControl* c = OneOf(controls);
        const QPoint at = Inside(c);
        QPointer<QWidget> w(WidgetOf(c));
        const Qt::MouseButton button = Chance(85) ? Qt::LeftButton : Qt::RightButton;
        AnswerModalsDuring([&] {
          Mouse(w, QEvent::MouseButtonPress, at, button, button);
          if (w) Mouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        });
        break;
      }
      case 6: {  // a drag that may leave the control
        TControl* c = OneOf(controls);
        if (c == form->Image1) break;  // the eyedropper has a kind of its own
        QPointer<QWidget> w(WidgetOf(c));
        QPoint at = Inside(c);
        AnswerModalsDuring([&] {
          Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
          for (int i = Pick(1, 6); i > 0 && w; --i) {
            at += QPoint(Pick(-60, 60), Pick(-30, 30));
            Mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
          }
          if (w) Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        });
        break;
      }
      case 7: {  // the eyedropper: a drag with ticks, ended any of its ways
        QWidget* picture = WidgetOf(form->Image1);
        Mouse(picture, QEvent::MouseButtonPress, Inside(form->Image1), Qt::LeftButton, Qt::LeftButton);
        for (int i = Pick(0, 5); i > 0; --i) {
          Mouse(WidgetOf(form), QEvent::MouseMove, QPoint(Pick(-100, 600), Pick(-100, 300)), Qt::NoButton,
                Qt::LeftButton);
          form->Timer1Timer(form->Timer1);
        }
        switch (Pick(0, 3)) {
          case 0: Mouse(WidgetOf(form), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton); break;
          case 1: QTest::keyClick(WidgetOf(form), Qt::Key_Escape); break;
          case 2: Mouse(WidgetOf(form), QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton); break;
          default: ReleaseCapture(); break;
        }
        if (Chance(30)) form->Timer1Timer(form->Timer1);  // a tick that comes after the end
        break;
      }
      case 8: {  // the swatch's own buttons and the swatch itself
        TControl* c = OneOf(std::vector<TControl*>{form->ButtonWeb216, form->InvertBtn, form->ColorPanel});
        if (c->Visible()) QTest::mouseClick(WidgetOf(c), Qt::LeftButton, {}, Inside(c));
        break;
      }
      default:  // one of the buttons that open a modal window, answered at random
        AnswerModalsDuring([&] {
          switch (Pick(0, 4)) {
            case 0: form->ColorBtn1Click(form->ColorBtn1); break;
            case 1: form->ColorBtn2Click(form->ColorBtn2); break;
            case 2: form->Label2Click(form->Label2); break;
            case 3: form->DelphiColorsBtnClick(form->DelphiColorsBtn); break;
            default: form->ColorPickBtnClick(form->ColorPickBtn); break;
          }
        });
        break;
    }
  }

  // Each bar shows its channel's ramp at the other two channels' values.
  void CheckBar(TPaintBox* box, int bar, int r, int g, int b) {
    for (int y : {0, box->Height() - 1})
      for (int x = 0; x < 128; ++x) {
        const int v = 2 * x;
        const TColor want = bar == 1 ? RGB(v, g, b) : bar == 2 ? RGB(r, v, b) : RGB(r, g, v);
        if (box->Canvas()->GetPixel(x, y) != want)
          Expect(false, box->Name() + " at " + std::to_string(x) + "," + std::to_string(y) + " is not its ramp");
      }
    ++checks;
  }

  void Check() {
    TMainForm& f = *form;
    const TTrackBar* tracks[3] = {f.TrackR, f.TrackG, f.TrackB};
    TUpDown* updowns[3] = {f.UpDownR, f.UpDownG, f.UpDownB};
    int ch[3];
    for (int i = 0; i < 3; ++i) {
      ch[i] = tracks[i]->Position();
      Expect(ch[i] >= 0 && ch[i] <= 255, "channel " + std::to_string(i) + " out of range");
      Expect(updowns[i]->Position() == ch[i], "channel " + std::to_string(i) + ": up-down and track bar differ");
    }
    const TColor value = RGB(ch[0], ch[1], ch[2]);
    Expect(f.HexOutEdit->Text() == HtmlText(ch[0], ch[1], ch[2]), "HTML text " + Str(f.HexOutEdit->Text()));
    Expect(f.DelphiOutEdit->Text() == DelphiText(value), "Delphi text " + Str(f.DelphiOutEdit->Text()));
    Expect(f.DecOutEdit->Text() == DecimalText(value), "decimal text " + Str(f.DecOutEdit->Text()));
    Expect(f.ColorPanel->Color() == value, "swatch colour");
    for (TEdit* e : channelEdits) Expect(e->Text().size() <= 3, "a channel edit holds more than 3 characters");
    CheckBar(f.RedBox, 1, ch[0], ch[1], ch[2]);
    CheckBar(f.GreenBox, 2, ch[0], ch[1], ch[2]);
    CheckBar(f.BlueBox, 3, ch[0], ch[1], ch[2]);
    Expect(HeldDeviceContexts() <= 1, "more than one screen device context held");
  }

  std::tuple<int, int, int, bool> State() const {
    return {form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position(), form->InvertBtn->Visible()};
  }

  void Finish() {
    SetScreenReader(nullptr);
    form->Close();
    delete form;
  }
};

// ---- the hexagon panel -------------------------------------------------------------

struct PanelRun {
  TForm* form = nullptr;
  PanelAccess* panel = nullptr;
  std::vector<Qt::Key> keys = AllKeys();
  int depth = 0;  // handlers react only to the outermost event

  // The panel's own handlers set its colour, blackness or size at random, in
  // the middle of whatever fired them.
  void React() {
    if (depth > 0 || !Chance(25)) return;
    ++depth;
    switch (Pick(0, 3)) {
      case 0: panel->SetColor(RGB(Pick(0, 255), Pick(0, 255), Pick(0, 255))); break;
      case 1:
        if (panel->CellCount() > 0) panel->SetColor(panel->GetCellColor(panel->Cell(Pick(0, panel->CellCount() - 1))));
        break;
      case 2: panel->SetBlackness(static_cast<Byte>(Pick(0, 110))); break;
      default: panel->SetWidth(Pick(0, 400)); break;
    }
    --depth;
  }

  void Start() {
    form = new TForm(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsToolWindow);
    form->SetClientSize(440, 440);
    panel = new PanelAccess(form);
    panel->SetLeft(10);
    panel->SetTop(10);
    panel->SetParent(form);
    form->Show();
    QApplication::processEvents();
    panel->SetOnChange([this](TObject*) { React(); });
    panel->SetOnSelected([this](TObject*) { React(); });
  }

  QPoint Anywhere() const { return QPoint(Pick(-20, panel->Width() + 20), Pick(-20, panel->Height() + 20)); }

  void Event() {
    QWidget* w = WidgetOf(panel);
    switch (Pick(0, 9)) {
      case 0: Mouse(w, QEvent::MouseMove, Anywhere(), Qt::NoButton, Qt::NoButton); break;
      case 1: {
        const Qt::MouseButton b = Chance(80) ? Qt::LeftButton : Qt::RightButton;
        const QPoint at = Anywhere();
        Mouse(w, QEvent::MouseButtonPress, at, b, b, OneOf(kModifiers));
        Mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
        break;
      }
      case 2: QTest::mouseDClick(w, Qt::LeftButton, {}, Anywhere()); break;
      case 3: {  // a drag that may leave the control
        QPoint at = Anywhere();
        Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        for (int i = Pick(1, 8); i > 0; --i) {
          at += QPoint(Pick(-40, 40), Pick(-60, 60));
          Mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        }
        Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        break;
      }
      case 4:
      case 5:
        panel->SetFocus();
        QTest::keyClick(w, OneOf(keys), OneOf(kModifiers));
        break;
      case 6: panel->SetBounds(panel->Left(), panel->Top(), Pick(0, 400), Pick(0, 400)); break;
      case 7:  // set from outside; the events it fires may react in turn
        if (Chance(50)) panel->SetColor(RGB(Pick(0, 255), Pick(0, 255), Pick(0, 255)));
        else panel->SetBlackness(static_cast<Byte>(Pick(0, 255)));
        break;
      case 8: {  // a hover hint
        const QPoint at = Anywhere();
        QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
        break;
      }
      default: panel->Repaint(); break;
    }
  }

  void Check() {
    PCell s = panel->GetSelectedCell();
    Expect(!s || panel->IndexOf(s) >= 0, "the selection is not a cell of the panel's list");
    Expect(panel->Color() == (s ? panel->GetCellColor(s) : clWhite), "Color is not the selected cell's colour");
    Expect(panel->Blackness() <= 100, "blackness above 100");
    Expect(panel->bm->Width() == panel->Width() && panel->bm->Height() == panel->Height(),
           "the off-screen bitmap does not have the panel's size");
  }

  std::tuple<int, TColor, int, int> State() const {
    return {panel->GetSelectedCell() ? panel->IndexOf(panel->GetSelectedCell()) : -1, panel->Color(), panel->Blackness(), panel->Width()};
  }

  void Finish() {
    form->Close();
    delete form;
  }
};

template <class Run>
int Drive(long events) {
  Run run;
  run.Start();
  QElapsedTimer clock;
  clock.start();
  try {
    run.Check();
    auto last = run.State();
    for (eventNo = 1; eventNo <= events; ++eventNo) {
      run.Event();
      run.Check();
      auto now = run.State();
      if (now != last) ++stateChanges;
      last = now;
    }
  } catch (const Broken& b) {
    std::printf("BROKEN seed %u event %ld: %s\n", seed, eventNo, b.what.c_str());
    std::printf("replay: velmora_randomrun %s %u %ld\n", windowName.c_str(), seed, eventNo);
    return 1;
  }
  const double seconds = clock.nsecsElapsed() / 1e9;
  run.Finish();
  std::printf("seed %u: %ld events (%ld changed the state, %ld modal windows answered), %ld checks, all held; "
              "%.0f events/s; peak resident memory %ld kB\n",
              seed, events, stateChanges, modalsAnswered, checks, events / seconds, PeakResidentKb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s main|panel SEED EVENTS\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string window = argv[1];
  windowName = window;
  seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  const long events = std::strtol(argv[3], nullptr, 10);
  rng.seed(seed);
  // Random copies and picks join a history of this run's own, never the user's.
  const OwnStoreFolders stores;
  TApplication app(argc, argv);
  Application->Initialize();
  Application->SetKeepClipboardOnExit(false);
  if (window == "main") return Drive<MainRun>(events);
  if (window == "panel") return Drive<PanelRun>(events);
  std::fprintf(stderr, "unknown window %s\n", window.c_str());
  return 2;
}
