// The saved-game document: its writer, its checking reader and the commit into Module1.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/module1.h"
#include "framework/base/files.h"

namespace zw::storage {

// The first string of both files.
inline constexpr const char* kVersionTag = "Vers 1.0";
// The bounds a document's values must keep.
inline constexpr Integer kTeamCount = 25;
// A race of the week is dealt 3 to 5 contestants.
inline constexpr Integer kMinContestants = 3;
inline constexpr Integer kMaxContestants = 5;
inline constexpr Integer kMaxPantType = 8;
// What the reader takes in, far beyond what a long game produces: a week deals fewer than ten
// races, a season of 20 weeks adds at most 20 results and one season record. The writer
// applies none of these: a game read at a bound goes on growing as it is played, and must
// stay saveable.
inline constexpr Integer kMaxRaces = 100;
inline constexpr Integer kMaxSeasons = 10000;
inline constexpr Integer kMaxResults = 20 * kMaxSeasons;
// The largest file read as a document; the largest document within the bounds above fits.
inline constexpr std::int64_t kMaxDocumentBytes = 64 * 1024 * 1024;

// One team record as the document holds it.
struct TeamEntry {
  std::string teamname;
  Integer teampoints = 0;
  Integer teamwins = 0;
  Integer cash = 0;
  std::string names;
  Integer pantstype = 0;
  Integer points = 0;
  Integer wins = 0;
  bool operator==(const TeamEntry&) const = default;
};

// One race record: contestants 1..numcontests and prizes 1..3 (slot 0 is not stored).
struct RaceEntry {
  std::string name;
  Integer length = 0;
  Integer numcontests = 0;
  std::vector<Integer> contestants;  // numcontests entries
  std::array<Integer, 3> prize{};
  Integer cost = 0;
  bool operator==(const RaceEntry&) const = default;
};

// One result record of the player.
struct ResultEntry {
  std::string name;
  Integer place = 0;
  Integer prize = 0;
  bool operator==(const ResultEntry&) const = default;
};

// One season record of the player.
struct SeasonEntry {
  Integer monkeywon = 0;
  Integer rank = 0;
  bool operator==(const SeasonEntry&) const = default;
};

// A whole saved game, held apart from Module1 until it is committed.
struct GameDocument {
  Integer numraces = 0;
  std::string yername;
  std::string teamname;
  Integer score = 0;
  Integer money = 0;
  Integer winz = 0;
  Integer pointz = 0;
  Integer panttype = 0;
  std::array<TeamEntry, kTeamCount> teams{};  // compteam 1..25
  std::vector<RaceEntry> races;               // someraces 1..numraces
  std::vector<ResultEntry> results;           // results 1..Ubound
  Integer week = 0;
  Integer season = 0;
  std::vector<SeasonEntry> seasons;  // finalseason 1..season
  bool operator==(const GameDocument&) const = default;
};

// Why a document was not read.
enum class ReadFault { kNone, kWrongTag, kDamaged };

// The outcome of reading a document: the game, or the fault and a message for the player.
struct ReadResult {
  std::optional<GameDocument> game;
  ReadFault fault = ReadFault::kNone;
  std::string message;
  bool ok() const { return game.has_value(); }
};

// The stored part of the current game state. Raises fw::RuntimeException when Module1 lacks
// a record the document needs (a nil team, fewer races or seasons than counted).
GameDocument capturegame();
// Empty when every value lies in what a document may hold, else the first reason it does not:
// strings of at most 255 bytes, pant types 0..8, counts that match what is held, race
// lengths of at least 0, 3..5 contestants per race, each naming a team 1..25. How many races,
// results and seasons a document may hold is the reader's bound alone.
std::string checkgame(const GameDocument& game);

// Writes the document, tag first. Raises fw::IOException when the game cannot be written
// (a value out of range, a string over 255 bytes, a failing stream); the stream may then
// hold part of it, so a file stream must not be closed.
void encodegame(fw::BinaryStream& out, const GameDocument& game);
// Writes the current game state as a document (capturegame, then encodegame); changes no
// state. Raises fw::IOException for every reason the game cannot be written.
void writegame(fw::BinaryStream& out);

// Reads the first string and tells whether it is the version tag.
bool readtag(fw::BinaryStream& in);
// Reads and checks a whole document, tag included, changing nothing. Counts above the bounds
// are refused before anything is allocated for them. Bytes after the last season record are
// never read; a stream longer than kMaxDocumentBytes is refused unread.
ReadResult readgame(fw::BinaryStream& in);

// Puts a checked document into Module1: the globals, the 25 existing team records refilled,
// someraces, results and finalseason rebuilt behind their placeholders at index 0. Raises
// fw::RuntimeException, changing nothing, for a document that checkgame refuses.
void commitgame(const GameDocument& game);

// The file name the save dialog suggests: the player's name with '/' and NUL replaced, then
// ".pant"; "Untitled.pant" when the name is empty.
std::string suggestedfilename(const std::string& yername);

}  // namespace zw::storage
