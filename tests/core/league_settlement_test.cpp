// Tests of the unwatched race settlement and of its guards against damaged races.
#include <gtest/gtest.h>

#include <set>

#include "core/league.h"
#include "league_fixture.h"
#include "support/scripted_random.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;
using zwtest::ScriptedRandom;

class Settlement : public zwtest::LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    for (Integer i = 1; i <= 25; ++i) Team(i).cash = 100;
  }
  // A = 2; B = 2 then 3; C = 3, 2 then 1.
  static void ScriptPlaces(ScriptedRandom& duh) {
    duh.Strict().Expect(1, 3, 2).Expect(1, 3, 2).Expect(1, 3, 3);
    duh.Expect(1, 3, 3).Expect(1, 3, 2).Expect(1, 3, 1);
  }
};

TEST_F(Settlement, RandomWinnersChargesEveryoneThenPaysTheDrawnThree) {
  AddRace({11, 12, 13}, 10, 100, 50, 20);
  ScriptedRandom duh;
  ScriptPlaces(duh);
  zw::randomwinners(duh, 1);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(duh.Draws().size(), 6u);
  EXPECT_EQ(Team(12).cash, 190);
  EXPECT_EQ(Team(13).cash, 140);
  EXPECT_EQ(Team(11).cash, 110);
  EXPECT_EQ(Team(12).points, 3);
  EXPECT_EQ(Team(12).teampoints, 3);
  EXPECT_EQ(Team(12).wins, 1);
  EXPECT_EQ(Team(12).teamwins, 1);
  EXPECT_EQ(Team(13).points, 2);
  EXPECT_EQ(Team(13).wins, 0);
  EXPECT_EQ(Team(11).teampoints, 1);
  EXPECT_EQ(Team(14).cash, 100);
}

TEST_F(Settlement, DiffPayoutChargesNoEntryCost) {
  AddRace({11, 12, 13}, 10, 100, 50, 20);
  ScriptedRandom duh;
  ScriptPlaces(duh);
  zw::diffpayout(duh, 1);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(Team(12).cash, 200);
  EXPECT_EQ(Team(13).cash, 150);
  EXPECT_EQ(Team(11).cash, 120);
}

TEST_F(Settlement, FiveContestantsDrawOverAllFiveSlots) {
  AddRace({1, 2, 3, 4, 5}, 0, 30, 20, 10);
  ScriptedRandom duh;
  duh.Strict().Expect(1, 5, 5).Expect(1, 5, 4).Expect(1, 5, 4).Expect(1, 5, 1);
  zw::diffpayout(duh, 1);
  EXPECT_EQ(Team(5).cash, 130);
  EXPECT_EQ(Team(4).cash, 120);
  EXPECT_EQ(Team(1).cash, 110);
  EXPECT_EQ(Team(2).cash + Team(3).cash, 200);
}

// Guards the endless redraw on a damaged race of fewer than three contestants: the slots take
// the places in slot order and nothing is drawn.
TEST_F(Settlement, FewerThanThreeContestantsNeverLoop) {
  AddRace({8, 9}, 5, 100, 50, 20);
  AddRace({10}, 5, 100, 50, 20);
  AddRace({}, 5, 100, 50, 20);
  ScriptedRandom duh;
  duh.Strict();
  zw::randomwinners(duh, 1);
  zw::randomwinners(duh, 2);
  zw::randomwinners(duh, 3);
  EXPECT_TRUE(duh.Draws().empty());
  EXPECT_EQ(Team(8).cash, 195);
  EXPECT_EQ(Team(9).cash, 145);
  EXPECT_EQ(Team(10).cash, 195);
  EXPECT_EQ(Team(8).wins, 1);
}

