// Tests of the drag gesture's cells and directions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "board/rules.h"
#include "board_fixture.h"

namespace {

using zw::Integer;

TEST(Gesture, CellOfPoint) {
  struct Case {
    Integer p, cell;
  } cases[] = {{0, 0},   {1, 1},    {64, 1},   {65, 2},  {128, 2},
               {129, 3}, {577, 10}, {639, 10}, {447, 7}, {385, 7}};
  for (const auto& c : cases) EXPECT_EQ(zw::cellofpoint(c.p), c.cell) << "p = " << c.p;
}

constexpr Integer kLow = std::numeric_limits<Integer>::min();
constexpr Integer kHigh = std::numeric_limits<Integer>::max();

TEST(Gesture, ReleaseDirection) {
  struct Case {
    Integer px, py, rx, ry, direction;
  } cases[] = {
      {100, 150, 100, 183, 3},          // 33 pixels down
      {100, 150, 100, 182, 0},          // 32 pixels: too short
      {100, 150, 133, 150, 2},          // right
      {100, 150, 132, 150, 0},          //
      {100, 150, 67, 150, 4},           // left
      {100, 150, 100, 117, 1},          // up
      {100, 150, 140, 190, 3},          // equal travel counts as vertical
      {600, 150, 650, 160, 0},          // right from column 10, and no move down either
      {30, 150, -10, 150, 0},           // left from column 1
      {100, 30, 100, -100, 0},          // up from row 1
      {100, 440, 100, 600, 0},          // down from row 7
      {100, 150, 900, 150, 2},          // far outside: still the neighbour
      {100, 150, 100, -2000000000, 1},  // far above: up
      {100, 150, 100, kLow, 1},         // the lowest point: still up
      {100, 150, kLow, 150, 4},         // the leftmost point: still left
      {100, 150, kHigh, 150, 2},        // the rightmost point: right
      {100, 150, kHigh, kLow, 1},       // a tie far away counts as vertical
  };
  for (const auto& c : cases) {
    const Integer d = zw::dragdirection(std::int64_t{c.px} - c.rx, std::int64_t{c.py} - c.ry,
                                        zw::cellofpoint(c.px), zw::cellofpoint(c.py));
    EXPECT_EQ(d, c.direction) << "press " << c.px << "," << c.py << " release " << c.rx << "," << c.ry;
  }
}

class GestureSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    zwtest::makeleague();
    zwtest::startrace(race);
    zwtest::fillboard(0, 5);
    for (Integer k = 1; k <= 3; ++k) zwtest::column(k, 1, {1});
  }
  zw::playerrace race;
  zwtest::FakeScreen screen;
};

TEST_F(GestureSequence, PressOnEmptyCellOrEdgeIsNotClaimed) {
  zw::Module1::blobval(2, 1) = 0;
  EXPECT_FALSE(zw::gesturepress(race, 100, 20));  // cell (2, 1) is empty
  EXPECT_EQ(race.curx, 100);
  EXPECT_EQ(race.cury, 20);
  EXPECT_FALSE(zw::gesturepress(race, 0, 200));  // column 0
  EXPECT_FALSE(zw::gesturepress(race, 200, 0));  // row 0
  EXPECT_TRUE(zw::gesturepress(race, 64, 64));   // cell (1, 1)
  EXPECT_EQ(race.ecks, 64);
  EXPECT_EQ(race.animcount, 1);
}

TEST_F(GestureSequence, PressAndReleaseWithoutDragHandsOverOnce) {
  ASSERT_TRUE(zw::gesturepress(race, 100, 150));
  EXPECT_FALSE(race.draggon);
  zw::gesturerelease(race, screen, 101, 151);
  EXPECT_FALSE(race.draggon);
  EXPECT_EQ(race.ecks, 2);
  EXPECT_EQ(race.why, 3);
  EXPECT_EQ(race.direction, 0);
  EXPECT_EQ(race.scored(1), 101);
  EXPECT_EQ(race.scored(2), 151);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"draw"}));
}

TEST_F(GestureSequence, DragThenReleaseMerges) {
  ASSERT_TRUE(zw::gesturepress(race, 100, 150));
  zw::gesturedrag(race, 120, 170);
  EXPECT_TRUE(race.draggon);
  EXPECT_EQ(race.curx, 120);
  zw::gesturerelease(race, screen, 100, 200);
  EXPECT_EQ(race.direction, 3);
  EXPECT_EQ(zw::Module1::blobval(2, 4), 10);  // the 5 of (2, 3) merged down into (2, 4)
  EXPECT_EQ(zw::Module1::score, 10);
}

// Guards against differences that wrap round in 32 bits and turn a release far away around.
TEST_F(GestureSequence, ReleaseAtTheFarthestPointsKeepsItsSide) {
  struct Case {
    Integer rx, ry, direction;
  } cases[] = {{100, kLow, 1}, {kLow, 150, 4}, {kHigh, 150, 2}, {100, kHigh, 3}};
  for (const auto& c : cases) {
    zwtest::fillboard(0, 5);
    ASSERT_TRUE(zw::gesturepress(race, 100, 150));
    zw::gesturerelease(race, screen, c.rx, c.ry);
    EXPECT_EQ(race.direction, c.direction) << c.rx << "," << c.ry;
  }
}

// Guards the rule that the board takes no input once the race's end has run.
TEST_F(GestureSequence, NoPressAfterTheRaceEnded) {
  race.racing = false;
  EXPECT_FALSE(zw::gesturepress(race, 100, 150));
}

}  // namespace
