// Tests of the saved-game document: byte layout, round trips, rebuilding, damaged documents.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "board/rules.h"
#include "core/league.h"
#include "core/module1.h"
#include "hub/season.h"
#include "storage/filetypes1.h"
#include "storage/savedgame.h"
#include "support/file_bytes.h"

namespace {

using namespace zw;
using storage::GameDocument;
using zwtest::Bytes;

// An encoder of our own, written from the layout and free of the product's checks, so that
// damaged documents can be made as well as good ones.
struct RawDocument {
  // Str writes it with a length byte in front, so even an empty tag puts one zero byte into the
  // document.
  std::string tag = "Vers 1.0";
  GameDocument g;
  // The race and season counts are fields of GameDocument and can be made to lie directly. The
  // results have no such field, so a false count goes in here.
  std::optional<Integer> resultcount;  // written in place of the number of results
};

// The conversion to unsigned keeps the two's complement pattern and makes the shifts independent
// of the sign: -1234 becomes FF FF FB 2E.
void Int(Bytes& b, Integer v) {
  const auto u = static_cast<std::uint32_t>(v);
  b.insert(b.end(), {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16),
                     static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)});
}

// The length must fit in one byte. A text of 256 bytes would be announced as length 0, so callers
// stay at 255 or below.
void Str(Bytes& b, const std::string& s) {
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

// Counts come from their fields while the records come from the containers, and the two are never
// compared. Setting numraces to 3 with two races therefore yields a document that promises more
// than it holds.
Bytes Encode(const RawDocument& d) {
  const GameDocument& g = d.g;
  Bytes b;
  Str(b, d.tag);
  Int(b, g.numraces);
  Str(b, g.yername);
  Str(b, g.teamname);
  for (Integer v : {g.score, g.money, g.winz, g.pointz, g.panttype}) Int(b, v);
  for (const auto& t : g.teams) {
    Str(b, t.teamname);
    for (Integer v : {t.teampoints, t.teamwins, t.cash}) Int(b, v);
    Str(b, t.names);
    for (Integer v : {t.pantstype, t.points, t.wins}) Int(b, v);
  }
  for (const auto& r : g.races) {
    Str(b, r.name);
    Int(b, r.length);
    Int(b, r.numcontests);
    // Writes as many numbers as the list has, whatever numcontests says. A test that wants a
    // well-formed record with a forbidden count must change both.
    for (Integer c : r.contestants) Int(b, c);
    for (Integer p : r.prize) Int(b, p);
    Int(b, r.cost);
  }
  Int(b, d.resultcount.value_or(static_cast<Integer>(g.results.size())));
  for (const auto& r : g.results) {
    Str(b, r.name);
    Int(b, r.place);
    Int(b, r.prize);
  }
  Int(b, g.week);
  Int(b, g.season);
  for (const auto& s : g.seasons) {
    Int(b, s.monkeywon);
    Int(b, s.rank);
  }
  return b;
}

Bytes Write() {
  auto out = fw::BinaryStream::InMemory();
  storage::writegame(out);
  return out.Bytes();
}

// Reading only returns a document or a fault. The globals change when the caller passes the
// document to commitgame.
storage::ReadResult Read(const Bytes& bytes) {
  auto in = fw::BinaryStream::FromBytes(bytes);
  return storage::readgame(in);
}

// Writes the current game to `file` through the file system.
void SaveTo(const fw::FolderItem& file) {
  auto out = fw::BinaryStream::Create(file);
  storage::writegame(out);
  out.Close();
}

// After both calls compteam(1) to compteam(25) hold objects, which MidSeasonGame fills in place,
// and the record arrays have their placeholders at index 0.
void LaunchState() {
  Module1::ResetToProgramStart();
  secopenrecords();
}

// The record's contestants and prizes count from 1, the arguments from 0. numcontests is taken
// from the list, so the two agree until a test spoils them.
std::shared_ptr<races> Race(const std::string& name, Integer length, std::vector<Integer> contestants,
                            std::array<Integer, 3> prize, Integer cost) {
  auto r = std::make_shared<races>();
  r->name = name;
  r->length = length;
  r->numcontests = static_cast<Integer>(contestants.size());
  for (std::size_t i = 0; i < contestants.size(); ++i)
    r->contestants(static_cast<Integer>(i + 1)) = contestants[i];
  for (Integer p = 1; p <= 3; ++p) r->prize(p) = prize[static_cast<std::size_t>(p - 1)];
  r->cost = cost;
  return r;
}

// A game in week 7 of season 2: two races (3 and 5 contestants), two results, two seasons,
// negative money and a 255-byte name with multi-byte characters.
void MidSeasonGame() {
  LaunchState();
  using namespace Module1;
  // The loop stops at 254 bytes, as two more would make 256. The single "x" then brings the name
  // to 255, the largest length one byte can state.
  std::string longName;
  while (longName.size() + 2 <= 255) longName += "\xC3\xA9";  // 'é', 2 bytes
  longName += "x";
  yername = "Al";
  teamname = longName;
  score = 875;
  money = -1234;
  winz = 3;
  pointz = 11;
  panttype = 6;
  // The remainders give neighbouring teams different values, so swapped fields or teams show up.
  // Cash runs from -600 for team 1 to 1800 for team 25, pant types stay within 1 to 8, and team 4
  // has an empty driver name.
  for (Integer i = 1; i <= 25; ++i) {
    teams& t = *compteam(i);
    t.teamname = "Team " + std::to_string(i);
    t.names = i == 4 ? "" : "Driver " + std::to_string(i);
    t.cash = 100 * i - 700;
    t.pantstype = 1 + i % 8;
    t.teamwins = i % 3;
    t.teampoints = i % 7;
    t.points = i % 5;
    t.wins = i % 2;
  }
  // Index 0 is the placeholder, so these become races 1 and 2. Their different contestant counts
  // give records of different length.
  someraces.Append(Race("Dusty Dash 500", 500, {4, 9, 17}, {1000, 500, 250}, 50));
  someraces.Append(Race("Big Loop 3000", 3000, {1, 2, 3, 24, 25}, {9000, 4000, 2000}, 400));
  // Must equal the number of races appended: writegame throws when a counted race is missing.
  numraces = 2;
  for (auto [name, place, prize] : {std::tuple{"Mud Run 125", 2, 500}, std::tuple{"Grand 250", 4, 0}}) {
    auto f = std::make_shared<finits>();
    f->name = name;
    f->place = place;
    f->prize = prize;
    results.Append(f);
  }
  week = 7;
  // Must match the two records appended to finalseason below, for the same reason as numraces.
  season = 2;
  // The pairs hold rank first, whereas the document stores monkeywon first.
  for (auto [rank, won] : {std::pair{3, 12000}, std::pair{0, 500}}) {
    auto s = std::make_shared<seizing>();
    s->rank = rank;
    s->monkeywon = won;
    finalseason.Append(s);
  }
}

// A different game to read into: 7 races, 30 results, 5 seasons and other values.
void OtherGame() {
  // Holds more races, results and seasons than MidSeasonGame, so loading that game over this one
  // has to remove records as well as overwrite them.
  LaunchState();
  using namespace Module1;
  yername = "Someone Else";
  money = 99;
  panttype = 2;
  for (Integer i = 1; i <= 7; ++i)
    someraces.Append(Race("Old " + std::to_string(i), 125, {5, 6, 7, 8}, {1, 2, 3}, 9));
  numraces = 7;
  for (Integer i = 1; i <= 30; ++i) results.Append(std::make_shared<finits>());
  for (Integer i = 1; i <= 5; ++i) finalseason.Append(std::make_shared<seizing>());
  season = 5;
  week = 20;
}

// What a load must leave alone: the unstored globals and the record objects kept by identity.
struct Untouched {
  Integer currace, comcounter, horace, viewin, temppantype, volumb;
  bool filesaved, soundon, changes;
  std::vector<Integer> placeinrace;
  // Compared as a pointer, so a load that put an equal but new object here would still be noticed.
  std::shared_ptr<fw::FolderItem> zwfilename;
  // Addresses of the 25 teams' objects and of the records at index 0. A load may change a team's
  // fields but must keep the object that others may hold.
  std::vector<const void*> teamObjects, placeholders;
  Integer cell;

  static Untouched Take() {
    namespace M = Module1;
    // The values are matched to the members by position, so a member added or moved above needs
    // the same change here. The two empty lists are filled afterwards.
    Untouched u{M::currace,
                M::comcounter,
                M::horace,
                M::viewin,
                M::temppantype,
                M::volumb,
                M::filesaved,
                M::soundon,
                M::changes,
                M::placeinrace.Items(),
                M::zwfilename,
                {},
                {},
                M::blobval(3, 4)};
    for (const auto& t : M::compteam.Items()) u.teamObjects.push_back(t.get());
    u.placeholders = {M::someraces(0).get(), M::results(0).get(), M::finalseason(0).get()};
    return u;
  }
  // Compares member by member; the pointer lists compare addresses, not what lies behind them.
  bool operator==(const Untouched&) const = default;
};

// Gives the unstored globals recognisable values, so that a load which reset them to their
// starting values would be caught.
void SetUnstored() {
  using namespace Module1;
  currace = 2;
  comcounter = 17;
  horace = 1;
  viewin = 3;
  temppantype = 5;
  volumb = 42;
  filesaved = true;
  soundon = true;
  changes = true;
  placeinrace(0) = 13;
  zwfilename = std::make_shared<fw::FolderItem>("/tmp/x.pant");
  blobval(3, 4) = 64;
}

class SavedGameTest : public ::testing::Test {
 protected:
  // The game lives in globals, so without the reset one test's game would leak into the next.
  void TearDown() override { Module1::ResetToProgramStart(); }
};

TEST_F(SavedGameTest, TheLaunchStateIsTheTagAnd688ZeroBytes) {
  LaunchState();
  const Bytes bytes = Write();
  // 9 bytes of tag, 4 for the race count, 2 for two empty names, 20 for five numbers, 25 teams of
  // 26 bytes, 4 for the result count and 8 for week and season: 9 + 26 + 650 + 4 + 8 = 697.
  ASSERT_EQ(bytes.size(), 697u);
  const Bytes tag{0x08, 0x56, 0x65, 0x72, 0x73, 0x20, 0x31, 0x2E, 0x30};
  EXPECT_TRUE(std::equal(tag.begin(), tag.end(), bytes.begin()));
  EXPECT_TRUE(std::all_of(bytes.begin() + 9, bytes.end(), [](std::uint8_t b) { return b == 0; }));
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  EXPECT_EQ(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().toStdString(),
            "56ef4d9c0ad0b9f02ef16cddb45c5d59da0338aebe45201a2179f88c6e6d26ff");
}

TEST_F(SavedGameTest, ASmallGameIsWrittenFieldByFieldBigEndian) {
  MidSeasonGame();
  // Replaces the 255-byte name so that the expected head stays short enough to spell out.
  Module1::teamname = "Zoom";
  const Bytes bytes = Write();
  // The head, spelled out: tag, race count 2, "Al", "Zoom", distance 875, money -1234, wins 3,
  // points 11, pant type 6, then team 1: "Team 1", teampoints 1, teamwins 1, cash -600,
  // "Driver 1", pant type 2, points 1, wins 1.
  const Bytes head{0x08, 'V',  'e',  'r',  's',  ' ',  '1',  '.',  '0',  0x00, 0x00, 0x00, 0x02, 0x02,
                   'A',  'l',  0x04, 'Z',  'o',  'o',  'm',  0x00, 0x00, 0x03, 0x6B, 0xFF, 0xFF, 0xFB,
                   0x2E, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x06, 0x06,
                   'T',  'e',  'a',  'm',  ' ',  '1',  0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                   0xFF, 0xFF, 0xFD, 0xA8, 0x08, 'D',  'r',  'i',  'v',  'e',  'r',  ' ',  '1',  0x00,
                   0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01};
  // Asserted first, because the range built below would run past the end of a shorter document.
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  // The tail: two seasons (monkeywon before rank), after week 7 and season 2.
  const Bytes tail{0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0x2E, 0xE0, 0, 0, 0, 3, 0, 0, 0x01, 0xF4, 0, 0, 0, 0};
  // 0x2EE0 is 12000 with rank 3, and 0x01F4 is 500 with rank 0.
  EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
  // The whole document against our own encoder of the layout.
  RawDocument expected;
  expected.g = storage::capturegame();
  // The literal head and tail pin both ends of the document; this comparison covers the teams,
  // races and results between them.
  EXPECT_EQ(bytes, Encode(expected));
  // 41 bytes of head fields, 1024 of teams, 51 + 58 of races (3 and 5 contestants: the
  // records differ in length), 4 + 20 + 18 of results, 8 of calendar, 16 of seasons.
  EXPECT_EQ(bytes.size(), 1240u);
}

TEST_F(SavedGameTest, WritingChangesNoState) {
  MidSeasonGame();
  // The unstored globals are set too, since capturegame does not cover them and only Untouched
  // would show a change.
  SetUnstored();
  const GameDocument before = storage::capturegame();
  const Untouched untouched = Untouched::Take();
  Write();
  EXPECT_EQ(storage::capturegame(), before);
  EXPECT_EQ(Untouched::Take(), untouched);
}

TEST_F(SavedGameTest, EveryStoredFieldRoundTripsIntoADifferentGame) {
  // The launch state has no races, results or seasons, so it tests loading down to bare
  // placeholders; the mid-season game tests loading filled arrays.
  for (auto game : {&LaunchState, &MidSeasonGame}) {
    game();
    const GameDocument written = storage::capturegame();
    const Bytes bytes = Write();

    OtherGame();
    SetUnstored();
    const Untouched untouched = Untouched::Take();
    storage::ReadResult r = Read(bytes);
    ASSERT_TRUE(r.ok()) << r.message;
    // Checked before the commit, so a decoding error is told apart from an error in rebuilding the
    // globals.
    EXPECT_EQ(*r.game, written);
    storage::commitgame(*r.game);
    EXPECT_EQ(storage::capturegame(), written);
    EXPECT_EQ(Untouched::Take(), untouched);
    // The arrays hold exactly the document's records behind their placeholders.
    EXPECT_EQ(Module1::someraces.Ubound(), written.numraces);
    EXPECT_EQ(Module1::results.Ubound(), static_cast<Integer>(written.results.size()));
    EXPECT_EQ(Module1::finalseason.Ubound(), written.season);
    // Writing again must give the same bytes, which shows that the commit lost nothing the layout
    // stores.
    EXPECT_EQ(Write(), bytes);
  }
}

TEST_F(SavedGameTest, ReadingMoreRacesThanTheGameHoldsAppendsRecords) {
  MidSeasonGame();
  const Bytes bytes = Write();
  // The launch state has no races beyond the placeholder, so the commit must make new records
  // here, the opposite of loading over OtherGame.
  LaunchState();
  const auto placeholder = Module1::someraces(0);
  storage::ReadResult r = Read(bytes);
  ASSERT_TRUE(r.ok());
  storage::commitgame(*r.game);
  EXPECT_EQ(Module1::someraces.Ubound(), 2);
  EXPECT_EQ(Module1::someraces(0), placeholder);
  EXPECT_EQ(Module1::someraces(2)->name, "Big Loop 3000");
  EXPECT_EQ(Module1::someraces(2)->contestants(5), 25);
}

TEST_F(SavedGameTest, BytesAfterTheLastSeasonRecordAreNotRead) {
  MidSeasonGame();
  const GameDocument written = storage::capturegame();
  Bytes bytes = Write();
  // The counts say where the document ends, so trailing bytes are no damage as long as the file
  // stays within the size bound.
  bytes.insert(bytes.end(), 100, 0xAB);
  storage::ReadResult r = Read(bytes);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(*r.game, written);
}

TEST_F(SavedGameTest, ASavedFileReadsBackThroughTheFileSystem) {
  QTemporaryDir dir;
  const fw::FolderItem file = fw::FolderItem(dir.path().toStdString()).Child("Al.pant");
  MidSeasonGame();
  const GameDocument written = storage::capturegame();
  auto out = fw::BinaryStream::Create(file);
  storage::writegame(out);
  // Closed before the file is opened again; the refused save further down shows that a stream
  // dropped without Close leaves the old file in place.
  out.Close();
  LaunchState();
  auto in = fw::BinaryStream::Open(file);
  storage::ReadResult r = storage::readgame(in);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(*r.game, written);
}

// Guards the fault where a name over 255 bytes made a document that could not be read back.
TEST_F(SavedGameTest, TheWriterRefusesWhatCouldNotBeReadBackAndWritesNothing) {
  struct Case {
    const char* what;
    void (*spoil)();
  };
  // Each entry breaks one rule in an otherwise good game. The contestant cases sit on both sides
  // of the valid range 1 to 25, and the missing race and season raise a count above the two
  // records that exist.
  const Case cases[] = {
      {"256-byte name", [] { Module1::yername = std::string(256, 'a'); }},
      {"256-byte driver", [] { Module1::compteam(9)->names = std::string(256, 'd'); }},
      {"pant type 9", [] { Module1::panttype = 9; }},
      {"team pant type -1", [] { Module1::compteam(3)->pantstype = -1; }},
      {"contestant 26", [] { Module1::someraces(1)->contestants(2) = 26; }},
      {"contestant 0", [] { Module1::someraces(1)->contestants(1) = 0; }},
      {"6 contestants", [] { Module1::someraces(1)->numcontests = 6; }},
      {"2 contestants", [] { Module1::someraces(1)->numcontests = 2; }},
      {"a missing race", [] { Module1::numraces = 3; }},
      {"a missing season", [] { Module1::season = 3; }},
      {"a nil team", [] { Module1::compteam(25) = nullptr; }},
  };
  for (const Case& c : cases) {
    // Builds the game afresh each time, so that one case's damage does not cause the next one's
    // refusal.
    MidSeasonGame();
    c.spoil();
    auto out = fw::BinaryStream::InMemory();
    EXPECT_THROW(storage::writegame(out), fw::IOException) << c.what;
    // An empty stream means the whole game is checked before the first byte goes out, not while it
    // is being written.
    EXPECT_TRUE(out.Bytes().empty()) << c.what;
  }
}

TEST_F(SavedGameTest, ARefusedSaveLeavesTheOldFileByteForByte) {
  QTemporaryDir dir;
  const fw::FolderItem file = fw::FolderItem(dir.path().toStdString()).Child("Al.pant");
  MidSeasonGame();
  SaveTo(file);
  const Bytes old = zwtest::ReadAll(file);
  Module1::teamname = std::string(300, 't');
  // The exception destroys the stream before Close is reached. The old bytes survive only if
  // Create does not empty the target file when it opens it.
  EXPECT_THROW(
      {
        auto out = fw::BinaryStream::Create(file);
        storage::writegame(out);
        out.Close();
      },
      fw::IOException);
  EXPECT_EQ(zwtest::ReadAll(file), old);
}

// A good document, spoiled by `spoil`, to be read into the mid-season game.
struct Damage {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything; they work on
  // the document passed in.
  void (*spoil)(RawDocument&);
  storage::ReadFault fault;
};

const Damage kDamages[] = {
    {"foreign tag", [](RawDocument& d) { d.tag = "Vers 1.1"; }, storage::ReadFault::kWrongTag},
    {"tag in lower case", [](RawDocument& d) { d.tag = "vers 1.0"; }, storage::ReadFault::kWrongTag},
    {"tag with a trailing blank", [](RawDocument& d) { d.tag = "Vers 1.0 "; }, storage::ReadFault::kWrongTag},
    {"empty tag", [](RawDocument& d) { d.tag = ""; }, storage::ReadFault::kWrongTag},
    {"race count far too large", [](RawDocument& d) { d.g.numraces = INT32_MAX; },
     storage::ReadFault::kDamaged},
    {"race count one too large", [](RawDocument& d) { d.g.numraces = 3; }, storage::ReadFault::kDamaged},
    {"negative race count", [](RawDocument& d) { d.g.numraces = -1; }, storage::ReadFault::kDamaged},
    {"result count far too large", [](RawDocument& d) { d.resultcount = INT32_MAX; },
     storage::ReadFault::kDamaged},
    {"negative result count", [](RawDocument& d) { d.resultcount = -1; }, storage::ReadFault::kDamaged},
    {"season far too large", [](RawDocument& d) { d.g.season = INT32_MAX; }, storage::ReadFault::kDamaged},
    {"season one too large", [](RawDocument& d) { d.g.season = 3; }, storage::ReadFault::kDamaged},
    {"negative season", [](RawDocument& d) { d.g.season = -1; }, storage::ReadFault::kDamaged},
    {"6 contestants",
     [](RawDocument& d) {
       // The list grows with the count, so the rest of the document stays aligned and only the
       // limit of 5 contestants can cause the refusal.
       d.g.races[1].numcontests = 6;
       d.g.races[1].contestants.push_back(7);
     },
     storage::ReadFault::kDamaged},
    {"-1 contestants", [](RawDocument& d) { d.g.races[0].numcontests = -1; }, storage::ReadFault::kDamaged},
    // Guards the fault where a race of 0 contestants loaded and its watched race never ended.
    {"0 contestants",
     [](RawDocument& d) {
       d.g.races[1].numcontests = 0;
       d.g.races[1].contestants.clear();
     },
     storage::ReadFault::kDamaged},
    {"2 contestants",
     [](RawDocument& d) {
       // One of three contestants is removed to match the count; the record is well formed and
       // just below the minimum of 3.
       d.g.races[0].numcontests = 2;
       d.g.races[0].contestants.pop_back();
     },
     storage::ReadFault::kDamaged},
    {"contestant 26", [](RawDocument& d) { d.g.races[0].contestants[1] = 26; }, storage::ReadFault::kDamaged},
    {"contestant -1", [](RawDocument& d) { d.g.races[1].contestants[4] = -1; }, storage::ReadFault::kDamaged},
    // Guards the fault where contestant 0 loaded and every look at the race raised NilObjectException.
    {"contestant 0 in a used slot", [](RawDocument& d) { d.g.races[1].contestants[2] = 0; },
     storage::ReadFault::kDamaged},
    {"negative race length", [](RawDocument& d) { d.g.races[1].length = -125; },
     storage::ReadFault::kDamaged},
    // Guard the fault where a valid but huge document exhausted memory.
    {"races beyond the bound",
     [](RawDocument& d) {
       // Appends copies of a good race and raises the count to match, so the bound is the only
       // rule broken.
       d.g.races.resize(storage::kMaxRaces + 1, d.g.races[0]);
       d.g.numraces = storage::kMaxRaces + 1;
     },
     storage::ReadFault::kDamaged},
    {"results beyond the bound", [](RawDocument& d) { d.g.results.resize(storage::kMaxResults + 1); },
     storage::ReadFault::kDamaged},
    {"seasons beyond the bound",
     [](RawDocument& d) {
       d.g.seasons.resize(storage::kMaxSeasons + 1);
       d.g.season = storage::kMaxSeasons + 1;
     },
     storage::ReadFault::kDamaged},
    {"player's pant type 9", [](RawDocument& d) { d.g.panttype = 9; }, storage::ReadFault::kDamaged},
    {"player's pant type -1", [](RawDocument& d) { d.g.panttype = -1; }, storage::ReadFault::kDamaged},
    {"team pant type 9", [](RawDocument& d) { d.g.teams[24].pantstype = 9; }, storage::ReadFault::kDamaged},
};

TEST_F(SavedGameTest, DamagedDocumentsAreRefusedWithAMessageAndChangeNothing) {
  for (const Damage& damage : kDamages) {
    MidSeasonGame();
    RawDocument doc;
    // The document must be captured and encoded before OtherGame replaces the globals it is taken
    // from.
    doc.g = storage::capturegame();
    damage.spoil(doc);
    const Bytes bytes = Encode(doc);

    OtherGame();
    SetUnstored();
    // Taken from the other game, so a reader that stored fields as it went, before finding the
    // damage, would be caught.
    const GameDocument before = storage::capturegame();
    const Untouched untouched = Untouched::Take();
    storage::ReadResult r = Read(bytes);
    EXPECT_FALSE(r.ok()) << damage.what;
    // The fault kind is checked as well: a foreign tag means the file is no saved game, anything
    // else means it is a damaged one.
    EXPECT_EQ(r.fault, damage.fault) << damage.what;
    EXPECT_FALSE(r.message.empty()) << damage.what;
    EXPECT_EQ(storage::capturegame(), before) << damage.what;
    EXPECT_EQ(Untouched::Take(), untouched) << damage.what;
  }
}

// The mid-season game with as many races, results and seasons as the reader takes.
RawDocument AtEveryBound() {
  MidSeasonGame();
  RawDocument doc;
  doc.g = storage::capturegame();
  // Keeps the two existing races and fills up with copies of the first. Each count is set along
  // with its list, so the document agrees with itself.
  doc.g.races.resize(storage::kMaxRaces, doc.g.races[0]);
  doc.g.numraces = storage::kMaxRaces;
  doc.g.results.resize(storage::kMaxResults, storage::ResultEntry{"Grand 250", 2, 50});
  doc.g.seasons.resize(storage::kMaxSeasons);
  doc.g.season = storage::kMaxSeasons;
  return doc;
}

TEST_F(SavedGameTest, ADocumentAtEveryBoundReadsBack) {
  const RawDocument doc = AtEveryBound();
  storage::ReadResult r = Read(Encode(doc));
  ASSERT_TRUE(r.ok()) << r.message;
  // The bounds are inclusive: exactly kMaxRaces, kMaxResults and kMaxSeasons are accepted, and one
  // more of any is refused by the damage table above.
  EXPECT_EQ(*r.game, doc.g);
}

// Guards the fault where a game read at the bounds could never be saved again once played on.
TEST_F(SavedGameTest, AGameReadAtTheBoundsStaysSaveableAsItIsPlayed) {
  RawDocument doc = AtEveryBound();
  // Moves the game to the week in which the steps below can end the season.
  doc.g.week = 20;
  storage::ReadResult r = Read(Encode(doc));
  ASSERT_TRUE(r.ok()) << r.message;
  storage::commitgame(*r.game);
  // The season's last week: the player's race, the others settled, the next season begun.
  Module1::currace = 1;
  playerrace race;
  race.paidout = 100;
  addresult(race, 2);
  // A fixed seed makes the settling of the other races the same on every run.
  fw::Random duh(7u);
  endraces(duh);
  closeseason();
  startnextseason();
  auto out = fw::BinaryStream::InMemory();
  ASSERT_NO_THROW(storage::writegame(out));
  const GameDocument played = storage::capturegame();
  // The game now holds one result and one season more than the reader accepts in a document.
  // Writing must still succeed, so the writer does not apply those two bounds.
  EXPECT_EQ(played.results.size(), std::size_t{storage::kMaxResults} + 1);
  EXPECT_EQ(played.seasons.size(), std::size_t{storage::kMaxSeasons} + 1);
  EXPECT_FALSE(out.Bytes().empty());
}

// Guards the fault where a 100 MB document was taken in whole: a file beyond the bound is
// refused before its first byte is read, however its counts look.
TEST_F(SavedGameTest, AFileLargerThanAnyGameIsRefusedUnread) {
  QTemporaryDir dir;
  const fw::FolderItem file = fw::FolderItem(dir.path().toStdString()).Child("Al.pant");
  MidSeasonGame();
  SaveTo(file);
  // The same document with bytes after its end (sparse: no disk is used).
  std::filesystem::resize_file(file.Path(), storage::kMaxDocumentBytes);
  {
    // A file of exactly the largest size is still read, with its padding ignored. The inner block
    // closes this stream before the file is resized again.
    auto in = fw::BinaryStream::Open(file);
    EXPECT_TRUE(storage::readgame(in).ok());
  }
  std::filesystem::resize_file(file.Path(), storage::kMaxDocumentBytes + 1);
  auto in = fw::BinaryStream::Open(file);
  const storage::ReadResult r = storage::readgame(in);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.fault, storage::ReadFault::kDamaged);
  // The number is 64 * 1024 * 1024 + 1, one byte over the bound.
  EXPECT_EQ(r.message, "The saved game is damaged: it is 67108865 bytes long, more than any game can hold.");
  // Position 0 shows that the size alone decided the refusal and that no byte was consumed.
  EXPECT_EQ(in.Position(), 0);
}

