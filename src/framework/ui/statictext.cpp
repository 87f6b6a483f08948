// Static text over a plain-text QLabel.
#include "framework/ui/statictext.h"

#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace fw {
namespace {

QString LineBreaks(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

}  // namespace

StaticText::StaticText(Window& owner) : Control(owner), label_(new QLabel) {
  label_->setTextFormat(Qt::PlainText);
  label_->setTextInteractionFlags(Qt::NoTextInteraction);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetWidget(label_);
  ApplyFont();
}

void StaticText::SetText(const std::string& text) {
  // Windows set their texts on every step of a race, most of them unchanged.
  if (text == text_) return;
  text_ = text;
  if (!Widget()) return;
  label_->setText(LineBreaks(text));
  // Only a slanted text's room depends on its characters; the font sets the rest.
  if (italic_) ApplyInkRoom();
}

void StaticText::ApplyInkRoom() {
  // A slanted glyph reaches past its advance (the tail of an italic "J" left of its origin,
  // the top of an "f" right of its end); the label would clip those parts at its edges. The
  // label grows past the bounds by the farthest overhang among the printable ASCII glyphs and
  // the text's own, and a pixel for the antialiased edge, with margins as wide: the text keeps
  // its place and its line breaks.
  if (!Widget()) return;
  int left = 0;
  int right = 0;
  if (italic_) {
    const QFontMetricsF fm(label_->font());
    auto widen = [&](QChar c) {
      auto room = [](qreal bearing) { return bearing < 0 ? static_cast<int>(std::ceil(-bearing)) + 1 : 0; };
      left = std::max(left, room(fm.leftBearing(c)));
      right = std::max(right, room(fm.rightBearing(c)));
    };
    // The ASCII overhang once per font: panels set their texts on every race.
    static std::map<QString, std::pair<int, int>> asciiRoom;
    const QString key = label_->font().key();
    auto found = asciiRoom.find(key);
    if (found == asciiRoom.end()) {
      for (char16_t c = u'!'; c <= u'~'; ++c) widen(QChar(c));
      found = asciiRoom.emplace(key, std::make_pair(left, right)).first;
    }
    std::tie(left, right) = found->second;
    for (const QChar c : label_->text())
      if (c.unicode() > u'~') widen(c);
  }
  inkLeft_ = left;
  inkRight_ = right;
  label_->setContentsMargins(left, 0, right, 0);
  ApplyGeometry();
}

QRect StaticText::WidgetGeometry() const {
  return QRect(Left() - inkLeft_, Top(), Width() + inkLeft_ + inkRight_, Height());
}

std::string StaticText::ShownText() const { return Widget() ? label_->text().toStdString() : ""; }

void StaticText::SetTextFont(const std::string& name) {
  font_ = name;
  ApplyFont();
}
void StaticText::SetTextSize(int pixels) {
  size_ = pixels;
  ApplyFont();
}
void StaticText::SetBold(bool on) {
  bold_ = on;
  ApplyFont();
}
void StaticText::SetItalic(bool on) {
  italic_ = on;
  ApplyFont();
}
void StaticText::SetUnderline(bool on) {
  underline_ = on;
  ApplyFont();
}

void StaticText::ApplyFont() {
  if (!Widget()) return;
  label_->setFont(MakeFont(font_, size_, bold_, italic_, underline_));
  ApplyInkRoom();
}

void StaticText::SetAlign(TextAlign align) {
  align_ = align;
  if (!Widget()) return;
  const Qt::Alignment h = align == TextAlign::Center  ? Qt::AlignHCenter
                          : align == TextAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
  label_->setAlignment(h | Qt::AlignTop);
}

void StaticText::SetTextColor(Color c) {
  color_ = c;
  if (!Widget()) return;
  QPalette pal = label_->palette();
  pal.setColor(QPalette::WindowText, QColor(c.r, c.g, c.b));
  label_->setPalette(pal);
}

void StaticText::SetMultiline(bool on) {
  multiline_ = on;
  if (Widget()) label_->setWordWrap(on);
}

}  // namespace fw
