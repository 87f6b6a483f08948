// A whole race played to its end through the gesture, from a seeded deal.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/rules.h"
#include "board_fixture.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;

struct Drag {
  Integer c, r, direction;
};

// The player's plan: the first pair of equal neighbours, else the first pair of neighbours,
// scanning columns from the left and rows from the top, looking right and down.
Drag plan() {
  for (int pass = 0; pass < 2; ++pass) {
    for (Integer c = 1; c <= 10; ++c) {
      for (Integer r = 1; r <= 7; ++r) {
        const Integer v = M::blobval(c, r);
        if (v == 0) continue;
        if (c < 10 && M::blobval(c + 1, r) != 0 && (pass == 1 || M::blobval(c + 1, r) == v)) return {c, r, 2};
        if (r < 7 && M::blobval(c, r + 1) != 0 && (pass == 1 || M::blobval(c, r + 1) == v)) return {c, r, 3};
      }
    }
  }
  return {1, 7, 0};
}

TEST(WholeRace, SeededRacePlayedToTheEnd) {
  zwtest::makeleague(4, 1000);
  M::panttype = 2;
  const Integer types[] = {0, 1, 3, 6, 8};
  for (Integer k = 1; k <= 4; ++k) M::compteam(k)->pantstype = types[k];
  fw::Random duh(20240611);
  zw::playerrace race;
  zwtest::FakeScreen screen;
  zw::setupvals(race, duh, screen);

  int moves = 0;
  while (race.racing && moves < 100) {
    const Drag d = plan();
    const Integer x = 64 * d.c - 32, y = 64 * d.r - 32;
    ASSERT_TRUE(zw::gesturepress(race, x, y));
    zw::gesturedrag(race, x + 5, y + 5);
    zw::gesturerelease(race, screen, x + (d.direction == 2 ? 40 : 0), y + (d.direction == 3 ? 40 : 0));
    ++moves;
  }
  ASSERT_FALSE(race.racing);
  EXPECT_EQ(screen.count("sheet"), 1);

  std::vector<Integer> places;
  for (Integer p = 1; p <= 5; ++p) places.push_back(race.finishers(p));
  std::vector<Integer> sorted = places;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<Integer>{1, 2, 3, 4, 5}));
  auto distance = [&](Integer racer) { return racer == 5 ? M::score : M::compscore(racer); };
  for (Integer p = 1; p < 5; ++p) EXPECT_GE(distance(places[p - 1]), distance(places[p]));
  // The exact outcome of this seed: racer 2 and the player reach the goal, the rest by distance.
  EXPECT_EQ(places, (std::vector<Integer>{2, 5, 4, 1, 3}));
  EXPECT_EQ(moves, 12);
  EXPECT_EQ(M::score, 1000);
  EXPECT_EQ((std::vector<Integer>{M::compscore(1), M::compscore(2), M::compscore(3), M::compscore(4)}),
            (std::vector<Integer>{826, 1000, 702, 998}));
  EXPECT_EQ(screen.headline, "You Finished In Second Place!");
  EXPECT_EQ(M::money, 100 + 200);
  EXPECT_EQ(M::results(1)->place, zw::playerplace(race));
}

}  // namespace
