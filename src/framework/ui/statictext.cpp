// Static text over a plain-text QLabel.
#include "framework/ui/statictext.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "framework/ui/figures.h"

namespace fw {
namespace {

QString LineBreaks(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

// A text laid out for a font: the lines, the extent of their block and, once asked for, the
// bounds of the glyphs as the shaping placed them. A number is set from its font's figures
// instead, as one line with no layout.
struct Shaping {
  QTextLayout layout;
  std::optional<detail::SetLine> figures;
  qreal width = 0;
  qreal height = 0;
  std::optional<QRectF> ink;
};

// One-line texts shaped for a font, shared by every label that shows them: a race's numbers
// come back in every window of a week. A one-line text's shaping depends on nothing but its
// characters and the font at its resolution. They are let go all together when they fill up;
// a label keeps its own.
class OneLineShapings {
 public:
  std::shared_ptr<Shaping> Find(const QFont& font, int dpi, const QString& text) {
    const auto found = kept_.constFind(Key{font, dpi, text});
    return found == kept_.constEnd() ? nullptr : *found;
  }
  void Keep(const QFont& font, int dpi, const QString& text, std::shared_ptr<Shaping> shaping) {
    if (kept_.size() >= kMost) kept_.clear();
    kept_.insert(Key{font, dpi, text}, std::move(shaping));
  }
  void Clear() { kept_.clear(); }

 private:
  static constexpr qsizetype kMost = 1024;
  struct Key {
    QFont font;
    int dpi;
    QString text;
    bool operator==(const Key& o) const { return dpi == o.dpi && text == o.text && font == o.font; }
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.dpi, k.text); }
  };
  QHash<Key, std::shared_ptr<Shaping>> kept_;
};

OneLineShapings& SharedShapings() {
  static OneLineShapings shapings;
  // The shapings hold fonts, which must go before the application takes its fonts down.
  static const bool cleared = (qAddPostRoutine([] { SharedShapings().Clear(); }), true);
  (void)cleared;
  return shapings;
}

// A plain-text label that keeps its text shaped between paints: a race's window repaints its
// labels on every step, and shaping is most of a label's painting. It lays the text out as the
// label's own painting does (lines on whole pixels, one leading apart, clipped to the contents
// when they reach past them), so the pixels are the same. The shaping is kept for the text,
// font and size it was made for and made again when any of them changes.
class ShapedLabel : public QLabel {
 public:
  // Takes a new text and asks for a repaint of the part of the label that the old or the new
  // text covers: a race's window changes one number of a row, and the rest of the label, and
  // the texts that overlap it, show the same pixels as before.
  void ShowText(const QString& text) {
    const std::optional<QRect> before = InkArea();
    WithRepaintsHeld(*this, [&] { setText(text); });
    const std::optional<QRect> after = InkArea();
    update(before && after ? before->united(*after) : rect());
  }

