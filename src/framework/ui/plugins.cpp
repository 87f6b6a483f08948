// The plug-in controls and the start-up call that makes them available.
#include "framework/ui/plugins.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "framework/base/runtime.h"
#include "framework/ui/graphics.h"
#include "framework/ui/picture.h"

namespace fw {
namespace {

// Starts false, so constructing one of the controls below before InitializePlugInControls has run
// throws.
bool gPlugInsReady = false;

// Each constructor calls this before it allocates its widget, so a throw leaves no widget behind.
void RequirePlugIns(const char* control) {
  if (!gPlugInsReady) throw FunctionNotFoundException(control, "plug-in controls (not initialised)");
}

}  // namespace

void InitializePlugInControls() { gPlugInsReady = true; }
bool PlugInControlsReady() { return gPlugInsReady; }

// ---- BevelButton ----------------------------------------------------------------------------

BevelButton::BevelButton(Window& owner) : Control(owner) {
  RequirePlugIns("BevelButton");
  button_ = new QPushButton;
  // An auto-default button in a dialog would be clicked by the Enter key.
  button_->setAutoDefault(false);
  button_->setFocusPolicy(Qt::NoFocus);
  // Qt has already flipped a checkable button when clicked() arrives; setChecked then makes the
  // widget agree with value_, which is the state that counts. Both are settled before Action runs,
  // so a handler reads the new value.
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    if (type_ == BevelButtonType::Toggle) value_ = !value_;
    button_->setChecked(value_);
    if (Action) Dispatch(Action);
  });
  SetWidget(button_);
}

void BevelButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (Widget()) button_->setText(QString::fromStdString(caption));
}

void BevelButton::SetButtonType(BevelButtonType type) {
  type_ = type;
  if (!Widget()) return;
  // The order matters: Qt ignores setChecked on a button that is not checkable, so a value_ set
  // earlier shows only once the type is Toggle.
  button_->setCheckable(type == BevelButtonType::Toggle);
  button_->setChecked(value_);
}

void BevelButton::SetValue(bool on) {
  value_ = on;
  if (Widget()) button_->setChecked(on);  // setChecked emits no clicked()
}

void BevelButton::SetTextSize(int pixels) {
  size_ = pixels;
  ApplyFont();
}

void BevelButton::SetBold(bool on) {
  bold_ = on;
  ApplyFont();
}

// Builds the font from both stored fields, so changing the size keeps the weight and the reverse.
void BevelButton::ApplyFont() {
  if (Widget()) button_->setFont(MakeFont("", size_, bold_));
}

// Goes through the button's own click(), so the toggling and Action run just as for a mouse click.
void BevelButton::Click() {
  if (Widget() && button_->isEnabled()) button_->click();
}

// ---- ImageWell ------------------------------------------------------------------------------

class ImageWellWidget : public QFrame {
 public:
  explicit ImageWellWidget(ImageWell* owner) : owner_(owner) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  }
  void SetImage(const QImage& image) {
    image_ = image;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled()) p.setOpacity(0.35);
    const QRect area = contentsRect();
    QSize size = image_.size();
    // Only shrinks, never enlarges: a 200 by 100 image in a 50 by 50 area becomes 50 by 25, drawn
    // 12 pixels down, while a 20 by 20 one keeps its size and starts at 15, 15.
    if (size.width() > area.width() || size.height() > area.height())
      size.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - size.width()) / 2,
                       area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
    p.drawImage(target, image_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The position is relative to the whole widget, frame included, not to the image drawn in it.
    const QPoint at = e->position().toPoint();
    if (owner_->MouseDown) Dispatch([&] { owner_->MouseDown(at.x(), at.y()); });
  }

 private:
  // Not owned, and read on every mouse press, so it must outlive the widget's events.
  ImageWell* owner_;
  QImage image_;
};

ImageWell::ImageWell(Window& owner) : Control(owner) {
  RequirePlugIns("ImageWell");
  well_ = new ImageWellWidget(this);
  SetWidget(well_);
}

void ImageWell::SetImage(std::shared_ptr<Picture> picture) {
  image_ = std::move(picture);
  // The well gets the pixels as they are now, mask applied; later drawing in the picture shows
  // only after another SetImage. A null picture empties the well.
  if (Widget()) well_->SetImage(image_ ? image_->Composited() : QImage());
}

// ---- Placard --------------------------------------------------------------------------------

Placard::Placard(Window& owner) : Control(owner) {
  RequirePlugIns("Placard");
  auto* frame = new QFrame;
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setAutoFillBackground(true);
  SetWidget(frame);
  // Puts the placard beneath its sibling widgets, so that its filled background does not cover
  // them.
  frame->lower();
}

// ---- DisclosureTriangle ---------------------------------------------------------------------

DisclosureTriangle::DisclosureTriangle(Window& owner) : Control(owner) {
  RequirePlugIns("DisclosureTriangle");
  button_ = new QToolButton;
  button_->setAutoRaise(true);
  button_->setArrowType(Qt::RightArrow);
  button_->setFocusPolicy(Qt::NoFocus);
  QObject::connect(button_, &QToolButton::clicked, button_, [this] {
    // The arrow turns before Action runs; SetValue called from code turns it without running
    // Action.
    SetValue(!value_);
    if (Action) Dispatch(Action);
  });
  SetWidget(button_);
}

void DisclosureTriangle::SetValue(bool open) {
  value_ = open;
  if (Widget()) button_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
}

}  // namespace fw
