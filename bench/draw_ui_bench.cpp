// Benchmarks of what runs on the timers, as the running game pays them (the real pictures with
// their masks): the race board's full redraw (every 100 ms) with the coins composed already and
// afresh, the board's tick with its paint, the computer-board panel's redraw, and one step of a
// watched race (every 10 ms), alone and with the repaints of its shown window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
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

// Runs the queued events: the paints, and the deletion of closed windows.
void Settle() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BoardRedraw(benchmark::State& state) {
  SetUpLeague();
  zw::Window1().setupvals();
  for (auto _ : state) zw::Window1().drawgameboard();
}
BENCHMARK(BM_BoardRedraw)->Unit(benchmark::kMillisecond);

// The first redraw of a race: the race window is opened again, so no coin is composed yet.
void BM_BoardRedrawFirst(benchmark::State& state) {
  SetUpLeague();
  zw::Window1().setupvals();
  for (auto _ : state) {
    state.PauseTiming();
    zw::Window1().Close();
    Settle();
    zw::Window1();
    state.ResumeTiming();
    zw::Window1().drawgameboard();
  }
}
BENCHMARK(BM_BoardRedrawFirst)->Unit(benchmark::kMillisecond);

// One tick of the shown race window while nothing happens but the clouds, with its paint; all
// threads' CPU.
void BM_BoardIdleTick(benchmark::State& state) {
  SetUpLeague();
  zw::Window1().setupvals();
  zw::Window1().Show();
  zw::Window1().Timer1.SetMode(fw::TimerMode::Off);
  Settle();
  for (auto _ : state) {
    zw::Window1().Timer1_Action();
    Settle();
  }
  zw::Window1().Close();
  Settle();
}
BENCHMARK(BM_BoardIdleTick)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ComputerBoardRedraw(benchmark::State& state) {
  SetUpLeague();
  zw::Window1().setupvals();
  for (auto _ : state) zw::Compwin().drawcompboard(1);
}
BENCHMARK(BM_ComputerBoardRedraw)->Unit(benchmark::kMillisecond);

// Deals the watched race again when it is over, outside the timing; shown or not.
void Redeal(benchmark::State& state, bool shown) {
  if (!zw::showracewin().blamp) return;
  state.PauseTiming();
  zw::showracewin().Close();
  Settle();
  zw::showracewin().setupvals();
  if (shown) {
    zw::showracewin().updateshowracewin();
    zw::showracewin().Show();
    zw::showracewin().Timer1.SetMode(fw::TimerMode::Off);
    Settle();
  }
  state.ResumeTiming();
}

// One tick of a watched race, the window hidden.
void BM_WatchedRaceStep(benchmark::State& state) {
  SetUpLeague();
  Module1::horace = 2;
  zw::showracewin().setupvals();
  for (auto _ : state) {
    Redeal(state, false);
    zw::showracewin().Timer1_Action();
  }
  zw::showracewin().Close();
  Settle();
}
BENCHMARK(BM_WatchedRaceStep)->Unit(benchmark::kMicrosecond);

// One tick of a watched race with the repaints of its shown window; all threads' CPU.
void BM_WatchedRaceStepShown(benchmark::State& state) {
  SetUpLeague();
  Module1::horace = 2;
  zw::showracewin().blamp = true;
  for (auto _ : state) {
    Redeal(state, true);
    zw::showracewin().Timer1_Action();
    Settle();
  }
  zw::showracewin().Close();
  Settle();
}
BENCHMARK(BM_WatchedRaceStepShown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) { return zwbench::RunUiBenchmarks(argc, argv); }
