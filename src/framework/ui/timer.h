// Timers of a window: off, single or repeating, with a period in milliseconds.
#pragma once

#include <functional>
#include <memory>

#include "framework/ui/control.h"

class QTimer;

namespace fw {

// How a timer runs.
enum class TimerMode { Off = 0, Single = 1, Multiple = 2 };

// A timer owned by a window. It runs inside modal loops too, and stops for good when its
// window closes. Action runs through the dispatch boundary.
class Timer : public Control {
 public:
  explicit Timer(Window& owner);
  ~Timer() override;

  TimerMode Mode() const { return mode_; }
  // Off stops; Single fires once after Period and then turns Off; Multiple repeats.
  void SetMode(TimerMode mode);
  int Period() const { return period_; }
  void SetPeriod(int ms);
  // Starts the period again from now.
  void Reset();

  std::function<void()> Action;

 private:
  void Apply();
  std::unique_ptr<QTimer> timer_;
  std::shared_ptr<bool> alive_;
  TimerMode mode_ = TimerMode::Off;
  int period_ = 1000;
  bool closed_ = false;
};

}  // namespace fw
