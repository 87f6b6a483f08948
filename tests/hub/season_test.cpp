// Tests of the week's rollover and the season's end: removals, dealing, purchases, the ranking
// with its tie rule, the season prizes and the next season.
#include "hub/season.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "core/league_fixture.h"
#include "support/case_name.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

// A seeded generator that answers every purchase draw (0..100) with 0, so no team buys, and
// counts those draws: one per team offered a purchase.
class NoSales : public fw::Random {
 public:
  explicit NoSales(std::uint32_t seed) : fw::Random(seed) {}
  // A purchase draw is recognised by its exact bounds and does not advance the seeded sequence.
  // All other draws pass through, so dealing stays varied but repeatable.
  std::int32_t InRange(std::int32_t lo, std::int32_t hi) override {
    if (lo == 0 && hi == 100) {
      ++offers;
      return 0;
    }
    return fw::Random::InRange(lo, hi);
  }
  int offers = 0;
};

class SeasonTest : public zwtest::LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    Module1::week = 5;
    Module1::season = 1;
    Module1::finalseason.Append(std::make_shared<zw::seizing>());
    // Gives six races of three teams each: 1 to 3, 4 to 6, and so on up to 16 to 18. Race 3, with
    // teams 7, 8 and 9, counts as the one just run.
    for (Integer r = 0; r < 6; ++r) AddRace({r * 3 + 1, r * 3 + 2, r * 3 + 3}, 10);
    Module1::currace = 3;
  }
};

TEST_F(SeasonTest, RolloverReplacesTheWholeWeekAndKeepsThePlaceholder) {
  // The race just run is the first, a middle and the last one in turn, since removal must clear
  // the whole week wherever currace points.
  for (Integer c : {1, 3, 6}) {
    SCOPED_TRACE(c);
    // Redim(0) drops the races of the previous pass but keeps slot 0, the placeholder that
    // numbering from 1 leaves unused.
    Module1::someraces.Redim(0);
    for (Integer r = 0; r < 6; ++r) AddRace({r * 3 + 1, r * 3 + 2, r * 3 + 3}, 10);
    Module1::currace = c;
    const auto placeholder = Module1::someraces(0);
    std::vector<std::shared_ptr<zw::races>> old;
    // The copies keep the old races alive, so a new race cannot take over an old address and be
    // mistaken for one that was left behind.
    for (Integer r = 1; r <= 6; ++r) old.push_back(Module1::someraces(r));
    const Integer week = Module1::week;
    NoSales duh(11u);
    zw::endsimples(duh);

    EXPECT_EQ(Module1::someraces(0), placeholder);
    EXPECT_EQ(Module1::someraces.Ubound(), Module1::numraces);
    EXPECT_GE(Module1::numraces, 5);
    EXPECT_LE(Module1::numraces, 7);
    EXPECT_GE(Module1::comcounter, 21);
    EXPECT_LE(Module1::comcounter, 25);
    for (Integer r = 1; r <= Module1::numraces; ++r)
      for (const auto& gone : old) EXPECT_NE(Module1::someraces(r), gone);
    EXPECT_EQ(Module1::week, week + 1);
  }
}

TEST_F(SeasonTest, RolloverShufflesAllSlotsBeforeDealing) {
  fw::Array<Integer> expected = Module1::placeinrace;
  // Shuffling a copy under a known seed predicts the order. The seed is set again afterwards
  // because the first shuffle has used up part of the sequence, and the rollover must start from
  // the same point.
  fw::SeedShuffle(99u);
  expected.Shuffle();
  fw::SeedShuffle(99u);
  NoSales duh(5u);
  zw::endsimples(duh);
  ASSERT_EQ(Module1::placeinrace.Ubound(), 25);
  for (Integer i = 0; i <= 25; ++i) EXPECT_EQ(Module1::placeinrace(i), expected(i)) << i;
  // The new week's contestants come from the new order.
  Integer slot = 0;
  // The slot counter runs on from race to race, so the week uses up consecutive slots starting at
  // 1.
  for (Integer r = 1; r <= Module1::numraces; ++r) {
    const zw::races& race = *Module1::someraces(r);
    for (Integer j = 1; j <= race.numcontests; ++j) {
      const Integer t = expected(++slot);
      // Slot 0 is shuffled along with the rest, so a 0 can land in a dealt slot. The team that
      // moved to slot 0 then fills in: if slot 4 holds 0 and slot 0 holds 17, team 17 races.
      EXPECT_EQ(race.contestants(j), t != 0 ? t : expected(0));
    }
  }
}

