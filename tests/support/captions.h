// A test helper: the captions of a window cut off by their stored bounds.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui/window.h"

namespace zwtest {

// Each caption that needs more width than its control has: a button's or check box's text with
// its box, a one-line text's longest line.
inline std::vector<std::string> ClippedCaptions(const fw::Window& w) {
  std::vector<std::string> clipped;
  for (QWidget* c : w.ContentWidget()->findChildren<QWidget*>()) {
    int needed = 0;
    QString text;
    if (auto* box = qobject_cast<QAbstractButton*>(c); box && !box->text().isEmpty()) {
      text = box->text();
      needed = box->fontMetrics().horizontalAdvance(text);
      if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) needed = box->sizeHint().width();
    } else if (auto* label = qobject_cast<QLabel*>(c); label && !label->wordWrap()) {
      text = label->text();
      for (const QString& line : text.split('\n'))
        needed = std::max(needed, label->fontMetrics().horizontalAdvance(line));
    }
    if (needed > c->width())
      clipped.push_back(text.toStdString() + " needs " + std::to_string(needed) + " of " +
                        std::to_string(c->width()));
  }
  return clipped;
}

}  // namespace zwtest
