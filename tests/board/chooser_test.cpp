// Tests of the computer move chooser on small boards, and its invariants over dealt boards.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/chooser.h"
#include "board/rules.h"
#include "board_fixture.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;
using Cells = std::vector<Integer>;

// Each test starts from a fresh league of three racers with their computer boards emptied, so a
// test lays down only the coins it needs. makeleague resets the shared Module1 state, which holds
// the boards and scores, while race holds the factors, the picked move and the finishers.
class Chooser : public ::testing::Test {
 protected:
  void SetUp() override {
    zwtest::makeleague(3);
    zwtest::startrace(race);
    for (Integer k = 1; k <= 5; ++k) zwtest::clearboard(k);
  }
  void move(Integer k = 1) { zw::figurecompmove(race, host, k); }
  // Reads the last move chosen as source column, source row, target column, target row. It is
  // overwritten by the next racer's move, so check it before moving somebody else.
  Cells picked() const { return {race.bleck(1), race.bleck(2), race.bleck(3), race.bleck(4)}; }

  zw::playerrace race;
  // The host keeps a reference to race and must stay declared after it, because members are
  // constructed in declaration order.
  zwtest::RecordingHost host{race};
};

// Row 5 holds a pair of 4s, row 6 a pair of 6s and row 7 three 3s. The 4 at (2, 5) goes left onto
// (1, 5) and makes 8. The equal merge raises the factor from 0 to 1, so the score is 8 * 1 = 8.
TEST_F(Chooser, WorkedExample) {
  zwtest::column(1, 1, {4, 6, 3});
  zwtest::column(1, 2, {4, 6, 3});
  zwtest::column(1, 3, {1, 3});
  move();
  EXPECT_EQ(picked(), (Cells{2, 5, 1, 5}));
  EXPECT_EQ(zwtest::columnof(1, 1), (Cells{0, 0, 0, 0, 8, 6, 3}));
  EXPECT_EQ(zwtest::columnof(1, 2), (Cells{0, 0, 0, 0, 0, 6, 3}));
  EXPECT_EQ(zwtest::columnof(1, 3), (Cells{0, 0, 0, 0, 0, 1, 3}));
  EXPECT_EQ(race.compdub(1), 1);
  EXPECT_EQ(M::compscore(1), 8);
  EXPECT_EQ(host.moved, (std::vector<Integer>{1}));
}

// Only column 3 differs from the previous example, yet the vertical 5s now beat the row of 4s: (3,
// 5) drops onto (3, 6), makes 10 and scores 10 * 1.
TEST_F(Chooser, WorkedExampleWithAVerticalPairAboveTheThreshold) {
  zwtest::column(1, 1, {4, 6, 3});
  zwtest::column(1, 2, {4, 6, 3});
  zwtest::column(1, 3, {5, 5, 3});
  move();
  EXPECT_EQ(picked(), (Cells{3, 5, 3, 6}));
  EXPECT_EQ(zwtest::columnof(1, 3), (Cells{0, 0, 0, 0, 0, 10, 3}));
  EXPECT_EQ(M::compscore(1), 10);
}

// Racer 1 has two pairs of 5s in row 7 and merges the right one, column 5 into column 4. Racer 2
// has pairs of 4s in rows 5 and 7 and merges the higher one.
TEST_F(Chooser, EqualPairsOfEqualValueFurtherRightThenHigherUp) {
  for (Integer c = 1; c <= 5; ++c) zwtest::column(1, c, {c == 3 ? 1 : 5});
  zwtest::column(2, 1, {4, 1, 4});
  zwtest::column(2, 2, {4, 2, 4});
  move(1);
  move(2);
  EXPECT_EQ(zwtest::columnof(1, 4), (Cells{0, 0, 0, 0, 0, 0, 10}));
  // The parentheses matter: Cells(7, 0) is seven zeros, whereas braces would make the two values 7
  // and 0.
  EXPECT_EQ(zwtest::columnof(1, 5), (Cells(7, 0)));  // emptied and collapsed
  // These are racer 2's cells, since its move came last; racer 1's choice shows only in its
  // columns above.
  EXPECT_EQ(picked(), (Cells{2, 5, 1, 5}));
}

