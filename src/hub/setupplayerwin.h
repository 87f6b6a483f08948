// The new-player dialog: the player's name and team name, then the manager window.
#pragma once

#include "framework/ui/controls.h"
#include "framework/ui/window.h"

namespace zw {

// The longest name the dialog takes, in bytes of UTF-8: the saved game keeps one length byte.
inline constexpr int kMaxNameBytes = 255;

// The modal dialog that starts the player's game. OK, with both names filled, is the only way
// out: the close box and Escape do nothing.
class setupplayerwin : public fw::Window {
 public:
  setupplayerwin();

  // OK: with both names filled, sets up the player, closes and shows the manager window;
  // otherwise the focus goes to the first empty field.
  void PushButton1_Action();

  bool CancelClose() override { return true; }

  // Controls, in their stored order.
  fw::StaticText StaticText1;
  fw::EditField EditField1;
  fw::StaticText StaticText2;
  fw::EditField EditField2;
  fw::StaticText StaticText3;
  fw::PushButton PushButton1;
};

// The new-player dialog; stored visible, so creating it shows it.
class setupplayerwin& setupplayerwin();

}  // namespace zw
