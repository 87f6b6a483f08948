// Push buttons and check boxes.
#pragma once

#include <functional>
#include <string>

#include "framework/ui/control.h"

class QPushButton;
class QCheckBox;

namespace fw {

// A push button. A Default button is pressed by Return (and Enter), a Cancel button by Escape,
// while its window is active; a button that is neither gets no key press.
class PushButton : public Control {
 public:
  explicit PushButton(Window& owner);

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Default() const { return default_; }
  void SetDefault(bool on);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);
  void SetTextFont(const std::string& name);
  void SetTextSize(int pixels);
  // Presses the button as a click does (Action runs when it is enabled).
  void Push();

  std::function<void()> Action;

 private:
  void ApplyFont();
  QPushButton* button_;
  std::string caption_;
  std::string font_;
  int size_ = 0;
  bool default_ = false;
  bool cancel_ = false;
};

// A check box. Action runs on the user's clicks only; setting Value in code raises nothing.
class CheckBox : public Control {
 public:
  explicit CheckBox(Window& owner);

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Value() const;
  void SetValue(bool on);

  std::function<void()> Action;

 private:
  QCheckBox* box_;
  std::string caption_;
};

}  // namespace fw
