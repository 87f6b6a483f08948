// The rules of a race: the gesture's cells and directions, the deal, the player's move with its
// scoring by pant type, and the finishing order, payout and the player's result.
#pragma once

#include <cstdint>
#include <string>

#include "board/racecontext.h"
#include "core/module1.h"
#include "framework/base/random.h"

namespace zw {

// The board's sounds that a move plays.
enum class racesound { deedle, bloop, scuff };

// What the rules of the player's race ask of the screen. The race window implements it; every
// call comes at the point of the move where the screen is to change.
class RaceScreen {
 public:
  virtual ~RaceScreen() = default;
  // Plays one of the board's sounds (the rules have already checked Module1.soundon).
  virtual void playsound(racesound sound) = 0;
  // The poof at board point (x, y); the window adds its Left and Top, size 0 by 0.
  virtual void showpoof(Integer x, Integer y) = 0;
  // Redraws the board and the score panel's texts.
  virtual void drawgameboard() = 0;
  virtual bool statwinvisible() = 0;
  virtual void updatestatwin() = 0;
  virtual bool compwinvisible() = 0;
  virtual void drawcompboard(Integer racer) = 0;
  // The computer-board viewer's scroll bar: Maximum = numcomps, then Value = 1.
  virtual void resetcompviewer(Integer numcomps) = 0;
  // The end-of-race sheet's place lines: StaticText1 (places 1 to 3) and StaticText2 (the rest).
  virtual void setplacetexts(const std::string& top, const std::string& rest) = 0;
  // The end-of-race sheet's headline, StaticText7.
  virtual void setheadline(const std::string& text) = 0;
  // Makes the sheet translucent (0.6) when Module1.transparansee, then shows it within the race
  // window as a sheet.
  virtual void showendsheet() = 0;
};

// --- Board geometry and the gesture ---------------------------------------------------------

inline constexpr Integer kColumns = 10;
inline constexpr Integer kRows = 7;
inline constexpr Integer kCell = 64;

// Column (or row) of a pixel coordinate: the ceiling of p / 64, so 1..64 is 1 and 0 is 0.
Integer cellofpoint(Integer p);

// The direction of a release at (dx, dy) = press point minus release point, for a press on
// cell (column, row): the longer axis first (a tie is vertical), then its side, with more than
// 32 pixels of travel and the target on the board; else 0. The differences are 64-bit: those of
// any two 32-bit points fit.
Integer dragdirection(std::int64_t dx, std::int64_t dy, Integer column, Integer row);

// The press at (x, y): true (claimed) when it lies on a coin of Module1.blobval.
bool gesturepress(playerrace& race, Integer x, Integer y);
// A drag event after a claimed press.
void gesturedrag(playerrace& race, Integer x, Integer y);
// The release after a claimed press: sets the pressed cell and direction, then makes the move.
void gesturerelease(playerrace& race, RaceScreen& screen, Integer x, Integer y);

// --- The deal ---------------------------------------------------------------------------------

// One dealt coin: 3..15 for pant type 3, 1..6 for type 6, 1..9 for every other type.
Integer dealcoin(fw::Random& duh, Integer pantype);

// Window1.setupvals: deals the race Module1.someraces(Module1.currace) and resets the race.
void setupvals(playerrace& race, fw::Random& duh, RaceScreen& screen);
// Window1.newgame: the deal again, then the board, the status panel and the viewer redrawn.
void newgame(playerrace& race, fw::Random& duh, RaceScreen& screen);

// --- Scoring and the board's shape, shared by the player and the computer racers --------------

// Scores a merge of coins a and b under pantype: changes the combo factor, adds to the
// distance and returns the points before the factor (what the score pop shows).
Integer scoremerge(Integer pantype, Integer& factor, Integer& distance, Integer a, Integer b);

// The cell's column falls by one row into the emptied cell (c, r); row 1 empties.
template <class Board>
void dropcolumn(Board&& v, Integer c, Integer r) {
  for (Integer q = r; q >= 2; --q) v(c, q) = v(c, q - 1);
  v(c, 1) = 0;
}

// Removes a column whose bottom cell is empty by shifting the columns to its right one place
// left; column 10 is never tested.
template <class Board>
void collapsecolumns(Board&& v) {
  for (Integer i = 1; i <= kColumns - 1; ++i) {
    if (v(i, kRows) != 0) continue;
    for (Integer j = i; j <= kColumns - 1; ++j)
      for (Integer k = 1; k <= kRows; ++k) v(j, k) = v(j + 1, k);
    for (Integer k = 1; k <= kRows; ++k) v(kColumns, k) = 0;
  }
}

// --- The player's move ------------------------------------------------------------------------

// Window1.figureoutcosts: resolves the player's drag from (ecks, why) in `direction`, lets
// every computer racer short of the goal reply, redraws, and runs the race's end.
void figureoutcosts(playerrace& race, RaceScreen& screen);

// Window1.figurecompmove: one move of computer racer k of the player's race.
void figurecompmove(playerrace& race, RaceScreen& screen, Integer k);

// --- Finishing order, payout and result ---------------------------------------------------------

// Enters racer in the first free place of finishers(1..lastplace), unless it holds one.
void figureplaces(fw::Array<Integer>& finishers, Integer lastplace, Integer racer);
// Window1.figureplaces: places 1 to numcomps + 1.
void figureplaces(playerrace& race, Integer racer);

// Window1.lastplaces: every free place, by distance (the player's is Module1.score).
void lastplaces(playerrace& race);
// The watched race's lastplaces: racers 1 to numcomps, by Module1.compscore.
void watchedlastplaces(racecontext& race);

// Window1.doplacestuff: the sheet's place lines, handed to screen.setplacetexts.
void doplacestuff(const playerrace& race, RaceScreen& screen);
// The player's place: the place whose racer is numcomps + 1, 0 when there is none.
Integer playerplace(const playerrace& race);
// Window1.payoutandscore: prizes, points and wins of places 1 to 3; sets paidout.
void payoutandscore(playerrace& race);
// Window1.tellplace: "First Place!" .. "Dead Last!" for places 1 to 6, else "".
std::string tellplace(Integer place);
// Window1.addresult: appends the player's result and adds paidout to the season's winnings.
void addresult(const playerrace& race, Integer place);

}  // namespace zw
