// Test helpers that run the event loop a bounded number of turns and send synthetic mouse input.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace zwtest {

// Runs the event loop (deleting what was closed) until `done` holds or the turns run out; no
// clock is involved.
template <class F>
bool PumpUntil(F done, int turns = 500) {
  for (int i = 0; i < turns && !done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return done();
}

inline void Pump() {
  PumpUntil([] { return false; }, 20);
}

// Sends one mouse event at (x, y) of the widget, the left button held from press to release.
inline void SendMouse(QWidget* w, QEvent::Type type, int x, int y) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A drag from one point to another, with one move on the way.
inline void Drag(QWidget* w, int x0, int y0, int x1, int y1) {
  SendMouse(w, QEvent::MouseButtonPress, x0, y0);
  SendMouse(w, QEvent::MouseMove, x1, y1);
  SendMouse(w, QEvent::MouseButtonRelease, x1, y1);
}

}  // namespace zwtest
