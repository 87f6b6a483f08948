// Texts of digits set glyph by glyph, for fonts whose shaping of digits does nothing more.
#include "framework/ui/figures.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <iterator>
#include <utility>

namespace fw::detail {
namespace {

// Lays out a one-line text as a static text's label does, from the origin, with no wrapping.
// The line's advance and height come back.
std::pair<qreal, qreal> LayOneLine(QTextLayout& layout, const QFont& font, const QString& text) {
  SetUpLayout(layout, font, text, false);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  return {line.naturalTextWidth(), line.ascent() + line.descent()};
}

std::shared_ptr<const Figures> Measure(const QFont& font) {
  // Lines through the text are drawn by the layout, not by the glyphs.
  if (font.strikeOut() || font.overline()) return nullptr;
  Figures::Digit digits[10];
  QRawFont raw;
  qreal height = 0;
  for (int i = 0; i < 10; ++i) {
    QTextLayout layout;
    const auto [width, h] = LayOneLine(layout, font, QString(QChar(u'0' + i)));
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (layout.lineCount() != 1 || runs.size() != 1 || runs[0].glyphIndexes().size() != 1) return nullptr;
    if (layout.lineAt(0).horizontalAdvance() != width) return nullptr;
    if (i == 0) {
      raw = runs[0].rawFont();
      height = h;
    } else if (!(runs[0].rawFont() == raw) || h != height) {
      return nullptr;  // a digit from a fallback font, or of another height
    }
    digits[i] = {runs[0].glyphIndexes()[0], width, runs[0].positions()[0], runs[0].boundingRect()};
  }
  // Kerning, marks and substitutions show between two digits.
  for (int a = 0; a < 10; ++a) {
    for (int b = 0; b < 10; ++b) {
      QTextLayout layout;
      const QString pair = QString(QChar(u'0' + a)) + QChar(u'0' + b);
      const auto [width, h] = LayOneLine(layout, font, pair);
      const QList<QGlyphRun> runs = layout.glyphRuns();
      if (runs.size() != 1 || !(runs[0].rawFont() == raw) || h != height) return nullptr;
      const QList<quint32> glyphs = runs[0].glyphIndexes();
      const QList<QPointF> at = runs[0].positions();
      if (glyphs != QList<quint32>{digits[a].glyph, digits[b].glyph} || at.size() != 2) return nullptr;
      if (at[0] != digits[a].position || at[1] != digits[b].position + QPointF(digits[a].advance, 0))
        return nullptr;
      if (width != digits[a].advance + digits[b].advance) return nullptr;
    }
  }
  return std::make_shared<const Figures>(std::move(raw), digits, height);
}

struct Key {
  QFont font;
  int dpi;
  bool operator==(const Key& o) const { return dpi == o.dpi && font == o.font; }
  friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.dpi); }
};

// Null entries stand for fonts found to shape digits in their own way.
QHash<Key, std::shared_ptr<const Figures>>& Kept() {
  static QHash<Key, std::shared_ptr<const Figures>> kept;
  // They hold fonts, which must go before the application takes its fonts down.
  static const bool cleared = (qAddPostRoutine([] { Kept().clear(); }), true);
  (void)cleared;
  return kept;
}

}  // namespace

void SetUpLayout(QTextLayout& layout, const QFont& font, const QString& text, bool wrap) {
  layout.setText(text);
  layout.setFont(font);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  if (!wrap) option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
}

Figures::Figures(QRawFont raw, const Digit (&digits)[10], qreal height)
    : raw_(std::move(raw)), height_(height) {
  std::copy(std::begin(digits), std::end(digits), std::begin(digits_));
}

std::shared_ptr<const Figures> Figures::Of(const QFont& font, int dpi) {
  auto& kept = Kept();
  const Key key{font, dpi};
  if (const auto found = kept.constFind(key); found != kept.constEnd()) return *found;
  if (kept.size() >= 64) kept.clear();
  std::shared_ptr<const Figures> figures = Measure(font);
  kept.insert(key, figures);
  return figures;
}

std::optional<SetLine> Figures::Set(const QString& text) const {
  if (text.isEmpty()) return std::nullopt;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(text.size());
  positions.reserve(text.size());
  SetLine line;
  qreal x = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    const Digit& d = digits_[c.unicode() - u'0'];
    glyphs.push_back(d.glyph);
    positions.push_back(d.position + QPointF(x, 0));
    line.ink |= d.ink.translated(x, 0);
    x += d.advance;
  }
  line.run.setRawFont(raw_);
  line.run.setGlyphIndexes(glyphs);
  line.run.setPositions(positions);
  line.width = x;
  line.height = height_;
  return line;
}

}  // namespace fw::detail
