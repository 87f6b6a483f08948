// The framework's other controls: slider, scroll bar, edit field, progress bar, separator and
// tab panel. Including this header brings in every control.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/buttons.h"
#include "framework/ui/canvas.h"
#include "framework/ui/control.h"
#include "framework/ui/listbox.h"
#include "framework/ui/plugins.h"
#include "framework/ui/statictext.h"
#include "framework/ui/timer.h"

class QAbstractSlider;
class QLineEdit;
class QProgressBar;
class QTabWidget;

namespace fw {

// The common part of sliders and scroll bars. ValueChanged runs for every change of Value,
// from the user or from code (also when a new Minimum or Maximum moves Value). Without
// LiveScroll a drag of the thumb reports only when it is released.
class RangeControl : public Control {
 public:
  int Minimum() const;
  void SetMinimum(int v);
  int Maximum() const;
  void SetMaximum(int v);
  int Value() const;
  void SetValue(int v);
  int LineStep() const;
  void SetLineStep(int v);
  int PageStep() const;
  void SetPageStep(int v);
  bool LiveScroll() const;
  void SetLiveScroll(bool on);

  std::function<void()> ValueChanged;

 protected:
  RangeControl(Window& owner, QAbstractSlider* slider);
  QAbstractSlider* slider_;
  int value_ = 0;
};

// A horizontal slider (vertical when it is taller than wide).
class Slider : public RangeControl {
 public:
  explicit Slider(Window& owner);
};

// A scroll bar, horizontal when it is wider than tall.
class ScrollBar : public RangeControl {
 public:
  explicit ScrollBar(Window& owner);
};

// A one-line edit field. MaxLength counts bytes of UTF-8 (0 = no limit); longer input is cut
// at a character boundary.
class EditField : public Control {
 public:
  explicit EditField(Window& owner);

  std::string Text() const;
  void SetText(const std::string& text);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int bytes);
  bool ReadOnly() const;
  void SetReadOnly(bool on);
  void SetPassword(bool on);
  void SetTextFont(const std::string& name);
  void SetTextSize(int pixels);
  void SetFocus();

 private:
  void Enforce();
  QLineEdit* edit_;
  int maxLength_ = 0;
  std::string font_;
  int size_ = 0;
};

// A progress bar from 0 to Maximum. Value and Maximum are kept as set, in any order; it shows
// Value clamped to 0..Maximum, and is empty for Maximum <= 0 or Value <= 0 (never busy).
class ProgressBar : public Control {
 public:
  explicit ProgressBar(Window& owner);

  int Value() const { return value_; }
  void SetValue(int v);
  int Maximum() const { return maximum_; }
  void SetMaximum(int v);
  // The fraction shown, 0..1.
  double Shown() const;

 private:
  void Apply();
  QProgressBar* bar_;
  int value_ = 0;
  int maximum_ = 100;
};

// A separator line: horizontal, or vertical when it is taller than wide.
class Separator : public Control {
 public:
  explicit Separator(Window& owner);
};

// A tab panel. Each page is a set of controls (added with AddToPage) that are seen only while
// their page is selected; they keep their content coordinates. The first tab is selected.
class TabPanel : public Control {
 public:
  explicit TabPanel(Window& owner);

  // Replaces the tabs with these captions.
  void SetCaptions(const std::vector<std::string>& captions);
  int TabCount() const;
  std::string Caption(int tab) const;
  int Value() const { return value_; }
  void SetValue(int tab);
  // Puts a control on a page; the control must live as long as the panel.
  void AddToPage(int tab, Control& control);

  std::function<void()> Change;

 private:
  void ShowPage();
  QTabWidget* tabs_;
  int value_ = 0;
  std::vector<std::pair<int, Control*>> members_;
};

}  // namespace fw
