// The league rules over Module1: teams, races, pants purchases and the unwatched settlement.
#include "core/league.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/base/runtime.h"
#include "framework/base/text.h"

namespace zw {
namespace {

// Entry n of the table is element n - 1.
constexpr std::array<std::string_view, 100> kFirstNames = {
    "Bob ",         "Willy ",   "Joe ",     "Edward ",   "Peter ",   "George ",    "Paul ",    "Ringo ",
    "John ",        "Chris ",   "Deuter ",  "Jurgen ",   "Piehole ", "Larry ",     "Pat ",     "Alfred ",
    "Walter ",      "Sven ",    "Ignacio ", "Juan ",     "Jose ",    "Horace ",    "Julius ",  "Jorge ",
    "Robert ",      "Lenny ",   "Bubba ",   "Clarence ", "Pablo ",   "Alejandro ", "Ali ",     "Muhammed ",
    "Rose ",        "Liaht ",   "Jenny ",   "Farrah ",   "Alice ",   "Mary ",      "Jane ",    "Jill ",
    "Erik ",        "Judy ",    "Maria ",   "Lucius ",   "Cleo ",    "Gary ",      "Nancy ",   "Tom ",
    "Nelson ",      "Horatio ", "Buddy ",   "Darren ",   "Ornette ", "Albert ",    "Aretha ",  "Gloria ",
    "Milton ",      "Yngwie ",  "Gordon ",  "Yuri ",     "Namiko ",  "Brad ",      "Anat ",    "Zwi ",
    "Fidel ",       "Mike ",    "Lee ",     "Ron ",      "Elvis ",   "Chuck ",     "Charles ", "Royal ",
    "Alex ",        "Pete ",    "Pietro ",  "Keith ",    "Brandon ", "Noel ",      "Sabrina ", "Pantsy ",
    "Maurice ",     "Abraham ", "Tobbin ",  "Thorin ",   "Dr. ",     "Mr. ",       "Ms. ",     "Mrs. ",
    "Miss ",        "Admiral ", "General ", "MIles ",    "Sonny ",   "The ",       "El ",      "La ",
    "Reginald Q. ", "Ross ",    "Jack ",    "Doug ",
};

// Entry n of the table is element n - 1.
constexpr std::array<std::string_view, 48> kLastNames = {
    "McPantswich", "Slacks",       "Trousrz",   "Pantalobowitz", "El Pantalone", "Pantshio",
    "Shorts",      "Trouseritti",  "Pantson",   "Trouserchino",  "Pantazuli",    "MacSlackford",
    "Pantforte",   "Pantista",     "Paantani",  "Slackussen",    "Pantdressen",  "Pantski",
    "Slackski",    "Trouserovich", "Pantov",    "Slackovic",     "Pantel",       "Slackindhi",
    "Pantimana",   "Pantdjian",    "Pantchez",  "Slackler",      "Pantner",      "Pantz",
    "Pantmeister", "De Pants",     "Pantsens",  "Pantosa",       "Pantshen",     "Lepants",
    "Du Pants",    "Pantier",      "Pandt",     "Trouserman",    "O'Pants",      "O'Slackerty",
    "Pantashi",    "Pantida",      "Pantamura", "Van den Pants", "Pantowski",    "Pantsenstein",
};

// Entry n of the table is element n - 1.
constexpr std::array<std::string_view, 33> kTeamPrefixes = {
    "Team ",         "Groupo ",        "Group ",     "Imperial ",  "Royal ",   "Green ",    "Industrial ",
    "Professional ", "International ", "Local ",     "Slovakian ", "United ",  "Untied ",   "Average ",
    "Gigantic ",     "Pants!",         "National ",  "Atomic ",    "A ",       "Galactic ", "Unified ",
    "Manless ",      "Fish ",          "Orange ",    "County ",    "State ",   "Local ",    "Strange ",
    "Celebrity ",    "Certified ",     "Legalized ", "Free ",      "Plastic ",
};

// Entry n of the table is element n - 1.
constexpr std::array<std::string_view, 14> kTeamMiddles = {
    "Pants ", "Slacks ", "Pant ",    "Slack ",  "Trousers ", "Trouser ", "Pants",
    "Slacks", "Slack",   "Trousers", "Trouser", "Trousrz",   "Pants! ",  "Pant",
};

// Entry n of the table is element n - 1.
constexpr std::array<std::string_view, 20> kTeamSuffixes = {
    "Team ",
    "Motor Sports",
    "Sport",
    "Unlimited",
    "Limited",
    "Corporation ",
    "Inc.",
    "Org",
    ".com",
    "Pants!",
    "Industrial Concern",
    "Energy",
    "Manufacturing",
    "Motors",
    "Company",
    "Chemicals",
    "Industries",
    "Service",
    "Fund",
    "Laboratories",
};

// Entry n of the table is element n - 1.
constexpr std::array<std::string_view, 50> kRaceNames = {
    "Trezziltonia",
    "Simpleton",
    "Denver",
    "Thoronia",
    "Chicago",
    "Tesla Memorial",
    "Parliament",
    "Blue Jean",
    "New York Annual",
    "Potted Meat Food Product",
    "Mustache",
    "Orlando",
    "London Royal",
    "Paris Open",
    "Frankfurt",
    "Rome Invitational",
    "Mexican Mustache",
    "Tokyo",
    "Ulan Bator",
    "Ho Chi Minh City",
    "Shanghai",
    "Czech Trouser",
    "Madrid",
    "Iowa City",
    "Feed Lot",
    "Quebec to Buffalo",
    "Albuquerque",
    "California",
    "Transylvania",
    "Pensylvania 6-",
    "Ethiopian",
    "Madras",
    "North Korean",
    "Peruvian",
    "Finnish Black Metal",
    "Orkney Islands",
    "Havana",
    "Puebla Pantaloons",
    "Irregular",
    "Aztlan",
    "Moscow",
    "Sydney",
    "Mt. Fuji",
    "Frankfurt",
    "Munich",
    "Tel Aviv",
    "Cairo",
    "Liverpool",
    "Sao Paolo",
    "Delhi",
};

// Entry n (1-based, as drawn) of a name table.
template <std::size_t N>
std::string Entry(const std::array<std::string_view, N>& table, Integer n) {
  if (n < 1 || n > static_cast<Integer>(N)) throw fw::OutOfBoundsException("name table entry out of range");
  return std::string(table[static_cast<std::size_t>(n - 1)]);
}

// Pays places 1..3 of a race to the teams that took them (points and wins both ways).
void PayPlace(teams& team, const races& race, Integer place) {
  static constexpr std::array<Integer, 4> kPoints = {0, 3, 2, 1};
  team.cash = fw::Add(team.cash, race.prize(place));
  team.points = fw::Add(team.points, kPoints[static_cast<std::size_t>(place)]);
  team.teampoints = fw::Add(team.teampoints, kPoints[static_cast<std::size_t>(place)]);
  if (place == 1) {
    team.wins = fw::Add(team.wins, 1);
    team.teamwins = fw::Add(team.teamwins, 1);
  }
}

// The teams of a race's contestant slots 1..numcontests, looked up before anything changes,
// so that a damaged race raises before it has charged or paid anyone.
std::vector<teams*> Contestants(const races& race) {
  std::vector<teams*> result;
  for (Integer s = 1; s <= race.numcontests; ++s) {
    result.push_back(&fw::Deref(Module1::compteam(race.contestants(s))));
  }
  return result;
}

// Draws the first three slots of a race of n contestants and pays them in place order.
// With fewer than three contestants (only a damaged race) the redraw could never end, so the
// slots then take the places in slot order, without draws.
void DrawAndPay(fw::Random& duh, const races& race, const std::vector<teams*>& racers) {
  const Integer n = static_cast<Integer>(racers.size());
  if (n < 3) {
    for (Integer s = 1; s <= n; ++s) PayPlace(*racers[static_cast<std::size_t>(s - 1)], race, s);
    return;
  }
  const Integer a = duh.InRange(1, n);
  PayPlace(*racers[static_cast<std::size_t>(a - 1)], race, 1);
  Integer b = duh.InRange(1, n);
  while (b == a) b = duh.InRange(1, n);
  PayPlace(*racers[static_cast<std::size_t>(b - 1)], race, 2);
  Integer c = duh.InRange(1, n);
  while (c == a || c == b) c = duh.InRange(1, n);
  PayPlace(*racers[static_cast<std::size_t>(c - 1)], race, 3);
}

}  // namespace

void secopenrecords() {
  Module1::currace = 0;
  for (Integer i = 1; i <= 25; ++i) Module1::compteam(i) = std::make_shared<teams>();
  // Every slot, 0 included: after a shuffle slot 0 may hold a team, and a later week would
  // then deal that team to two races.
  for (Integer i = 0; i <= 25; ++i) Module1::placeinrace(i) = i;
  Module1::comcounter = 0;
  Module1::results.Append(std::make_shared<finits>());
  Module1::someraces.Append(std::make_shared<races>());
  Module1::finalseason.Append(std::make_shared<seizing>());
}

std::string defineteamnames(fw::Random& duh) {
  const Integer p = duh.InRange(1, 35);
  std::string name = p <= 33 ? Entry(kTeamPrefixes, p) : std::string();
  name += Entry(kTeamMiddles, duh.InRange(1, 14));
  name += Entry(kTeamSuffixes, duh.InRange(1, 20));
  return name;
}

std::string definenames(fw::Random& duh) { return Entry(kFirstNames, duh.InRange(1, 100)); }

std::string definelastname(fw::Random& duh) { return Entry(kLastNames, duh.InRange(1, 48)); }

void newteams(fw::Random& duh) {
  for (Integer i = 1; i <= 25; ++i) {
    teams& team = fw::Deref(Module1::compteam(i));
    team.cash = 100;
    if (i == 1) {
      team.teamname = "Trezzilont Industries";
      team.names = "Trezzilont";
    } else {
      // Redrawn until it differs from every team already named in this call.
      std::string name;
      bool taken = true;
      while (taken) {
        name = defineteamnames(duh);
        taken = false;
        for (Integer j = 1; j < i && !taken; ++j) taken = fw::Deref(Module1::compteam(j)).teamname == name;
      }
      team.teamname = name;
      std::string first = definenames(duh);
      team.names = first + definelastname(duh);
    }
    team.points = 0;
    team.wins = 0;
    const Integer x = duh.InRange(1, 15);
    team.pantstype = (x == 1 || x == 2) ? x : 1;
    team.teamwins = 0;
    team.teampoints = 0;
  }
  fw::Deref(Module1::compteam(1)).pantstype = 3;
}

std::string defineracename(fw::Random& duh) { return Entry(kRaceNames, duh.InRange(1, 50)); }

void newrace(fw::Random& duh) {
  Module1::numraces = fw::Add(Module1::numraces, 1);
  Module1::someraces.Append(std::make_shared<races>());
  races& race = fw::Deref(Module1::someraces(Module1::numraces));

  // No two races of a week share a base name: compared with the start of each earlier name.
  std::string base;
  bool taken = true;
  while (taken) {
    base = defineracename(duh);
    taken = false;
    for (Integer i = 1; i < Module1::numraces && !taken; ++i) {
      taken = fw::Left(fw::Deref(Module1::someraces(i)).name, fw::Len(base)) == base;
    }
  }

  Integer k = duh.InRange(1, 24);
  race.length = 125 * k;
  race.name = base + " " + fw::Str(race.length);
  race.numcontests = Module1::comcounter < 20 ? duh.InRange(3, 5) : duh.InRange(3, 25 - Module1::comcounter);
  if (race.numcontests > 3) k *= race.numcontests;
  if (race.length > 1000) k += duh.InRange(0, 5);
  race.prize(1) = 10 * k;
  race.prize(2) = 5 * k;
  race.prize(3) = 2 * k;
  race.cost = k;

  // A slot holding 0 stands for the number the shuffle put into slot 0.
  for (Integer i = 1; i <= race.numcontests; ++i) {
    Module1::comcounter = fw::Add(Module1::comcounter, 1);
    const Integer t = Module1::placeinrace(Module1::comcounter);
    race.contestants(i) = t != 0 ? t : Module1::placeinrace(0);
  }
}

void dealweek(fw::Random& duh) {
  do {
    newrace(duh);
  } while (Module1::comcounter <= 20);
}

void newgamestuff(fw::Random& duh) {
  Module1::numraces = 0;
  Module1::comcounter = 0;
  Module1::week = 1;
  Module1::season = 1;
  Module1::finalseason.Redim(0);
  Module1::finalseason.Append(std::make_shared<seizing>());
  seizing& first = fw::Deref(Module1::finalseason(Module1::finalseason.Ubound()));
  first.monkeywon = 0;
  first.rank = 0;
  Module1::placeinrace.Shuffle();
  Module1::someraces.Redim(0);
  dealweek(duh);
}

void buysomebetterpants(fw::Random& duh, Integer i) {
  teams& team = fw::Deref(Module1::compteam(i));
  if (duh.InRange(0, 100) <= 90) return;
  const Integer c = team.cash;
  const Integer t = team.pantstype;
  const bool low = t < 3 || t == 6;  // types 1, 2 and 6: the bottom of the price ladder

  // The row of the team's band and type: the further draw's bounds and threshold (none when
  // hi is 0), the price and the new type. A price of 0 means no row applies.
  struct Row {
    Integer hi = 0, above = 0, price = 0, type = 0;
  } row;
  if (c >= 300 && c <= 999) {
    if (t == 1) row = {100, 60, 300, 2};
  } else if (c >= 1000 && c <= 1999) {
    row = {1000, 995, 1000, 6};
  } else if (c >= 2000 && c <= 4999) {
    if (low) row = {100, 20, 2000, 4};
  } else if (c >= 5000 && c <= 7999) {
    if (low) row = {100, 10, 5000, 7};
    if (t == 4) row = {100, 60, 5000, 7};
  } else if (c >= 8000 && c <= 9999) {
    if (low) row = {0, 0, 8000, 5};
    if (t == 4) row = {100, 30, 8000, 5};
    if (t == 7) row = {100, 90, 8000, 5};
  } else if (c >= 10000 && c <= 14999) {
    if (t != 3 && t != 8) row = {100, 10, 10000, 8};
  } else if (c >= 15000) {
    if (t != 3) row = {100, 50, 15000, 3};
  }
  if (row.price == 0) return;
  if (row.hi != 0 && duh.InRange(0, row.hi) <= row.above) return;
  team.cash = fw::Sub(team.cash, row.price);
  team.pantstype = row.type;
}

void randomwinners(fw::Random& duh, Integer r) {
  const races& race = fw::Deref(Module1::someraces(r));
  const std::vector<teams*> racers = Contestants(race);
  for (teams* team : racers) team->cash = fw::Sub(team->cash, race.cost);
  DrawAndPay(duh, race, racers);
}

void diffpayout(fw::Random& duh, Integer r) {
  const races& race = fw::Deref(Module1::someraces(r));
  DrawAndPay(duh, race, Contestants(race));
}

void removeplayersrace() {
  // With no race picked (currace outside the week) nothing is removed, so the placeholder at
  // index 0 always stays.
  if (Module1::currace >= 1 && Module1::currace <= Module1::numraces &&
      Module1::currace <= Module1::someraces.Ubound()) {
    Module1::someraces.Remove(Module1::currace);
    Module1::numraces = fw::Sub(Module1::numraces, 1);
  }
}

void nextweek(fw::Random& duh) {
  // The week's races go from the last down to the first; the placeholder at index 0 stays.
  for (Integer r = Module1::someraces.Ubound(); r >= 1; --r) Module1::someraces.Remove(r);
  Module1::numraces = 0;
  dealweek(duh);
  for (Integer i = 1; i <= 25; ++i) {
    if (fw::Deref(Module1::compteam(i)).cash > 299) buysomebetterpants(duh, i);
  }
  Module1::week = fw::Add(Module1::week, 1);
}

void endraces(fw::Random& duh) {
  // The player's race leaves the list first.
  removeplayersrace();
  Module1::comcounter = 0;
  Module1::placeinrace.Shuffle();
  for (Integer r = 1; r <= Module1::numraces; ++r) randomwinners(duh, r);
  nextweek(duh);
}

}  // namespace zw
