// The saved-game document: fields in stream order, integers big-endian through BinaryStream.
#include "storage/savedgame.h"

#include <exception>

#include "framework/base/text.h"

namespace zw::storage {

namespace {

// The fewest bytes a record can take: used to refuse counts the rest of a file cannot hold
// before anything is allocated.
constexpr std::int64_t kMinRaceBytes = 1 + 4 + 4 + 3 * 4 + 4;
// An empty string still takes its length byte, so a result is at least 1 + 4 + 4 = 9 bytes.
constexpr std::int64_t kMinResultBytes = 1 + 4 + 4;
constexpr std::int64_t kSeasonBytes = 4 + 4;
// The length of a Pascal string is held in one byte, which can count no further than 255.
constexpr std::size_t kMaxStringBytes = 255;

// The largest document the bounds allow, every string at its longest.
constexpr std::int64_t kLongString = 1 + kMaxStringBytes;
// The terms follow the stream order. The results dominate: 200000 times 264 bytes is 52800000 of
// the 52924204 in total, against a limit of 67108864.
constexpr std::int64_t kLargestDocument =
    kLongString + 4 + 2 * kLongString + 5 * 4 + kTeamCount * (2 * kLongString + 6 * 4) +
    kMaxRaces * (kLongString + 4 + 4 + kMaxContestants * 4 + 3 * 4 + 4) + 4 +
    std::int64_t{kMaxResults} * (kLongString + 4 + 4) + 4 + 4 + kMaxSeasons * kSeasonBytes;
// Raising a bound too far stops the build here: 15000 seasons would allow 300000 results, 79200000
// bytes, and the reader would refuse such a file by its length alone.
static_assert(kLargestDocument <= kMaxDocumentBytes, "a document within the bounds must be readable");

// A damaged document, caught by readgame.
struct Damaged {
  // A phrase without a capital or full stop, since readgame puts it between "The saved game is
  // damaged: " and ".".
  std::string reason;
};

// Reads the fields of a document, raising Damaged when the data ends before a field does.
class FieldReader {
 public:
  // Keeps a reference only, so the stream must outlive the reader. Reading goes on from wherever
  // the stream stands, which is just behind the tag when readgame calls DecodeGame.
  explicit FieldReader(fw::BinaryStream& in) : in_(in) {}
  // The end of the data shows only after the read, so the value is held back until ReadPastEnd has
  // been asked; a cut-off integer never reaches the document.
  Integer Int() {
    const Integer v = in_.ReadInt32();
    if (in_.ReadPastEnd()) throw Damaged{"it ends too early"};
    return v;
  }
  std::string Str() {
    std::string s = in_.ReadPString();
    if (in_.ReadPastEnd()) throw Damaged{"it ends too early"};
    return s;
  }
  // A count of at most `max` records of at least `minBytes` each, checked against the bytes
  // left before anything is allocated for them.
  void CheckCount(Integer n, const std::string& what, std::int64_t minBytes, Integer max) {
    // Negative counts must go first: they would pass both tests below and then become huge sizes
    // in the caller's resize.
    if (n < 0) throw Damaged{"it counts " + fw::Str(n) + " " + what};
    if (n > max)
      throw Damaged{"it counts " + fw::Str(n) + " " + what + "; a game holds at most " + fw::Str(max)};
    // Multiplied in 64 bits so that the product cannot overflow. Three races need at least 3 * 25
    // = 75 bytes, so with 74 left the count is refused.
    if (static_cast<std::int64_t>(n) * minBytes > in_.Remaining())
      throw Damaged{"it counts " + fw::Str(n) + " " + what + ", more than the file holds"};
  }

