// The weekly hub's rules: texts of the manager and the race sheet, race entry and the pants shop.
#include "hub/hub_text.h"

#include "framework/base/runtime.h"
#include "framework/base/text.h"

namespace zw {

namespace {

// Turns the game state into the texts of the hub's windows and applies its two spending rules,
// race entry and the pants purchase. Most functions only build a value from their arguments or
// from Module1, so a window can call them at each refresh; payentry and buypants alone write to
// Module1. The pant functions share tables indexed by type.
constexpr const char* kPantNames[] = {"",           "Basic", "Jeans", "Fancy", "Fightin'",
                                      "Fire-Proof", "Army",  "Plaid", "Work"};
constexpr const char* kPantTags[] = {"",          "Regular",         "XL Value",
                                     "Size 3-15", "Extra Large 3's", "Doubled Evens",
                                     "Size 1-6",  "Double in Size!", "One Smaller Size"};
// Caption prices (cash needed) and prices charged, by pant type 1..8.
constexpr Integer kNeeds[] = {0, 0, 300, 15000, 2000, 8000, 1000, 5000, 10000};
// A type is its own index, entry 0 being filler: type 3 is enabled from 15000 and costs 5500.
constexpr Integer kPrices[] = {0, 0, 300, 5500, 800, 3000, 500, 2000, 5000};

// Guards the tables, which have nine entries: type 9 would read past their end.
bool ispanttype(Integer t) { return t >= 1 && t <= 8; }

}  // namespace

std::string pantname(Integer t) { return ispanttype(t) ? kPantNames[t] : ""; }

std::string panttag(Integer t) { return ispanttype(t) ? kPantTags[t] : ""; }

std::string weekline(Integer week, Integer season) {
  // Week 18 gives "2 weeks left" and week 19 "1 week left"; week 20 gives 0 and takes the early
  // return.
  const Integer left = fw::Sub(20, week);
  std::string s = "Week " + fw::Str(week) + ": Season " + fw::Str(season);
  if (left == 0) return s + " (Last Week!)";
  return s + " (" + fw::Str(left) + " week" + (left < 2 ? " left)" : "s left)");
}

std::string cashline(Integer money) { return "Cash: $" + fw::Format(money, "###,###,###"); }

std::string racerow(const races& r) {
  const Integer prizes = fw::Add(fw::Add(r.prize(1), r.prize(2)), r.prize(3));
  return r.name + " ($" + fw::Str(prizes) + "  " + fw::Str(r.numcontests) + " racers) : Entry Cost: $" +
         fw::Str(r.cost);
}

// The cells stand in the same order as in teamstanding, since both fill one list. The numbers stay
// ungrouped because comparenumbers parses them back from the text.
std::vector<std::string> playerstanding() {
  return {Module1::yername,       Module1::teamname,        pantname(Module1::panttype),
          fw::Str(Module1::winz), fw::Str(Module1::pointz), fw::Str(Module1::money)};
}

std::vector<std::string> teamstanding(const teams& t) {
  return {t.names, t.teamname, pantname(t.pantstype), fw::Str(t.wins), fw::Str(t.points), fw::Str(t.cash)};
}

std::string seasonrow(Integer i, Integer season, Integer week, const seizing* record) {
  const std::string head = "Season " + fw::Str(i) + " -- ";
  if (i == season) {
    const Integer left = fw::Sub(20, week);
    return head + "Ongoing... " + fw::Str(left) + " week" + (left < 2 ? " left" : "s left");
  }
  // A season without a record shows rank 0 and $0.
  const Integer rank = record ? record->rank : 0;
  const Integer won = record ? record->monkeywon : 0;
  return head + "Ranked: " + fw::Str(rank) + " -- Won: $" + fw::Str(won);
}

// For "1000" and "900" the result is 1, so 900 sorts first; text order would put "1000" first.
int comparenumbers(const std::string& a, const std::string& b) { return fw::Val(b) < fw::Val(a) ? 1 : -1; }

bool comparestandings(const std::string& a, const std::string& b, int column, int& result) {
  // Columns 3 to 5 are wins, points and cash. On false, result is left untouched.
  if (column < 3 || column > 5) return false;
  result = comparenumbers(a, b);
  return true;
}

bool compareresults(const std::string& a, const std::string& b, int column, int& result) {
  if (column < 1 || column > 2) return false;
  result = comparenumbers(a, b);
  return true;
}

std::string racesummary(const races& r) {
  return fw::Str(r.length) + "mi. :: " + fw::Str(r.numcontests) + " contestants :: Entry Cost: $" +
         fw::Str(r.cost);
}

std::string raceprizes(const races& r) {
  const std::string eol = fw::EndOfLine;
  return eol + "$" + fw::Str(r.prize(1)) + " 1st prize, " + "(2nd: $" + fw::Str(r.prize(2)) + ", 3rd: $" +
         fw::Str(r.prize(3)) + ")" + eol + eol;
}

std::string racecontestant(Integer i, const teams& t) {
  const std::string eol = fw::EndOfLine;
  return fw::Str(i) + ". " + t.names + " (" + t.teamname + ") :: Pant Type: " + pantname(t.pantstype) +
         "  (Wins: " + fw::Str(t.wins) + "  Points: " + fw::Str(t.points) + ")" + eol + eol;
}

std::string racebody(const races& r) {
  std::string body = raceprizes(r);
  for (Integer i = 1; i <= r.numcontests; ++i)
    body += racecontestant(i, fw::Deref(Module1::compteam(r.contestants(i))));
  return body;
}

std::shared_ptr<races> pickedrace() {
  const Integer c = Module1::currace;
  // The index must pass both the race count and the array's bound before the array is read.
  if (c < 1 || c > Module1::numraces || c > Module1::someraces.Ubound()) return nullptr;
  return Module1::someraces(c);
}

void payentry(const races& r) {
  Module1::money = fw::Sub(Module1::money, r.cost);
  for (Integer i = 1; i <= r.numcontests; ++i) {
    teams& t = fw::Deref(Module1::compteam(r.contestants(i)));
    t.cash = fw::Sub(t.cash, r.cost);
  }
}

Integer shopneeds(Integer n) { return ispanttype(n) ? kNeeds[n] : 0; }

Integer shopprice(Integer n) { return ispanttype(n) ? kPrices[n] : 0; }

std::array<bool, 9> shopenabled(Integer money, Integer panttype) {
  std::array<bool, 9> on{};
  on[1] = true;
  // The cash bands rise in this order; the first one not reached ends the chain.
  constexpr Integer kChain[] = {2, 6, 4, 7, 5, 8, 3};
  // With 2500 the loop enables 2, 6 and 4 (300, 1000, 2000) and stops at 7, which needs 5000. A
  // new type must be placed by its kNeeds value, or the break would cut off types the cash covers.
  for (Integer n : kChain) {
    if (money < kNeeds[n]) break;
    on[n] = true;
  }
  // Comes after the chain, which would otherwise turn the owned type on again. It applies to Basic
  // as well.
  if (ispanttype(panttype)) on[panttype] = false;
  return on;
}

std::string shopcashline(Integer money) { return "You Have: $" + fw::Str(money); }

std::string shopsummary(Integer temppantype, Integer panttype, Integer tempcost, Integer money) {
  // The owned type stands for "nothing picked".
  if (temppantype == panttype) return "";
  return "You are buying " + pantname(temppantype) + " Pants for $" + fw::Str(tempcost) + fw::EndOfLine +
         "Total cash after purchase: $" + fw::Str(fw::Sub(money, tempcost));
}

bool buypants(Integer temppantype, Integer tempcost) {
  if (temppantype == Module1::panttype) return false;
  // The cost is charged as passed, without a look at kPrices, so the caller must have matched it
  // to the type.
  Module1::money = fw::Sub(Module1::money, tempcost);
  Module1::panttype = temppantype;
  Module1::filesaved = false;
  return true;
}

}  // namespace zw
