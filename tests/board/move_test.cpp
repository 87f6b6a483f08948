// Tests of the player's move: scoring by pant type, merge, drop, collapse, turn order and the
// race's end.
#include <gtest/gtest.h>

#include "board/rules.h"
#include "board_fixture.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;

// An equal pair first changes the factor, then adds the coins' sum times the new factor: type 1
// with factor 1 and 4 + 4 gives factor 2 and 8 * 2 = 16. An unequal pair adds its points without
// the factor, which drops to 0, or under type 8 goes down by 1.
TEST(Scoring, TableByPantType) {
  struct Case {
    Integer type, factor, a, b;
    Integer factorafter, points, added;
  } cases[] = {
      {1, 0, 5, 5, 1, 10, 10}, {1, 1, 4, 4, 2, 8, 16},  {1, 2, 3, 8, 0, 3, 3},      {2, 0, 3, 8, 0, 8, 8},
      {2, 0, 4, 4, 1, 8, 8},   {3, 4, 3, 8, 0, 3, 3},   {6, 4, 9, 2, 0, 2, 2},      {4, 0, 3, 3, 1, 12, 12},
      {4, 0, 4, 4, 1, 8, 8},   {4, 0, 6, 6, 1, 24, 24}, {4, 0, 3, 6, 0, 3, 3},      {5, 0, 4, 4, 1, 16, 16},
      {5, 0, 4, 9, 0, 8, 8},   {5, 0, 3, 8, 0, 3, 3},   {7, 0, 2, 2, 2, 4, 8},      {7, 5, 2, 3, 0, 2, 2},
      {8, 0, 3, 8, -1, 3, 3},  {8, -1, 9, 1, -2, 1, 1}, {8, -2, 5, 5, -1, 10, -10}, {8, -1, 5, 5, 0, 10, 0},
      {0, 3, 2, 2, 4, 4, 16},  // a pant type outside 1..8 scores as Basic
  };
  for (const auto& c : cases) {
    // Factor and distance are updated in place; starting the distance at 100 shows that points are
    // added to it rather than replacing it.
    Integer factor = c.factor, distance = 100;
    const Integer points = zw::scoremerge(c.type, factor, distance, c.a, c.b);
    EXPECT_EQ(factor, c.factorafter) << "type " << c.type << " " << c.a << "+" << c.b;
    EXPECT_EQ(points, c.points) << "type " << c.type << " " << c.a << "+" << c.b;
    EXPECT_EQ(distance, 100 + c.added) << "type " << c.type << " " << c.a << "+" << c.b;
  }
}

// Drives whole turns of the player through figureoutcosts: the merge, the replies of the computer
// racers and the test for the race's end. Each racer has a single coin unless a test adds more, so
// replies leave the boards alone.
class PlayerMove : public ::testing::Test {
 protected:
  void SetUp() override {
    zwtest::makeleague(3);
    zwtest::startrace(race);
    // A full board whose column c holds 10c + row, so that every coin is distinct.
    for (Integer c = 1; c <= 10; ++c)
      for (Integer r = 1; r <= 7; ++r) M::blobval(c, r) = 10 * c + r;
    for (Integer k = 1; k <= 3; ++k) zwtest::column(k, 1, {1});  // no reply can merge
  }
  // Stands in for a finished gesture by setting the source cell and the direction: 0 none, 1 up, 2
  // right, 3 down, 4 left.
  void move(Integer c, Integer r, Integer direction) {
    race.ecks = c;
    race.why = r;
    race.direction = direction;
    zw::figureoutcosts(race, screen);
  }
  zw::playerrace race;
  zwtest::FakeScreen screen;
};

// 37 moves up onto 36 in row 6, which empties row 7, so the merged 73 and the coins above it fall
// one row. The coins differ, so the score is the smaller one, 36.
TEST_F(PlayerMove, UpwardMergeFromRow7EndsInRow7) {
  move(3, 7, 1);
  EXPECT_EQ(zwtest::columnof(0, 3), (std::vector<Integer>{0, 31, 32, 33, 34, 35, 36 + 37}));
  EXPECT_EQ(M::score, 36);
  EXPECT_EQ(race.addscore, 36);
  EXPECT_TRUE(race.scoring);
}

// The source lies above the target here, so only 31 and 32 fall and the merged coin keeps row 4.
TEST_F(PlayerMove, DownwardMergeStaysInTarget) {
  move(3, 3, 3);
  EXPECT_EQ(zwtest::columnof(0, 3), (std::vector<Integer>{0, 31, 32, 33 + 34, 35, 36, 37}));
}

// Only the source column loses a coin: 31 to 34 fall one row, while column 4 keeps its height.
TEST_F(PlayerMove, MergeToTheRightStaysInTargetColumn) {
  move(3, 5, 2);
  EXPECT_EQ(zwtest::columnof(0, 3), (std::vector<Integer>{0, 31, 32, 33, 34, 36, 37}));
  EXPECT_EQ(zwtest::columnof(0, 4), (std::vector<Integer>{41, 42, 43, 44, 35 + 45, 46, 47}));
}

