// Message texts fitted to the screen. A name from a file or an open request may be thousands of
// characters without a blank; the dialog cannot wrap it and would grow wider than the screen.
#include "framework/ui/messagetext.h"

#include <QFontMetrics>
#include <QScreen>
#include <QStringList>
#include <algorithm>

namespace fw::detail {

int LongestMessageWord(const QScreen* screen) {
  // Well within the width a message box wraps its text at (half the screen, 500 at most),
  // leaving room for its icon and margins.
  constexpr int kMostPixels = 400;
  if (!screen) return kMostPixels;
  return std::max(100, std::min(kMostPixels, screen->availableGeometry().width() / 3));
}

QString ElideLongWords(const QString& text, const QFont& font, int maxWidth) {
  const QFontMetrics metrics(font);
  QStringList lines = text.split('\n');
  for (QString& line : lines) {
    QStringList words = line.split(' ');
    bool changed = false;
    for (QString& word : words) {
      if (metrics.horizontalAdvance(word) <= maxWidth) continue;
      word = metrics.elidedText(word, Qt::ElideMiddle, maxWidth);
      changed = true;
    }
    if (changed) line = words.join(' ');
  }
  return lines.join('\n');
}

}  // namespace fw::detail
