// Tests of the watched race's rules: the deal, the end test, the place texts and the payout.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/rules.h"
#include "panels/watched.h"
#include "support/scripted_random.h"

namespace {

using namespace zw;

// The rules work on Module1's global league as well as on ctx, so the league is rebuilt and race 1
// picked before each test. The race starts with three racers, while ctx is used up to index 5,
// which lets tests check that entries beyond the race stay untouched.
class WatchedRules : public ::testing::Test {
 protected:
  void SetUp() override {
    zwtest::makeleague(3, 1500);
    Module1::horace = 1;
  }
  racecontext ctx{5};
};

TEST_F(WatchedRules, DealDrawsColumnByColumnThenRowThenRacerWithEachPantTypesRange) {
  Module1::compteam(1)->pantstype = 3;
  Module1::compteam(2)->pantstype = 6;
  Module1::compteam(3)->pantstype = 1;
  zwtest::ScriptedRandom duh;
  const zwtest::Draw bounds[3] = {{3, 15}, {1, 6}, {1, 9}};
  // 10 columns x 7 rows x 3 racers make 210 draws, with the racer changing fastest, so n % 3 picks
  // the range of that racer's pants. The answers run from 3 to 6, which fits all three ranges.
  for (int n = 0; n < 210; ++n) duh.Expect(bounds[n % 3].lo, bounds[n % 3].hi, 3 + n % 4);
  duh.Strict();
  watchedsetupvals(ctx, duh);
  EXPECT_EQ(duh.Draws().size(), 210u);
  for (Integer c = 1; c <= 10; ++c)
    for (Integer r = 1; r <= 7; ++r)
      for (Integer i = 1; i <= 3; ++i) {
        // The number of the draw that must have filled this cell. Column 2, row 1, racer 1 is draw
        // 21 and holds 3 + 21 % 4 = 4. Dealing row by row would put draw 3 there, with the value
        // 6, so a changed loop order fails.
        const int n = ((c - 1) * 7 + (r - 1)) * 3 + (i - 1);
        ASSERT_EQ(Module1::compval(c, r, i), 3 + n % 4) << c << "," << r << "," << i;
      }
  EXPECT_EQ(ctx.typepant(1), 3);
  EXPECT_EQ(ctx.typepant(2), 6);
  EXPECT_EQ(ctx.typepant(3), 1);
}

TEST_F(WatchedRules, DealResetsRacersOfTheRaceAndLeavesTheRestAlone) {
  Module1::someraces(1)->numcontests = 4;
  Module1::someraces(1)->contestants(4) = 4;
  // 99 marks every slot beforehand, so a slot that the deal skips or wrongly touches can be told
  // apart. Racer 5 is outside this race of four and must keep its marks.
  for (Integer i = 1; i <= 5; ++i) {
    ctx.compdub(i) = 99;
    ctx.finishers(i) = 99;
    Module1::compscore(i) = 99;
    Module1::compval(4, 4, i) = 99;
  }
  Module1::score = 77;
  Module1::blobval(1, 1) = 8;
  zwtest::ScriptedRandom duh;
  watchedsetupvals(ctx, duh);
  // Four racers with 70 cells each.
  EXPECT_EQ(duh.Draws().size(), 280u);
  EXPECT_EQ(ctx.numcomps, 4);
  EXPECT_EQ(ctx.goal, 1500);
  for (Integer i = 1; i <= 4; ++i) {
    EXPECT_EQ(ctx.compdub(i), 0);
    EXPECT_EQ(ctx.finishers(i), 0);
    EXPECT_EQ(Module1::compscore(i), 0);
    EXPECT_EQ(Module1::compval(4, 4, i), 1);
  }
  EXPECT_EQ(ctx.compdub(5), 99);
  EXPECT_EQ(ctx.finishers(5), 99);
  EXPECT_EQ(Module1::compscore(5), 99);
  EXPECT_EQ(Module1::compval(4, 4, 5), 99);
  EXPECT_EQ(Module1::score, 77);
  EXPECT_EQ(Module1::blobval(1, 1), 8);
}

TEST_F(WatchedRules, DealOfADamagedRaceRaisesInsteadOfReadingOutsideTheArrays) {
  zwtest::ScriptedRandom duh;
  Module1::someraces(1)->contestants(2) = 26;
  EXPECT_THROW(watchedsetupvals(ctx, duh), fw::OutOfBoundsException);
  Module1::horace = 7;
  EXPECT_THROW(watchedsetupvals(ctx, duh), fw::OutOfBoundsException);
}

// before and after are indexed by place and hold racer numbers, with 0 for a free place; distance
// is indexed by racer. In the first case racers 2 and 4 tie at 30, so 4 comes first, then 2, 3, 1
// and 5.
struct TieCase {
  std::vector<Integer> before, distance, after;
};

TEST_F(WatchedRules, LastPlacesGivesFreePlacesByDistanceAndTiesToTheHigherRacer) {
  const TieCase cases[] = {
      {{0, 0, 0, 0, 0}, {10, 30, 20, 30, 5}, {4, 2, 3, 1, 5}},
      {{2, 0, 0, 0}, {100, 200, 50, 150}, {2, 4, 1, 3}},
      {{1, 0, 0}, {-5, 10, 3}, {1, 2, 3}},  // a finisher keeps its place despite a lower distance
      {{0, 0, 0}, {7, 7, 7}, {3, 2, 1}},
      {{3, 1, 2}, {0, 50, 40}, {3, 1, 2}},  // every place taken: nothing changes
  };
  for (const TieCase& c : cases) {
    ctx.numcomps = static_cast<Integer>(c.before.size());
    // Clears all five places, so that a short case does not inherit places from a longer one
    // before it.
    for (Integer i = 1; i <= 5; ++i) ctx.finishers(i) = 0;
    for (Integer i = 1; i <= ctx.numcomps; ++i) {
      ctx.finishers(i) = c.before[static_cast<std::size_t>(i - 1)];
      Module1::compscore(i) = c.distance[static_cast<std::size_t>(i - 1)];
    }
    watchedlastplaces(ctx);
    for (Integer i = 1; i <= ctx.numcomps; ++i)
      EXPECT_EQ(ctx.finishers(i), c.after[static_cast<std::size_t>(i - 1)]) << "place " << i;
  }
}

TEST_F(WatchedRules, RaceIsOverOnTheThirdFinisherOrABoardDownToOneCoin) {
  ctx.numcomps = 3;
  for (Integer i = 1; i <= 3; ++i) {
    zwtest::clearboard(i);
    zwtest::column(i, 1, {1, 2});
  }
  EXPECT_FALSE(watchedraceover(ctx));
  ctx.finishers(1) = 2;
  ctx.finishers(2) = 1;
  EXPECT_FALSE(watchedraceover(ctx));
  ctx.finishers(3) = 3;
  EXPECT_TRUE(watchedraceover(ctx));
  // With the third place free again, only the coin rule can end the race. Racer 2's single coin is
  // enough although the other boards still hold two each.
  ctx.finishers(3) = 0;
  zwtest::clearboard(2);
  zwtest::column(2, 1, {5});
  EXPECT_TRUE(watchedraceover(ctx));
  zwtest::column(2, 2, {4});  // a coin in column 2: two coins left
  EXPECT_FALSE(watchedraceover(ctx));
}

// Guards the fault where a race of no racers never ended and its window could not be closed.
TEST_F(WatchedRules, ARaceOfFewerThanThreeRacersIsOverOnceEachHasAPlace) {
  const struct {
    Integer numcomps;
    std::vector<Integer> finishers;
    bool over;
  } cases[] = {
      {0, {}, true}, {-1, {}, true}, {1, {0}, false}, {1, {1}, true}, {2, {2, 0}, false}, {2, {2, 1}, true},
  };
  for (const auto& c : cases) {
    // Two coins on every board keep the coin rule out of play, so the places alone decide.
    for (Integer i = 1; i <= 5; ++i) {
      zwtest::clearboard(i);
      zwtest::column(i, 1, {1, 2});
      ctx.finishers(i) = 0;
    }
    ctx.numcomps = c.numcomps;
    for (std::size_t p = 0; p < c.finishers.size(); ++p)
      ctx.finishers(static_cast<Integer>(p + 1)) = c.finishers[p];
    EXPECT_EQ(watchedraceover(ctx), c.over) << c.numcomps << " racers, " << c.finishers.size();
  }
}

TEST_F(WatchedRules, PlaceSuffixes) {
  EXPECT_EQ("Jeans Pants" + placesuffix(1, 400), "Jeans Pants  1st  Place!    $400");
  EXPECT_EQ("Army Pants" + placesuffix(4, 0), "Army Pants  4th  Place...");
  // The place decides the form, not the amount: places 1 to 3 show a prize even when it is $0, and
  // later places drop theirs, as the 999 below shows.
  EXPECT_EQ(placesuffix(3, 0), "  3rd  Place!    $0");
  EXPECT_EQ(placesuffix(5, 999), "  5th  Place...");
}

TEST_F(WatchedRules, PayoutPaysPlacesOneToThreeOfComputerTeamsOnly) {
  Module1::someraces(1)->numcontests = 5;
  Module1::someraces(1)->contestants(4) = 4;
  Module1::someraces(1)->contestants(5) = 5;
  ctx.numcomps = 5;
  // The racer in each place, first to last.
  const Integer order[] = {4, 2, 5, 1, 3};
  for (Integer p = 1; p <= 5; ++p) ctx.finishers(p) = order[p - 1];
  watchedpayout(ctx);
  struct Want {
    Integer team, cash, points, wins;
  };
  // Each team starts with 100. The prizes of 400, 200 and 100 give 500, 300 and 200, the points
  // are 3, 2 and 1, and only the first place counts as a win. Places four and five keep their 100.
  const Want want[] = {{4, 500, 3, 1}, {2, 300, 2, 0}, {5, 200, 1, 0}, {1, 100, 0, 0}, {3, 100, 0, 0}};
  for (const Want& w : want) {
    const teams& t = *Module1::compteam(w.team);
    EXPECT_EQ(t.cash, w.cash) << w.team;
    EXPECT_EQ(t.points, w.points) << w.team;
    // Points and wins are each kept in two fields, and the payout must raise both by the same
    // amount.
    EXPECT_EQ(t.teampoints, w.points) << w.team;
    EXPECT_EQ(t.wins, w.wins) << w.team;
    EXPECT_EQ(t.teamwins, w.wins) << w.team;
  }
  EXPECT_EQ(Module1::money, 100);
  EXPECT_EQ(Module1::pointz, 0);
  EXPECT_EQ(Module1::winz, 0);
}

}  // namespace