// The 5 of column 4 joins the 6 at (5, 7) and makes 11. Column 4 is then empty, so columns 5 to 10
// each move one to the left and column 10 is left empty.
TEST_F(PlayerMove, EmptiedColumnCollapses) {
  zwtest::clearboard(0);
  for (Integer c = 1; c <= 10; ++c) zwtest::column(0, c, {c, c + 1});
  for (Integer r = 1; r <= 6; ++r) M::blobval(4, r) = 0;  // column 4: its last coin, 5
  move(4, 7, 2);
  EXPECT_EQ(zwtest::columnof(0, 3), (std::vector<Integer>{0, 0, 0, 0, 0, 3, 4}));
  EXPECT_EQ(zwtest::columnof(0, 4), (std::vector<Integer>{0, 0, 0, 0, 0, 5, 5 + 6}));
  for (Integer c = 5; c <= 9; ++c)
    EXPECT_EQ(zwtest::columnof(0, c), (std::vector<Integer>{0, 0, 0, 0, 0, c + 1, c + 2})) << "column " << c;
  EXPECT_EQ(zwtest::columnof(0, 10), (std::vector<Integer>(7, 0)));
}

// Neither move has a coin to merge with. Sound, poof and both windows are switched on, so their
// absence from the log shows that no merge effects or computer replies ran.
TEST_F(PlayerMove, NoTargetMovesNothingButRedrawsAndTests) {
  M::soundon = true;
  M::poofanimation = true;
  screen.compvisible = true;
  screen.statvisible = true;
  M::viewin = 1;
  zwtest::column(1, 2, {7});
  zwtest::column(1, 1, {7});  // racer 1 could merge if asked
  M::blobval(3, 1) = 0;
  move(3, 2, 1);  // onto the empty top cell
  move(3, 4, 0);  // no direction
  EXPECT_EQ(M::blobval(3, 2), 32);
  EXPECT_EQ(M::score, 0);
  EXPECT_EQ(M::compval(1, 7, 1), 7);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"draw", "status", "draw", "status"}));
}

// The order in the log is the contract: the poof comes before the computer replies, the sound for
// a new highest factor after them, and the redraw of the board and status last.
TEST_F(PlayerMove, TurnOrderOfAnEqualMerge) {
  M::soundon = true;
  M::poofanimation = true;
  screen.compvisible = true;
  screen.statvisible = true;
  M::viewin = 1;
  M::blobval(2, 4) = 23;
  move(2, 3, 3);
  // The poof is centred on the target cell (2, 4). With cells of 64 pixels that is 1 * 64 + 32 =
  // 96 across and 3 * 64 + 32 = 224 down.
  EXPECT_EQ(screen.log, (std::vector<std::string>{"sound deedle", "sound bloop", "poof 96,224", "compboard 1",
                                                  "sound scuff", "draw", "status"}));
  EXPECT_EQ(race.dubscore, 1);
  EXPECT_EQ(race.mackfact, 1);
  EXPECT_EQ(M::score, 46);
  EXPECT_EQ(race.addscore, 46);
}

TEST_F(PlayerMove, QuietWithSoundAndPoofOff) {
  M::blobval(2, 4) = 23;
  move(2, 3, 3);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"draw"}));
}

// The factor goes from -2 to -1, so 23 + 23 takes 46 off the score, while addscore keeps the
// points before the factor. As -1 is not above the maximum of 0, mackfact stays and its sound is
// not played.
TEST_F(PlayerMove, PlantType8GoesBelowZeroWithoutANewMaximum) {
  M::panttype = 8;
  M::soundon = true;
  race.dubscore = -2;
  M::blobval(2, 4) = 23;
  move(2, 3, 3);
  EXPECT_EQ(race.dubscore, -1);
  EXPECT_EQ(M::score, -46);
  EXPECT_EQ(race.addscore, 46);
  EXPECT_EQ(race.mackfact, 0);
  EXPECT_EQ(screen.count("sound scuff"), 0);
}

// Both racers have a pair of 7s. Racer 1 already stands at 500 and keeps its pair; racer 2 at 499
// may still move, and 499 + 14 is capped at 500.
TEST_F(PlayerMove, ComputerAtTheGoalMakesNoReply) {
  zwtest::column(1, 1, {7});
  zwtest::column(1, 2, {7});
  M::compscore(1) = 500;
  zwtest::column(2, 1, {7});
  zwtest::column(2, 2, {7});
  M::compscore(2) = 499;
  move(3, 7, 1);
  EXPECT_EQ(M::compval(1, 7, 1), 7);
  EXPECT_EQ(M::compval(1, 7, 2), 14);
  EXPECT_EQ(M::compscore(2), 500);
  EXPECT_EQ(race.finishers(1), 2);
}

