// Tests of the computer teams: the name generators and the new-league reset.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/league.h"
#include "league_fixture.h"
#include "support/scripted_random.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;
using zwtest::ScriptedRandom;

// Drives the team-name and driver-name generators and the new-league reset with scripted draws,
// then compares names, counts and records with literal values. A script lists each draw as low
// bound, high bound and result, so the order and ranges of the draws are tested along with the
// outcome. The first two tests call the generators directly, while the NewTeams tests script or
// seed a whole newteams run over the shared compteam records.
struct TeamNameCase {
  Integer prefix, middle, suffix;
  std::string name;
};

TEST(TeamNames, JoinPrefixMiddleAndSuffixAsStored) {
  const std::vector<TeamNameCase> cases = {
      {1, 1, 2, "Team Pants Motor Sports"},
      {34, 14, 3, "PantSport"},
      {16, 7, 10, "Pants!PantsPants!"},
      {35, 2, 19, "Slacks Fund"},
      {34, 12, 20, "TrousrzLaboratories"},
      {5, 4, 1, "Royal Slack Team "},  // the trailing space is part of the name
      {33, 13, 6, "Plastic Pants! Corporation "},
      {27, 11, 14, "Local TrouserMotors"},
  };
  for (const auto& c : cases) {
    ScriptedRandom duh;
    // The parts are joined with no separator, so any space belongs to a part: {34, 14, 3} gives
    // "PantSport".
    duh.Strict().Expect(1, 35, c.prefix).Expect(1, 14, c.middle).Expect(1, 20, c.suffix);
    EXPECT_EQ(zw::defineteamnames(duh), c.name) << c.prefix << "," << c.middle << "," << c.suffix;
  }
}

TEST(DriverNames, FirstNameKeepsItsSpaceLastNameHasNone) {
  const std::vector<std::pair<std::pair<Integer, Integer>, std::string>> cases = {
      {{1, 1}, "Bob McPantswich"},      {{85, 30}, "Dr. Pantz"},     {{97, 46}, "Reginald Q. Van den Pants"},
      {{100, 48}, "Doug Pantsenstein"}, {{92, 41}, "MIles O'Pants"},
  };
  for (const auto& [draws, name] : cases) {
    ScriptedRandom duh;
    duh.Strict().Expect(1, 100, draws.first).Expect(1, 48, draws.second);
    // Drawn in its own statement because C++ leaves the order of the two operands of + open, and
    // the script wants the 1 to 100 draw first.
    const std::string first = zw::definenames(duh);
    EXPECT_EQ(first + zw::definelastname(duh), name);
  }
}

class NewTeams : public zwtest::LeagueTest {
 protected:
  // Team 1's pant draw, then for team i = 2..25 the unique name (i, 1, 1), first name i,
  // last name i, pant draw `pant`.
  static void Script(ScriptedRandom& duh, Integer pant, Integer collideAt = 0) {
    duh.Strict().Expect(1, 15, 2);
    for (Integer i = 2; i <= 25; ++i) {
      // The default 0 matches no team. With 3, team 3 first draws (2, 1, 1), which team 2 already
      // holds, and then its own (3, 1, 1).
      if (i == collideAt) duh.Expect(1, 35, i - 1).Expect(1, 14, 1).Expect(1, 20, 1);
      duh.Expect(1, 35, i).Expect(1, 14, 1).Expect(1, 20, 1);
      duh.Expect(1, 100, i).Expect(1, 48, i).Expect(1, 15, pant);
    }
  }
};

TEST_F(NewTeams, DrawsInOrderAndFixesTeamOne) {
  ScriptedRandom duh;
  Script(duh, 2);
  // Leftovers from an earlier game, so that the checks for zero totals and cash of 100 prove a
  // reset.
  Team(7).wins = 4;
  Team(7).teampoints = 9;
  Team(7).cash = -50;
  zw::newteams(duh);
  EXPECT_EQ(duh.Remaining(), 0u);
  // One pant draw for team 1, then six for each of the other 24 teams: three name parts, first
  // name, last name and pants, 145 in all.
  EXPECT_EQ(duh.Draws().size(), 1u + 24u * 6u);
  EXPECT_EQ(Team(1).teamname, "Trezzilont Industries");
  EXPECT_EQ(Team(1).names, "Trezzilont");
  EXPECT_EQ(Team(1).pantstype, 3);  // its draw of 2 is overwritten
  EXPECT_EQ(Team(2).teamname, "Groupo Pants Team ");
  EXPECT_EQ(Team(2).names, "Willy Slacks");
  for (Integer i = 1; i <= 25; ++i) {
    EXPECT_EQ(Team(i).cash, 100);
    EXPECT_EQ(Team(i).wins + Team(i).points + Team(i).teamwins + Team(i).teampoints, 0);
    if (i > 1) {
      EXPECT_EQ(Team(i).pantstype, 2);
    }
  }
}

TEST_F(NewTeams, RedrawsANameEqualToAnEarlierTeam) {
  ScriptedRandom duh;
  Script(duh, 1, 3);  // team 3 first draws team 2's name
  zw::newteams(duh);
  EXPECT_EQ(duh.Remaining(), 0u);
  // A clash costs three more draws, 148 in all: only the team name is redrawn, not the driver or
  // the pants.
  EXPECT_EQ(duh.Draws().size(), 1u + 24u * 6u + 3u);
  EXPECT_EQ(Team(3).teamname, "Group Pants Team ");
}

TEST_F(NewTeams, ComparesOnlyWithTeamsAlreadyNamed) {
  // Team 2 is about to draw this very name. A comparison with all 25 records would force a redraw
  // and put the script out of step.
  Team(9).teamname = "Groupo Pants Team ";  // a name left from the previous game
  ScriptedRandom duh;
  Script(duh, 1);
  zw::newteams(duh);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(Team(2).teamname, "Groupo Pants Team ");
}

TEST_F(NewTeams, PantDrawGivesTypeTwoOnlyForTwo) {
  for (const auto& [draw, type] : std::vector<std::pair<Integer, Integer>>{{1, 1}, {2, 2}, {3, 1}, {15, 1}}) {
    ScriptedRandom duh;
    Script(duh, draw);
    zw::newteams(duh);
    EXPECT_EQ(Team(25).pantstype, type) << draw;
  }
}

TEST_F(NewTeams, SeededLeaguesKeepTheirRecordsAndUniqueNames) {
  std::vector<zw::teams*> before;
  for (Integer i = 1; i <= 25; ++i) before.push_back(M::compteam(i).get());
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    fw::Random duh(seed);
    zw::newteams(duh);
    std::set<std::string> names;
    for (Integer i = 1; i <= 25; ++i) {
      // newteams refills the existing records in place, so pointers taken before the first run
      // must still match; team 1 sits at index 0 of the vector.
      EXPECT_EQ(M::compteam(i).get(), before[static_cast<std::size_t>(i - 1)]);
      names.insert(Team(i).teamname);
      // Team 1 is left out because its type is fixed at 3.
      if (i > 1) {
        EXPECT_TRUE(Team(i).pantstype == 1 || Team(i).pantstype == 2);
      }
    }
    EXPECT_EQ(names.size(), 25u) << seed;
  }
}

TEST_F(NewTeams, MissingTeamRecordRaisesNilObject) {
  M::compteam(4) = nullptr;
  // A seeded source, not a script, so the test does not depend on how many draws come before the
  // missing record is reached.
  fw::Random duh(3u);
  EXPECT_THROW(zw::newteams(duh), fw::NilObjectException);
}

}  // namespace
