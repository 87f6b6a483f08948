// Window timers over precise QTimers.
#include "framework/ui/timer.h"

#include <QTimer>
#include <algorithm>

#include "framework/base/runtime.h"
#include "framework/ui/window.h"

namespace fw {

Timer::Timer(Window& owner)
    : Control(owner), timer_(std::make_unique<QTimer>()), alive_(std::make_shared<bool>(true)) {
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

void Timer::Apply() {
  if (mode_ == TimerMode::Off) {
    timer_->stop();
    return;
  }
  timer_->setSingleShot(false);  // a single shot turns itself off in the handler
  if (!timer_->isActive()) timer_->start(period_);
}

}  // namespace fw