TEST_F(SeasonTest, OnlyTeamsWithMoreThan299MayBuyPants) {
  for (Integer i = 1; i <= 25; ++i) Team(i).cash = 100;
  // Team 4 sits just below the limit and team 9 just above it. With team 25 far above and the rest
  // at 100, exactly two offers are expected.
  Team(4).cash = 299;
  Team(9).cash = 300;
  Team(25).cash = 5000;
  NoSales duh(3u);
  zw::endsimples(duh);
  EXPECT_EQ(duh.offers, 2);
  EXPECT_EQ(Team(4).cash, 299);  // entry costs are not charged by the rollover
}

TEST_F(SeasonTest, RolloverWithNoRaceRunLeavesThePlaceholder) {
  // Race number 0 points at the placeholder's own slot, which the removal must not touch.
  Module1::currace = 0;
  const auto placeholder = Module1::someraces(0);
  NoSales duh(8u);
  zw::endsimples(duh);
  EXPECT_EQ(Module1::someraces(0), placeholder);
  EXPECT_EQ(Module1::someraces.Ubound(), Module1::numraces);
}

// The ranking: player's points, some teams' points, then the expected rank and who is paid.
struct RankCase {
  const char* what;
  Integer player;
  std::vector<std::pair<Integer, Integer>> teampoints;  // team, points
  Integer rank;
  Integer playerprize;
  std::vector<std::pair<Integer, Integer>> teamprizes;  // team, prize
  // GoogleTest finds this function by argument lookup and prints the case's description instead of
  // its raw bytes.
  friend void PrintTo(const RankCase& c, std::ostream* os) { *os << c.what; }
};

class RankingTest : public SeasonTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankingTest, RanksByPointsMostFirstAndPaysTheFirstThree) {
  const RankCase& c = GetParam();
  // Clears every team first, so only the points listed in the case count towards the ranking.
  for (Integer i = 1; i <= 25; ++i) {
    Team(i).points = 0;
    Team(i).cash = 100;
  }
  for (auto [t, p] : c.teampoints) Team(t).points = p;
  Module1::pointz = c.player;
  Module1::money = 40;
  EXPECT_EQ(zw::determineranking(), c.rank);
  EXPECT_EQ(Module1::money, 40 + c.playerprize);
  // Walks through all 25 teams, not just the winners, so a prize paid to the wrong team shows up
  // as well.
  for (Integer i = 1; i <= 25; ++i) {
    Integer prize = 0;
    for (auto [t, p] : c.teamprizes)
      if (t == i) prize = p;
    EXPECT_EQ(Team(i).cash, 100 + prize) << "team " << i;
  }
}

