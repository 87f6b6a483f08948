// The frames the framework draws itself, round its own windows and round Qt's dialogs: the title
// bar with exactly the boxes asked for, the thin border, and moves by the title bar.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QMouseEvent;
class QPaintEvent;

namespace fw::detail {

// Thickness of our title bars, and of the thin border drawn round windows that have one.
constexpr int kTitleBarHeight = 22;
constexpr int kPanelTitleBarHeight = 16;
constexpr int kSideTitleBarWidth = 16;
constexpr int kBorder = 1;

enum class TitleBox { None, Close, Minimize, Maximize };

// The title bar we draw ourselves: window managers differ in which boxes they draw for a given
// set of hints (openbox draws every box its theme has), so the window manager draws no frame and
// this bar shows exactly the boxes it is given. It carries the title and the boxes, and moves
// its window when dragged; on the left edge it reads from bottom to top.
//
// A drag is handed to the window manager (`startSystemMove`), so that its snapping, edge
// resistance and keyboard moves apply; where the window manager refuses, the bar moves the
// window itself.
class TitleBar : public QWidget {
 public:
  struct Hooks {
    // A drag begins; `byWindowManager` when the window manager moves the window from here on
    // (its moves then arrive as moves of the window system).
    std::function<void(bool byWindowManager)> moveBegins;
    // Our own move of the window has ended.
    std::function<void()> moveEnds;
  };

  // `alwaysActive`: drawn as active whatever the activation (panels never take it).
  TitleBar(QWidget* top, std::vector<TitleBox> boxes, bool alwaysActive, Hooks hooks);

  void SetSide(bool side);
  bool Side() const { return side_; }
  const std::vector<TitleBox>& Boxes() const { return boxes_; }
  // True while the bar moves its window itself.
  bool Moving() const { return moving_; }
  // The box's square in bar coordinates: the close box at the near end (left, or top for a
  // side bar), the others at the far end; empty when the bar has no such box.
  QRect BoxRect(TitleBox box) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TitleBox BoxAt(QPoint p) const;

  std::vector<TitleBox> boxes_;
  bool alwaysActive_;
  Hooks hooks_;
  bool side_ = false;
  bool moving_ = false;
  TitleBox pressed_ = TitleBox::None;
  QPoint dragOffset_;
};

// Gives one of Qt's dialogs (a message box, a file dialog, the about box, the help viewer) the
// framework's frame before it is first shown: no frame of the window manager's, a thin border,
// and with `titleBar` our title bar with a close box above its contents.
void FrameDialog(QWidget* dialog, bool titleBar);

}  // namespace fw::detail