  void PaintText(QPainter& painter) {
    const QRect r = contentsRect();
    Reshape();
    if (text().isEmpty()) return;
    QStyleOption opt;
    opt.initFrom(this);
    painter.setPen(QPen(opt.palette.brush(foregroundRole()), painter.pen().widthF()));
    const auto [left, top] = TextOrigin(r);
    const bool clip =
        !QRectF(r).contains(QRectF(r.x() + left, r.y() + top, shaping_->width, shaping_->height));
    if (clip) {
      painter.save();
      painter.setClipRect(r, Qt::IntersectClip);
    }
    if (shaping_->figures) painter.drawGlyphRun(QPointF(r.x() + left, r.y() + top), shaping_->figures->run);
    const QTextLayout& layout = shaping_->layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      const qreal x = LineLeft(r, line);
      line.draw(&painter, QPointF(r.x() + x, r.y() + top));
    }
    if (clip) painter.restore();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!PaintsItself()) {
      QLabel::paintEvent(event);
      return;
    }
    // A repaint of the label's neighbours that reaches into it but misses its glyphs draws
    // nothing.
    if (event->rect() != rect()) {
      const std::optional<QRect> ink = InkArea();
      if (ink && !event->region().intersects(*ink)) return;
    }
    QPainter painter(this);
    PaintText(painter);
  }

 private:
  // Underlined, disabled and right-to-left texts are left to the label: their decorations,
  // etching and mirroring are drawn by code the layout does not offer.
  bool PaintsItself() const { return !font().underline() && isEnabled() && !text().isRightToLeft(); }

  void Reshape() {
    const QSize size = contentsRect().size();
    const bool wrap = wordWrap();
    const int dpi = logicalDpiY();
    if (!shaping_ || shapedText_ != text() || !(shapedFrom_ == font()) || shapedDpi_ != dpi ||
        shapedWrap_ != wrap || shapedSize_ != size)
      Shape(dpi, wrap, size);
  }

  // Where the lines' block starts within the contents, as the alignment places it.
  std::pair<qreal, qreal> TextOrigin(const QRect& r) const {
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    const qreal top = align & Qt::AlignBottom    ? r.height() - shaping_->height
                      : align & Qt::AlignVCenter ? (r.height() - shaping_->height) / 2
                                                 : 0;
    const qreal left = align & Qt::AlignRight     ? r.width() - shaping_->width
                       : align & Qt::AlignHCenter ? (r.width() - shaping_->width) / 2
                                                  : 0;
    return {left, top};
  }

  // Where a line starts within the contents, as the alignment places it.
  qreal LineLeft(const QRect& r, const QTextLine& line) const {
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    const qreal advance = line.horizontalAdvance();
    return align & Qt::AlignRight     ? r.width() - advance
           : align & Qt::AlignHCenter ? (r.width() - advance) / 2
                                      : 0;
  }

  // The pixels a one-line text that the label paints itself can cover: its glyphs' bounds
  // where the painting puts the line, a pixel wider on every side for the antialiased edges.
  // None for other texts (their repaint is the whole label).
  std::optional<QRect> InkArea() {
    if (!isVisible() || !PaintsItself() || wordWrap()) return std::nullopt;
    Reshape();
    if (text().isEmpty()) return QRect();
    const QTextLayout& layout = shaping_->layout;
    const bool figures = shaping_->figures.has_value();
    if (!figures && layout.lineCount() != 1) return std::nullopt;
    if (!shaping_->ink) {
      // The glyphs as the shaping placed them, bounded once per shaping.
      QRectF ink;
      for (const QGlyphRun& run : layout.glyphRuns()) ink |= run.boundingRect();
      shaping_->ink = ink;
    }
    const QRect r = contentsRect();
    const auto [left, top] = TextOrigin(r);
    const QPointF origin(r.x() + (figures ? left : LineLeft(r, layout.lineAt(0))), r.y() + top);
    return shaping_->ink->translated(origin).toAlignedRect().adjusted(-1, -1, 1, 1);
  }

  void Shape(int dpi, bool wrap, QSize size) {
    shapedText_ = text();
    shapedFrom_ = font();
    shapedDpi_ = dpi;
    shapedWrap_ = wrap;
    shapedSize_ = size;
    // Line feeds break lines; a carriage return and a tab show as a space.
    QString shown = shapedText_;
    for (QChar& c : shown) {
      if (c == u'\n')
        c = QChar::LineSeparator;
      else if (c == u'\r' || c == u'\t')
        c = u' ';
    }
    const QFont font(shapedFrom_, this);
    const bool oneLine = !wrap && !shown.isEmpty() && !shown.contains(QChar::LineSeparator);
    if (oneLine) {
      if (figuresDpi_ != dpi || !(figuresFrom_ == shapedFrom_)) {
        figures_ = detail::Figures::Of(font, dpi);
        figuresFrom_ = shapedFrom_;
        figuresDpi_ = dpi;
      }
      if (std::optional<detail::SetLine> set = figures_ ? figures_->Set(shown) : std::nullopt) {
        shaping_ = std::make_shared<Shaping>();
        shaping_->width = set->width;
        shaping_->height = set->height;
        shaping_->ink = set->ink;
        shaping_->figures = std::move(set);
        return;
      }
      if (std::shared_ptr<Shaping> kept = SharedShapings().Find(font, dpi, shown)) {
        shaping_ = std::move(kept);
        return;
      }
    }
    shaping_ = std::make_shared<Shaping>();
    QTextLayout& layout = shaping_->layout;
    detail::SetUpLayout(layout, font, shown, wrap);
    if (shown.isEmpty()) return;
    const qreal lineWidth = wrap ? std::max(0, size.width()) : 0x01000000;
    const qreal leading = QFontMetricsF(font).leading();
    qreal width = 0;
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(lineWidth);
      height = std::ceil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      width = std::max(width, line.naturalTextWidth());
      if (height >= size.height()) break;  // the lines below would not show
    }
    layout.endLayout();
    shaping_->width = width;
    shaping_->height = height;
    if (oneLine) SharedShapings().Keep(font, dpi, shown, shaping_);
  }

  std::shared_ptr<Shaping> shaping_;  // none until first shaped
  QString shapedText_;
  QFont shapedFrom_;  // the label's font, before it is resolved for the screen
  int shapedDpi_ = 0;
  bool shapedWrap_ = false;
  QSize shapedSize_;
  // The figures of the font a one-line text was last shaped in, if it has any; looked for
  // again when the font or the resolution (none before the first look) differs.
  std::shared_ptr<const detail::Figures> figures_;
  QFont figuresFrom_;
  int figuresDpi_ = 0;
};

}  // namespace

StaticText::StaticText(Window& owner) : Control(owner), label_(new ShapedLabel) {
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
  static_cast<ShapedLabel*>(label_)->ShowText(LineBreaks(text));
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
