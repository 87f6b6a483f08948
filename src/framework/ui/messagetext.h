// Message texts fitted to the screen: a word too wide for any dialog is shortened in its middle.
#pragma once

#include <QFont>
#include <QString>

class QScreen;

namespace fw::detail {

// The widest word, in pixels, that a message dialog on `screen` shows whole.
int LongestMessageWord(const QScreen* screen);

// `text` with every word (a run without blanks or line breaks) wider than `maxWidth` pixels in
// `font` elided in its middle; the other words and the breaks stay as they are.
QString ElideLongWords(const QString& text, const QFont& font, int maxWidth);

}  // namespace fw::detail
