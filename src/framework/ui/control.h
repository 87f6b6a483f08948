// Base of the framework's controls: a widget in a window's content area, placed in content coordinates.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

namespace fw {

// Marks a widget whose painting runs game code (a canvas's Paint, a list's cell hooks): a
// window's refresh repaints it even where the window paints nothing.
void MarkPaintsGameCode(QWidget* widget);
// Repaints the marked widgets within `area`.
void UpdateGameCodePainters(const QWidget* area);

// Makes a change to a widget without children while its repaints are held, so that the change
// asks for none of its own: the caller then asks for just the repaint the change needs.
template <class F>
void WithRepaintsHeld(QWidget& widget, F&& change) {
  const bool held = widget.testAttribute(Qt::WA_UpdatesDisabled);
  widget.setAttribute(Qt::WA_UpdatesDisabled, true);
  change();
  widget.setAttribute(Qt::WA_UpdatesDisabled, held);
}

class Window;
class TabPanel;

// Horizontal alignment of a control's text.
enum class TextAlign { Left, Center, Right };

// A control of a window. It creates its widget as a child of the owner's content area; the
// widget dies with the window, and the control survives that (it holds a guarded pointer).
// Left, Top, Width and Height are content coordinates of the owner.
class Control {
 public:
  explicit Control(Window& owner);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Window& Owner() const { return *owner_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  void SetBounds(int left, int top, int width, int height);
  // Visible as set; a control on a tab panel's hidden page stays Visible but is not seen.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The tip shown while the pointer rests on the control, in lines of a readable width.
  std::string HelpTag() const { return helpTag_; }
  void SetHelpTag(const std::string& tag);
  // The control's widget (nullptr for controls without one, or once the window is gone).
  QWidget* Widget() const { return widget_; }

 protected:
  // Runs after the bounds change (a canvas resizes its backing picture here).
  virtual void BoundsChanged() {}
  // Where the widget goes in the content area: the bounds, unless the control needs more room.
  virtual QRect WidgetGeometry() const { return QRect(left_, top_, width_, height_); }
  void ApplyGeometry();
  // Takes the widget as a child of the content area at the control's bounds.
  void SetWidget(QWidget* widget);
  // The content area the widgets go into.
  QWidget* Content() const;

 private:
  friend class TabPanel;
  void SetPageShown(bool shown);
  void ApplyVisibility();

  Window* owner_;
  QPointer<QWidget> widget_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 80;
  int height_ = 20;
  bool visible_ = true;
  bool pageShown_ = true;
  bool enabled_ = true;
  std::string helpTag_;
};

}  // namespace fw
