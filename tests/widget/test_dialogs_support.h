// Driving modal windows from inside their own loops: a timer waits for the
// window to come up, then the test looks at it and answers it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "Forms.h"
#include "Controls_p.h"

// The live window of class T that stands on this widget, or null.
template <class T = TForm>
T* FormOf(QWidget* w) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (WidgetOf(Screen->Forms(i)) == w) return dynamic_cast<T*>(Screen->Forms(i));
  return nullptr;
}

// Once a modal window is up, runs `act` on it. Should the window still be
// there twenty seconds later, the test fails and the window is closed, so a
// broken answer cannot hang the run.
inline void WhenModal(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  const QDeadlineTimer deadline(20000);  // for the window to come up: a deadline only a fault reaches
  QObject::connect(poll, &QTimer::timeout, [poll, deadline, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) {
      if (deadline.hasExpired()) {
        ADD_FAILURE() << "no modal window came up";
        poll->stop();
        poll->deleteLater();
      }
      return;
    }
    poll->stop();
    poll->deleteLater();
    QPointer<QWidget> modal(w);
    act(w);
    QTimer::singleShot(20000, [modal] {
      if (modal && modal->isVisible() && QApplication::activeModalWidget() == modal) {
        ADD_FAILURE() << "the modal window was not answered";
        modal->close();
      }
    });
  });
  poll->start(10);
}

// A key press as the window's focused control receives it.
inline void PressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != window) target = window;
  QTest::keyClick(target, key, mods);
}

// A left click in the middle of a control, as the mouse gives it.
inline void ClickOn(const TControl* c) {
  QTest::mouseClick(WidgetOf(c), Qt::LeftButton, {}, QPoint(c->Width() / 2, c->Height() / 2));
}

// Whether a window stands centred on a point: the window is placed with its
// frame, whose size the desktop decides, so its client area may lie off by
// the frame's width.
inline ::testing::AssertionResult CentredOn(const QWidget* w, QPoint centre) {
  const QRect client = w->geometry(), frame = w->frameGeometry();
  const int slackX = std::max(1, frame.width() - client.width());
  const int slackY = std::max(1, frame.height() - client.height());
  const QPoint d = client.center() - centre;
  if (std::abs(d.x()) <= slackX && std::abs(d.y()) <= slackY) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "client centre off by (" << d.x() << ", " << d.y() << ")";
}
