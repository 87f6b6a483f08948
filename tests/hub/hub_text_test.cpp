// Tests of the hub's rules: the manager's and the race sheet's texts, the standings' comparison,
// the race entry fee and the pants shop's enabling, summary and purchase.
#include "hub/hub_text.h"

#include <gtest/gtest.h>

#include "core/league_fixture.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

// For the tests that change teams and races: LeagueTest supplies Team and AddRace. Tests of
// functions that depend only on their arguments use plain TEST.
class HubRules : public zwtest::LeagueTest {};

TEST(HubText, PantNamesAndTags) {
  const struct {
    Integer t;
    const char* name;
    const char* tag;
  } cases[] = {{0, "", ""},
               {1, "Basic", "Regular"},
               {2, "Jeans", "XL Value"},
               {3, "Fancy", "Size 3-15"},
               {4, "Fightin'", "Extra Large 3's"},
               {5, "Fire-Proof", "Doubled Evens"},
               {6, "Army", "Size 1-6"},
               {7, "Plaid", "Double in Size!"},
               {8, "Work", "One Smaller Size"},
               {9, "", ""},
               {-1, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(zw::pantname(c.t), c.name) << c.t;
    EXPECT_EQ(zw::panttag(c.t), c.tag) << c.t;
  }
}

TEST(HubText, WeekLine) {
  // Weeks left is 20 minus the week, so week 3 leaves 17. Week 19 switches to the singular, and
  // week 20 has its own wording instead of a zero.
  const struct {
    Integer week, season;
    const char* text;
  } cases[] = {{1, 1, "Week 1: Season 1 (19 weeks left)"},
               {3, 2, "Week 3: Season 2 (17 weeks left)"},
               {18, 2, "Week 18: Season 2 (2 weeks left)"},
               {19, 2, "Week 19: Season 2 (1 week left)"},
               {20, 2, "Week 20: Season 2 (Last Week!)"}};
  for (const auto& c : cases) EXPECT_EQ(zw::weekline(c.week, c.season), c.text);
}

TEST(HubText, SeasonRows) {
  zw::seizing first;
  first.rank = 3;
  first.monkeywon = 300;
  EXPECT_EQ(zw::seasonrow(1, 2, 3, &first), "Season 1 -- Ranked: 3 -- Won: $300");
  // Unlike the week line, this row has no special text for the last week: week 20 reads "0 week
  // left", in the singular.
  const struct {
    Integer week;
    const char* text;
  } ongoing[] = {{3, "Season 2 -- Ongoing... 17 weeks left"},
                 {18, "Season 2 -- Ongoing... 2 weeks left"},
                 {19, "Season 2 -- Ongoing... 1 week left"},
                 {20, "Season 2 -- Ongoing... 0 week left"}};
  // The row's season equals the current one, so it is shown as ongoing and needs no record; null
  // is a normal argument here.
  for (const auto& c : ongoing) EXPECT_EQ(zw::seasonrow(2, 2, c.week, nullptr), c.text);
  // A season record missing from a damaged game reads as zeros instead of faulting.
  EXPECT_EQ(zw::seasonrow(1, 2, 3, nullptr), "Season 1 -- Ranked: 0 -- Won: $0");
}

TEST(HubText, CashLine) {
  // Thousands are grouped by commas, and a minus sign comes after the dollar sign. The largest
  // case still fits a 32-bit integer.
  const struct {
    Integer money;
    const char* text;
  } cases[] = {{15000, "Cash: $15,000"},
               {0, "Cash: $0"},
               {-1234, "Cash: $-1,234"},
               {999, "Cash: $999"},
               {2000000000, "Cash: $2,000,000,000"}};
  for (const auto& c : cases) EXPECT_EQ(zw::cashline(c.money), c.text);
}

TEST(HubText, RaceRowCountsPrizesOneToThree) {
  zw::races r;
  r.name = "Dust Bowl 1500";
  // Slot 0 is filled to prove that it is left out: the row shows 100 + 50 + 25 = 175, where
  // counting it would give 1174.
  r.prize(0) = 999;
  r.prize(1) = 100;
  r.prize(2) = 50;
  r.prize(3) = 25;
  r.numcontests = 4;
  r.cost = 20;
  EXPECT_EQ(zw::racerow(r), "Dust Bowl 1500 ($175  4 racers) : Entry Cost: $20");
}

TEST_F(HubRules, Standings) {
  Module1::yername = "Ann";
  Module1::teamname = "Ann's Team";
  Module1::panttype = 0;
  Module1::winz = 2;
  Module1::pointz = 9;
  Module1::money = 15000;
  // The pants type 0 gives an empty name, but its column stays, so later columns keep their
  // places. Money is plain digits here, without the cash line's commas.
  EXPECT_EQ(zw::playerstanding(), (std::vector<std::string>{"Ann", "Ann's Team", "", "2", "9", "15000"}));
  zw::teams& t = Team(4);
  t.names = "Bob Smith";
  t.teamname = "Smithworks";
  t.pantstype = 2;
  t.wins = 1;
  t.points = 5;
  // These differ from wins and points on purpose of the check: the row must show 1 and 5, so
  // picking the team totals instead would fail.
  t.teamwins = 7;
  t.teampoints = 70;
  t.cash = -50;
  EXPECT_EQ(zw::teamstanding(t),
            (std::vector<std::string>{"Bob Smith", "Smithworks", "Jeans", "1", "5", "-50"}));
}

TEST(HubText, Comparisons) {
  // The values compare as numbers: "10" is above "9", though as text it would sort below. The
  // answer is 1 only when the first is greater, otherwise -1, never 0; empty or non-numeric text
  // is accepted as well.
  const struct {
    const char* a;
    const char* b;
    int result;
  } numbers[] = {{"100", "0", 1}, {"0", "100", -1}, {"-50", "0", -1}, {"10", "9", 1},
                 {"9", "10", -1}, {"7", "7", -1},   {"", "3", -1},    {"x", "", -1}};
  for (const auto& c : numbers) EXPECT_EQ(zw::comparenumbers(c.a, c.b), c.result) << c.a << " " << c.b;

  for (int column = 0; column < 6; ++column) {
    // 42 is a marker that neither function returns as an answer: still finding it after the call
    // shows that a text column leaves the result untouched for the caller to sort by other means.
    int result = 42;
    const bool numeric = zw::comparestandings("10", "9", column, result);
    // Columns follow the standings row: name, team and pants are text, while wins, points and
    // cash, from 3 on, are numeric.
    EXPECT_EQ(numeric, column >= 3) << column;
    EXPECT_EQ(result, numeric ? 1 : 42) << column;
  }
  for (int column = 0; column < 3; ++column) {
    int result = 42;
    // As text "2" would come after "10", so an answer of -1 can only come from comparing numbers.
    const bool numeric = zw::compareresults("2", "10", column, result);
    EXPECT_EQ(numeric, column >= 1) << column;
    EXPECT_EQ(result, numeric ? -1 : 42) << column;
  }
  // Equal values answer -1 whichever row comes first.
  int ab = 0, ba = 0;
  // Swapping the rows would not change the sign, so callers cannot rely on the two answers being
  // opposite. Both variables start at 0, which shows that -1 was really written.
  zw::comparestandings("5", "5", 4, ab);
  zw::comparestandings("5", "5", 4, ba);
  EXPECT_EQ(ab, -1);
  EXPECT_EQ(ba, -1);
}

TEST_F(HubRules, RaceSheetTexts) {
  // After the contestants come the entry cost, 250, the three prizes and the name, as the expected
  // texts below confirm.
  zw::races& r = AddRace({2, 7, 11}, 250, 600, 300, 100, "Great Plains 1500");
  r.length = 1500;
  const struct {
    Integer team;
    const char* driver;
    const char* name;
    Integer pants, wins, points;
  } teams[] = {{2, "Ann Lee", "Red Rockets", 1, 0, 0},
               {7, "Driver Name", "Team Name", 2, 1, 5},
               {11, "Cy Young", "Pitchers", 9, 3, 12}};
  for (const auto& t : teams) {
    zw::teams& rec = Team(t.team);
    rec.names = t.driver;
    rec.teamname = t.name;
    rec.pantstype = t.pants;
    rec.wins = t.wins;
    rec.points = t.points;
  }
  EXPECT_EQ(zw::racesummary(r), "1500mi. :: 3 contestants :: Entry Cost: $250");
  EXPECT_EQ(zw::raceprizes(r), "\n$600 1st prize, (2nd: $300, 3rd: $100)\n\n");
  // The first argument is the place in the race's list, not the team number: team 7 is the second
  // contestant and so is printed as 2.
  EXPECT_EQ(zw::racecontestant(2, Team(7)),
            "2. Driver Name (Team Name) :: Pant Type: Jeans  (Wins: 1  Points: 5)\n\n");
  // The body is the prize text followed by one paragraph per contestant in list order. The third
  // team's pants type 9 has no name, which leaves three spaces in a row before its bracket.
  EXPECT_EQ(zw::racebody(r),
            "\n$600 1st prize, (2nd: $300, 3rd: $100)\n\n"
            "1. Ann Lee (Red Rockets) :: Pant Type: Basic  (Wins: 0  Points: 0)\n\n"
            "2. Driver Name (Team Name) :: Pant Type: Jeans  (Wins: 1  Points: 5)\n\n"
            "3. Cy Young (Pitchers) :: Pant Type:   (Wins: 3  Points: 12)\n\n");
  // Negative values are printed as they stand, not clamped or refused.
  r.length = -125;
  r.cost = -3;
  EXPECT_EQ(zw::racesummary(r), "-125mi. :: 3 contestants :: Entry Cost: $-3");
}

TEST_F(HubRules, PickedRaceOnlyWithinTheWeek) {
  AddRace({1, 2, 3});
  AddRace({4, 5, 6});
  // With two races in the week, these fall below the first and above the last; each gives null
  // rather than the nearest race.
  for (Integer c : {-1, 0, 3, 99}) {
    Module1::currace = c;
    EXPECT_EQ(zw::pickedrace(), nullptr) << c;
  }
  Module1::currace = 2;
  EXPECT_EQ(zw::pickedrace(), Module1::someraces(2));
  // A count of races beyond the records held reads no record.
  Module1::numraces = 5;
  // Race 4 is within the count of 5 but beyond the two records, so checking the count alone would
  // not be enough.
  Module1::currace = 4;
  EXPECT_EQ(zw::pickedrace(), nullptr);
}

TEST_F(HubRules, EntryFeeChargesPlayerAndEveryContestant) {
  const zw::races& r = AddRace({3, 9, 14, 20}, 12);
  Module1::money = 5;
  Team(9).cash = 0;
  Team(3).cash = 100;
  Team(14).cash = 100;
  Team(20).cash = 100;
  // The cost of 12 is taken without asking whether it can be afforded: the player goes from 5 to
  // -7 and team 9 from 0 to -12, while the others go from 100 to 88.
  zw::payentry(r);
  EXPECT_EQ(Module1::money, -7);
  EXPECT_EQ(Team(3).cash, 88);
  EXPECT_EQ(Team(9).cash, -12);
  EXPECT_EQ(Team(14).cash, 88);
  EXPECT_EQ(Team(20).cash, 88);
  // Samples of teams outside the race, the last team among them, which must not be charged.
  for (Integer i : {1, 2, 4, 5, 25}) EXPECT_EQ(Team(i).cash, 0) << i;
}

TEST(HubShop, PricesAndNeeds) {
  // The cash needed and the price are separate tables: type 3 is offered from 15000 but costs
  // 5500. Only for type 2, at 300, and for the free type 1 are they the same.
  const Integer needs[] = {0, 0, 300, 15000, 2000, 8000, 1000, 5000, 10000};
  const Integer prices[] = {0, 0, 300, 5500, 800, 3000, 500, 2000, 5000};
  for (Integer n = 0; n <= 8; ++n) {
    EXPECT_EQ(zw::shopneeds(n), needs[n]) << n;
    EXPECT_EQ(zw::shopprice(n), prices[n]) << n;
  }
}

TEST(HubShop, EnablingByCashAndPants) {
  // Wells 1..8 as a string of 0 and 1.
  const struct {
    Integer money, pants;
    const char* wells;
  } cases[] = {
      {299, 2, "10000000"},   {299, 1, "00000000"},   {300, 1, "01000000"},     {300, 2, "10000000"},
      {999, 4, "11000000"},   {1000, 1, "01000100"},  {2000, 1, "01010100"},    {5000, 1, "01010110"},
      {8000, 1, "01011110"},  {10000, 1, "01011111"}, {14999, 4, "11001111"},   {15000, 4, "11101111"},
      {15000, 3, "11011111"}, {-50, 4, "10000000"},   {1000000, 0, "11111111"}, {1000000, 9, "11111111"}};
  for (const auto& c : cases) {
    const auto on = zw::shopenabled(c.money, c.pants);
    std::string got;
    // Starts at 1 so that the index is the pants type itself; slot 0 stands for no well.
    for (std::size_t n = 1; n <= 8; ++n) got += on[n] ? '1' : '0';
    EXPECT_EQ(got, c.wells) << "money " << c.money << " pants " << c.pants;
  }
}

TEST(HubShop, Summary) {
  // Picking the type already worn gives no summary, whatever cost is passed.
  EXPECT_EQ(zw::shopsummary(2, 2, 300, 300), "");
  EXPECT_EQ(zw::shopsummary(2, 1, 300, 300),
            "You are buying Jeans Pants for $300\nTotal cash after purchase: $0");
  // The cash afterwards is money minus cost, 15000 - 5500 = 9500, in plain digits without commas.
  EXPECT_EQ(zw::shopsummary(3, 1, 5500, 15000),
            "You are buying Fancy Pants for $5500\nTotal cash after purchase: $9500");
  EXPECT_EQ(zw::shopsummary(1, 4, 0, -50),
            "You are buying Basic Pants for $0\nTotal cash after purchase: $-50");
  EXPECT_EQ(zw::shopcashline(-50), "You Have: $-50");
  EXPECT_EQ(zw::shopcashline(15000), "You Have: $15000");
}

TEST(HubShop, Purchase) {
  // The last row picks the type already worn: nothing is bought and money and pants stay. The
  // third row costs nothing but still counts as a purchase, since the type changes from 4 to 1.
  const struct {
    Integer money, pants, pick, cost;
    bool bought;
    Integer moneyafter, pantsafter;
  } cases[] = {{300, 1, 2, 300, true, 0, 2},
               {15000, 1, 3, 5500, true, 9500, 3},
               {100, 4, 1, 0, true, 100, 1},
               {500, 2, 2, 0, false, 500, 2}};
  for (const auto& c : cases) {
    Module1::money = c.money;
    Module1::panttype = c.pants;
    // Set again for each case, because a purchase in the case before has cleared it.
    Module1::filesaved = true;
    EXPECT_EQ(zw::buypants(c.pick, c.cost), c.bought);
    EXPECT_EQ(Module1::money, c.moneyafter);
    EXPECT_EQ(Module1::panttype, c.pantsafter);
    // Only a real purchase marks the game as unsaved; a refused one must leave it saved.
    EXPECT_EQ(Module1::filesaved, !c.bought);
  }
  // This test has no fixture to clean up after it, so the changed globals are put back by hand;
  // otherwise later tests would start with the last case's money and pants.
  Module1::ResetToProgramStart();
}

}  // namespace