// The player reaches 490 + 10 = 500 and racer 2 would reach 509 in the same turn. The player is
// entered first, under number 4, which is numcomps + 1.
TEST_F(PlayerMove, PlayerReachingTheGoalPlacesBeforeTheReplies) {
  M::score = 490;
  M::blobval(2, 4) = 5;
  M::blobval(2, 3) = 5;
  zwtest::column(2, 1, {7});
  zwtest::column(2, 2, {7});
  M::compscore(2) = 495;
  move(2, 3, 3);
  EXPECT_EQ(M::score, 500);
  EXPECT_EQ(race.finishers(1), 4);
  EXPECT_EQ(race.finishers(2), 2);
  EXPECT_EQ(M::compscore(2), 500);
  EXPECT_EQ(screen.headline, "You Finished In First Place!");
  EXPECT_EQ(screen.count("sheet"), 1);
}

// The three racers stand at 400, 150 and 120, and the player's board is empty, so a test decides
// how close the player is to the last coin.
class RaceEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    zwtest::makeleague(3, 500);
    zwtest::startrace(race, 3, 500);
    zwtest::clearboard(0);
    for (Integer k = 1; k <= 3; ++k) zwtest::column(k, 1, {1});
    M::compscore(1) = 400;
    M::compscore(2) = 150;
    M::compscore(3) = 120;
  }
  zw::playerrace race;
  zwtest::FakeScreen screen;
};

// The 5 moves left onto the 3 and scores the smaller coin, giving 203. One coin is left short of
// the goal, so the race ends and the places follow the distances 400, 203, 150 and 120.
TEST_F(RaceEnd, OutOfGasPlacesThePlayerByDistance) {
  M::score = 200;
  zwtest::column(0, 1, {3});
  zwtest::column(0, 2, {5});
  race.ecks = 2;
  race.why = 7;
  race.direction = 4;
  zw::figureoutcosts(race, screen);
  EXPECT_EQ(M::score, 203);
  EXPECT_EQ(screen.headline, "Out of Gas!");
  EXPECT_EQ(
      (std::vector<Integer>{race.finishers(1), race.finishers(2), race.finishers(3), race.finishers(4)}),
      (std::vector<Integer>{1, 4, 2, 3}));
  EXPECT_EQ(screen.top, "1st: Driver 1   $400\n2nd: Me   $200\n3rd: Driver 2   $100\n");
  EXPECT_EQ(screen.rest, "4th: Driver 3\n");
  // Second place pays 200 on top of the starting 100 and gives 2 points; first gives 3 and third
  // 1.
  EXPECT_EQ(M::money, 300);
  EXPECT_EQ(M::pointz, 2);
  EXPECT_EQ(M::winz, 0);
  EXPECT_EQ(race.paidout, 200);
  // An assertion that stops the test, because the next lines read the entry at index 1.
  ASSERT_EQ(M::results.Ubound(), 1);
  EXPECT_EQ(M::results(1)->name, "Trouser Dash 500");
  EXPECT_EQ(M::results(1)->place, 2);
  EXPECT_EQ(M::results(1)->prize, 200);
  EXPECT_EQ(M::finalseason(1)->monkeywon, 200);
  EXPECT_EQ(M::compteam(1)->cash, 500);
  EXPECT_EQ(M::compteam(1)->wins, 1);
  EXPECT_EQ(M::compteam(2)->points, 1);
  EXPECT_EQ(M::compteam(3)->cash, 100);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"draw", "places", "headline Out of Gas!", "sheet"}));
  EXPECT_FALSE(race.racing);
}

// Guards that the end sequence runs once: a move reaching the board after it changes nothing.
TEST_F(RaceEnd, NoSecondEndSequence) {
  zwtest::column(0, 1, {3});
  // A single coin cannot merge, yet this call still tests for the end and closes the race.
  zw::figureoutcosts(race, screen);
  ASSERT_EQ(screen.count("sheet"), 1);
  zw::figureoutcosts(race, screen);
  EXPECT_EQ(screen.count("sheet"), 1);
  // The second call returns before the redraw, so even the board is not drawn again.
  EXPECT_EQ(screen.count("draw"), 1);
  EXPECT_EQ(M::results.Ubound(), 1);
}

// 490 + 10 reaches the goal with the same merge that leaves one coin. The finish takes precedence,
// and first place pays 400 on top of the starting 100.
TEST_F(RaceEnd, FinishingWithOneCoinLeftIsNotOutOfGas) {
  M::score = 490;
  zwtest::column(0, 1, {5});
  zwtest::column(0, 2, {5});
  race.ecks = 2;
  race.why = 7;
  race.direction = 4;
  zw::figureoutcosts(race, screen);
  EXPECT_EQ(screen.headline, "You Finished In First Place!");
  EXPECT_EQ(M::money, 500);
  EXPECT_EQ(M::winz, 1);
  EXPECT_EQ(M::pointz, 3);
}

}  // namespace