TEST_F(SavedGameTest, CommitRefusesAnUncheckedDocumentAndChangesNothing) {
  MidSeasonGame();
  // Altered by hand and never passed through readgame, so commitgame has to check the document
  // itself.
  GameDocument doc = storage::capturegame();
  doc.races[1].numcontests = 6;
  doc.races[1].contestants.push_back(1);
  // A valid change next to the bad race: if the commit stored fields before checking, the new name
  // would appear in the comparison below.
  doc.yername = "Changed";
  OtherGame();
  const GameDocument before = storage::capturegame();
  EXPECT_THROW(storage::commitgame(doc), fw::RuntimeException);
  EXPECT_EQ(storage::capturegame(), before);
}

TEST_F(SavedGameTest, EveryTruncationOfAGoodDocumentIsRefused) {
  MidSeasonGame();
  const Bytes bytes = Write();
  // Runs from the empty document to one byte short of the whole, so a cut falls inside each field
  // and on each boundary between fields.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    storage::ReadResult r = Read(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_FALSE(r.ok()) << "cut at " << n;
    // The tag takes 9 bytes. Cut at 8 it is incomplete and the file counts as foreign; cut at 9 it
    // is whole, and the missing rest counts as damage.
    EXPECT_EQ(r.fault, n < 9 ? storage::ReadFault::kWrongTag : storage::ReadFault::kDamaged)
        << "cut at " << n;
  }
}

