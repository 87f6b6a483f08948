// The frames the framework draws itself: the title bar, its boxes and its drag, and the frame
// given to Qt's dialogs.
#include "framework/ui/frame.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace fw::detail {
namespace {

const char* BoxName(TitleBox b) {
  switch (b) {
    case TitleBox::Close:
      return "close";
    case TitleBox::Minimize:
      return "minimize";
    case TitleBox::Maximize:
      return "maximize";
    case TitleBox::None:
      break;
  }
  return "";
}

void DrawBox(QPainter& painter, TitleBox box, const QRect& r) {
  painter.setPen(QColor(110, 116, 128));
  painter.setBrush(QColor(250, 250, 252));
  // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp under the
  // antialiasing that paintEvent turns on.
  painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  painter.setPen(QPen(QColor(60, 60, 70), 1.4));
  // The mark keeps 3.5 pixels clear on each side: in a 22-pixel bar BoxRect gives a box of 16,
  // which leaves a mark of 9.
  const QRectF in = QRectF(r).adjusted(3.5, 3.5, -3.5, -3.5);
  switch (box) {
    case TitleBox::Close:
      painter.drawLine(in.topLeft(), in.bottomRight());
      painter.drawLine(in.topRight(), in.bottomLeft());
      break;
    case TitleBox::Minimize:
      painter.drawLine(QPointF(in.left(), in.bottom()), in.bottomRight());
      break;
    case TitleBox::Maximize:
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(in);
      break;
    case TitleBox::None:
      break;
  }
}

// The thin border round a framed dialog, drawn above its children; presses go through it.
class Border : public QWidget {
 public:
  explicit Border(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QColor(120, 124, 134));
    // A one-pixel pen draws a rectangle one pixel wider and taller than its size, so without the
    // -1 the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Keeps a framed dialog's border and title bar along its edges as it is laid out and resized.
class DialogFrame : public QObject {
 public:
  // Being the dialog's child, this object is deleted with it. `bar` may be null, for a dialog that
  // gets only the border.
  DialogFrame(QWidget* dialog, TitleBar* bar) : QObject(dialog), dialog_(dialog), bar_(bar) {
    border_ = new Border(dialog);
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == dialog_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
      // Neither widget is in a layout, so their places are set by hand here. The bar starts
      // kBorder in from the edges and is raised last: in a dialog 640 wide it lies at (1, 1) and
      // is 638 wide, with the border visible round it.
      border_->setGeometry(dialog_->rect());
      border_->raise();
      if (bar_) {
        bar_->setGeometry(kBorder, kBorder, dialog_->width() - 2 * kBorder, kTitleBarHeight);
        bar_->raise();
      }
    }
    // The bar reads the title and the activation afresh when it paints, so a repaint is enough.
    if (watched == dialog_ && bar_ &&
        (e->type() == QEvent::WindowTitleChange || e->type() == QEvent::ActivationChange))
      bar_->update();
    // The dialog still handles each event itself.
    return false;
  }

 private:
  QWidget* dialog_;
  TitleBar* bar_;
  Border* border_ = nullptr;
};

}  // namespace

TitleBar::TitleBar(QWidget* top, std::vector<TitleBox> boxes, bool alwaysActive, Hooks hooks)
    : QWidget(top), boxes_(std::move(boxes)), alwaysActive_(alwaysActive), hooks_(std::move(hooks)) {
  setObjectName("fw_title_bar");
  // This promises Qt that every pixel is painted, which paintEvent keeps by filling the whole
  // rectangle first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The boxes it shows, by name, for tests and accessibility tools.
  QStringList names;
  for (TitleBox b : boxes_) names << BoxName(b);
  setProperty("fw_boxes", names.join(','));
}

void TitleBar::SetSide(bool side) {
  side_ = side;
  update();
}

// Boxes other than Close take slots inward from the right end, in the order given. With Close,
// Minimize and Maximize in a bar 200 by 22, each is 16 square: Close at x 4, Minimize at 180,
// Maximize at 160.
QRect TitleBar::BoxRect(TitleBox box) const {
  const int thick = side_ ? width() : height();
  const int size = thick - 6;
  int slot = 0;
  for (TitleBox b : boxes_) {
    if (b == box) break;
    if (b != TitleBox::Close) ++slot;
  }
  // A null rectangle marks a missing box; paintEvent tests for it when it reserves room for the
  // close box.
  if (std::find(boxes_.begin(), boxes_.end(), box) == boxes_.end()) return {};
  if (side_) return QRect(3, 3, size, size);
  if (box == TitleBox::Close) return QRect(4, 3, size, size);
  return QRect(width() - (slot + 1) * (size + 4), 3, size, size);
}

