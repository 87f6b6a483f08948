// Tests of the game state: program-start values, records, and the launch's record set-up.
#include <gtest/gtest.h>

#include <set>

#include "core/league.h"
#include "core/module1.h"
#include "framework/base/random.h"
#include "league_fixture.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;

// Checks the global game state after a reset to program start, in newly built records and after
// the launch set-up. The reset leaves the fixed arrays sized but the team slots null and the lists
// empty; secopenrecords then supplies the teams, the slot 0 placeholders and the dealing order.
// Because Module1 is shared by all tests, those that use it begin with ResetToProgramStart. The
// last test carries the set-up on into dealweek, which takes its teams from placeinrace.
TEST(Module1, ProgramStartHasArraysAndNoRecords) {
  M::ResetToProgramStart();
  EXPECT_EQ(M::blobval.Ubound(1), 10);
  EXPECT_EQ(M::blobval.Ubound(2), 7);
  EXPECT_EQ(M::compval.Ubound(1), 10);
  EXPECT_EQ(M::compval.Ubound(2), 7);
  EXPECT_EQ(M::compval.Ubound(3), 5);
  EXPECT_EQ(M::compscore.Ubound(), 5);
  EXPECT_EQ(M::placeinrace.Ubound(), 25);
  // Asserted, since the loop below indexes up to 25 and must not run on a shorter array.
  ASSERT_EQ(M::compteam.Ubound(), 25);
  for (Integer i = 0; i <= 25; ++i) {
    EXPECT_EQ(M::compteam(i), nullptr);
    EXPECT_EQ(M::placeinrace(i), 0);
  }
  // An upper bound of -1 means no elements; 0 would already mean one.
  EXPECT_EQ(M::someraces.Ubound(), -1);
  EXPECT_EQ(M::results.Ubound(), -1);
  EXPECT_EQ(M::finalseason.Ubound(), -1);
  EXPECT_EQ(M::duh, nullptr);
  EXPECT_EQ(M::cpics, nullptr);
  EXPECT_EQ(M::zwfilename, nullptr);
  EXPECT_FALSE(M::filesaved);
  EXPECT_EQ(M::week, 0);
}

TEST(Module1, ResetClearsWhatAGameLeftBehind) {
  M::ResetToProgramStart();
  M::week = 7;
  M::yername = "Ann";
  M::blobval(3, 3) = 9;
  M::someraces.Append(std::make_shared<zw::races>());
  M::duh = std::make_shared<fw::Random>(1u);
  M::ResetToProgramStart();
  EXPECT_EQ(M::week, 0);
  EXPECT_EQ(M::yername, "");
  EXPECT_EQ(M::blobval(3, 3), 0);
  EXPECT_EQ(M::someraces.Ubound(), -1);
  EXPECT_EQ(M::duh, nullptr);
}

TEST(Records, NewRecordsStartZeroOrEmpty) {
  const zw::races race;
  EXPECT_EQ(race.prize.Ubound(), 3);
  EXPECT_EQ(race.contestants.Ubound(), 5);
  for (Integer i = 0; i <= 3; ++i) EXPECT_EQ(race.prize(i), 0);
  for (Integer i = 0; i <= 5; ++i) EXPECT_EQ(race.contestants(i), 0);
  EXPECT_EQ(race.name, "");
  EXPECT_EQ(race.length, 0);
  EXPECT_EQ(race.numcontests, 0);
  EXPECT_EQ(race.cost, 0);
  const zw::teams team;
  EXPECT_EQ(team.teamname, "");
  EXPECT_EQ(team.cash + team.pantstype + team.teamwins + team.teampoints + team.points + team.wins, 0);
}

TEST(LaunchRecords, GivesTeamsPlaceholdersAndTheDealingOrder) {
  M::ResetToProgramStart();
  // Set to non-zero values so that the zeros checked below must come from secopenrecords.
  M::currace = 4;
  M::comcounter = 9;
  zw::secopenrecords();
  EXPECT_EQ(M::currace, 0);
  EXPECT_EQ(M::comcounter, 0);
  // Each list holds just its placeholder in slot 0; real entries follow from slot 1.
  EXPECT_EQ(M::results.Ubound(), 0);
  EXPECT_EQ(M::someraces.Ubound(), 0);
  EXPECT_EQ(M::finalseason.Ubound(), 0);
  EXPECT_NE(M::results(0), nullptr);
  EXPECT_NE(M::someraces(0), nullptr);
  EXPECT_NE(M::finalseason(0), nullptr);
  EXPECT_EQ(M::compteam(0), nullptr);
  std::set<zw::teams*> distinct;
  for (Integer i = 1; i <= 25; ++i) {
    ASSERT_NE(M::compteam(i), nullptr);
    EXPECT_EQ(M::compteam(i)->teamname, "");
    distinct.insert(M::compteam(i).get());
  }
  // Fewer than 25 distinct pointers would mean two teams share one record.
  EXPECT_EQ(distinct.size(), 25u);
  for (Integer i = 0; i <= 25; ++i) EXPECT_EQ(M::placeinrace(i), i);
}

// Guards the fault where a second launch set-up kept slot 0 after a shuffle, so that a later
// week dealt one team to two races.
TEST(LaunchRecords, SecondSetUpResetsSlotZeroToo) {
  M::ResetToProgramStart();
  zw::secopenrecords();
  std::uint32_t seed = 1;
  do {
    // Repeats until slot 0 holds something other than 0; otherwise a set-up that skips slot 0
    // would pass unnoticed.
    fw::SeedShuffle(seed++);
    M::placeinrace.Shuffle();
  } while (M::placeinrace(0) == 0);
  // Holding the old record keeps it alive, so a new one cannot reuse its address and the
  // inequality below is meaningful.
  const auto oldTeam = M::compteam(3);
  zw::secopenrecords();
  // If slot 0 kept a shuffled 7 while slots 1 to 25 went back to 1 to 25, team 7 would stand in
  // the order twice and 0 nowhere.
  for (Integer i = 0; i <= 25; ++i) EXPECT_EQ(M::placeinrace(i), i);
  EXPECT_NE(M::compteam(3), oldTeam);  // the launch makes new team records
  // Deal a week straight from that order (no shuffle): 25 places, no team twice.
  M::someraces.Redim(0);
  M::numraces = 0;
  zwtest::RecordingRandom duh(5u);
  zw::dealweek(duh);
  std::set<Integer> dealt;
  for (Integer r = 1; r <= M::numraces; ++r) {
    for (Integer s = 1; s <= M::someraces(r)->numcontests; ++s) {
      // insert reports false in second for a team already dealt, in this race or an earlier one.
      EXPECT_TRUE(dealt.insert(M::someraces(r)->contestants(s)).second);
    }
  }
  EXPECT_EQ(dealt.count(0), 0u);
}

}  // namespace
