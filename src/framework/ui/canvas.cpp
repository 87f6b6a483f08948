// The canvas widget: a backing picture, paint without feedback, and mouse tracking.
#include "framework/ui/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <exception>
#include <optional>
#include <utility>

#include "framework/base/runtime.h"
#include "framework/ui/blend.h"
#include "framework/ui/graphics.h"
#include "framework/ui/picture.h"

namespace fw {

class CanvasWidget : public QWidget {
 public:
  explicit CanvasWidget(Canvas* owner) : owner_(owner) {
    setFocusPolicy(Qt::NoFocus);
    MarkPaintsGameCode(this);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    Canvas& c = *owner_;
    ++c.paints_;
    const bool drawnOnly = c.drawn_ && !c.refreshAsked_;
    c.refreshAsked_ = false;
    c.drawn_ = false;
    if (!drawnOnly && c.Paint) {
      c.painting_ = true;
      Dispatch([&] { c.Paint(c.backing_->Graphics()); });
      c.painting_ = false;
    }
    // Each rectangle of the paint's region is drawn on its own: one draw of the rectangle around
    // them all would send Qt's painter down its clipped path, which hands long runs of rows to
    // its thread pool. Where the backing picture is known opaque its pixels are copied: nothing
    // beneath shows. Onto the window's own pixels they are copied straight, without a painter,
    // whose setup costs more than copying the few strips a drifting picture changes.
    const QImage shown = c.backing_->Composited();
    QPoint at;
    QImage* target = CopyTarget(at);
    std::optional<QPainter> p;
    for (const QRect& r : e->region()) {
      const bool opaque = c.backing_->OpaqueWithin(r.x(), r.y(), r.width(), r.height());
      if (opaque && target) {
        CopyInto(*target, at, shown, r);
        continue;
      }
      if (!p) p.emplace(this);
      p->setCompositionMode(opaque ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
      if (c.erase_ && !opaque) p->fillRect(r, palette().window());
      p->drawImage(r.topLeft(), shown, r);
    }
  }
  void hideEvent(QHideEvent* e) override {
    owner_->Release();
    QWidget::hideEvent(e);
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
  // The image this paint goes to, and where the widget's origin lies on it, where pixels can be
  // copied onto it straight: the window's own 32-bit pixels at one pixel per unit, with no
  // painter shared with other widgets. Null otherwise (a scaled screen, a grab into a pixmap).
  QImage* CopyTarget(QPoint& at) const {
    if (sharedPainter()) return nullptr;
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    if (image->devicePixelRatio() != 1.0 ||
        (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied))
      return nullptr;
    at = -offset;
    return image;
  }
  // Copies the rectangle r of the opaque picture `from` onto `to`, with the widget's origin at
  // `at`; opaque premultiplied pixels are also the same bytes in RGB32. The window's image is
  // not shared, so writing it does not copy it.
  static void CopyInto(QImage& to, const QPoint& at, const QImage& from, const QRect& r) {
    const QRect source = r & from.rect() & to.rect().translated(-at);
    if (!source.isEmpty()) blend::Draw(to, source.topLeft() + at, from, source, true);
  }

  Canvas* owner_;
  bool tracking_ = false;
};

Canvas::Canvas(Window& owner) : Control(owner), view_(new CanvasWidget(this)) {
  Resized(std::max(Width(), 1), std::max(Height(), 1));
  SetEraseBackground(erase_);
  SetWidget(view_);
}

Canvas::~Canvas() = default;

fw::Graphics& Canvas::Graphics() { return backing_->Graphics(); }

void Canvas::SetAcceptFocus(bool on) {
  if (Widget()) view_->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void Canvas::SetEraseBackground(bool on) {
  erase_ = on;
  // An erased canvas covers every pixel it paints, so Qt need not paint what lies behind.
  view_->setAttribute(Qt::WA_OpaquePaintEvent, on);
}

void Canvas::SetReleasedWhileHidden(bool on) {
  releaseHidden_ = on;
  if (Widget() && !view_->isVisible()) Release();
}

void Canvas::Release() {
  if (!releaseHidden_ || !Paint) return;
  backing_->Release();
  refreshAsked_ = true;  // what was drawn is gone: the next paint draws it again
}

void Canvas::Refresh() {
  refreshAsked_ = true;
  if (Widget()) view_->update();
}

void Canvas::Drawn(int x, int y, int w, int h) {
  if (painting_ || !Widget()) return;
  drawn_ = true;
  if (frames_ > 0) {
    framed_ += QRect(x, y, w, h);
    return;
  }
  view_->update(QRect(x, y, w, h));
}

Canvas::Frame::Frame(Canvas& canvas) : canvas_(canvas), unwinding_(std::uncaught_exceptions()) {
  ++canvas_.frames_;
}

Canvas::Frame::~Frame() {
  if (--canvas_.frames_ > 0 || canvas_.framed_.isEmpty()) return;
  const QRegion drawn = std::exchange(canvas_.framed_, QRegion());
  if (!canvas_.Widget()) return;
  // A frame left by an error is shown at the next pass: painting now could raise another.
  if (canvas_.view_->isVisible() && std::uncaught_exceptions() == unwinding_)
    canvas_.view_->repaint(drawn);
  else
    canvas_.view_->update(drawn);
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
    backing_->SetImage(fresh->Image());
  } else {
    backing_ = fresh;
    backing_->Graphics().SetChangeHook([this](int x, int y, int w, int h) { Drawn(x, y, w, h); });
  }
}

}  // namespace fw
