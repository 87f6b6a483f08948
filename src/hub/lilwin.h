// The race sheet: one race of the week, with "Race!" to enter it and Cancel.
#pragma once

#include "framework/ui/controls.h"
#include "framework/ui/window.h"

namespace zw {

// The race sheet. The manager's race list fills its three texts and shows it; "Race!" enters the
// race Module1.currace.
class lilwin : public fw::Window {
 public:
  lilwin();

  // "Race!": charges the entry cost, deals the board, shows the race and closes the hub windows;
  // while the shop is open it waits for the shop instead.
  void PushButton1_Action();
  // Cancel: keeps the manager's race list and standings, closes the sheet.
  void PushButton2_Action();

  // Controls, in their stored order.
  fw::StaticText StaticText1;
  fw::StaticText StaticText2;
  fw::StaticText StaticText3;
  fw::PushButton PushButton1;
  fw::PushButton PushButton2;
};

// The race sheet, created hidden when none exists.
class lilwin& lilwin();

// Closes the race sheet, the pants shop and the end-of-race sheet when they exist, creating
// none: a game that is read or started replaces the race, the cash and the week they show.
void closehubsheets();

}  // namespace zw
