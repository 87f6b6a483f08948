// The control base: placement, visibility, enabling and help tags.
#include "framework/ui/control.h"

#include "framework/ui/window.h"

namespace fw {

Control::Control(Window& owner) : owner_(&owner) {}

Control::~Control() {
  // The window is deleted later, never inside a handler, so the widget can go at once.
  if (widget_) delete widget_.data();
}

QWidget* Control::Content() const { return owner_->ContentWidget(); }

void Control::SetWidget(QWidget* widget) {
  widget_ = widget;
  if (!widget) return;
  widget->setParent(Content());
  widget->setGeometry(left_, top_, width_, height_);
  widget->setEnabled(enabled_);
  ApplyVisibility();
}

void Control::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (widget_) widget_->setGeometry(left_, top_, width_, height_);
  BoundsChanged();
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  ApplyVisibility();
}

void Control::SetPageShown(bool shown) {
  pageShown_ = shown;
  ApplyVisibility();
  // Page members stand above the panel that was created before them.
  if (widget_ && shown) widget_->raise();
}

void Control::ApplyVisibility() {
  if (!widget_) return;
  widget_->setVisible(visible_ && pageShown_);
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (widget_) widget_->setEnabled(enabled);
}

void Control::SetHelpTag(const std::string& tag) {
  helpTag_ = tag;
  if (widget_) widget_->setToolTip(QString::fromStdString(tag));
}

}  // namespace fw
