// Writes the fuzzers' seed corpus: a few small documents and preferences files made by the
// product's own writers. Usage: make_seeds <saved-game folder> <preferences folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/base/files.h"
#include "storage/preferences.h"
#include "storage/savedgame.h"

namespace {

using zw::storage::GameDocument;

// Binary mode keeps newline bytes from being translated on platforms that do so. Opening
// truncates, so a second run replaces each seed instead of appending to it.
void Put(const std::filesystem::path& file, std::vector<std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Encode(const GameDocument& game) {
  auto out = fw::BinaryStream::InMemory();
  zw::storage::encodegame(out, game);
  return out.Bytes();
}

// A game in its second season: three races of 3, 4 and 5 contestants, two results.
GameDocument MidGame() {
  GameDocument g;
  g.yername = "Al";
  g.teamname = "Al's Pants";
  g.score = 250;
  g.money = -12;
  g.winz = 1;
  g.pointz = 3;
  g.panttype = 3;
  // Cash starts at 0 for the first team and rises by 100. The pants type cycles through 1 to 8:
  // index 7 gives 8 and index 8 gives 1 again.
  for (std::size_t i = 0; i < g.teams.size(); ++i) {
    auto& t = g.teams[i];
    t.teamname = "Team " + std::to_string(i + 1);
    t.names = "Driver";
    t.cash = static_cast<int>(100 * i);
    t.pantstype = static_cast<int>(1 + i % 8);
  }
  for (int r = 0; r < 3; ++r) {
    zw::storage::RaceEntry race;
    race.name = "Race " + std::to_string(r + 1) + " 500";
    race.length = 500;
    race.numcontests = 3 + r;
    // Race r starts at team 1 + 5 * r, giving teams 1-3, 6-9 and 11-15. The step of 5 equals the
    // largest field, so no team is entered in two races.
    for (int c = 0; c < race.numcontests; ++c) race.contestants.push_back(1 + 5 * r + c);
    race.prize = {100, 50, 20};
    race.cost = 10;
    g.races.push_back(race);
  }
  // Must equal the number of races pushed by the loop above.
  g.numraces = 3;
  g.results = {{"Grand 250", 2, 50}, {"Dash 1000", 1, 400}};
  g.week = 7;
  g.season = 2;
  g.seasons = {{1200, 4}, {450, 0}};
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds <saved-game folder> <preferences folder>\n");
    return 2;
  }
  const std::filesystem::path games(argv[1]), prefs(argv[2]);
  // An output stream does not create missing folders, so both must exist before the first Put;
  // folders already there are left alone.
  std::filesystem::create_directories(games);
  std::filesystem::create_directories(prefs);

  Put(games / "launch.pant", Encode(GameDocument{}));
  const std::vector<std::uint8_t> mid = Encode(MidGame());
  Put(games / "mid.pant", mid);
  // A complete document followed by three extra bytes. The saved-game fuzz target accepts this
  // shape, because it compares only as many bytes as the writer gives back.
  std::vector<std::uint8_t> tail = mid;
  tail.insert(tail.end(), {0xEE, 0xEE, 0xEE});
  Put(games / "tail.pant", tail);

  auto out = fw::BinaryStream::InMemory();
  zw::storage::encodeprefs(out, zw::storage::Preferences{});
  const std::vector<std::uint8_t> defaults = out.Bytes();
  Put(prefs / "defaults", defaults);
  auto quiet = fw::BinaryStream::InMemory();
  zw::storage::encodeprefs(quiet, zw::storage::Preferences{false, true, false, 37});
  // Nine bytes after the 16 written ones make a 25-byte input, of which the preferences target
  // compares only the first 16.
  std::vector<std::uint8_t> longer = quiet.Bytes();
  longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
  Put(prefs / "longer", longer);
  return 0;
}
