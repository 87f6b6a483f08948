// The league rules: computer teams and their names, the week's races, the teams' pants
// purchases and the settlement of unwatched races. Free functions over Module1.
#pragma once

#include <string>

#include "core/module1.h"
#include "framework/base/random.h"

namespace zw {

// The launch's record set-up: no race picked, 25 new team records in compteam 1..25, slot i of
// placeinrace holding i for every slot 0..25, comcounter 0, and one placeholder record
// appended to results, someraces and finalseason (in that order).
void secopenrecords();

// One generated team name: prefix (none for draws 34 and 35), middle and suffix.
std::string defineteamnames(fw::Random& duh);
// One driver first name, its trailing space included.
std::string definenames(fw::Random& duh);
// One driver last name.
std::string definelastname(fw::Random& duh);
// Gives computer teams 1..25 fresh names, 100 in cash, a drawn pant type and zero counters;
// team 1 is always "Trezzilont Industries". Rewrites the existing records only.
void newteams(fw::Random& duh);

// One race base name.
std::string defineracename(fw::Random& duh);
// Appends one race to the week: its name, length, contestants, cost and prizes.
void newrace(fw::Random& duh);
// Deals the week: newrace at least once, until more than 20 team places are used.
void dealweek(fw::Random& duh);
// The new-game reset of the calendar: week 1 of season 1, one season record, week 1 dealt.
void newgamestuff(fw::Random& duh);

// Computer team i (1..25) may buy a better pant type this week.
void buysomebetterpants(fw::Random& duh, Integer i);

// Settles race r without running it: entry costs, then a random first three paid.
void randomwinners(fw::Random& duh, Integer r);
// Pays a random first three of race r, without entry costs.
void diffpayout(fw::Random& duh, Integer r);
// Removes the player's race Module1.currace from the week, when it is one of the week's races.
void removeplayersrace();
// Ends the week: empties the race list, deals the next week, lets every team with more than
// 299 in cash buy pants and counts the week on.
void nextweek(fw::Random& duh);
// A week's rollover in which the week's other races are settled at random.
void endraces(fw::Random& duh);

}  // namespace zw
