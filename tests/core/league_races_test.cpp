// Tests of the weekly race generator and the new-game reset of the calendar.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/league.h"
#include "framework/base/text.h"
#include "league_fixture.h"
#include "support/scripted_random.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;
using zwtest::ScriptedRandom;

// Checks how newrace, dealweek and newgamestuff draw races and deal teams to them. ScriptedRandom
// supplies chosen values and expects given bounds, so a test fixes the exact order of the draws;
// RecordingRandom draws seeded numbers and keeps the bounds for checking afterwards. The results
// land in shared state: someraces holds the races from slot 1, numraces counts them, and
// comcounter counts the places already dealt from placeinrace. The fixture renews that state for
// each test, and loops that deal repeatedly set the counters themselves.
class NewRace : public zwtest::LeagueTest {};

// The first four fields are values fed to the draws; the others are what the finished race must
// hold.
struct MoneyCase {
  Integer name, k, n, extra;  // extra < 0: no extra draw expected
  std::string raceName;
  Integer length, cost, first, second, third;
};

// The length is 125 times k. The cost is k times 1, 4 or 5 for 3, 4 or 5 contestants, plus the
// extra draw, and the prizes are 10, 5 and 2 times the cost. In the Delhi case 24 * 5 + 5 = 125,
// so the extra is added after multiplying. Length 1000 makes no extra draw and 1125 does, which
// fixes the limit.
TEST_F(NewRace, MoneyFollowsLengthContestantsAndExtraDraw) {
  const std::vector<MoneyCase> cases = {
      {3, 11, 3, 2, "Denver 1375", 1375, 13, 130, 65, 26},
      {1, 1, 3, -1, "Trezziltonia 125", 125, 1, 10, 5, 2},
      {2, 8, 3, -1, "Simpleton 1000", 1000, 8, 80, 40, 16},
      {4, 9, 3, 0, "Thoronia 1125", 1125, 9, 90, 45, 18},
      {4, 9, 3, 5, "Thoronia 1125", 1125, 14, 140, 70, 28},
      {5, 4, 4, -1, "Chicago 500", 500, 16, 160, 80, 32},
      {5, 4, 5, -1, "Chicago 500", 500, 20, 200, 100, 40},
      {50, 24, 5, 5, "Delhi 3000", 3000, 125, 1250, 625, 250},
      {30, 2, 3, -1, "Pensylvania 6- 250", 250, 2, 20, 10, 4},
  };
  for (const auto& c : cases) {
    M::someraces.Redim(0);
    M::numraces = 0;
    M::comcounter = 0;
    ScriptedRandom duh;
    duh.Strict().Expect(1, 50, c.name).Expect(1, 24, c.k).Expect(3, 5, c.n);
    if (c.extra >= 0) duh.Expect(0, 5, c.extra);
    zw::newrace(duh);
    EXPECT_EQ(duh.Remaining(), 0u) << c.raceName;
    ASSERT_EQ(M::someraces.Ubound(), 1);
    const zw::races& race = *M::someraces(1);
    EXPECT_EQ(race.name, c.raceName);
    EXPECT_EQ(race.length, c.length);
    EXPECT_EQ(race.numcontests, c.n);
    EXPECT_EQ(race.cost, c.cost) << c.raceName;
    EXPECT_EQ(race.prize(1), c.first);
    EXPECT_EQ(race.prize(2), c.second);
    EXPECT_EQ(race.prize(3), c.third);
    EXPECT_EQ(race.prize(0), 0);
    EXPECT_EQ(M::numraces, 1);
    EXPECT_EQ(M::comcounter, c.n);
  }
}

TEST_F(NewRace, RedrawsABaseNameThatStartsAnEarlierRace) {
  // Earlier races carry their length in the name, so a drawn base name is looked for at the start
  // of theirs and not compared with the whole.
  AddRace({1, 2, 3}, 0, 0, 0, 0, "Frankfurt 250");
  AddRace({4, 5, 6}, 0, 0, 0, 0, "Mexican Mustache 500");
  // AddRace leaves comcounter alone, so the six places of these two races are entered by hand.
  M::comcounter = 6;
  ScriptedRandom duh;
  // Frankfurt twice (both entries), then Mustache: "Mexican Mustache" does not start with it.
  duh.Strict().Expect(1, 50, 15).Expect(1, 50, 44).Expect(1, 50, 11).Expect(1, 24, 2).Expect(3, 5, 3);
  zw::newrace(duh);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(M::numraces, 3);
  EXPECT_EQ(M::someraces(3)->name, "Mustache 250");
}