// The horizontal search is called on its own first, so that its candidate list can be read before
// the full move runs.
TEST_F(Chooser, EveryHorizontalCandidateFailsSoTheLastEqualPairIsTaken) {
  zwtest::column(1, 1, {5, 5});
  zwtest::column(1, 2, {1, 5, 5});
  zwtest::column(1, 3, {2, 1, 5, 4});
  EXPECT_FALSE(zw::dohorizsimilars(race, 1));
  // Each slot of tlorm holds the column and row of a pair's right coin: (3, 6), (2, 6) and (2, 7)
  // are the 5s with a 5 to their left. The pair of 1s in row 5 is not among them.
  EXPECT_EQ((Cells{race.tlorm(1, 1), race.tlorm(2, 1), race.tlorm(1, 2), race.tlorm(2, 2), race.tlorm(1, 3),
                   race.tlorm(2, 3)}),
            (Cells{3, 6, 2, 6, 2, 7}));
  move();
  // The move falls back to the vertical 5s of column 1, with (1, 6) dropping onto (1, 7).
  EXPECT_EQ(picked(), (Cells{1, 6, 1, 7}));
  EXPECT_EQ(zwtest::columnof(1, 1), (Cells{0, 0, 0, 0, 0, 0, 10}));
  EXPECT_EQ(race.compdub(1), 1);
  EXPECT_EQ(M::compscore(1), 10);
}

// The 3 moves right and makes 11 in column 2. Column 1 is then empty, so the board closes up and
// the 11 is found at (1, 7). An unequal merge under pant type 1 scores the smaller coin, 3, and
// leaves the factor at 0.
TEST_F(Chooser, AnyNeighboursWhenNothingIsEqual) {
  zwtest::column(1, 1, {3});
  zwtest::column(1, 2, {8});
  move();
  EXPECT_EQ(picked(), (Cells{1, 7, 2, 7}));
  EXPECT_EQ(M::compval(1, 7, 1), 11);
  EXPECT_EQ(zwtest::columnof(1, 2), (Cells(7, 0)));
  EXPECT_EQ(race.compdub(1), 0);
  EXPECT_EQ(M::compscore(1), 3);
}

// Pant type 7 raises the factor by 2 for an equal merge, so 3 + 3 scores 6 * 2 = 12.
TEST_F(Chooser, TwoEqualCoinsUnderPantType7) {
  race.typepant(1) = 7;
  zwtest::column(1, 1, {3});
  zwtest::column(1, 2, {3});
  move();
  EXPECT_EQ(picked(), (Cells{2, 7, 1, 7}));
  EXPECT_EQ(M::compval(1, 7, 1), 6);
  EXPECT_EQ(race.compdub(1), 2);
  EXPECT_EQ(M::compscore(1), 12);
}

// The 2s stand diagonally at (1, 6) and (2, 7). The right one slides under the other and joins the
// 1, leaving 2 above 3. Type 1 scores the smaller coin, 1, and type 2 the larger, 2.
TEST_F(Chooser, DiagonalFinder) {
  for (Integer type : {1, 2}) {
    zwtest::clearboard(1);
    // SetUp runs once per test, not per round, so the score of the first round has to be cleared
    // by hand.
    M::compscore(1) = 0;
    race.typepant(1) = type;
    zwtest::column(1, 1, {2, 1});
    zwtest::column(1, 2, {2});
    move();
    EXPECT_EQ(picked(), (Cells{2, 7, 1, 7}));
    EXPECT_EQ(zwtest::columnof(1, 1), (Cells{0, 0, 0, 0, 0, 2, 3}));
    EXPECT_EQ(zwtest::columnof(1, 2), (Cells(7, 0)));
    EXPECT_EQ(M::compscore(1), type == 1 ? 1 : 2);
  }
}

