// Static text: a label of plain text (never rich text).
#pragma once

#include <string>

#include "framework/ui/control.h"
#include "framework/ui/graphics.h"

class QLabel;

namespace fw {

// A static text. The text is shown as written ("<b>x</b>" shows those characters); CR, LF and
// CRLF each break a line. TextFont "" or "System" is the default font; TextSize is in pixels,
// 0 for the default size. An italic text's label reaches past the bounds by what its glyphs
// overhang, so none is cut; the text itself is laid out in the bounds as any other.
class StaticText : public Control {
 public:
  explicit StaticText(Window& owner);

  std::string Text() const { return text_; }
  void SetText(const std::string& text);
  std::string TextFont() const { return font_; }
  void SetTextFont(const std::string& name);
  int TextSize() const { return size_; }
  void SetTextSize(int pixels);
  bool Bold() const { return bold_; }
  void SetBold(bool on);
  bool Italic() const { return italic_; }
  void SetItalic(bool on);
  bool Underline() const { return underline_; }
  void SetUnderline(bool on);
  TextAlign Align() const { return align_; }
  void SetAlign(TextAlign align);
  Color TextColor() const { return color_; }
  void SetTextColor(Color c);
  // Multi-line texts wrap at the control's width; one-line texts do not.
  bool Multiline() const { return multiline_; }
  void SetMultiline(bool on);

  // What the label shows (line breaks turned into LF), for tests.
  std::string ShownText() const;

 private:
  void ApplyFont();
  void ApplyInkRoom();
  QRect WidgetGeometry() const override;
  QLabel* label_;
  std::string text_;
  std::string font_;
  int size_ = 0;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  TextAlign align_ = TextAlign::Left;
  Color color_{};
  bool multiline_ = false;
  int inkLeft_ = 0;  // the room beyond the bounds for overhanging glyphs
  int inkRight_ = 0;
};

}  // namespace fw
