// Benchmarks of long games: opening a saved game of 0 to 200,000 results (one season record per
// 20 results, the file made by the game's own writer), the manager's refresh, its re-activation
// and a save, with the resident memory after the open.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/app.h"
#include "core/league.h"
#include "core/menubar1.h"
#include "core/module1.h"
#include "core/startup.h"
#include "framework/base/files.h"
#include "framework/ui/plugins.h"
#include "framework/ui/window.h"
#include "hub/infowin.h"
#include "storage/savedgame.h"
#include "ui_bench_main.h"

namespace {

namespace Module1 = zw::Module1;
namespace storage = zw::storage;

// Runs the queued events: activations, layouts, paints, and the deletion of closed windows.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void CloseAllWindows() {
  for (fw::Window* w : fw::AllWindows()) w->Close();
  Settle();
}

// The registered App with its menu bar, made once.
class zw::App& TheApp() {
  static class zw::App* app = [] {
    fw::InitializePlugInControls();
    Module1::InitArrays();
    auto* a = new class zw::App();
    a->SetMenuBar(zw::MenuBar1Instance());
    zw::ApplicationAddMenuHandlers(*a);
    a->openstuff();
    zw::secopenrecords();
    return a;
  }();
  return *app;
}

// A game of `results` results in season results / 20 (at least 1), week 5, with named teams and races.
storage::GameDocument LongGame(int results) {
  storage::GameDocument g;
  g.yername = "Al";
  g.teamname = "Al's Pants";
  g.money = 12345;
  g.winz = results / 7;
  g.pointz = results / 3;
  g.panttype = 3;
  for (int i = 0; i < storage::kTeamCount; ++i) {
    storage::TeamEntry& t = g.teams[static_cast<std::size_t>(i)];
    t.teamname = "Team " + std::to_string(i + 1);
    t.names = "Driver " + std::to_string(i + 1);
    t.cash = 100 * i;
    t.pantstype = 1 + i % 8;
  }
  g.numraces = 3;
  for (int r = 1; r <= g.numraces; ++r)
    g.races.push_back(storage::RaceEntry{
        "Grand Prix " + std::to_string(500 * r), 500 * r, 3, {1, 2, 3}, {300, 200, 100}, 50});
  const char* names[] = {"Grand Prix 1500", "Trouser Derby 500", "Pant Dash 1000", "Cuff Cup 2000"};
  for (int i = 0; i < results; ++i) g.results.push_back({names[i % 4], 1 + i % 6, (i % 6) * 50});
  g.week = 5;
  g.season = std::max(results / 20, 1);
  for (int s = 1; s <= g.season; ++s) g.seasons.push_back({s % 3 == 0 ? 1 : 0, 1 + s % 26});
  return g;
}

// The document file of each size, written once.
const fw::FolderItem& DocumentOf(int results) {
  // The folder of the files, removed at the end of the run.
  struct Folder {
    Folder() {
      char name[] = "/tmp/zw-manager-bench-XXXXXX";
      if (::mkdtemp(name)) path = name;
    }
    ~Folder() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  static const Folder folder;
  static std::map<int, fw::FolderItem> files;
  auto it = files.find(results);
  if (it != files.end()) return it->second;
  const fw::FolderItem file(folder.path / ("long-" + std::to_string(results) + ".pant"));
  auto out = fw::BinaryStream::Create(file);
  storage::encodegame(out, LongGame(results));
  out.Close();
  return files.emplace(results, file).first->second;
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The game of that size open in the manager, shown and active.
bool OpenGame(int results) {
  CloseAllWindows();
  TheApp().OpenDocument(DocumentOf(results));
  Settle();
  return fw::ActiveWindow() == &zw::infowin() && Module1::results.Ubound() == results;
}

void PerResultRow(benchmark::State& state) {
  state.counters["per_result"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// From a game with no window up to the manager showing the document, active and painted.
void BM_OpenDocument(benchmark::State& state) {
  const int results = static_cast<int>(state.range(0));
  DocumentOf(results);
  for (auto _ : state) {
    state.PauseTiming();
    CloseAllWindows();
    state.ResumeTiming();
    TheApp().OpenDocument(DocumentOf(results));
    Settle();
  }
  if (fw::ActiveWindow() != &zw::infowin() || Module1::results.Ubound() != results)
    state.SkipWithError("the manager does not show the document");
  state.counters["rss_MB"] = ResidentMegabytes();
  CloseAllWindows();
}
// The largest first: its resident memory is then that of the document, not of the hundreds of
// small games opened and closed before it (the heap keeps what they left scattered).
BENCHMARK(BM_OpenDocument)->Arg(200000)->Arg(20000)->Arg(2000)->Arg(0)->Unit(benchmark::kMillisecond);

// The manager's refresh with its layout and paint.
void BM_ManagerRefresh(benchmark::State& state) {
  if (!OpenGame(static_cast<int>(state.range(0)))) state.SkipWithError("the document did not open");
  for (auto _ : state) {
    zw::infowin().doupdatestuff();
    Settle();
  }
  PerResultRow(state);
  CloseAllWindows();
}
BENCHMARK(BM_ManagerRefresh)->Arg(0)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A window of the benchmark's own that takes the activation from the manager.
struct OtherWindow : fw::Window {
  static fw::WindowSettings Settings() {
    fw::WindowSettings s;
    s.width = 200;
    s.height = 100;
    s.visible = false;
    return s;
  }
  OtherWindow() : fw::Window(Settings()) {}
};

// The player comes back to the manager from another window: Activate refreshes it.
void BM_ManagerReactivation(benchmark::State& state) {
  if (!OpenGame(static_cast<int>(state.range(0)))) state.SkipWithError("the document did not open");
  OtherWindow& other = fw::Instance<OtherWindow>();
  other.Show();
  for (auto _ : state) {
    state.PauseTiming();
    other.Handle()->activateWindow();
    Settle();
    state.ResumeTiming();
    zw::infowin().Handle()->activateWindow();
    Settle();
  }
  if (fw::ActiveWindow() != &zw::infowin()) state.SkipWithError("the manager was not activated");
  CloseAllWindows();
}
BENCHMARK(BM_ManagerReactivation)->Arg(0)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Save of the open game to its file: written, synced, renamed.
void BM_SaveDocument(benchmark::State& state) {
  const int results = static_cast<int>(state.range(0));
  if (!OpenGame(results)) state.SkipWithError("the document did not open");
  const fw::FolderItem file(DocumentOf(results).Parent().Child("saved.pant"));
  for (auto _ : state) {
    auto out = fw::BinaryStream::Create(file);
    storage::writegame(out);
    out.Close();
  }
  PerResultRow(state);
  CloseAllWindows();
}
BENCHMARK(BM_SaveDocument)->Arg(0)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zwbench::RunUiBenchmarks(argc, argv); }
