// The canvas widget: a backing picture, paint without feedback, and mouse tracking.
#include "framework/ui/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "framework/base/runtime.h"
#include "framework/ui/graphics.h"
#include "framework/ui/picture.h"

namespace fw {

class CanvasWidget : public QWidget {
 public:
  explicit CanvasWidget(Canvas* owner) : owner_(owner) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    Canvas& c = *owner_;
    ++c.paints_;
    c.painting_ = true;
    if (c.Paint) Dispatch([&] { c.Paint(c.backing_->Graphics()); });
    c.painting_ = false;
    QPainter p(this);
    if (c.erase_) p.fillRect(rect(), palette().window());
    p.drawImage(0, 0, c.backing_->Composited());
  }
  void resizeEvent(QResizeEvent* e) override {
    owner_->Resized(e->size().width(), e->size().height());
    QWidget::resizeEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return e->ignore();
    const QPoint at = e->position().toPoint();
    tracking_ = owner_->MouseDown
                    ? DispatchValue<bool>([&] { return owner_->MouseDown(at.x(), at.y()); }, false)
                    : false;
    if (!tracking_) e->ignore();  // unclaimed presses reach the window
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Qt keeps delivering moves to the pressed widget while the button is held, also outside it.
    if (!tracking_ || !(e->buttons() & Qt::LeftButton)) return;
    const QPoint at = e->position().toPoint();
    if (owner_->MouseDrag) Dispatch([&] { owner_->MouseDrag(at.x(), at.y()); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!tracking_ || e->button() != Qt::LeftButton) return;
    tracking_ = false;
    const QPoint at = e->position().toPoint();
    if (owner_->MouseUp) Dispatch([&] { owner_->MouseUp(at.x(), at.y()); });
  }

 private:
  Canvas* owner_;
  bool tracking_ = false;
};

Canvas::Canvas(Window& owner) : Control(owner), view_(new CanvasWidget(this)) {
  Resized(std::max(Width(), 1), std::max(Height(), 1));
  SetWidget(view_);
}

Canvas::~Canvas() = default;

fw::Graphics& Canvas::Graphics() { return backing_->Graphics(); }

void Canvas::SetAcceptFocus(bool on) {
  if (Widget()) view_->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void Canvas::Refresh() {
  if (Widget()) view_->update();
}

void Canvas::Resized(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (backing_ && backing_->Width() == w && backing_->Height() == h) return;
  // A new backing picture keeps what was drawn; the Graphics object is kept with its state.
  auto fresh = std::make_shared<Picture>(w, h);
  fresh->Image().fill(Qt::transparent);
  if (backing_) {
    QPainter p(&fresh->Image());
    p.drawImage(0, 0, backing_->Image());
    p.end();
    backing_->Image() = fresh->Image();
  } else {
    backing_ = fresh;
    backing_->Graphics().SetChangeHook([this] {
      if (!painting_ && Widget()) view_->update();
    });
  }
}

}  // namespace fw
