// The weekly hub's rules over Module1: the manager's and the race sheet's texts, the standings'
// comparison, the race entry fee and the pants shop's enabling, prices and purchase.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/module1.h"

namespace zw {

// --- Pant types as the hub shows them -------------------------------------------------------

// Short name of pant type t: "Basic" .. "Work" for 1..8, "" otherwise.
std::string pantname(Integer t);
// Rule tag of pant type t ("Regular" .. "One Smaller Size"), "" outside 1..8.
std::string panttag(Integer t);

// --- The manager window ---------------------------------------------------------------------

// "Week W: Season S" and the weeks left, or " (Last Week!)" in week 20.
std::string weekline(Integer week, Integer season);
// The header's cash line: "Cash: $" and the cash grouped by threes.
std::string cashline(Integer money);
// One row of the race list: name, prize sum of places 1..3, racers and entry cost.
std::string racerow(const races& r);
// The six standings cells: name, team, pants, wins, points, cash (plain decimal).
std::vector<std::string> playerstanding();
std::vector<std::string> teamstanding(const teams& t);
// Row i of the seasons list; the current season (i == season) reads "Ongoing...".
std::string seasonrow(Integer i, Integer season, Integer week, const seizing* record);
// The numeric comparison of two cells: 1 when b's number is below a's, else -1 (equal: -1).
int comparenumbers(const std::string& a, const std::string& b);
// The standings' comparison: numeric for columns 3..5, else false (the list's text order).
bool comparestandings(const std::string& a, const std::string& b, int column, int& result);
// The results' comparison: numeric for columns 1..2, else false.
bool compareresults(const std::string& a, const std::string& b, int column, int& result);

// --- The race sheet -------------------------------------------------------------------------

// "1500mi. :: 4 contestants :: Entry Cost: $250".
std::string racesummary(const races& r);
// The body's start: an empty line, the prizes, two line breaks.
std::string raceprizes(const races& r);
// Contestant i's entry: driver, team, pant type, season wins and points, two line breaks.
std::string racecontestant(Integer i, const teams& t);
// The whole body: the prizes, then every contestant of compteam in the race's order.
std::string racebody(const races& r);

// The race Module1.currace when it is one of this week's races, else nil.
std::shared_ptr<races> pickedrace();
// Charges race r's entry cost to the player and to every contestant (no test of cash).
void payentry(const races& r);

// --- The pants shop -------------------------------------------------------------------------

// Cash needed to enable the well of type n (0 for Basic); the caption's price.
Integer shopneeds(Integer n);
// The price charged for type n (lower than the caption's for types 3..8).
Integer shopprice(Integer n);
// Which wells (index 1..8; 0 unused) are enabled with this cash and these pants.
std::array<bool, 9> shopenabled(Integer money, Integer panttype);
// "You Have: $" and the cash in plain decimal.
std::string shopcashline(Integer money);
// The purchase summary: empty while nothing is picked, else the pick, its price and the cash left.
std::string shopsummary(Integer temppantype, Integer panttype, Integer tempcost, Integer money);
// OK's purchase: when the pick differs from the pants owned, charges tempcost, sets the pants
// and marks the game unsaved. True when something was bought.
bool buypants(Integer temppantype, Integer tempcost);

}  // namespace zw
