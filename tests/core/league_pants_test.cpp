// Tests of the computer teams' pants purchases: every cash band, its type rule and its draws.
#include <gtest/gtest.h>

#include <vector>

#include "core/league.h"
#include "league_fixture.h"
#include "support/scripted_random.h"

namespace {

using zw::Integer;
using zwtest::ScriptedRandom;

struct PantsCase {
  Integer cash, type;
  Integer first;     // the first draw, (0, 100)
  Integer secondHi;  // bounds (0, secondHi) of the further draw; 0 when none is made
  Integer second;    // its value
  Integer cashAfter, typeAfter;
};

class BuyPants : public zwtest::LeagueTest {};

TEST_F(BuyPants, BandTable) {
  const std::vector<PantsCase> cases = {
      {5000, 1, 90, 0, 0, 5000, 1},  // first draw 90 or below: nothing
      {20000, 5, 0, 0, 0, 20000, 5},     {300, 1, 91, 100, 61, 0, 2},
      {300, 1, 91, 100, 60, 300, 1},     {999, 2, 91, 0, 0, 999, 2},  // only type 1 buys jeans
      {299, 1, 100, 0, 0, 299, 1},                                    // below every band
      {1000, 8, 91, 1000, 996, 0, 6},                                 // any type may be given type 6
      {1999, 3, 91, 1000, 996, 999, 6},  {1500, 6, 100, 1000, 1000, 500, 6},
      {1000, 1, 91, 1000, 995, 1000, 1}, {2000, 6, 91, 100, 21, 0, 4},
      {2000, 2, 91, 100, 20, 2000, 2},   {4999, 5, 91, 0, 0, 4999, 5},
      {4999, 4, 91, 0, 0, 4999, 4},      {5000, 4, 91, 100, 61, 0, 7},
      {5000, 4, 91, 100, 60, 5000, 4},   {7999, 2, 91, 100, 11, 2999, 7},
      {7999, 6, 91, 100, 10, 7999, 6},   {7999, 7, 91, 0, 0, 7999, 7},
      {8000, 1, 91, 0, 0, 0, 5},  // no further draw: always buys
      {9999, 6, 91, 0, 0, 1999, 5},      {8000, 4, 91, 100, 31, 0, 5},
      {8000, 4, 91, 100, 30, 8000, 4},   {9999, 7, 91, 100, 91, 1999, 5},
      {9999, 7, 91, 100, 90, 9999, 7},   {9999, 5, 91, 0, 0, 9999, 5},
      {10000, 8, 91, 0, 0, 10000, 8},    {14999, 3, 91, 0, 0, 14999, 3},
      {14999, 5, 91, 100, 11, 4999, 8},  {10000, 1, 91, 100, 10, 10000, 1},
      {15000, 3, 91, 0, 0, 15000, 3},    {15000, 8, 91, 100, 51, 0, 3},
      {90000, 1, 91, 100, 50, 90000, 1},
  };
  for (const auto& c : cases) {
    Team(6).cash = c.cash;
    Team(6).pantstype = c.type;
    ScriptedRandom duh;
    duh.Strict().Expect(0, 100, c.first);
    if (c.secondHi != 0) duh.Expect(0, c.secondHi, c.second);
    zw::buysomebetterpants(duh, 6);
    EXPECT_EQ(duh.Remaining(), 0u) << c.cash << "/" << c.type;
    EXPECT_EQ(Team(6).cash, c.cashAfter) << c.cash << "/" << c.type;
    EXPECT_EQ(Team(6).pantstype, c.typeAfter) << c.cash << "/" << c.type;
  }
}

TEST_F(BuyPants, ChangesOnlyTheBuyer) {
  Team(5).cash = 8000;
  Team(5).pantstype = 1;
  Team(6).cash = 8000;
  Team(6).pantstype = 1;
  ScriptedRandom duh;
  duh.Strict().Expect(0, 100, 95);
  zw::buysomebetterpants(duh, 6);
  EXPECT_EQ(Team(6).pantstype, 5);
  EXPECT_EQ(Team(5).cash, 8000);
  EXPECT_EQ(Team(5).pantstype, 1);
}

}  // namespace
