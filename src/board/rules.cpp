// The rules of the player's race: gesture, deal, move, finishing order, payout and result.
#include "board/rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "board/chooser.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"

namespace zw {
namespace {

// The player's board, cell (c, r).
struct playerboard {
  // The reference leads into the global board itself, so dropcolumn and collapsecolumns, which
  // take any board callable as v(c, r), change the real cells through this stateless view.
  Integer& operator()(Integer c, Integer r) const { return Module1::blobval(c, r); }
};

// The race window as the host of its computer racers' moves.
class playerracehost : public comphost {
 public:
  // Holds references only, so the race and the screen must outlive the host; figurecompmove builds
  // one on its stack for a single move.
  playerracehost(playerrace& race, RaceScreen& screen) : race_(race), screen_(screen) {}
  void figureplaces(Integer k) override { zw::figureplaces(race_, k); }
  void aftercompmove(Integer k) override {
    // A racer's move changes the viewer only if the viewer is open on that same racer; the other
    // boards change without a redraw.
    if (screen_.compwinvisible() && k == Module1::viewin) screen_.drawcompboard(k);
  }

 private:
  playerrace& race_;
  RaceScreen& screen_;
};

races& currentrace() { return fw::Deref(Module1::someraces(Module1::currace)); }

// Gives the free places of finishers(1..n), from the first free one, to the racers without a
// place, greatest distance first. The distances are sorted ascending (stably, racer numbers
// carried along) and read from the greatest end, so of equal distances the higher racer
// number places first.
void fillfreeplaces(fw::Array<Integer>& finishers, Integer n, const std::array<Integer, 7>& distance) {
  // 0 means that no free place was found, since places count from 1.
  Integer next = 0;
  for (Integer p = 1; p <= n; ++p) {
    if (finishers(p) == 0) {
      next = p;
      break;
    }
  }
  if (next == 0) return;
  // order is 0-based and holds racer numbers from 1, while distance is indexed by racer number and
  // leaves entry 0 unused; n may be at most 6.
  std::array<Integer, 6> order{};
  for (Integer i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i + 1;
  // With distances 40, 55, 55 for racers 1 to 3 the order stays 1, 2, 3, and reading from the end
  // places 3, then 2, then 1. In the player's race the player has the highest number and so wins
  // ties.
  std::stable_sort(order.begin(), order.begin() + n, [&](Integer a, Integer b) {
    return distance[static_cast<std::size_t>(a)] < distance[static_cast<std::size_t>(b)];
  });
  // Racers already holding a place are passed over. next simply counts up without testing the
  // place it writes, which relies on the taken places having no gap; figureplaces keeps that true
  // by filling from place 1.
  for (Integer i = n - 1; i >= 0 && next <= n; --i) {
    const Integer racer = order[static_cast<std::size_t>(i)];
    bool placed = false;
    for (Integer p = 1; p <= n; ++p) placed = placed || finishers(p) == racer;
    if (!placed) finishers(next++) = racer;
  }
}

// The places that a race of this size has among 1..3.
Integer paidplaces(const playerrace& race) { return std::min<Integer>(3, race.numcomps + 1); }

}  // namespace

// --- Gesture -----------------------------------------------------------------------------------

Integer cellofpoint(Integer p) { return static_cast<Integer>(std::ceil(static_cast<double>(p) / kCell)); }

// The differences are press minus release, so a positive dx is a drag to the left. A press at
// (100, 100) released at (60, 110) gives dx 40 and dy -10: horizontal, over 32, column 2 has a
// neighbour on the left, so the result is 4. Exactly 32 pixels gives 0.
Integer dragdirection(std::int64_t dx, std::int64_t dy, Integer column, Integer row) {
  const std::int64_t ax = std::abs(dx);
  const std::int64_t ay = std::abs(dy);
  if (ay < ax) {
    if (dx > 0) return column > 1 && dx > 32 ? 4 : 0;
    return column < kColumns && dx < -32 ? 2 : 0;
  }
  if (dy > 0) return row > 1 && dy > 32 ? 1 : 0;
  return row < kRows && dy < -32 ? 3 : 0;
}

bool gesturepress(playerrace& race, Integer x, Integer y) {
  const Integer c = cellofpoint(x), r = cellofpoint(y);
  race.curx = x;
  race.cury = y;
  // After the race's end the board takes no input, whatever the windows let through.
  if (!race.racing) return false;
  // The range tests stand before the board read, so a press beyond the last column or row never
  // indexes blobval.
  if (c < 0 || c > kColumns || r < 0 || r > kRows || Module1::blobval(c, r) <= 0) return false;
  // These stay in pixels until the release, which needs the exact press point to measure the
  // travel.
  race.ecks = x;
  race.why = y;
  race.animcount = 1;
  return true;
}

void gesturedrag(playerrace& race, Integer x, Integer y) {
  race.curx = x;
  race.cury = y;
  race.draggon = true;
}

void gesturerelease(playerrace& race, RaceScreen& screen, Integer x, Integer y) {
  // In 64 bits, so that no pair of 32-bit points wraps round to the opposite side.
  const std::int64_t dx = std::int64_t{race.ecks} - x, dy = std::int64_t{race.why} - y;
  // The travel must be measured before this point, because ecks and why now change from pixels to
  // cells: a press at x 130 becomes column 3.
  race.ecks = cellofpoint(race.ecks);
  race.why = cellofpoint(race.why);
  race.direction = dragdirection(dx, dy, race.ecks, race.why);
  race.scored(1) = x;
  race.scored(2) = y;
  race.draggon = false;
  // This runs for direction 0 too: nothing merges, but the board is redrawn without the dragged
  // coin.
  figureoutcosts(race, screen);
}

// --- Deal --------------------------------------------------------------------------------------

Integer dealcoin(fw::Random& duh, Integer pantype) {
  if (pantype == 3) return duh.InRange(3, 15);
  if (pantype == 6) return duh.InRange(1, 6);
  return duh.InRange(1, 9);
}

void setupvals(playerrace& race, fw::Random& duh, RaceScreen& screen) {
  const races& r = currentrace();
  race.numcomps = r.numcontests;
  // The pant types must be known before the deal below, as each racer's coins are drawn by its own
  // type. Racers index typepant and compdub, so a race can have at most 5 of them.
  for (Integer k = 1; k <= race.numcomps; ++k)
    race.typepant(k) = fw::Deref(Module1::compteam(r.contestants(k))).pantstype;
  for (Integer c = 1; c <= kColumns; ++c) {
    for (Integer row = 1; row <= kRows; ++row) {
      Module1::blobval(c, row) = dealcoin(duh, Module1::panttype);
      for (Integer k = 1; k <= race.numcomps; ++k)
        Module1::compval(c, row, k) = dealcoin(duh, race.typepant(k));
    }
  }
  Module1::score = 0;
  race.mackfact = 0;
  race.draggon = false;
  race.clodanim(1) = duh.InRange(0, 500);
  race.clodanim(2) = duh.InRange(0, 200);
  race.clodanim(3) = duh.InRange(0, 500);
  race.clodanim(4) = duh.InRange(0, 200);
  race.clodanim(5) = duh.InRange(3, 10);
  race.clodanim(6) = duh.InRange(3, 10);
  race.dubscore = 0;
  for (Integer k = 1; k <= race.numcomps; ++k) {
    race.compdub(k) = 0;
    Module1::compscore(k) = 0;
  }
  Module1::viewin = 1;
  race.goal = r.length;
  // One place more than there are computer racers, the extra one being for the player; 0 marks
  // each as free for figureplaces and lastplaces.
  for (Integer p = 1; p <= race.numcomps + 1; ++p) race.finishers(p) = 0;
  race.scoring = false;
  race.racing = true;
  screen.resetcompviewer(race.numcomps);
}

void newgame(playerrace& race, fw::Random& duh, RaceScreen& screen) {
  setupvals(race, duh, screen);
  screen.drawgameboard();
  screen.updatestatwin();
  if (screen.compwinvisible()) screen.drawcompboard(Module1::viewin);
}

// --- Scoring -----------------------------------------------------------------------------------

Integer scoremerge(Integer pantype, Integer& factor, Integer& distance, Integer a, Integer b) {
  Integer e;
  if (a == b) {
    // The factor rises before it is used, so the first equal merge after a reset already counts
    // once. With type 4, factor 0 and two 3s, the factor becomes 1, e goes from 6 to 12, and the
    // distance grows by 12.
    factor = fw::Add(factor, pantype == 7 ? 2 : 1);
    e = fw::Mul(2, a);
    if (pantype == 4 && e % 3 == 0) e = fw::Mul(2, e);
    // Twice a coin is always even, so for type 5 every equal merge is worth four times the coin.
    if (pantype == 5 && e % 2 == 0) e = fw::Mul(2, e);
    distance = fw::Add(distance, fw::Mul(e, factor));
  } else {
    // Pant type 8 lowers the factor without a floor; every other type resets it.
    factor = pantype == 8 ? fw::Sub(factor, 1) : 0;
    // Unequal coins score without the factor. Merging 4 and 7 gives 4, or 7 under type 2, or 8
    // under type 5, where the even 4 is doubled.
    e = pantype == 2 ? std::max(a, b) : std::min(a, b);
    if (pantype == 5 && e % 2 == 0) e = fw::Mul(2, e);
    distance = fw::Add(distance, e);
  }
  return e;
}

// --- The player's move -------------------------------------------------------------------------

void figurecompmove(playerrace& race, RaceScreen& screen, Integer k) {
  playerracehost host(race, screen);
  figurecompmove(race, host, k);
}

// Resolves one release in a fixed order: the player's merge and finish, the replies of the
// computer racers, the redraw, then the test for the race's end. The racers reply only if a merge
// took place.
void figureoutcosts(playerrace& race, RaceScreen& screen) {
  if (!race.racing) return;  // the end sequence has run: no further move
  const playerboard v;
  Integer tc = race.ecks, tr = race.why;
  bool aimed = true;
  switch (race.direction) {
    case 1:
      tr = race.why - 1;
      break;
    case 2:
      tc = race.ecks + 1;
      break;
    case 3:
      tr = race.why + 1;
      break;
    case 4:
      tc = race.ecks - 1;
      break;
    default:
      aimed = false;
  }
  // dragdirection has already kept the target on the board, so only an empty target is left to
  // refuse.
  if (aimed && v(tc, tr) > 0) {
    // Both values are copied first, since the cells are overwritten below.
    const Integer vs = v(race.ecks, race.why), vt = v(tc, tr);
    const Integer e = scoremerge(Module1::panttype, race.dubscore, Module1::score, vs, vt);
    if (vs == vt && Module1::soundon) screen.playsound(racesound::deedle);
    // The sum is stored before the column drops. On an upward drag from (4, 5) the sum goes into
    // (4, 4), and the drop then carries it down into the emptied (4, 5).
    v(tc, tr) = fw::Add(vs, vt);
    v(race.ecks, race.why) = 0;
    dropcolumn(v, race.ecks, race.why);
    collapsecolumns(v);
    race.scoring = true;
    race.ancounttwo = 0;
    race.addscore = e;
    if (Module1::soundon) screen.playsound(racesound::bloop);
    // The poof marks the target cell as it was before the drop.
    if (Module1::poofanimation) screen.showpoof(kCell * (tc - 1) + kCell / 2, kCell * (tr - 1) + kCell / 2);
    // The player is placed before the computer racers move, so reaching the goal in the same turn
    // puts the player ahead of them. The score is then cut to the goal.
    if (Module1::score >= race.goal) {
      figureplaces(race, race.numcomps + 1);
      Module1::score = race.goal;
    }
    for (Integer i = 1; i <= race.numcomps; ++i) {
      if (Module1::compscore(i) < race.goal) figurecompmove(race, screen, i);
      fw::YieldToBackground();
    }
  }
  if (race.mackfact < race.dubscore) {
    race.mackfact = race.dubscore;
    if (Module1::soundon) screen.playsound(racesound::scuff);
  }
  screen.drawgameboard();
  if (screen.statwinvisible()) screen.updatestatwin();

  const bool finished = Module1::score >= race.goal;
  // Coins rest on the bottom row and columns are packed to the left, so an empty (2, 7) means only
  // column 1 is left, and an empty (1, 6) means it holds at most one coin. No merge is possible
  // then.
  const bool outofgas = !finished && v(1, 6) == 0 && v(2, 7) == 0;
  if (!finished && !outofgas) return;
  // Cleared first, so that a further press or release cannot move or pay out again.
  race.racing = false;
  // The steps below depend on this order: the place texts, the player's place and the payout read
  // the completed finishers, and addresult reads the paidout that payoutandscore sets.
  lastplaces(race);
  doplacestuff(race, screen);
  const Integer place = playerplace(race);
  screen.setheadline(finished ? "You Finished In " + tellplace(place) : "Out of Gas!");
  payoutandscore(race);
  addresult(race, place);
  screen.showendsheet();
}

// --- Finishing order, payout and result ---------------------------------------------------------

void figureplaces(fw::Array<Integer>& finishers, Integer lastplace, Integer racer) {
  for (Integer p = 1; p <= lastplace; ++p) {
    // Places fill from the front, so a racer already entered is met before the first free place
    // and is not entered twice.
    if (finishers(p) == racer) return;
    if (finishers(p) == 0) {
      finishers(p) = racer;
      return;
    }
  }
}

void figureplaces(playerrace& race, Integer racer) { figureplaces(race.finishers, race.numcomps + 1, racer); }

void lastplaces(playerrace& race) {
  std::array<Integer, 7> distance{};
  for (Integer i = 1; i <= race.numcomps; ++i) distance[static_cast<std::size_t>(i)] = Module1::compscore(i);
  distance[static_cast<std::size_t>(race.numcomps + 1)] = Module1::score;
  fillfreeplaces(race.finishers, race.numcomps + 1, distance);
}

// There is no player here, so Module1.score is left out and only numcomps places are filled.
void watchedlastplaces(racecontext& race) {
  std::array<Integer, 7> distance{};
  for (Integer i = 1; i <= race.numcomps; ++i) distance[static_cast<std::size_t>(i)] = Module1::compscore(i);
  fillfreeplaces(race.finishers, race.numcomps, distance);
}

void doplacestuff(const playerrace& race, RaceScreen& screen) {
  static constexpr const char* kLabels[7] = {"", "1st: ", "2nd: ", "3rd: ", "4th: ", "5th: ", "6th: "};
  const races& r = currentrace();
  // Any number above numcomps is the player, who has no entry among the contestants.
  auto nameof = [&](Integer racer) -> const std::string& {
    if (racer > race.numcomps) return Module1::yername;
    return fw::Deref(Module1::compteam(r.contestants(racer))).names;
  };
  std::string top;
  for (Integer k = 1; k <= paidplaces(race); ++k) {
    const Integer racer = race.finishers(k);
    if (racer == 0) continue;
    top += kLabels[k] + nameof(racer) + "   $" + fw::Str(r.prize(k)) + fw::EndOfLine;
  }
  std::string rest;
  for (Integer k = 4; k <= race.numcomps + 1; ++k) {
    const Integer racer = race.finishers(k);
    if (racer == 0) continue;
    rest += kLabels[k] + nameof(racer) + fw::EndOfLine;
  }
  screen.setplacetexts(top, rest);
}

Integer playerplace(const playerrace& race) {
  for (Integer p = 1; p <= race.numcomps + 1; ++p)
    if (race.finishers(p) == race.numcomps + 1) return p;
  return 0;
}

void payoutandscore(playerrace& race) {
  // Reset first, so that a player outside the paid places is recorded with a prize of 0.
  race.paidout = 0;
  const races& r = currentrace();
  for (Integer k = 1; k <= paidplaces(race); ++k) {
    const Integer racer = race.finishers(k);
    if (racer == 0) continue;
    const Integer prize = r.prize(k);
    // Places 1, 2 and 3 earn 3, 2 and 1 points, and only place 1 counts as a win.
    const Integer points = 4 - k;
    const Integer win = k == 1 ? 1 : 0;
    if (racer > race.numcomps) {
      Module1::money = fw::Add(Module1::money, prize);
      Module1::pointz = fw::Add(Module1::pointz, points);
      Module1::winz = fw::Add(Module1::winz, win);
      race.paidout = prize;
    } else {
      teams& t = fw::Deref(Module1::compteam(r.contestants(racer)));
      t.cash = fw::Add(t.cash, prize);
      t.points = fw::Add(t.points, points);
      t.teampoints = fw::Add(t.teampoints, points);
      t.wins = fw::Add(t.wins, win);
      t.teamwins = fw::Add(t.teamwins, win);
    }
  }
}

std::string tellplace(Integer place) {
  switch (place) {
    case 1:
      return "First Place!";
    case 2:
      return "Second Place!";
    case 3:
      return "Third Place!";
    case 4:
      return "Fourth Place.";
    case 5:
      return "Fifth Place.";
    case 6:
      // Tied to place 6, not to the size of the race: the last of four racers reads "Fourth
      // Place."
      return "Dead Last!";
    default:
      return "";
  }
}

// Must follow payoutandscore, because both the result's prize and the season's winnings come from
// paidout.
void addresult(const playerrace& race, Integer place) {
  auto result = std::make_shared<finits>();
  Module1::results.Append(result);
  result->name = currentrace().name;
  result->place = place;
  result->prize = race.paidout;
  seizing& season = fw::Deref(Module1::finalseason(Module1::season));
  season.monkeywon = fw::Add(season.monkeywon, race.paidout);
}

}  // namespace zw
