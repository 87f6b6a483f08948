// The week's rollover and the season's end: new races, pants purchases, ranking and prizes.
#pragma once

#include <string>

#include "core/module1.h"
#include "framework/base/random.h"

namespace zw {

// The weeks of a season; the season ends when the week passes this.
inline constexpr Integer kWeeksPerSeason = 20;

// The week rollover: drops the player's race and then the rest of the week, shuffles the
// order of teams, deals the next week, lets teams with more than 299 in cash shop for pants
// and advances the week.
void endsimples(fw::Random& duh);

// Ranks the player (entry 0, Module1.pointz) among the 25 teams by season points, most first;
// equal points keep the order "player, then teams 1 to 25". Pays $1000, $500 and $100 to the
// first three and returns the player's rank, 1..26.
Integer determineranking();

// The prize line of the season message for a rank.
std::string seasonprizeline(Integer rank);

// What the season message says.
struct seasonnotice {
  std::string message;
  std::string explanation;
};

// First half of the season end: ranks and pays the season, stores the rank in the season's
// record and returns the message for the player.
seasonnotice closeseason();

// Second half of the season end: week 1 of the next season, its record, all points and wins 0.
void startnextseason();

}  // namespace zw