TEST_F(Chooser, OneCoinLeftMakesNoMove) {
  zwtest::column(1, 1, {9});
  race.compdub(1) = 3;
  M::compscore(1) = 40;
  move();
  EXPECT_EQ(picked(), (Cells{0, 0, 0, 0}));
  EXPECT_EQ(M::compval(1, 7, 1), 9);
  EXPECT_EQ(race.compdub(1), 3);
  EXPECT_EQ(M::compscore(1), 40);
  // The host is told of the turn even when no coin moved.
  EXPECT_EQ(host.moved, (std::vector<Integer>{1}));
  EXPECT_TRUE(host.placed.empty());
}

// The empty candidate slots name cell (0, 0), whose 0 lets the first pair of value 1 in.
TEST_F(Chooser, EmptySlotReadsTheZeroAtCellZeroZero) {
  zwtest::column(1, 1, {1});
  zwtest::column(1, 2, {1});
  EXPECT_TRUE(zw::dohorizsimilars(race, 1));
  EXPECT_EQ(picked(), (Cells{2, 7, 1, 7}));
  EXPECT_EQ(M::compval(0, 0, 1), 0);
}

// The factor rises from -2 to -1 before it is applied, so an equal merge worth 10 still costs
// distance: 10 * -1 = -10.
TEST_F(Chooser, PantType8BelowZero) {
  race.typepant(1) = 8;
  race.compdub(1) = -2;
  zwtest::column(1, 1, {5});
  zwtest::column(1, 2, {5});
  move();
  EXPECT_EQ(race.compdub(1), -1);
  EXPECT_EQ(M::compscore(1), -10);
}

// 495 + 10 would be 505; the score is held at the goal of 500 and the racer takes the first free
// place.
TEST_F(Chooser, ReachingTheGoalPlacesAndCaps) {
  M::compscore(2) = 495;
  zwtest::column(2, 1, {5});
  zwtest::column(2, 2, {5});
  zw::figurecompmove(race, host, 2);
  EXPECT_EQ(host.placed, (std::vector<Integer>{2}));
  EXPECT_EQ(M::compscore(2), 500);
  EXPECT_EQ(race.finishers(1), 2);
}

// The screen itself serves as host here. All boards are empty, so the redraw depends on the window
// being visible and on viewin, not on a merge.
TEST_F(Chooser, RaceWindowRedrawsTheViewerOnlyForTheShownRacer) {
  zwtest::FakeScreen screen;
  M::viewin = 2;
  for (Integer k = 1; k <= 3; ++k) zw::figurecompmove(race, screen, k);
  EXPECT_TRUE(screen.log.empty());
  screen.compvisible = true;
  for (Integer k = 1; k <= 3; ++k) zw::figurecompmove(race, screen, k);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"compboard 2"}));
}

