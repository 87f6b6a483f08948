// Benchmarks of a week's watched races as "View Races" plays them: each race in a fresh
// watched-race window, every step with the repaints of the shown window, the CPU of a step
// counting its share of opening and closing the windows. The rhythm runs the real 10 ms timer
// and modal loops (run it on a real display, QT_QPA_PLATFORM=xcb, for the cost of showing).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>

#include "core/app.h"
#include "core/league.h"
#include "core/module1.h"
#include "framework/ui/plugins.h"
#include "panels/showracewin.h"
#include "ui_bench_main.h"

namespace {

namespace Module1 = zw::Module1;

// The launch set-up and a week dealt afresh, the player entered in race 1.
void DealAWeek() {
  static bool once = [] {
    fw::InitializePlugInControls();
    Module1::InitArrays();
    static class zw::App app;
    app.openstuff();
    zw::secopenrecords();
    Module1::duh->Seed(11);
    return true;
  }();
  (void)once;
  zw::newgamestuff(*Module1::duh);
  Module1::panttype = 1;
  Module1::currace = 1;
}

// All threads' CPU time of the process.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Settle() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the watched-race window for race i as the game does, without its modal loop.
void OpenWatched(zw::Integer i) {
  Module1::horace = i;
  zw::showracewin().setupvals();
  zw::showracewin().updateshowracewin();
  zw::showracewin().Show();
  zw::showracewin().Timer1.SetMode(fw::TimerMode::Off);
  Settle();
}

// Every watched race of a week, the steps driven one after the other; all threads' CPU.
void BM_WatchedWeek(benchmark::State& state) {
  double steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DealAWeek();
    state.ResumeTiming();
    for (zw::Integer i = 1; i <= Module1::someraces.Ubound(); ++i) {
      if (i == Module1::currace) continue;
      OpenWatched(i);
      while (!zw::showracewin().blamp) {
        zw::showracewin().Timer1_Action();
        Settle();
        ++steps;
      }
      zw::showracewin().Close();
      Settle();
    }
  }
  state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
  state.counters["per_step"] =
      benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WatchedWeek)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same races in their modal windows on the real timer: steps per second of wall time,
// from the first window's opening to the last one's close. Apart from the whole: the CPU of a
// window from its deal to its first tick, and of a step within a race (tick to tick).
void BM_WatchedWeekRhythm(benchmark::State& state) {
  double steps = 0;
  double seconds = 0;
  double cpu = 0;
  double windows = 0;
  double opening = 0;
  double racing = 0;
  double racingSteps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DealAWeek();
    state.ResumeTiming();
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = ProcessSeconds();
    for (zw::Integer i = 1; i <= Module1::someraces.Ubound(); ++i) {
      if (i == Module1::currace) continue;
      Module1::horace = i;
      const double open0 = ProcessSeconds();
      double lastTick = 0;
      zw::showracewin().setupvals();
      zw::showracewin().updateshowracewin();
      // Each tick of a race still running is a step; the player's OK comes as soon as the race
      // is settled, from the event loop as a press would.
      zw::showracewin().Timer1.Action = [&, open0] {
        const double now = ProcessSeconds();
        if (lastTick == 0) {
          opening += now - open0;
        } else {
          racing += now - lastTick;
          ++racingSteps;
        }
        lastTick = now;
        if (!zw::showracewin().blamp) ++steps;
        zw::showracewin().Timer1_Action();
        if (zw::showracewin().blamp) QTimer::singleShot(0, [] { zw::showracewin().PushButton1_Action(); });
      };
      zw::showracewin().ShowModal();
      Settle();
      ++windows;
    }
    seconds += static_cast<double>(wall.nsecsElapsed()) / 1e9;
    cpu += ProcessSeconds() - cpu0;
  }
  state.counters["steps_per_s"] = steps / seconds;
  state.counters["cpu_per_step_ms"] = 1e3 * cpu / steps;
  state.counters["open_ms"] = 1e3 * opening / windows;
  state.counters["race_step_ms"] = 1e3 * racing / racingSteps;
}
BENCHMARK(BM_WatchedWeekRhythm)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return zwbench::RunUiBenchmarks(argc, argv); }
