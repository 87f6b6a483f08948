// The end-of-race sheet: the race's finishing order and "View Races", which ends the week.
#pragma once

#include "core/module1.h"
#include "framework/ui/controls.h"
#include "framework/ui/window.h"

namespace zw {

// The sheet over the board window after the player's race. The race board fills its three
// texts and shows it within Window1; "View Races" runs the week's other races and rolls over.
class endwin : public fw::Window {
 public:
  endwin();

  // "View Races": watches every other race of the week, rolls the week (and season) over,
  // shows the manager and closes the race windows.
  void PushButton2_Action();
  // The week rollover (new races, pants purchases, the next week).
  void endsimples();
  // Ranks the player for the season and pays the season prizes; returns the player's rank.
  Integer determineranking();

  // Controls, in their stored order.
  fw::StaticText StaticText7;
  fw::StaticText StaticText1;
  fw::StaticText StaticText2;
  fw::PushButton PushButton2;
};

// The end-of-race sheet, created hidden when none exists.
class endwin& endwin();

}  // namespace zw