TEST_F(SavedGameTest, AStringRunningPastTheEndIsRefused) {
  MidSeasonGame();
  Bytes bytes = Write();
  // The length byte of the second result's name "Grand 250" lies 42 bytes before the end;
  // claim the name runs on for 255 bytes.
  const std::size_t at = bytes.size() - (8 + 16) - 9 - 1 - 8;
  // Stops the test if the layout or the sample game changes, before some unrelated byte is
  // overwritten.
  ASSERT_EQ(bytes[at], 9);
  // Just 41 bytes follow the length byte, so a name of 255 cannot be satisfied.
  bytes[at] = 255;
  storage::ReadResult r = Read(bytes);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.fault, storage::ReadFault::kDamaged);
  EXPECT_EQ(r.message, "The saved game is damaged: it ends too early.");
}

TEST_F(SavedGameTest, MessagesSayWhy) {
  // An empty document has no tag, so it gets the message for a foreign file rather than the one
  // for damage.
  EXPECT_EQ(Read({}).message, "It is not a Zindlewick saved game.");
  MidSeasonGame();
  RawDocument doc;
  doc.g = storage::capturegame();
  // The list still has three entries, yet the message names the count, so the limit is checked
  // before the contestants are read. The message numbers races from 1, so index 0 is reported as
  // race 1.
  doc.g.races[0].numcontests = 9;
  EXPECT_EQ(Read(Encode(doc)).message,
            "The saved game is damaged: race 1 has 9 contestants; a race has 3 to 5.");
}

