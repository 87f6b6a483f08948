// Benchmarks of the board rules: a player's move with five computer replies, and a whole
// computer race played by the move chooser.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/chooser.h"
#include "board/rules.h"
#include "core/module1.h"

namespace {

using zw::Integer;
namespace M = zw::Module1;

// A screen that shows nothing.
class NullScreen : public zw::RaceScreen {
 public:
  void playsound(zw::racesound) override {}
  void showpoof(Integer, Integer) override {}
  void drawgameboard() override {}
  // Both visibility queries answer false, so rules code that asks is told neither window is
  // showing.
  bool statwinvisible() override { return false; }
  void updatestatwin() override {}
  bool compwinvisible() override { return false; }
  void drawcompboard(Integer) override {}
  void resetcompviewer(Integer) override {}
  void setplacetexts(const std::string&, const std::string&) override {}
  void setheadline(const std::string&) override {}
  void showendsheet() override {}
};

// A host that enters finishers in the watched race's places.
class WatchedHost : public zw::comphost {
 public:
  explicit WatchedHost(zw::racecontext& ctx) : ctx_(ctx) {}
  void figureplaces(Integer k) override { zw::figureplaces(ctx_.finishers, ctx_.numcomps, k); }

 private:
  // Held by reference: the context must outlive the host, and places land in the same finishers
  // that the race loop tests.
  zw::racecontext& ctx_;
};

// Both benchmarks share the Module1 globals, and the library may call each function several times,
// so every call rebuilds the league from a reset.
void makeleague() {
  M::ResetToProgramStart();
  for (Integer i = 1; i <= 25; ++i) {
    auto t = std::make_shared<zw::teams>();
    // Types cycle through 1 to 8: team 7 gets 8, team 8 gets 1.
    t->pantstype = 1 + (i % 8);
    M::compteam(i) = t;
  }
  M::someraces.Append(std::make_shared<zw::races>());
  auto r = std::make_shared<zw::races>();
  r->length = 3000;
  r->numcontests = 5;
  for (Integer k = 1; k <= 5; ++k) r->contestants(k) = k;
  M::someraces.Append(r);
  M::currace = 1;
  M::panttype = 1;
}

void BM_PlayerMoveWithFiveReplies(benchmark::State& state) {
  makeleague();
  fw::Random duh(5);
  zw::playerrace race;
  NullScreen screen;
  zw::setupvals(race, duh, screen);
  // Column 1 gets a pair of equal coins at the bottom, so the move always merges.
  M::blobval(1, 7) = M::blobval(1, 6);
  // Snapshots are taken after the pair is planted, so each restored board still has its merge.
  const auto blob = M::blobval;
  const auto comp = M::compval;
  const zw::playerrace start = race;
  for (auto _ : state) {
    // The move is set on every pass because restoring start overwrites it.
    race.ecks = 1;
    race.why = 6;
    race.direction = 3;
    zw::figureoutcosts(race, screen);
    benchmark::DoNotOptimize(M::score);
    // Putting the boards, race and scores back is left out of the timing.
    state.PauseTiming();
    M::blobval = blob;
    M::compval = comp;
    race = start;
    M::score = 0;
    for (Integer k = 1; k <= 5; ++k) M::compscore(k) = 0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayerMoveWithFiveReplies);

void BM_WholeComputerRace(benchmark::State& state) {
  makeleague();
  fw::Random duh(11);
  zw::racecontext ctx(5);
  WatchedHost host(ctx);
  ctx.numcomps = 5;
  ctx.goal = 3000;
  for (Integer k = 1; k <= 5; ++k) ctx.typepant(k) = k + 2;
  for (auto _ : state) {
    // Dealing the 350 coins is timed with the race; duh is not reseeded between races.
    for (Integer c = 1; c <= 10; ++c)
      for (Integer r = 1; r <= 7; ++r)
        for (Integer k = 1; k <= 5; ++k) M::compval(c, r, k) = zw::dealcoin(duh, ctx.typepant(k));
    for (Integer k = 1; k <= 5; ++k) {
      ctx.compdub(k) = 0;
      M::compscore(k) = 0;
      // A third place left from the previous race would end this one after a single round.
      ctx.finishers(k) = 0;
    }
    bool over = false;
    while (!over) {
      // A computer at exactly 3000 still moves; one above it sits out.
      for (Integer k = 1; k <= 5; ++k)
        if (M::compscore(k) <= ctx.goal) zw::figurecompmove(ctx, host, k);
      over = ctx.finishers(3) != 0;
      // The race also ends once any computer has zeros at both (1, 6) and (2, 7), checked after
      // the whole round.
      for (Integer k = 1; k <= 5; ++k) over = over || (M::compval(1, 6, k) == 0 && M::compval(2, 7, k) == 0);
    }
    zw::watchedlastplaces(ctx);
    benchmark::DoNotOptimize(ctx.finishers(1));
  }
}
BENCHMARK(BM_WholeComputerRace);

}  // namespace

BENCHMARK_MAIN();
