// Canvas: a control with a backing picture that game code may draw on at any time.
#pragma once

#include <QRegion>
#include <functional>
#include <memory>

#include "framework/ui/control.h"

namespace fw {

class Graphics;
class Picture;
class CanvasWidget;

// A canvas. Its Graphics draws into a backing picture; each drawing schedules a repaint of the
// rectangle it changed (the paint covers the rectangles drawn since the last), except drawing
// done during the canvas's own Paint, which is shown by that paint. A repaint that drawing
// scheduled only shows the backing picture; any other (the canvas shown or uncovered, Refresh)
// raises Paint(g) with the same Graphics first. A canvas that erases its background is opaque:
// the window behind it is not painted.
// Once MouseDown returns true, MouseDrag and MouseUp follow while the button is held, also
// outside the canvas (content coordinates of the canvas).
class Canvas : public Control {
 public:
  explicit Canvas(Window& owner);
  ~Canvas() override;

  fw::Graphics& Graphics();
  std::shared_ptr<Picture> Backdrop() const { return backing_; }
  bool EraseBackground() const { return erase_; }
  void SetEraseBackground(bool on);
  void SetAcceptFocus(bool on);
  // Schedules a repaint.
  void Refresh();
  // Whether the backing picture lets go of its pixels while the canvas is hidden, for a canvas
  // whose Paint draws it whole: they come back at the first drawing, and the paint that shows
  // the canvas again raises Paint.
  // A canvas not shown yet lets go of them at once.
  void SetReleasedWhileHidden(bool on);
  // Drawing on the canvas while a Frame lives is shown when the last Frame ends, by one paint
  // then and there, instead of at the event loop's next pass: an animation's frame is shown
  // without a round of the event loop in between.
  class Frame {
   public:
    explicit Frame(Canvas& canvas);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    Canvas& canvas_;
    int unwinding_;
  };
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
  void Release();
  CanvasWidget* view_;
  std::shared_ptr<Picture> backing_;
  bool erase_ = true;
  bool releaseHidden_ = false;
  void Drawn(int x, int y, int w, int h);
  bool painting_ = false;
  // Frames alive, and what was drawn within them.
  int frames_ = 0;
  QRegion framed_;
  bool refreshAsked_ = false;
  // Whether drawing changed the backing picture since the last paint.
  bool drawn_ = false;
  int paints_ = 0;
};

}  // namespace fw