 private:
  fw::BinaryStream& in_;
};

// Returns an empty string when the length is fine, the convention checkgame builds on. Bytes are
// counted, not characters, so accented letters may use up the limit sooner.
std::string CheckString(const std::string& s, const std::string& what) {
  if (s.size() > kMaxStringBytes)
    return what + " is " + std::to_string(s.size()) + " bytes long; at most 255 bytes fit";
  return {};
}

std::string CheckPantType(Integer type, const std::string& whose) {
  if (type < 0 || type > kMaxPantType) return whose + " pant type " + fw::Str(type) + " is not one of 0 to 8";
  return {};
}

// Shared by DecodeGame and checkgame, so that the same fault reads the same from either.
std::string ContestantsFault(const std::string& race, Integer numcontests) {
  return race + " has " + fw::Str(numcontests) + " contestants; a race has 3 to 5";
}

// Reads fields 2 to 16 of a document.
GameDocument DecodeGame(fw::BinaryStream& in) {
  // The order of the reads below is the file format and must match encodegame field for field.
  // Values that size nothing, such as pant types and team numbers, are left for checkgame to
  // judge.
  FieldReader r(in);
  GameDocument g;
  // The race count stands near the front of the document, but the races come after the 25 teams.
  // It is therefore checked only at the races, where the bytes left are those that must hold them.
  g.numraces = r.Int();
  g.yername = r.Str();
  g.teamname = r.Str();
  g.score = r.Int();
  g.money = r.Int();
  g.winz = r.Int();
  g.pointz = r.Int();
  g.panttype = r.Int();
  for (TeamEntry& t : g.teams) {
    t.teamname = r.Str();
    t.teampoints = r.Int();
    t.teamwins = r.Int();
    t.cash = r.Int();
    t.names = r.Str();
    t.pantstype = r.Int();
    t.points = r.Int();
    t.wins = r.Int();
  }
  r.CheckCount(g.numraces, "races", kMinRaceBytes, kMaxRaces);
  g.races.resize(static_cast<std::size_t>(g.numraces));
  for (std::size_t i = 0; i < g.races.size(); ++i) {
    RaceEntry& race = g.races[i];
    race.name = r.Str();
    race.length = r.Int();
    race.numcontests = r.Int();
    if (race.numcontests < kMinContestants || race.numcontests > kMaxContestants)
      throw Damaged{ContestantsFault("race " + std::to_string(i + 1), race.numcontests)};
    // The count has to be within 3 to 5 by now, because it sizes this vector; checkgame would come
    // too late.
    race.contestants.resize(static_cast<std::size_t>(race.numcontests));
    for (Integer& c : race.contestants) c = r.Int();
    for (Integer& p : race.prize) p = r.Int();
    race.cost = r.Int();
  }
  // The document struct has no field for this count: the size of the results vector carries it
  // from here on.
  const Integer resultcount = r.Int();
  r.CheckCount(resultcount, "results", kMinResultBytes, kMaxResults);
  g.results.resize(static_cast<std::size_t>(resultcount));
  for (ResultEntry& result : g.results) {
    result.name = r.Str();
    result.place = r.Int();
    result.prize = r.Int();
  }
  g.week = r.Int();
  g.season = r.Int();
  // The season number doubles as the count of season records, so it is bounded like a count.
  r.CheckCount(g.season, "seasons", kSeasonBytes, kMaxSeasons);
  g.seasons.resize(static_cast<std::size_t>(g.season));
  for (SeasonEntry& s : g.seasons) {
    s.monkeywon = r.Int();
    s.rank = r.Int();
  }
  return g;
}

}  // namespace

// Copies from arrays that count from 1 into containers that count from 0, so compteam(1) lands in
// teams[0]. Slot 0 of each array is skipped. Nothing is checked for range here; that is left to
// encodegame.
GameDocument capturegame() {
  using namespace Module1;
  GameDocument g;
  g.numraces = numraces;
  g.yername = yername;
  g.teamname = teamname;
  g.score = score;
  g.money = money;
  g.winz = winz;
  g.pointz = pointz;
  g.panttype = panttype;
  for (Integer i = 1; i <= kTeamCount; ++i) {
    const teams& t = fw::Deref(compteam(i));
    g.teams[static_cast<std::size_t>(i - 1)] =
        TeamEntry{t.teamname, t.teampoints, t.teamwins, t.cash, t.names, t.pantstype, t.points, t.wins};
  }
  // The loop follows numraces, not the array's upper bound, so that the count written and the
  // records held agree.
  for (Integer i = 1; i <= numraces; ++i) {
    const races& race = fw::Deref(someraces(i));
    RaceEntry e;
    e.name = race.name;
    e.length = race.length;
    e.numcontests = race.numcontests;
    for (Integer c = 1; c <= race.numcontests; ++c) e.contestants.push_back(race.contestants(c));
    for (Integer p = 1; p <= 3; ++p) e.prize[static_cast<std::size_t>(p - 1)] = race.prize(p);
    e.cost = race.cost;
    g.races.push_back(std::move(e));
  }
  // No global counts the results, so the array's own upper bound does; with only the placeholder
  // at index 0 it is 0 and nothing is copied.
  for (Integer i = 1; i <= results.Ubound(); ++i) {
    const finits& f = fw::Deref(results(i));
    g.results.push_back(ResultEntry{f.name, f.place, f.prize});
  }
  g.week = week;
  g.season = season;
  for (Integer i = 1; i <= season; ++i) {
    const seizing& s = fw::Deref(finalseason(i));
    g.seasons.push_back(SeasonEntry{s.monkeywon, s.rank});
  }
  return g;
}

// Runs on both sides: before writing in encodegame, after reading in readgame, and again in
// commitgame. A new rule here therefore also makes existing files that break it unreadable.
std::string checkgame(const GameDocument& g) {
  std::string why;
  // Keeps the first reason and drops later ones. The checks do not stop at a fault, so each must
  // be able to run on a document that already failed another.
  auto first = [&why](std::string reason) {
    if (why.empty()) why = std::move(reason);
  };
  first(CheckString(g.yername, "the player's name"));
  first(CheckString(g.teamname, "the team name"));
  first(CheckPantType(g.panttype, "the player's"));
  for (std::size_t i = 0; i < g.teams.size(); ++i) {
    const std::string team = "team " + std::to_string(i + 1);
    first(CheckString(g.teams[i].teamname, "the name of " + team));
    first(CheckString(g.teams[i].names, "the driver of " + team));
    first(CheckPantType(g.teams[i].pantstype, team + "'s"));
  }
  // The negative test comes before the conversion to an unsigned size, which would turn -1 into a
  // huge number.
  if (g.numraces < 0 || static_cast<std::size_t>(g.numraces) != g.races.size())
    first("it counts " + fw::Str(g.numraces) + " races but holds " + std::to_string(g.races.size()));
  for (std::size_t i = 0; i < g.races.size(); ++i) {
    const RaceEntry& race = g.races[i];
    const std::string name = "race " + std::to_string(i + 1);
    first(CheckString(race.name, "the name of " + name));
    // A racer's distance starts at 0 and only grows: a race shorter than that never ends.
    if (race.length < 0) first(name + " is " + fw::Str(race.length) + " long");
    // The game deals 3 to 5; a race of fewer could never fill its three places.
    if (race.numcontests < kMinContestants || race.numcontests > kMaxContestants ||
        static_cast<std::size_t>(race.numcontests) != race.contestants.size())
      first(ContestantsFault(name, race.numcontests));
    // Every contestant is looked up as a team record: 0 would find the nil slot 0.
    for (Integer c : race.contestants)
      if (c < 1 || c > kTeamCount) first(name + " names team " + fw::Str(c) + "; teams are 1 to 25");
  }
  for (std::size_t i = 0; i < g.results.size(); ++i)
    first(CheckString(g.results[i].name, "the name of result " + std::to_string(i + 1)));
  if (g.season < 0 || static_cast<std::size_t>(g.season) != g.seasons.size())
    first("its season is " + fw::Str(g.season) + " but it holds " + std::to_string(g.seasons.size()) +
          " seasons");
  return why;
}

// The check comes before the first write, so a refused game puts no byte into the stream. It also
// ensures that the counts written match the records that follow them.
void encodegame(fw::BinaryStream& out, const GameDocument& g) {
  if (const std::string why = checkgame(g); !why.empty())
    throw fw::IOException("the game cannot be saved: " + why);
  out.WritePString(kVersionTag);
  // Written ahead of the teams, as DecodeGame expects; no second count precedes the races.
  out.WriteInt32(g.numraces);
  out.WritePString(g.yername);
  out.WritePString(g.teamname);
  out.WriteInt32(g.score);
  out.WriteInt32(g.money);
  out.WriteInt32(g.winz);
  out.WriteInt32(g.pointz);
  out.WriteInt32(g.panttype);
  for (const TeamEntry& t : g.teams) {
    out.WritePString(t.teamname);
    out.WriteInt32(t.teampoints);
    out.WriteInt32(t.teamwins);
    out.WriteInt32(t.cash);
    out.WritePString(t.names);
    out.WriteInt32(t.pantstype);
    out.WriteInt32(t.points);
    out.WriteInt32(t.wins);
  }
  for (const RaceEntry& race : g.races) {
    out.WritePString(race.name);
    out.WriteInt32(race.length);
    out.WriteInt32(race.numcontests);
    // Exactly numcontests values, as checkgame compared the two; one more or less would shift
    // every later field for the reader.
    for (Integer c : race.contestants) out.WriteInt32(c);
    for (Integer p : race.prize) out.WriteInt32(p);
    out.WriteInt32(race.cost);
  }
  // Taken from the vector itself, so this count cannot disagree with the records after it.
  out.WriteInt32(static_cast<Integer>(g.results.size()));
  for (const ResultEntry& result : g.results) {
    out.WritePString(result.name);
    out.WriteInt32(result.place);
    out.WriteInt32(result.prize);
  }
  out.WriteInt32(g.week);
  out.WriteInt32(g.season);
  for (const SeasonEntry& s : g.seasons) {
    out.WriteInt32(s.monkeywon);
    out.WriteInt32(s.rank);
  }
}

void writegame(fw::BinaryStream& out) {
  GameDocument g;
  try {
    g = capturegame();
  } catch (const std::exception& e) {
    // Turns a failure to capture, such as a nil record, into the one exception type that callers
    // of writegame have to expect.
    throw fw::IOException(std::string("the game cannot be saved: ") + e.what());
  }
  // Stays outside the try block: encodegame already puts "the game cannot be saved: " before its
  // reason, and catching it above would say so twice.
  encodegame(out, g);
}

// Moves the stream past the tag, so the next read gets the field after it. A string cut short
// counts as a wrong tag, even if the part read happened to match.
bool readtag(fw::BinaryStream& in) {
  const std::string tag = in.ReadPString();
  return !in.ReadPastEnd() && tag == kVersionTag;
}

// Reports a bad document through the result instead of raising. Only Damaged is caught, so any
// other exception from the stream reaches the caller.
ReadResult readgame(fw::BinaryStream& in) {
  ReadResult result;
  if (in.Length() > kMaxDocumentBytes) {
    result.fault = ReadFault::kDamaged;
    result.message = "The saved game is damaged: it is " + std::to_string(in.Length()) +
                     " bytes long, more than any game can hold.";
    return result;
  }
  if (!readtag(in)) {
    result.fault = ReadFault::kWrongTag;
    result.message = "It is not a Zindlewick saved game.";
    return result;
  }
  try {
    GameDocument g = DecodeGame(in);
    // Well-formed data may still hold values no game can use, such as a contestant 0 or pant type
    // 9. Throwing Damaged here lets both kinds of fault share one message.
    if (const std::string why = checkgame(g); !why.empty()) throw Damaged{why};
    // Set only after decoding and checking have both passed, so ok() means a checked document.
    result.game = std::move(g);
  } catch (const Damaged& d) {
    result.fault = ReadFault::kDamaged;
    result.message = "The saved game is damaged: " + d.reason + ".";
  }
  return result;
}

void commitgame(const GameDocument& g) {
  using namespace Module1;
  // Has to stay ahead of every change to Module1, so that a refused document leaves the running
  // game whole.
  if (const std::string why = checkgame(g); !why.empty()) throw fw::RuntimeException("commitgame: " + why);
  // The launch state the document is read into: 25 team records and three placeholders.
  if (compteam.Ubound() < kTeamCount) compteam.Redim(kTeamCount);
  // An upper bound below 0 means an empty array. The placeholder fills index 0, so that the first
  // real record lands at index 1.
  if (someraces.Ubound() < 0) someraces.Append(std::make_shared<races>());
  if (results.Ubound() < 0) results.Append(std::make_shared<finits>());
  if (finalseason.Ubound() < 0) finalseason.Append(std::make_shared<seizing>());

  numraces = g.numraces;
  yername = g.yername;
  teamname = g.teamname;
  score = g.score;
  money = g.money;
  winz = g.winz;
  pointz = g.pointz;
  panttype = g.panttype;

  for (Integer i = 1; i <= kTeamCount; ++i) {
    // An existing record is refilled in place rather than replaced, so whoever shares the pointer
    // sees the loaded values. Only a nil slot gets a new record.
    if (!compteam(i)) compteam(i) = std::make_shared<teams>();
    teams& t = *compteam(i);
    const TeamEntry& e = g.teams[static_cast<std::size_t>(i - 1)];
    t.teamname = e.teamname;
    t.teampoints = e.teampoints;
    t.teamwins = e.teamwins;
    t.cash = e.cash;
    t.names = e.names;
    t.pantstype = e.pantstype;
    t.points = e.points;
    t.wins = e.wins;
  }

  // Race records are reused where they exist; contestant slots after numcontests keep what
  // they held, as no one reads them.
  for (Integer i = 1; i <= numraces; ++i) {
    // One Append is enough: i rises by one from 1, and slot i - 1 is there from the placeholder or
    // the previous round.
    if (someraces.Ubound() < i) someraces.Append(std::make_shared<races>());
    if (!someraces(i)) someraces(i) = std::make_shared<races>();
    races& race = *someraces(i);
    const RaceEntry& e = g.races[static_cast<std::size_t>(i - 1)];
    race.name = e.name;
    race.length = e.length;
    race.numcontests = e.numcontests;
    for (Integer c = 1; c <= e.numcontests; ++c)
      race.contestants(c) = e.contestants[static_cast<std::size_t>(c - 1)];
    for (Integer p = 1; p <= 3; ++p) race.prize(p) = e.prize[static_cast<std::size_t>(p - 1)];
    race.cost = e.cost;
  }
  // Cuts off races left from the game before: with 8 held and 5 loaded, records 6 to 8 go.
  someraces.Redim(numraces);

  // Leaves just the placeholder at index 0, so the appended results start at index 1 in document
  // order.
  results.Redim(0);
  for (const ResultEntry& e : g.results) {
    auto f = std::make_shared<finits>();
    f->name = e.name;
    f->place = e.place;
    f->prize = e.prize;
    results.Append(std::move(f));
  }

  week = g.week;
  // Must equal the number of records appended below, because capturegame later reads finalseason
  // from 1 to season; checkgame has compared the two.
  season = g.season;

  finalseason.Redim(0);
  for (const SeasonEntry& e : g.seasons) {
    auto s = std::make_shared<seizing>();
    s->monkeywon = e.monkeywon;
    s->rank = e.rank;
    finalseason.Append(std::move(s));
  }
}

// Replaces byte for byte, so "A/B" gives "A_B.pant". A slash would be taken as a folder separator,
// and a NUL would end the name early in C-style file calls. Other characters stay as typed.
std::string suggestedfilename(const std::string& yername) {
  if (yername.empty()) return "Untitled.pant";
  std::string name = yername;
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  return name + ".pant";
}

}  // namespace zw::storage
