// Tests of the race set-up: the deal's draw order per pant type and what it resets.
#include <gtest/gtest.h>

#include "board/rules.h"
#include "board_fixture.h"
#include "support/scripted_random.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;

// Builds the expected sequence of draws: for each of the 70 cells one draw for the player and then
// one per racer, followed by six draws that do not depend on pant type. Type 3 draws from 3 to 15,
// type 6 from 1 to 6 and the others from 1 to 9.
std::vector<zwtest::Draw> expecteddraws(Integer player, std::vector<Integer> racers) {
  auto range = [](Integer t) {
    if (t == 3) return zwtest::Draw{3, 15};
    if (t == 6) return zwtest::Draw{1, 6};
    return zwtest::Draw{1, 9};
  };
  std::vector<zwtest::Draw> out;
  for (int cell = 0; cell < 70; ++cell) {
    out.push_back(range(player));
    for (Integer t : racers) out.push_back(range(t));
  }
  for (auto d : {zwtest::Draw{0, 500}, {0, 200}, {0, 500}, {0, 200}, {3, 10}, {3, 10}}) out.push_back(d);
  return out;
}

TEST(Deal, DrawOrderFollowsEachRacersPantType) {
  struct Case {
    Integer player;
    std::vector<Integer> racers;
  } cases[] = {{3, {6, 1, 8}}, {6, {3, 3, 2, 7, 6}}, {1, {4, 5, 2, 8}}};
  for (const auto& c : cases) {
    // makeleague sets every pant type to 1, so the case's types must be assigned after it. Racer k
    // is team k in this league.
    zwtest::makeleague(static_cast<Integer>(c.racers.size()));
    M::panttype = c.player;
    for (std::size_t i = 0; i < c.racers.size(); ++i)
      M::compteam(static_cast<Integer>(i + 1))->pantstype = c.racers[i];
    zw::playerrace race;
    zwtest::FakeScreen screen;
    zwtest::ScriptedRandom duh;
    zw::setupvals(race, duh, screen);
    EXPECT_EQ(duh.Draws(), expecteddraws(c.player, c.racers)) << "player type " << c.player;
    // With three racers this is 70 * 4 + 6 = 286 draws.
    EXPECT_EQ(duh.Draws().size(), 70 * (c.racers.size() + 1) + 6);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"viewer " + std::to_string(c.racers.size())}));
  }
}

// Scripts distinct values for the first two cells, which shows that the row advances before the
// column, and that both ends of a range can be drawn.
TEST(Deal, ValuesGoCellByCellPlayerFirst) {
  zwtest::makeleague(3);
  M::panttype = 3;
  M::compteam(1)->pantstype = 6;
  zwtest::ScriptedRandom duh;
  duh.Expect(3, 15, 15).Expect(1, 6, 6).Expect(1, 9, 2).Expect(1, 9, 9);  // cell (1, 1)
  duh.Expect(3, 15, 4).Expect(1, 6, 1).Expect(1, 9, 3).Expect(1, 9, 8);   // cell (1, 2)
  // The other 68 cells take four draws each. The filler 3 lies within all three ranges used here.
  for (int i = 0; i < 68 * 4; ++i) duh.Then(3);
  duh.Expect(0, 500, 499)
      .Expect(0, 200, 7)
      .Expect(0, 500, 0)
      .Expect(0, 200, 200)
      .Expect(3, 10, 3)
      .Expect(3, 10, 10);
  duh.Strict();
  zw::playerrace race;
  zwtest::FakeScreen screen;
  zw::setupvals(race, duh, screen);
  EXPECT_EQ(M::blobval(1, 1), 15);
  EXPECT_EQ(M::compval(1, 1, 1), 6);
  EXPECT_EQ(M::compval(1, 1, 2), 2);
  EXPECT_EQ(M::compval(1, 1, 3), 9);
  EXPECT_EQ(M::blobval(1, 2), 4);
  EXPECT_EQ(M::compval(1, 2, 3), 8);
  EXPECT_EQ(M::blobval(10, 7), 3);
  // The six closing draws land in clodanim in order.
  EXPECT_EQ(race.clodanim(1), 499);
  EXPECT_EQ(race.clodanim(2), 7);
  EXPECT_EQ(race.clodanim(4), 200);
  EXPECT_EQ(race.clodanim(6), 10);
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_EQ(M::compval(0, 0, 1), 0);
  EXPECT_EQ(race.typepant(1), 6);
}

// Sets up a race of five, spoils the state, then sets up a race of three. Whatever belongs to
// racers 4 and 5 must survive the second set-up.
TEST(Deal, ResetsOnlyTheRacersOfThisRace) {
  zwtest::makeleague(5);
  zw::playerrace race;
  zwtest::FakeScreen screen;
  fw::Random duh(7);
  zw::setupvals(race, duh, screen);
  for (Integer k = 1; k <= 5; ++k) {
    race.compdub(k) = 10 + k;
    M::compscore(k) = 100 + k;
  }
  for (Integer p = 1; p <= 6; ++p) race.finishers(p) = p;
  race.dubscore = 4;
  race.mackfact = 5;
  race.draggon = race.scoring = true;
  race.racing = false;
  M::score = 300;
  M::viewin = 5;
  // Racer 5 is not dealt to the second time, so this coin must still be there afterwards.
  const Integer oldcoin = M::compval(3, 3, 5);

  // The list holds shared pointers, so changing r changes the picked race itself.
  auto r = M::someraces(1);
  r->numcontests = 3;
  r->length = 750;
  zw::setupvals(race, duh, screen);
  EXPECT_EQ(race.numcomps, 3);
  EXPECT_EQ(race.goal, 750);
  for (Integer k = 1; k <= 3; ++k) {
    EXPECT_EQ(race.compdub(k), 0);
    EXPECT_EQ(M::compscore(k), 0);
  }
  EXPECT_EQ(race.compdub(4), 14);
  EXPECT_EQ(M::compscore(5), 105);
  // Four places are cleared, for three racers and the player; places 5 and 6 keep their old
  // values.
  for (Integer p = 1; p <= 4; ++p) EXPECT_EQ(race.finishers(p), 0);
  EXPECT_EQ(race.finishers(5), 5);
  EXPECT_EQ(race.finishers(6), 6);
  EXPECT_EQ(M::compval(3, 3, 5), oldcoin);
  EXPECT_EQ(M::score, 0);
  EXPECT_EQ(race.dubscore, 0);
  EXPECT_EQ(race.mackfact, 0);
  EXPECT_FALSE(race.draggon);
  EXPECT_FALSE(race.scoring);
  EXPECT_TRUE(race.racing);
  EXPECT_EQ(M::viewin, 1);
  EXPECT_EQ(screen.log.back(), "viewer 3");
}

}  // namespace
