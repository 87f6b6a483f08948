// Window timers over precise QTimers.
#include "framework/ui/timer.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "framework/base/runtime.h"
#include "framework/ui/window.h"

namespace fw {

// Follows the shows and hides of the timer's window. Hides by the window system (minimising)
// are not the window's own and leave the timer running.
class Timer::ShowWatch : public QObject {
 public:
  explicit ShowWatch(Timer& timer) : timer_(timer) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      timer_.shown_ = true;
      timer_.Apply();
    } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
      timer_.shown_ = false;
      timer_.Apply();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Timer& timer_;
};

Timer::Timer(Window& owner)
    : Control(owner),
      timer_(std::make_unique<QTimer>()),
      owner_(owner),
      alive_(std::make_shared<bool>(true)) {
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
    if (mode_ == TimerMode::Single) {
      mode_ = TimerMode::Off;
      timer_->stop();
    }
    if (Action) Dispatch(Action);
  });
  std::weak_ptr<bool> alive = alive_;
  owner.AddCloseHook([this, alive] {
    if (alive.expired()) return;
    closed_ = true;
    mode_ = TimerMode::Off;
    timer_->stop();
  });
}

// A deleted filter leaves its window's filters by itself.
Timer::~Timer() { timer_->stop(); }

void Timer::SetMode(TimerMode mode) {
  mode_ = closed_ ? TimerMode::Off : mode;
  Apply();
}

void Timer::SetPeriod(int ms) {
  period_ = std::max(ms, 0);
  timer_->setInterval(period_);
}

void Timer::Reset() {
  if (timer_->isActive()) timer_->start(period_);
}

void Timer::SetOnlyWhileShown(bool only) {
  if (only && !watch_) {
    watch_ = std::make_unique<ShowWatch>(*this);
    owner_.Handle()->installEventFilter(watch_.get());
  } else if (!only) {
    watch_.reset();
  }
  shown_ = !watch_ || owner_.Handle()->isVisible();
  Apply();
}

bool Timer::Running() const { return timer_->isActive(); }

void Timer::Apply() {
  if (mode_ == TimerMode::Off || !shown_) {
    timer_->stop();
    return;
  }
  timer_->setSingleShot(false);  // a single shot turns itself off in the handler
  if (!timer_->isActive()) timer_->start(period_);
}

}  // namespace fw
