// Canvas: a control with a backing picture that game code may draw on at any time.
#pragma once

#include <functional>
#include <memory>

#include "framework/ui/control.h"

namespace fw {

class Graphics;
class Picture;
class CanvasWidget;

// A canvas. Its Graphics draws into a backing picture; each drawing schedules one repaint,
// except drawing done during the canvas's own Paint, which is shown by that paint. A paint
// raises Paint(g) with the same Graphics, then shows the backing picture.
// Once MouseDown returns true, MouseDrag and MouseUp follow while the button is held, also
// outside the canvas (content coordinates of the canvas).
class Canvas : public Control {
 public:
  explicit Canvas(Window& owner);
  ~Canvas() override;

  fw::Graphics& Graphics();
  std::shared_ptr<Picture> Backdrop() const { return backing_; }
  bool EraseBackground() const { return erase_; }
  void SetEraseBackground(bool on) { erase_ = on; }
  void SetAcceptFocus(bool on);
  // Schedules a repaint.
  void Refresh();
  // How many times the canvas has painted (for tests).
  int PaintCount() const { return paints_; }

  std::function<void(fw::Graphics& g)> Paint;
  std::function<bool(int x, int y)> MouseDown;
  std::function<void(int x, int y)> MouseDrag;
  std::function<void(int x, int y)> MouseUp;

 private:
  friend class CanvasWidget;
  void BoundsChanged() override { Resized(Width(), Height()); }
  void Resized(int w, int h);
  CanvasWidget* view_;
  std::shared_ptr<Picture> backing_;
  bool erase_ = true;
  bool painting_ = false;
  int paints_ = 0;
};

}  // namespace fw
