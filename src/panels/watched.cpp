// The rules of a watched race: the deal, the end test, the place texts and the payout.
#include "panels/watched.h"

#include <algorithm>

#include "board/rules.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"

namespace zw {

const races& watchedrace() { return fw::Deref(Module1::someraces(Module1::horace)); }

void watchedsetupvals(racecontext& ctx, fw::Random& duh) {
  const races& r = watchedrace();
  ctx.numcomps = r.numcontests;
  for (Integer i = 1; i <= ctx.numcomps; ++i)
    ctx.typepant(i) = fw::Deref(Module1::compteam(r.contestants(i))).pantstype;
  for (Integer c = 1; c <= kColumns; ++c)
    for (Integer row = 1; row <= kRows; ++row)
      for (Integer i = 1; i <= ctx.numcomps; ++i)
        Module1::compval(c, row, i) = dealcoin(duh, ctx.typepant(i));
  for (Integer i = 1; i <= ctx.numcomps; ++i) {
    ctx.compdub(i) = 0;
    Module1::compscore(i) = 0;
  }
  ctx.goal = r.length;
  for (Integer i = 1; i <= ctx.numcomps; ++i) ctx.finishers(i) = 0;
}

bool watchedraceover(const racecontext& ctx) {
  // A damaged race of fewer than three racers never fills the third place: it is over once
  // each of its racers has a place, and one without racers at once.
  const Integer lastplace = std::min<Integer>(3, ctx.numcomps);
  if (lastplace < 1 || ctx.finishers(lastplace) != 0) return true;
  for (Integer i = 1; i <= ctx.numcomps; ++i)
    if (Module1::compval(1, 6, i) == 0 && Module1::compval(2, 7, i) == 0) return true;
  return false;
}

std::string placeword(Integer place) {
  static constexpr const char* kWords[6] = {"", "1st ", "2nd ", "3rd ", "4th ", "5th "};
  if (place < 1 || place > 5) return "";
  return kWords[place];
}

std::string placesuffix(Integer place, Integer prize) {
  if (place <= 3) return "  " + placeword(place) + " Place!    $" + fw::Str(prize);
  return "  " + placeword(place) + " Place...";
}

void watchedpayout(const racecontext& ctx) {
  static constexpr Integer kPoints[4] = {0, 3, 2, 1};
  const races& r = watchedrace();
  for (Integer p = 1; p <= 3; ++p) {
    const Integer racer = ctx.finishers(p);
    // A damaged race of fewer than three racers leaves a place empty: nobody is paid for it.
    if (racer < 1) continue;
    teams& t = fw::Deref(Module1::compteam(r.contestants(racer)));
    t.cash = fw::Add(t.cash, r.prize(p));
    t.points = fw::Add(t.points, kPoints[p]);
    t.teampoints = fw::Add(t.teampoints, kPoints[p]);
    if (p == 1) {
      t.wins = fw::Add(t.wins, 1);
      t.teamwins = fw::Add(t.teamwins, 1);
    }
  }
}

}  // namespace zw