TEST_F(NewRace, SlotHoldingZeroDealsTheNumberInSlotZero) {
  // Slot 0 holds 7 and slot 3 holds 0; the other slots hold the rest in order.
  const std::vector<Integer> order = {7,  1,  2,  0,  3,  4,  5,  6,  8,  9,  10, 11, 12,
                                      13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  for (Integer i = 0; i <= 25; ++i) M::placeinrace(i) = order[static_cast<std::size_t>(i)];
  ScriptedRandom duh;
  duh.Strict().Expect(1, 50, 1).Expect(1, 24, 1).Expect(3, 5, 3);
  zw::newrace(duh);
  const zw::races& race = *M::someraces(1);
  EXPECT_EQ(race.contestants(1), 1);
  EXPECT_EQ(race.contestants(2), 2);
  // Slots 1 to 3 are dealt and hold 1, 2 and 0. Team numbers start at 1, so the 0 is replaced by
  // the 7 from slot 0, a team that no other slot holds.
  EXPECT_EQ(race.contestants(3), 7);
  EXPECT_EQ(race.contestants(0), 0);
  EXPECT_EQ(race.contestants(4), 0);
  EXPECT_EQ(race.contestants(5), 0);
  EXPECT_EQ(M::comcounter, 3);
}

// The upper bound is the smaller of 5 and the places left up to slot 25: counter 20 leaves 5, 21
// leaves 4 and 22 leaves 3. A larger draw would read past the last slot.
TEST_F(NewRace, LateRaceDrawsItsContestantsWithinSlotTwentyFive) {
  for (const auto& [counter, hi] :
       std::vector<std::pair<Integer, Integer>>{{19, 5}, {20, 5}, {21, 4}, {22, 3}}) {
    M::someraces.Redim(0);
    M::numraces = 0;
    M::comcounter = counter;
    ScriptedRandom duh;
    duh.Strict().Expect(1, 50, 1).Expect(1, 24, 1).Expect(3, hi, 3);
    zw::newrace(duh);
    EXPECT_EQ(duh.Remaining(), 0u) << counter;
    EXPECT_EQ(M::comcounter, counter + 3);
  }
}

TEST_F(NewRace, DealWeekStopsAtTheFirstRaceAboveTwentyPlaces) {
  ScriptedRandom duh;
  // An eighth race would ask for a draw that is not scripted, so the end of the script marks where
  // dealing must stop. Each race is 125 long, too short for an extra money draw.
  duh.Strict();
  // Six races of 3 (18 places), then one of 3: 21 places, seven races.
  for (Integer r = 1; r <= 7; ++r) duh.Expect(1, 50, r).Expect(1, 24, 1).Expect(3, 5, 3);
  zw::dealweek(duh);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(M::numraces, 7);
  EXPECT_EQ(M::comcounter, 21);
  EXPECT_EQ(M::someraces.Ubound(), 7);
}

// The draws of a dealt week, as each race's own fields say they must have been made.
std::vector<std::pair<Integer, Integer>> ExpectedTail(const zw::races& race) {
  std::vector<std::pair<Integer, Integer>> tail = {{1, 24}, {3, 5}};
  if (race.length > 1000) tail.push_back({0, 5});
  return tail;
}

TEST_F(NewRace, NewGameStuffDealsAConsistentFirstWeek) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    fw::SeedShuffle(seed);
    // Stale values go in first, so the checks below show that newgamestuff resets them and does
    // not just find them right.
    M::week = 12;
    M::season = 3;
    M::numraces = 2;
    M::comcounter = 9;
    M::finalseason.Append(std::make_shared<zw::seizing>());
    M::finalseason.Append(std::make_shared<zw::seizing>());
    M::someraces.Redim(0);
    AddRace({1, 2, 3});
    AddRace({4, 5, 6});
    // Slot 0 must still hold the same object afterwards: the reset drops the old races but keeps
    // the placeholder.
    const auto placeholder = M::someraces(0);
    zwtest::RecordingRandom duh(seed);
    zw::newgamestuff(duh);

    EXPECT_EQ(M::week, 1);
    EXPECT_EQ(M::season, 1);
    ASSERT_EQ(M::finalseason.Ubound(), 1);
    EXPECT_EQ(M::finalseason(1)->rank, 0);
    EXPECT_EQ(M::finalseason(1)->monkeywon, 0);
    // At least 21 places in races of 3 to 5 take at least 5 races, and seven races of 3 already
    // reach 21.
    EXPECT_GE(M::numraces, 5);
    EXPECT_LE(M::numraces, 7);
    EXPECT_EQ(M::someraces.Ubound(), M::numraces);
    EXPECT_EQ(M::someraces(0), placeholder);
    EXPECT_GE(M::comcounter, 21);
    // A race starts only with 20 or fewer places taken and adds at most 5, so 25 is the most.
    EXPECT_LE(M::comcounter, 25);

    std::set<Integer> dealt;
    std::set<std::string> bases;
    // d walks through the recorded draws race by race.
    std::size_t d = 0;
    Integer places = 0;
    for (Integer r = 1; r <= M::numraces; ++r) {
      const zw::races& race = *M::someraces(r);
      places += race.numcontests;
      for (Integer s = 1; s <= race.numcontests; ++s) {
        const Integer t = race.contestants(s);
        EXPECT_TRUE(t >= 1 && t <= 25);
        EXPECT_TRUE(dealt.insert(t).second) << "team " << t << " dealt twice, seed " << seed;
      }
      const std::string suffix = " " + fw::Str(race.length);
      ASSERT_GT(race.name.size(), suffix.size());
      EXPECT_EQ(race.name.substr(race.name.size() - suffix.size()), suffix);
      EXPECT_TRUE(bases.insert(race.name.substr(0, race.name.size() - suffix.size())).second);
      EXPECT_EQ(race.prize(1), 10 * race.cost);
      EXPECT_EQ(race.prize(2), 5 * race.cost);
      EXPECT_EQ(race.prize(3), 2 * race.cost);
      // Name draws (one or more), then the length, the count and maybe the extra money.
      ASSERT_LT(d, duh.bounds.size());
      // The number of name draws is open, because a name already in use is drawn again. The length
      // draw has other bounds, so it ends the run of name draws.
      EXPECT_EQ(duh.bounds[d], (std::pair<Integer, Integer>{1, 50}));
      while (d < duh.bounds.size() && duh.bounds[d] == std::pair<Integer, Integer>{1, 50}) ++d;
      for (const auto& b : ExpectedTail(race)) {
        ASSERT_LT(d, duh.bounds.size());
        EXPECT_EQ(duh.bounds[d++], b) << "seed " << seed << " race " << r;
      }
    }
    // Every recorded draw must belong to a race; one left over would mean a draw that the races do
    // not explain.
    EXPECT_EQ(d, duh.bounds.size());
    EXPECT_EQ(places, M::comcounter);
  }
}

}  // namespace
