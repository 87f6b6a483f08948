// The control base: placement, visibility, enabling and help tags.
#include "framework/ui/control.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QToolTip>
#include <vector>

#include "framework/ui/window.h"

namespace fw {
namespace {

// A help tag is read at a glance: its lines hold about this many characters.
constexpr int kHelpTagChars = 45;

// The tag broken into lines at word boundaries to the readable width of the tip's font (a word
// too long for a line is split); CR, LF and CRLF keep their breaks.
QString WrappedHelpTag(const std::string& tag) {
  QString text = QString::fromStdString(tag);
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  const QFont font = QToolTip::font();
  const qreal width = QFontMetrics(font).averageCharWidth() * kHelpTagChars;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QStringList lines;
  for (const QString& paragraph : text.split('\n')) {
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      QString part = paragraph.mid(line.textStart(), line.textLength());
      while (part.endsWith(' ')) part.chop(1);
      lines << part;
    }
    layout.endLayout();
  }
  QString wrapped = lines.join('\n');
  // Qt shows a tip that looks like markup as rich text; ours are plain, breaks kept.
  if (Qt::mightBeRichText(wrapped))
    wrapped = "<p style='white-space:pre'>" + wrapped.toHtmlEscaped() + "</p>";
  return wrapped;
}

}  // namespace

namespace {

// The marked widgets of every window, kept so that a refresh on each step of a race need not
// search the window's children. Few: a window's canvases and lists.
std::vector<QPointer<QWidget>>& GameCodePainters() {
  static std::vector<QPointer<QWidget>> widgets;
  return widgets;
}

}  // namespace

void MarkPaintsGameCode(QWidget* widget) { GameCodePainters().emplace_back(widget); }

void UpdateGameCodePainters(const QWidget* area) {
  auto& widgets = GameCodePainters();
  std::erase_if(widgets, [](const QPointer<QWidget>& w) { return w.isNull(); });
  for (const QPointer<QWidget>& w : widgets)
    if (area->isAncestorOf(w)) w->update();  // only schedules a paint: the list stays as it is
}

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
  widget->setGeometry(WidgetGeometry());
  widget->setEnabled(enabled_);
  if (!helpTag_.empty()) widget->setToolTip(WrappedHelpTag(helpTag_));
  ApplyVisibility();
}

void Control::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  ApplyGeometry();
  BoundsChanged();
}

void Control::ApplyGeometry() {
  if (widget_) widget_->setGeometry(WidgetGeometry());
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
  if (widget_) widget_->setToolTip(tag.empty() ? QString() : WrappedHelpTag(tag));
}

}  // namespace fw