// Ties go to the player first and then to the lower team number. With nobody scoring, the player
// therefore ranks 1 ahead of 25 teams on 0, and with -3 points falls to 26. A paid place taken by
// the player is not passed on, so only two teams are paid then.
INSTANTIATE_TEST_SUITE_P(
    Season, RankingTest,
    ::testing::Values(
        RankCase{"player first", 30, {{1, 20}, {7, 29}}, 1, 1000, {{7, 500}, {1, 100}}},
        RankCase{"player fourth", 5, {{3, 9}, {8, 7}, {2, 6}}, 4, 0, {{3, 1000}, {8, 500}, {2, 100}}},
        RankCase{"tie with the leader: player ahead", 12, {{5, 12}, {6, 3}}, 1, 1000, {{5, 500}, {6, 100}}},
        RankCase{"teams tied: lower number ahead",
                 1,
                 {{9, 8}, {4, 8}, {2, 8}},
                 4,
                 0,
                 {{2, 1000}, {4, 500}, {9, 100}}},
        RankCase{"nobody scored", 0, {}, 1, 1000, {{1, 500}, {2, 100}}},
        RankCase{"player last", -3, {}, 26, 0, {{1, 1000}, {2, 500}, {3, 100}}}),
    zwtest::NameFromWhat());

TEST_F(SeasonTest, PrizeLines) {
  EXPECT_EQ(zw::seasonprizeline(1), "Earning you a $1000 Prize!");
  EXPECT_EQ(zw::seasonprizeline(2), "Earning you a $500 Prize!");
  EXPECT_EQ(zw::seasonprizeline(3), "Earning you a $100 Prize!");
  EXPECT_EQ(zw::seasonprizeline(4), "Congratulations!");
  EXPECT_EQ(zw::seasonprizeline(26), "Congratulations!");
}

TEST_F(SeasonTest, SeasonEndStoresTheRankNamesTheSeasonAndStartsTheNext) {
  Module1::season = 2;
  Module1::finalseason.Append(std::make_shared<zw::seizing>());
  Module1::finalseason(2)->monkeywon = 321;
  // Week 21 is one past the last week of a season.
  Module1::week = 21;
  Module1::pointz = 4;
  Module1::winz = 1;
  Module1::money = 0;
  // Team 2's 9 points beat the player's 4, and the others are expected to stay behind, so the
  // player ranks second and earns 500 while team 2 gets 1000 on top of its 70.
  Team(2).points = 9;
  Team(2).teampoints = 9;
  Team(2).wins = 3;
  Team(2).teamwins = 3;
  Team(2).pantstype = 5;
  Team(2).cash = 70;

  const zw::seasonnotice notice = zw::closeseason();
  EXPECT_EQ(notice.message, "Season 2 is over!");
  EXPECT_EQ(notice.explanation, "You finished ranked #2 overall... Earning you a $500 Prize!");
  EXPECT_EQ(Module1::finalseason(2)->rank, 2);
  EXPECT_EQ(Module1::finalseason(2)->monkeywon, 321);  // season prizes are not race winnings
  EXPECT_EQ(Module1::money, 500);
  EXPECT_EQ(Team(2).cash, 1070);

  // Must follow closeseason, which ranks by the points that this call resets to 0.
  zw::startnextseason();
  EXPECT_EQ(Module1::week, 1);
  EXPECT_EQ(Module1::season, 3);
  ASSERT_EQ(Module1::finalseason.Ubound(), 3);
  EXPECT_EQ(Module1::finalseason(3)->rank, 0);
  EXPECT_EQ(Module1::finalseason(3)->monkeywon, 0);
  // Opening the record for season 3 must leave the stored rank of season 2 alone.
  EXPECT_EQ(Module1::finalseason(2)->rank, 2);
  EXPECT_EQ(Module1::pointz, 0);
  EXPECT_EQ(Module1::winz, 0);
  for (Integer i = 1; i <= 25; ++i) {
    EXPECT_EQ(Team(i).points, 0);
    EXPECT_EQ(Team(i).teampoints, 0);
    EXPECT_EQ(Team(i).wins, 0);
    EXPECT_EQ(Team(i).teamwins, 0);
  }
  // Pants and cash carry over into the new season; only points and wins start again.
  EXPECT_EQ(Team(2).pantstype, 5);
  EXPECT_EQ(Team(2).cash, 1070);
  EXPECT_EQ(Module1::money, 500);
}

}  // namespace
