// The week's rollover and the season's end over Module1.
#include "hub/season.h"

#include <algorithm>
#include <array>

#include "core/league.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"

namespace zw {

namespace {

// Turns the league over at the end of a week and of a season, working directly on the shared state
// in Module1. The season end has two halves. closeseason ranks and pays through determineranking
// and builds the message, and startnextseason then clears the points. The order matters, because
// the ranking needs the old points and the record of the old season number.
constexpr Integer kTeams = 25;
constexpr std::array<Integer, 3> kSeasonPrizes{1000, 500, 100};

}  // namespace

void endsimples(fw::Random& duh) {
  // The player's race leaves first.
  removeplayersrace();
  Module1::comcounter = 0;
  Module1::placeinrace.Shuffle();
  nextweek(duh);
}

Integer determineranking() {
  struct entry {
    Integer who;  // 0 the player, 1..25 a computer team
    Integer points;
  };
  std::array<entry, kTeams + 1> order{};
  order[0] = {0, Module1::pointz};
  for (Integer i = 1; i <= kTeams; ++i) order[i] = {i, fw::Deref(Module1::compteam(i)).points};
  // Equal points keep the order "player, then teams 1 to 25".
  std::stable_sort(order.begin(), order.end(),
                   [](const entry& a, const entry& b) { return a.points > b.points; });

  Integer rank = 0;
  for (Integer pos = 0; pos <= kTeams; ++pos) {
    if (order[pos].who == 0) rank = pos + 1;
  }
  // Prizes go by position, not by score, so a tie splits them: with the player and team 7 both on
  // 40 points at the top, the player gets 1000 and team 7 gets 500.
  for (std::size_t pos = 0; pos < kSeasonPrizes.size(); ++pos) {
    const Integer prize = kSeasonPrizes[pos];
    if (order[pos].who == 0) {
      Module1::money = fw::Add(Module1::money, prize);
    } else {
      teams& team = fw::Deref(Module1::compteam(order[pos].who));
      team.cash = fw::Add(team.cash, prize);
    }
  }
  return rank;
}

std::string seasonprizeline(Integer rank) {
  switch (rank) {
    case 1:
      return "Earning you a $1000 Prize!";
    case 2:
      return "Earning you a $500 Prize!";
    case 3:
      return "Earning you a $100 Prize!";
    default:
      return "Congratulations!";
  }
}

seasonnotice closeseason() {
  // This call also pays the prizes, so closing the same season twice would pay twice.
  const Integer rank = determineranking();
  seizing& record = fw::Deref(Module1::finalseason(Module1::season));
  record.rank = rank;
  seasonnotice notice;
  notice.message = "Season " + fw::Str(Module1::season) + " is over!";
  notice.explanation =
      "You finished ranked #" + fw::Str(record.rank) + " overall... " + seasonprizeline(rank);
  return notice;
}

void startnextseason() {
  Module1::week = 1;
  Module1::season = fw::Add(Module1::season, 1);
  // Season n uses record n, so one record is appended for each step of the season number. Cash is
  // left alone and carries over.
  Module1::finalseason.Append(std::make_shared<seizing>());
  seizing& record = fw::Deref(Module1::finalseason(Module1::season));
  record.rank = 0;
  record.monkeywon = 0;
  Module1::pointz = 0;
  Module1::winz = 0;
  for (Integer i = 1; i <= kTeams; ++i) {
    teams& team = fw::Deref(Module1::compteam(i));
    team.points = 0;
    team.teampoints = 0;
    team.teamwins = 0;
    team.wins = 0;
  }
}

}  // namespace zw
