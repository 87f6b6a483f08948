// Tests of where windows first appear: the race group centred in the available area at common
// laptop sizes, the board kept whole where the group cannot fit, windows kept within the area.
#include <gtest/gtest.h>

#include "framework/ui/placement.h"
#include "framework/ui/window.h"

namespace {

using fw::detail::InitialContentPosition;

// The board as the race shows it: 640 by 448 with a border, a title bar and a menu bar above,
// and its three panels (score and viewer to the right, status below with its side title bar).
fw::WindowSettings Board() {
  fw::WindowSettings s;
  s.width = 640;
  s.height = 448;
  s.placement = fw::WindowPlacement::MainScreenCentre;
  s.hungPanels = {{640, 0, 116, 188, false}, {0, 448, 727, 252, true}, {640, 218, 256, 200, false}};
  return s;
}
const QRect kBoardFrame(-1, -42, 642, 491);

struct GroupCase {
  const char* screen;
  QRect area;
  QPoint content;  // where the board's content goes
};

TEST(PlacementTest, TheBoardAndItsPanelsAreCentredAsOneGroupAndTheBoardStaysWhole) {
  // The group spans 912 by 742: from the status panel's side title bar (16 left of the board's
  // content) to the viewer's right edge, and from the board's title bar to the status panel's foot.
  const GroupCase cases[] = {
      {"1366x768", {0, 0, 1366, 768}, {243, 55}},
      {"1024x768", {0, 0, 1024, 768}, {72, 55}},
      {"1280x800 (2560x1600 at scale 2)", {0, 0, 1280, 800}, {200, 71}},
      {"1920x1080 beside a 1366x768 screen", {1366, 0, 1920, 1080}, {1366 + 520, 211}},
      // Panels of the desktop above and below: the board's title bar at the area's top, the
      // status panel's lowest rows go off the bottom.
      {"1024x768 with two 30-px panels", {0, 30, 1024, 708}, {72, 72}},
      {"800x600", {0, 0, 800, 600}, {16, 42}},
      // Narrower than the board: the board's left edge on the screen.
      {"600x400", {0, 0, 600, 400}, {1, 42}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.screen);
    const QPoint at = InitialContentPosition(Board(), kBoardFrame, c.area);
    EXPECT_EQ(at, c.content);
    const QRect board = kBoardFrame.translated(at);
    if (board.width() <= c.area.width() && board.height() <= c.area.height()) {
      EXPECT_TRUE(c.area.contains(board));
    }
  }
}

TEST(PlacementTest, AWindowAtItsStoredPlaceIsMovedOnlyAsFarAsTheAreaNeeds) {
  fw::WindowSettings s;
  s.width = 300;
  s.height = 200;
  const QRect frame(-1, -23, 302, 224);
  const struct {
    int left, top;
    QPoint content;
  } cases[] = {
      {100, 100, {100, 100}},  // within: where it is stored
      {900, 700, {1024 - 301, 768 - 201}},
      {-50, 10, {1, 23}},
  };
  for (const auto& c : cases) {
    s.left = c.left;
    s.top = c.top;
    EXPECT_EQ(InitialContentPosition(s, frame, QRect(0, 0, 1024, 768)), c.content) << c.left << "," << c.top;
  }
  // No screen: the stored place.
  s.left = 900;
  EXPECT_EQ(InitialContentPosition(s, frame, QRect()), QPoint(900, 10));
}

}  // namespace