// Over dealt boards of every pant type, played down to one coin: each move merges two coins
// into one, keeps the coin sum and both packing invariants, and never touches cell (0, 0).
TEST(ChooserInvariants, DealtBoardsPlayedDown) {
  zwtest::makeleague(5);
  zw::racecontext ctx(5);
  ctx.numcomps = 5;
  ctx.goal = 1000000;
  zwtest::RecordingHost host(ctx);
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    fw::Random duh(seed);
    for (Integer type = 1; type <= 8; ++type) {
      // Eight types share five racers, for example types 1 and 6 both use racer 2. The factor and
      // score are therefore reset for every type.
      const Integer k = 1 + (type % 5);
      ctx.typepant(k) = type;
      ctx.compdub(k) = 0;
      M::compscore(k) = 0;
      for (Integer c = 1; c <= 10; ++c)
        for (Integer r = 1; r <= 7; ++r) M::compval(c, r, k) = zw::dealcoin(duh, type);
      auto count = [&] {
        Integer n = 0, sum = 0;
        for (Integer c = 1; c <= 10; ++c)
          for (Integer r = 1; r <= 7; ++r) {
            n += M::compval(c, r, k) != 0;
            sum += M::compval(c, r, k);
          }
        return std::pair{n, sum};
      };
      const Integer total = count().second;
      // A full board has 10 * 7 = 70 coins and each move removes one, so 69 moves leave a single
      // coin.
      for (Integer coins = 70; coins > 1; --coins) {
        zw::figurecompmove(ctx, host, k);
        ASSERT_EQ(count(), (std::pair{coins - 1, total})) << "seed " << seed << " type " << type;
        ASSERT_EQ(M::compval(0, 0, k), 0);
        bool emptycolumn = false;
        for (Integer c = 1; c <= 10; ++c) {
          bool hole = false;
          // Scanning from the bottom up, a coin met after an empty cell would be hanging above a
          // gap.
          for (Integer r = 7; r >= 1; --r) {
            if (M::compval(c, r, k) == 0)
              hole = true;
            else
              ASSERT_FALSE(hole) << "a coin above a gap in column " << c;
          }
          // With no gaps inside columns, an empty row 7 means the whole column is empty; no filled
          // column may follow one.
          if (M::compval(c, 7, k) == 0)
            emptycolumn = true;
          else
            ASSERT_FALSE(emptycolumn) << "a gap before column " << c;
        }
      }
      zw::figurecompmove(ctx, host, k);  // one coin: nothing changes
      ASSERT_EQ(count(), (std::pair{1, total}));
    }
  }
}

// The watched race runs the same chooser over its own context: five racers move on every step
// while at most the goal, finished racers keep moving and stay capped.
TEST(WatchedRace, SameChooserOverItsOwnContext) {
  zwtest::makeleague(5);
  zw::racecontext ctx(5);
  ctx.numcomps = 5;
  ctx.goal = 250;
  for (Integer k = 1; k <= 5; ++k) ctx.typepant(k) = k + 2;
  zwtest::RecordingHost host(ctx);
  fw::Random duh(42);
  for (Integer c = 1; c <= 10; ++c)
    for (Integer r = 1; r <= 7; ++r)
      for (Integer k = 1; k <= 5; ++k) M::compval(c, r, k) = zw::dealcoin(duh, ctx.typepant(k));
  bool over = false;
  // A board is down to one coin after 69 moves, so the limit of 100 steps only stops a chooser
  // that fails to make progress.
  for (int step = 0; step < 100 && !over; ++step) {
    // The test is <= and scores are capped at the goal, so finished racers go on moving, unlike in
    // the player's race.
    for (Integer k = 1; k <= 5; ++k)
      if (M::compscore(k) <= ctx.goal) zw::figurecompmove(ctx, host, k);
    over = ctx.finishers(3) != 0;
    // On a packed board, an empty (1, 6) and an empty (2, 7) together mean that at most one coin
    // is left.
    for (Integer k = 1; k <= 5; ++k) over = over || (M::compval(1, 6, k) == 0 && M::compval(2, 7, k) == 0);
    for (Integer k = 1; k <= 5; ++k) ASSERT_LE(M::compscore(k), ctx.goal);
  }
  ASSERT_TRUE(over);
  // Fills the places still open, so that afterwards all five racers appear exactly once.
  zw::watchedlastplaces(ctx);
  std::vector<Integer> places;
  for (Integer p = 1; p <= 5; ++p) places.push_back(ctx.finishers(p));
  std::vector<Integer> sorted = places;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<Integer>{1, 2, 3, 4, 5}));
  // Racers that reached the goal hold the first places, in the order they arrived.
  std::vector<Integer> arrivals;
  // A capped racer can reach the goal again on a later move and be recorded again, so only its
  // first entry counts.
  for (Integer k : host.placed)
    if (std::find(arrivals.begin(), arrivals.end(), k) == arrivals.end()) arrivals.push_back(k);
  EXPECT_FALSE(arrivals.empty());
  for (std::size_t i = 0; i < arrivals.size(); ++i) EXPECT_EQ(places[i], arrivals[i]);
}

}  // namespace
