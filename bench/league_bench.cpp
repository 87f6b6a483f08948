// Benchmarks of the league rules: a new game's reset and a season of weekly deals and purchases.
#include <benchmark/benchmark.h>

#include "core/league.h"
#include "core/module1.h"
#include "framework/base/random.h"

namespace {

namespace M = zw::Module1;

void FreshLeague(fw::Random& duh) {
  M::ResetToProgramStart();
  zw::secopenrecords();
  zw::newteams(duh);
}

void BM_NewGameStuff(benchmark::State& state) {
  fw::Random duh(17u);
  fw::SeedShuffle(17u);
  FreshLeague(duh);
  for (auto _ : state) {
    zw::newgamestuff(duh);
    benchmark::DoNotOptimize(M::numraces);
  }
}
BENCHMARK(BM_NewGameStuff);

// Twenty weeks: each week's races cut back, the order shuffled, a week dealt, then every team
// with more than 299 in cash offered pants. Cash is spread over every band.
void BM_Season(benchmark::State& state) {
  fw::Random duh(23u);
  fw::SeedShuffle(23u);
  FreshLeague(duh);
  for (auto _ : state) {
    zw::newgamestuff(duh);
    for (zw::Integer i = 1; i <= 25; ++i) M::compteam(i)->cash = duh.InRange(0, 20000);
    for (zw::Integer week = 1; week <= 20; ++week) {
      M::someraces.Redim(0);
      M::numraces = 0;
      M::comcounter = 0;
      M::placeinrace.Shuffle();
      zw::dealweek(duh);
      for (zw::Integer i = 1; i <= 25; ++i) {
        if (M::compteam(i)->cash > 299) zw::buysomebetterpants(duh, i);
      }
    }
    benchmark::DoNotOptimize(M::compteam(25)->pantstype);
  }
}
BENCHMARK(BM_Season);

}  // namespace

BENCHMARK_MAIN();
