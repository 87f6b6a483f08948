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
  // When set, the timer is held while its window is hidden (for a tick that does nothing
  // then): it runs from the window's show to its hide, and a minimised window keeps it.
  void SetOnlyWhileShown(bool only);
  // Whether the timer is counting down now.
  bool Running() const;

  std::function<void()> Action;

 private:
  void Apply();
  class ShowWatch;
  std::unique_ptr<QTimer> timer_;
  std::unique_ptr<ShowWatch> watch_;
  Window& owner_;
  std::shared_ptr<bool> alive_;
  TimerMode mode_ = TimerMode::Off;
  int period_ = 1000;
  bool closed_ = false;
  bool shown_ = true;  // as far as SetOnlyWhileShown cares
};

}  // namespace fw