// Guards partial settlement of a damaged race: a bad contestant or count raises before
// anyone is charged.
TEST_F(Settlement, DamagedRaceRaisesBeforeChangingAnyone) {
  zw::races& noTeam = AddRace({3, 0, 4}, 10, 100, 50, 20);
  ScriptedRandom duh;
  duh.Strict();
  EXPECT_THROW(zw::randomwinners(duh, 1), fw::NilObjectException);
  noTeam.contestants(2) = 26;
  EXPECT_THROW(zw::randomwinners(duh, 1), fw::OutOfBoundsException);
  noTeam.contestants(2) = 5;
  noTeam.contestants(4) = 6;
  noTeam.contestants(5) = 7;
  noTeam.numcontests = 6;
  EXPECT_THROW(zw::randomwinners(duh, 1), fw::OutOfBoundsException);
  EXPECT_THROW(zw::diffpayout(duh, 2), fw::OutOfBoundsException);
  EXPECT_EQ(Team(3).cash, 100);
  EXPECT_EQ(Team(4).cash, 100);
  EXPECT_EQ(Team(7).cash, 100);
  EXPECT_TRUE(duh.Draws().empty());
}

class EndRaces : public Settlement {
 protected:
  // Three races of three; the player ran race 2. No money moves, so only points show who
  // was settled; teams 5 (in the player's race) and 9 can afford pants.
  void SetUp() override {
    Settlement::SetUp();
    AddRace({1, 2, 3});
    AddRace({4, 5, 6});
    AddRace({7, 8, 9});
    Team(5).cash = 300;
    Team(9).cash = 5000;
    M::week = 4;
    M::comcounter = 9;
  }
  // The settlement of two races (slots 1, 2, 3 in order), the deal of five races of five
  // (length 125, distinct names), then the two purchase tests, both failing.
  static void ScriptWeek(ScriptedRandom& duh, Integer settled) {
    duh.Strict();
    for (Integer r = 0; r < settled; ++r) duh.Expect(1, 3, 1).Expect(1, 3, 2).Expect(1, 3, 3);
    for (Integer r = 1; r <= 5; ++r) duh.Expect(1, 50, r).Expect(1, 24, 1).Expect(3, 5, 5);
    duh.Expect(0, 100, 0).Expect(0, 100, 0);
  }
};

TEST_F(EndRaces, SettlesTheOtherRacesDealsANewWeekAndBuys) {
  M::currace = 2;
  const auto placeholder = M::someraces(0);
  ScriptedRandom duh;
  ScriptWeek(duh, 2);
  zw::endraces(duh);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(Team(1).points, 3);
  EXPECT_EQ(Team(3).points, 1);
  EXPECT_EQ(Team(7).points, 3);
  EXPECT_EQ(Team(9).points, 1);
  for (Integer t : {4, 5, 6}) EXPECT_EQ(Team(t).points, 0) << t;
  EXPECT_EQ(M::numraces, 5);
  EXPECT_EQ(M::someraces.Ubound(), 5);
  EXPECT_EQ(M::someraces(0), placeholder);
  EXPECT_EQ(M::someraces(1)->name, "Trezziltonia 125");
  EXPECT_EQ(M::comcounter, 25);
  EXPECT_EQ(M::week, 5);
  std::set<Integer> dealt;
  for (Integer r = 1; r <= 5; ++r)
    for (Integer s = 1; s <= 5; ++s) dealt.insert(M::someraces(r)->contestants(s));
  EXPECT_EQ(dealt.size(), 25u);
}

// Guards the removal of the placeholder when no race was picked: every race is settled and
// the placeholder stays.
TEST_F(EndRaces, NoRacePickedKeepsThePlaceholder) {
  M::currace = 0;
  const auto placeholder = M::someraces(0);
  ScriptedRandom duh;
  ScriptWeek(duh, 3);
  zw::endraces(duh);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(M::someraces(0), placeholder);
  EXPECT_EQ(Team(4).points, 3);
  EXPECT_EQ(M::someraces.Ubound(), M::numraces);
}

TEST_F(EndRaces, PickedRaceBeyondTheWeekIsIgnored) {
  M::currace = 7;
  ScriptedRandom duh;
  ScriptWeek(duh, 3);
  zw::endraces(duh);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(M::someraces.Ubound(), 5);
}

}  // namespace
