// Texts of digits set glyph by glyph: what shaping them gives, without shaping each one.
#pragma once

#include <QGlyphRun>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

class QFont;
class QTextLayout;

namespace fw::detail {

// Gives the layout the text, the font and the options a static text's label lays its text out
// with: left to right, from the left, trailing spaces counted where it does not wrap.
void SetUpLayout(QTextLayout& layout, const QFont& font, const QString& text, bool wrap);

// A one-line text set as a QTextLayout with no wrapping, left to right, sets it: glyph
// positions from the line's origin (on its baseline), the line's advance and height, and the
// glyphs' bounds.
struct SetLine {
  QGlyphRun run;
  qreal width = 0;
  qreal height = 0;
  QRectF ink;
};

// The digits of one font at one resolution. A race's window changes its numbers on every
// step, and shaping a number takes most of a label's time; a font that neither kerns, moves
// nor substitutes between digits shapes a number as its digits' glyphs side by side. Each
// font is checked once against the shaping of every digit and every pair of digits.
class Figures {
 public:
  // The figures of the font, or none when the font shapes digits in any way the glyphs side
  // by side would not show. Kept per font and resolution; let go with the application's fonts.
  static std::shared_ptr<const Figures> Of(const QFont& font, int dpi);

  // The text set as its shaping sets it, or none when it is not all ASCII digits.
  std::optional<SetLine> Set(const QString& text) const;

  struct Digit {
    quint32 glyph = 0;
    qreal advance = 0;
    QPointF position;  // the glyph's place when it sets a line alone
    QRectF ink;        // its bounds there
  };
  Figures(QRawFont raw, const Digit (&digits)[10], qreal height);

 private:
  QRawFont raw_;
  Digit digits_[10];
  qreal height_;
};

}  // namespace fw::detail
