// The per-race state of the computer move chooser and of the player's race window.
#pragma once

#include "core/module1.h"
#include "framework/base/array.h"

namespace zw {

// What the move chooser works on beside Module1.compval and Module1.compscore; the race window
// and the watched-race window each carry one (their finishing order has 6 and 5 places).
struct racecontext {
  explicit racecontext(Integer finishersbound) : finishers(finishersbound) {}

  Integer numcomps = 0;             // computer racers 1..numcomps
  Integer goal = 0;                 // the race's length
  fw::Array<Integer> typepant{5};   // pant type of racer 1..5
  fw::Array<Integer> compdub{5};    // combo factor of racer 1..5
  fw::Array<Integer> bleck{4};      // the picked pair: column, row, column, row
  fw::Array2<Integer> tlorm{4, 3};  // candidate slots 1..3, each laid out as bleck
  fw::Array<Integer> finishers;     // racer number per place, 0 while the place is free
};

// The race window's per-race properties that the rules read and write: the chooser's context,
// the gesture, the score pop, the clouds and the player's combo factors and prize.
struct playerrace : racecontext {
  playerrace() : racecontext(6) {}

  Integer direction = 0;         // 0 none, 1 up, 2 right, 3 down, 4 left
  Integer ecks = 0;              // press x until the release, then the pressed column
  Integer why = 0;               // press y until the release, then the pressed row
  Integer animcount = 0;         // spin frame 1..5 of the dragged coin
  bool scoring = false;          // the score pop is showing
  Integer ancounttwo = 0;        // age of the score pop in ticks
  Integer addscore = 0;          // points of the last merge before the factor
  fw::Array<Integer> scored{2};  // where the pop is drawn: the last release point
  bool draggon = false;          // a coin is being dragged
  Integer curx = 0;              // the pointer at the last press or drag
  Integer cury = 0;
  fw::Array<Integer> clodanim{6};  // cloud 1 x, y, cloud 2 x, y, their speeds
  Integer dubscore = 0;            // the player's combo factor
  Integer mackfact = 0;            // the highest combo factor of this race
  Integer paidout = 0;             // the player's prize in the race just finished
  // True from the deal until the race's end sequence: the board takes input only while it is
  // set, and the window's close box does nothing while it is set.
  bool racing = false;
};

}  // namespace zw
