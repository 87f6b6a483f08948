// Tests of the finishing order, the sheet's place lines, the payout and the player's result.
#include <gtest/gtest.h>

#include "board/rules.h"
#include "board_fixture.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;
using Places = std::vector<Integer>;

// Checks how a race's finishing order is built and what the place lines, prizes, points and stored
// result make of it. The league has three computer racers, numbered 1 to 3, and the player is
// racer 4. Tests fill race.finishers by hand or through figureplaces and lastplaces, then read it
// back or pass the race on. Scores, money and teams are shared state in Module1, so SetUp makes
// the league before each test.
class Finishing : public ::testing::Test {
 protected:
  void SetUp() override {
    zwtest::makeleague(3);
    zwtest::startrace(race, 3, 500);
  }
  // A place nobody holds reads as 0, so asking for more places than the field has shows that
  // nothing was written past its end.
  Places places(Integer n) const {
    Places out;
    for (Integer p = 1; p <= n; ++p) out.push_back(race.finishers(p));
    return out;
  }
  zw::playerrace race;
  zwtest::FakeScreen screen;
};

// The second call for racer 2 finds it already placed and leaves second place free for racer 4.
TEST_F(Finishing, FigureplacesTakesTheFirstFreePlaceOnce) {
  zw::figureplaces(race, 2);
  zw::figureplaces(race, 2);
  zw::figureplaces(race, 4);
  EXPECT_EQ(places(4), (Places{2, 4, 0, 0}));
  zw::figureplaces(race, 1);
  zw::figureplaces(race, 3);
  zw::figureplaces(race, 5);  // every place taken: nothing changes
  EXPECT_EQ(places(6), (Places{2, 4, 1, 3, 0, 0}));
}

// Ties in lastplaces: among equal distances the higher racer number places first.
TEST_F(Finishing, LastplacesTiesGoToTheHigherRacerNumber) {
  M::compscore(1) = 100;
  M::compscore(2) = 200;
  M::compscore(3) = 100;
  // The player is racer 4, so the tie at 200 puts 4 before 2, and the tie at 100 puts 3 before 1.
  M::score = 200;
  zw::lastplaces(race);
  EXPECT_EQ(places(4), (Places{4, 2, 3, 1}));
}

TEST_F(Finishing, LastplacesKeepsArrivalsAndRanksNegativeDistances) {
  // Racer 2 keeps first place; the rest rank as 0 for racer 3, then the tie at -20, where 4 goes
  // before 1.
  race.finishers(1) = 2;
  M::compscore(2) = 500;
  M::compscore(1) = -20;
  M::compscore(3) = 0;
  M::score = -20;
  zw::lastplaces(race);
  EXPECT_EQ(places(4), (Places{2, 3, 4, 1}));
}

TEST_F(Finishing, LastplacesWithEveryPlaceTakenChangesNothing) {
  for (Integer p = 1; p <= 4; ++p) race.finishers(p) = 5 - p;
  M::compscore(1) = 499;
  zw::lastplaces(race);
  EXPECT_EQ(places(4), (Places{4, 3, 2, 1}));
}

TEST_F(Finishing, PlaceLinesForFiveRacers) {
  zwtest::makeleague(5);
  zwtest::startrace(race, 5, 500);
  const Places order{3, 6, 1, 5, 2, 4};
  // With five computer racers the player is number 6, so the 6 in second place prints as Me.
  for (Integer p = 1; p <= 6; ++p) race.finishers(p) = order[static_cast<std::size_t>(p - 1)];
  zw::doplacestuff(race, screen);
  EXPECT_EQ(screen.top, "1st: Driver 3   $400\n2nd: Me   $200\n3rd: Driver 1   $100\n");
  EXPECT_EQ(screen.rest, "4th: Driver 5\n5th: Driver 2\n6th: Driver 4\n");
  EXPECT_EQ(zw::playerplace(race), 2);
}

TEST_F(Finishing, PlayerFirst) {
  for (Integer p = 1; p <= 4; ++p) race.finishers(p) = Places{4, 1, 2, 3}[static_cast<std::size_t>(p - 1)];
  zw::payoutandscore(race);
  // Comes after the payout, which sets paidout to the 400 that the stored prize must match.
  zw::addresult(race, zw::playerplace(race));
  EXPECT_EQ(M::money, 500);
  EXPECT_EQ(M::pointz, 3);
  EXPECT_EQ(M::winz, 1);
  EXPECT_EQ(race.paidout, 400);
  ASSERT_EQ(M::results.Ubound(), 1);
  EXPECT_EQ(M::results(1)->name, "Trouser Dash 500");
  EXPECT_EQ(M::results(1)->place, 1);
  EXPECT_EQ(M::results(1)->prize, 400);
  EXPECT_EQ(M::finalseason(1)->monkeywon, 400);
  const zw::teams& second = *M::compteam(1);
  EXPECT_EQ(second.cash, 300);
  EXPECT_EQ(second.points, 2);
  EXPECT_EQ(second.teampoints, 2);
  EXPECT_EQ(second.wins, 0);
  EXPECT_EQ(M::compteam(3)->cash, 100);  // fourth: nothing
}

TEST_F(Finishing, PlayerFourthGetsNothing) {
  for (Integer p = 1; p <= 4; ++p) race.finishers(p) = p;
  // A leftover amount proves that the payout resets paidout to 0 when the player wins nothing.
  race.paidout = 77;
  zw::payoutandscore(race);
  zw::addresult(race, 4);
  EXPECT_EQ(race.paidout, 0);
  EXPECT_EQ(M::money, 100);
  EXPECT_EQ(M::pointz, 0);
  EXPECT_EQ(M::winz, 0);
  EXPECT_EQ(M::results(1)->prize, 0);
  EXPECT_EQ(M::results(1)->place, 4);
  EXPECT_EQ(M::finalseason(1)->monkeywon, 0);
  const zw::teams& first = *M::compteam(1);
  EXPECT_EQ((Places{first.cash, first.points, first.wins, first.teampoints, first.teamwins}),
            (Places{500, 3, 1, 3, 1}));
  EXPECT_EQ(M::compteam(3)->teampoints, 1);
}

TEST(Tellplace, Wording) {
  const char* expected[] = {
      "", "First Place!", "Second Place!", "Third Place!", "Fourth Place.", "Fifth Place.", "Dead Last!", ""};
  // Only places 1 to 6 have a wording; 0, 7 and negative numbers give an empty string.
  for (Integer p = 0; p <= 7; ++p) EXPECT_EQ(zw::tellplace(p), expected[p]) << "place " << p;
  EXPECT_EQ(zw::tellplace(-1), "");
}

// Guards a race of fewer than two computer racers (possible in a loaded game): no place
// beyond the field is paid or listed, and stale entries there are ignored.
TEST_F(Finishing, SmallFieldPaysOnlyItsPlaces) {
  auto r = M::someraces(1);
  r->numcontests = 1;
  // With one computer racer the player becomes number 2, so second place pays the player 200 on
  // top of the starting 100.
  race.numcomps = 1;
  race.finishers(1) = 1;
  race.finishers(2) = 2;
  race.finishers(3) = 5;  // left from an earlier, larger race
  zw::payoutandscore(race);
  zw::doplacestuff(race, screen);
  EXPECT_EQ(M::money, 300);
  EXPECT_EQ(M::compteam(1)->cash, 500);
  EXPECT_EQ(screen.top, "1st: Driver 1   $400\n2nd: Me   $200\n");
  EXPECT_EQ(screen.rest, "");
}

}  // namespace
