// Benchmarks of what runs on the timers: the race board's full redraw (every 100 ms), the
// computer-board panel's redraw, and one step of a watched race (every 10 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "board/Window1.h"
#include "core/app.h"
#include "core/league.h"
#include "core/module1.h"
#include "framework/ui/plugins.h"
#include "panels/Compwin.h"
#include "panels/showracewin.h"
#include "ui_bench_main.h"

namespace {

namespace Module1 = zw::Module1;

// The launch set-up and a first week, with the player entered in race 1.
void SetUpLeague() {
  static bool done = false;
  if (done) return;
  done = true;
  fw::InitializePlugInControls();
  Module1::InitArrays();
  static class zw::App app;
  app.openstuff();
  zw::secopenrecords();
  Module1::duh->Seed(7);
  zw::newgamestuff(*Module1::duh);
  Module1::panttype = 1;
  Module1::currace = 1;
}

void BM_BoardRedraw(benchmark::State& state) {
  SetUpLeague();
  zw::Window1().setupvals();
  for (auto _ : state) zw::Window1().drawgameboard();
}
BENCHMARK(BM_BoardRedraw)->Unit(benchmark::kMillisecond);

void BM_ComputerBoardRedraw(benchmark::State& state) {
  SetUpLeague();
  zw::Window1().setupvals();
  for (auto _ : state) zw::Compwin().drawcompboard(1);
}
BENCHMARK(BM_ComputerBoardRedraw)->Unit(benchmark::kMillisecond);

// One tick of a watched race; a finished race is dealt again outside the timing.
void BM_WatchedRaceStep(benchmark::State& state) {
  SetUpLeague();
  Module1::horace = 2;
  zw::showracewin().setupvals();
  for (auto _ : state) {
    if (zw::showracewin().blamp) {
      state.PauseTiming();
      zw::showracewin().Close();
      zw::showracewin().setupvals();
      state.ResumeTiming();
    }
    zw::showracewin().Timer1_Action();
  }
}
BENCHMARK(BM_WatchedRaceStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zwbench::RunUiBenchmarks(argc, argv); }