// Each box catches presses one pixel beyond its edges. Neighbouring slots lie 4 pixels apart, so
// the widened squares don't meet.
TitleBox TitleBar::BoxAt(QPoint p) const {
  for (TitleBox b : boxes_)
    if (BoxRect(b).adjusted(-1, -1, 1, 1).contains(p)) return b;
  return TitleBox::None;
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool active = alwaysActive_ || window()->isActiveWindow();
  QLinearGradient fill(0, 0, side_ ? width() : 0, side_ ? 0 : height());
  fill.setColorAt(0, active ? QColor(232, 236, 244) : QColor(238, 238, 238));
  fill.setColorAt(1, active ? QColor(196, 206, 224) : QColor(214, 214, 214));
  painter.fillRect(rect(), fill);
  painter.setPen(QColor(150, 156, 168));
  if (side_)
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
  else
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  painter.setRenderHint(QPainter::Antialiasing);
  for (TitleBox b : boxes_) DrawBox(painter, b, BoxRect(b));
  painter.setRenderHint(QPainter::Antialiasing, false);

  QString title = window()->windowTitle();
  // Qt's placeholder for the modified mark: "Notes[*]" shows as "Notes*" while the window is
  // modified and as "Notes" otherwise.
  title.replace(QStringLiteral("[*]"), window()->isWindowModified() ? QStringLiteral("*") : QString());
  const int thick = side_ ? width() : height();
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(thick > kPanelTitleBarHeight ? 13 : 10);
  painter.setFont(font);
  painter.setPen(QColor(40, 40, 48));
  const int closeEnd = BoxRect(TitleBox::Close).isNull() ? 4 : thick;
  int farEnd = 4;
  for (TitleBox b : boxes_)
    if (b != TitleBox::Close) farEnd += thick - 2;
  if (side_) {
    // Reads upwards, as a side title bar does; the close box sits at the top.
    painter.save();
    // After the shift and the turn, x runs up from the bottom edge and y from left to right. The
    // area's width is therefore the bar's height less the room kept at both ends.
    painter.translate(0, height());
    painter.rotate(-90);
    const QRect area(farEnd, 0, height() - closeEnd - farEnd - 2, width());
    painter.drawText(area, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, area.width()));
    painter.restore();
  } else {
    // The wider end sets the margin on both sides, which keeps the title centred in the whole bar.
    // At 200 by 22 with all three boxes the ends need 22 and 44, so the margin is 46 and the title
    // gets 108.
    const int margin = std::max(closeEnd, farEnd) + 2;
    const QRect area(margin, 0, width() - 2 * margin, height() - 1);
    painter.drawText(area, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, area.width()));
  }
}

void TitleBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // A press on a box only arms it; the release decides whether it acts.
  pressed_ = BoxAt(e->position().toPoint());
  if (pressed_ != TitleBox::None) return;
  QWindow* handle = window()->windowHandle();
  if (handle && handle->startSystemMove()) {
    // moving_ stays false on this path, so mouseMoveEvent leaves the window alone and moveEnds is
    // not called for this drag.
    if (hooks_.moveBegins) hooks_.moveBegins(true);
    return;
  }
  // Global coordinates are used because the bar travels with the window. Pressed at (500, 300)
  // with the window at (450, 290), the offset is (50, 10); a pointer at (520, 310) then puts the
  // window at (470, 300).
  dragOffset_ = e->globalPosition().toPoint() - window()->pos();
  moving_ = true;
  if (hooks_.moveBegins) hooks_.moveBegins(false);
}

void TitleBar::mouseMoveEvent(QMouseEvent* e) {
  if (moving_) window()->move(e->globalPosition().toPoint() - dragOffset_);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  if (moving_) {
    moving_ = false;
    if (hooks_.moveEnds) hooks_.moveEnds();
    return;
  }
  const TitleBox box = pressed_;
  pressed_ = TitleBox::None;
  // Releasing away from the pressed box cancels it.
  if (box == TitleBox::None || BoxAt(e->position().toPoint()) != box) return;
  switch (box) {
    case TitleBox::Close:
      window()->close();  // the close request asks the window first, as the close box does
      break;
    case TitleBox::Minimize:
      window()->showMinimized();
      break;
    case TitleBox::Maximize:
      window()->isMaximized() ? window()->showNormal() : window()->showMaximized();
      break;
    case TitleBox::None:
      break;
  }
}

void FrameDialog(QWidget* dialog, bool titleBar) {
  // A second call would widen the margins again and add another bar and border.
  if (dialog->property("fw_framed").toBool()) return;
  dialog->setProperty("fw_framed", true);
  // Changing the flags hides a window that is already visible, hence the call before the first
  // show.
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
  TitleBar* bar = titleBar ? new TitleBar(dialog, {TitleBox::Close}, false, {}) : nullptr;
  const QMargins m = dialog->contentsMargins();
  const int top = kBorder + (bar ? kTitleBarHeight : 0);
  // The frame's room is added to the dialog's own margins, so its layout stays clear of the bar:
  // margins of 0 become 1, 23, 1 and 1 with a title bar.
  dialog->setContentsMargins(m.left() + kBorder, m.top() + top, m.right() + kBorder, m.bottom() + kBorder);
  new DialogFrame(dialog, bar);
}

}  // namespace fw::detail
