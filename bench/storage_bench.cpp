// Benchmarks of saved games: reading and committing the largest document the bounds allow, and
// a save to a file (written, synced, renamed, its folder synced).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/module1.h"
#include "framework/base/files.h"
#include "storage/savedgame.h"

namespace {

using zw::storage::GameDocument;

// The longest game the bounds allow: every result and season record a document may hold.
GameDocument LongestGame() {
  GameDocument g;
  g.yername = "Al";
  g.results.assign(zw::storage::kMaxResults, zw::storage::ResultEntry{"Grand Prix 1500", 2, 50});
  g.seasons.assign(zw::storage::kMaxSeasons, zw::storage::SeasonEntry{1200, 4});
  g.season = zw::storage::kMaxSeasons;
  return g;
}

std::vector<std::uint8_t> Encode(const GameDocument& g) {
  auto out = fw::BinaryStream::InMemory();
  zw::storage::encodegame(out, g);
  return out.Bytes();
}

void BM_ReadAndCommitTheLongestGame(benchmark::State& state) {
  zw::Module1::InitArrays();
  const std::vector<std::uint8_t> bytes = Encode(LongestGame());
  for (auto _ : state) {
    auto in = fw::BinaryStream::FromBytes(bytes);
    const zw::storage::ReadResult r = zw::storage::readgame(in);
    zw::storage::commitgame(*r.game);
    benchmark::DoNotOptimize(zw::Module1::results.Ubound());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadAndCommitTheLongestGame)->Unit(benchmark::kMillisecond);

void BM_SaveALongGameToAFile(benchmark::State& state) {
  GameDocument g;
  g.results.assign(20 * 50, zw::storage::ResultEntry{"Grand Prix 1500", 2, 50});  // 50 seasons
  g.seasons.assign(50, zw::storage::SeasonEntry{1200, 4});
  g.season = 50;
  char folder[] = "/tmp/zw-bench-XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fw::FolderItem file = fw::FolderItem(folder).Child("long.pant");
  for (auto _ : state) {
    auto out = fw::BinaryStream::Create(file);
    zw::storage::encodegame(out, g);
    out.Close();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveALongGameToAFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