TEST(SuggestedFileName, IsThePlayersNameMadeSafe) {
  EXPECT_EQ(storage::suggestedfilename("Al"), "Al.pant");
  EXPECT_EQ(storage::suggestedfilename(""), "Untitled.pant");
  EXPECT_EQ(storage::suggestedfilename("a/b"), "a_b.pant");
  // The explicit length is needed because a plain literal would end at the zero byte and give just
  // "a". Both the slash and the zero byte become an underscore.
  EXPECT_EQ(storage::suggestedfilename(std::string("a\0b", 3)), "a_b.pant");
  EXPECT_EQ(storage::suggestedfilename("Zo\xC3\xAB"), "Zo\xC3\xAB.pant");
}

TEST(FileTypes1, TheDocumentTypeIsMadeOnceAndHandedOut) {
  // Holds only while nothing else in the same process has called Initialize, so a test that needs
  // the type must not run before this one.
  EXPECT_EQ(FileTypes1::zwick(), nullptr);  // nothing before start-up
  FileTypes1::Initialize();
  const auto type = FileTypes1::zwick();
  ASSERT_NE(type, nullptr);
  // Compares pointers: repeated calls must hand out the same object, not an equal copy.
  EXPECT_EQ(FileTypes1::zwick(), type);
  EXPECT_EQ(type->Name(), "Zindlewick File");
  EXPECT_EQ(type->Extensions(), ".pant");
  EXPECT_EQ(type->MacType(), "PANT");
  EXPECT_EQ(type->MacCreator(), kReverseDomainId);
  EXPECT_EQ(type->FilterString(), "Zindlewick File (*.pant)");
}

}  // namespace
