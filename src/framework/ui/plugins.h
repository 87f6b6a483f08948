// The plug-in controls: bevel button, image well, placard and disclosure triangle. Their entry
// points are resolved once by InitializePlugInControls(), before any window exists.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/ui/control.h"

class QPushButton;
class QToolButton;

namespace fw {

class Picture;
class ImageWellWidget;

// Resolves the plug-in controls' entry points; call once at start-up. Creating a plug-in
// control before that raises FunctionNotFoundException.
void InitializePlugInControls();
bool PlugInControlsReady();

// How a bevel button behaves when clicked.
enum class BevelButtonType { Normal, Toggle };

// A bevel button. As a toggle, a user click flips Value and then raises Action; setting Value
// in code raises nothing. As a normal button a click raises Action only.
class BevelButton : public Control {
 public:
  explicit BevelButton(Window& owner);

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  BevelButtonType ButtonType() const { return type_; }
  void SetButtonType(BevelButtonType type);
  bool Value() const { return value_; }
  void SetValue(bool on);
  void SetTextSize(int pixels);
  void SetBold(bool on);
  // Clicks the button as the user does.
  void Click();

  std::function<void()> Action;

 private:
  void ApplyFont();
  QPushButton* button_;
  std::string caption_;
  BevelButtonType type_ = BevelButtonType::Normal;
  bool value_ = false;
  int size_ = 0;
  bool bold_ = false;
};

// An image well: shows a picture through its mask, centred; disabled it is greyed and takes
// no clicks. MouseDown(x, y) runs on a press of an enabled well.
class ImageWell : public Control {
 public:
  explicit ImageWell(Window& owner);

  std::shared_ptr<Picture> Image() const { return image_; }
  // Shows the picture as it is now (with its mask); nil shows an empty well.
  void SetImage(std::shared_ptr<Picture> picture);

  std::function<bool(int x, int y)> MouseDown;

 private:
  ImageWellWidget* well_;
  std::shared_ptr<Picture> image_;
};

// A placard: a raised panel behind other controls.
class Placard : public Control {
 public:
  explicit Placard(Window& owner);
};

// A disclosure triangle: points right when closed, down when open. A user click flips Value
// and then raises Action.
class DisclosureTriangle : public Control {
 public:
  explicit DisclosureTriangle(Window& owner);

  bool Value() const { return value_; }
  void SetValue(bool open);

  std::function<void()> Action;

 private:
  QToolButton* button_;
  bool value_ = false;
};

}  // namespace fw
