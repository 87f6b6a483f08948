// The rules of a watched race: the deal, the end test, the place texts and the payout.
#pragma once

#include <string>

#include "board/racecontext.h"
#include "core/module1.h"
#include "framework/base/random.h"

namespace zw {

// The race being watched, Module1.someraces(Module1.horace); nil raises.
const races& watchedrace();

// showracewin.setupvals: deals the watched race into ctx and into Module1.compval and
// Module1.compscore of racers 1..numcomps. The coins come column by column, each column from
// the top down, within a cell racer by racer.
void watchedsetupvals(racecontext& ctx, fw::Random& duh);

// The watched race is over: the third place is taken (in a race of fewer racers, every
// place; with none, at once), or some racer's board is down to one coin (cells (1, 6) and
// (2, 7) both empty).
bool watchedraceover(const racecontext& ctx);

// The place word of place 1..5: "1st " .. "5th "; "" for any other place.
std::string placeword(Integer place);

// What doplacestuff appends to the pant text of the racer in place p: for places 1..3 the
// place and the prize, for 4 and later the place alone.
std::string placesuffix(Integer place, Integer prize);

// showracewin.payoutandscore: the computer teams in places 1..3 get the prize, points and wins.
void watchedpayout(const racecontext& ctx);

}  // namespace zw
