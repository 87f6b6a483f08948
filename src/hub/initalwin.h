// The start window: New Game, Load Game and Quit.
#pragma once

#include "framework/ui/controls.h"
#include "framework/ui/window.h"

namespace zw {

// The small window a plain launch begins with, shown by the intro.
class initalwin : public fw::Window {
 public:
  initalwin();

  // "New Game": a fresh league and first week, then the new-player dialog, modally.
  void PushButton1_Action();
  // "Load Game": the saved-game reader.
  void PushButton2_Action();
  // "Quit": ends the program without a question.
  void PushButton3_Action();
  // The close box ends the program as "Quit" does: no game exists yet that could be saved.
  bool CancelClose() override;

  // Controls, in their stored order.
  fw::PushButton PushButton1;
  fw::PushButton PushButton2;
  fw::PushButton PushButton3;
};

// The start window; stored visible, so creating it shows it.
class initalwin& initalwin();

}  // namespace zw
