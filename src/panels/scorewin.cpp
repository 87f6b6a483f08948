// The score panel: the player's distance and combo factors, and the toggles of the other panels.
#include "panels/scorewin.h"

#include "board/Window1.h"
#include "core/app.h"
#include "core/module1.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"

namespace zw {
namespace {

// Lays out the score panel and runs the two toggle buttons that open and close the computer-board
// viewer and the race-status panel. Each click handler decides by whether the target window is
// visible, not by the button's value, and then sets the button to match. The target windows
// release their button in their own OnClose, so closing them by other means keeps the two in step.
fw::WindowSettings storedsettings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Floating;
  s.title = "Pants!";
  s.width = scorewin::kWidth;
  s.height = scorewin::kHeight;
  s.visible = false;
  s.closeBox = false;
  s.menuBarVisible = true;
  return s;
}

void label(fw::StaticText& t, int left, int top, int width, int height, const char* text, int size, bool bold,
           fw::TextAlign align) {
  t.SetBounds(left, top, width, height);
  t.SetTextFont("OCR A Std");
  t.SetTextSize(size);
  t.SetBold(bold);
  t.SetAlign(align);
  t.SetTextColor(fw::RGB(0, 0, 0));
  t.SetText(text);
}

// The buttons are 58 wide, so lefts of 0 and 58 fill the panel's width of 116, and 166 + 22 ends
// at its height of 188.
void toggle(fw::BevelButton& b, int left, const char* caption) {
  b.SetBounds(left, 166, 58, 22);
  b.SetButtonType(fw::BevelButtonType::Toggle);
  b.SetCaption(caption);
  b.SetTextSize(10);
  b.SetBold(true);
  b.SetValue(true);
}

}  // namespace

scorewin::scorewin() : fw::Window(storedsettings()) {
  label(StaticText1, 20, 14, 76, 20, "Score:", 18, true, fw::TextAlign::Left);
  label(scoretext, 20, 31, 76, 31, "100000", 14, false, fw::TextAlign::Right);
  label(factortext, 20, 94, 76, 20, "X 5", 0, false, fw::TextAlign::Right);
  label(StaticText2, 20, 74, 76, 20, "Combo:", 12, false, fw::TextAlign::Left);
  label(StaticText3, 20, 114, 76, 20, "Maximum:", 12, false, fw::TextAlign::Left);
  label(maxfactext, 20, 134, 76, 20, "X 24", 0, false, fw::TextAlign::Right);
  toggle(boardbut, 0, "Boards");
  toggle(statbutt, 58, "Status");
  boardbut.Action = [this] { boardbut_Action(); };
  statbutt.Action = [this] { statbutt_Action(); };
}

void scorewin::boardbut_Action() {
  // The word "class" is needed because the function Compwin() hides the class of the same name.
  class Compwin& viewer = zw::Compwin();
  if (viewer.Visible()) {
    viewer.Close();
    boardbut.SetValue(false);
    return;
  }
  if (Module1::transparansee) App().transpa(viewer, 0.6f);
  viewer.SetLeft(Left());
  // Placed 30 below this panel: a top of 100 and a height of 188 put the viewer at 318.
  viewer.SetTop(Top() + Height() + 30);
  viewer.Show();
  boardbut.SetValue(true);
}

void scorewin::statbutt_Action() {
  class Statwin& panel = zw::Statwin();
  if (panel.Visible()) {
    panel.Close();
    statbutt.SetValue(false);
    return;
  }
  if (Module1::transparansee) App().transpa(panel, 0.8f);
  class Window1& board = zw::Window1();
  // The status panel lines up with the race board, not with this panel: same left edge, directly
  // under the board.
  panel.SetLeft(board.Left());
  panel.SetTop(board.Top() + board.Height());
  panel.Show();
  statbutt.SetValue(true);
  // Statwin::OnActivate fills names, icons and bar maxima but not the distances of the racers
  // present, so the board is asked for them once the panel is shown.
  board.updatestatwin();
}

// Only presses buttons, for panels that are already open; releasing is left to the handlers and to
// each panel's OnClose.
void scorewin::OnActivate() {
  if (zw::Compwin().Visible()) boardbut.SetValue(true);
  if (zw::Statwin().Visible()) statbutt.SetValue(true);
}

class scorewin& scorewin() {
  return fw::Instance<class scorewin>();
}

}  // namespace zw
