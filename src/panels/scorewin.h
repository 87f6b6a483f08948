// The score panel: the player's distance and combo factors, and the toggles of the other panels.
#pragma once

#include "framework/ui/controls.h"
#include "framework/ui/window.h"

namespace zw {

// A floating panel to the right of the race board; "Boards" and "Status" open and close the
// computer-board viewer and the race-status panel, each pressed while its panel is open.
class scorewin : public fw::Window {
 public:
  // The stored content size.
  static constexpr int kWidth = 116;
  static constexpr int kHeight = 188;

  scorewin();

  void OnActivate() override;
  void boardbut_Action();
  void statbutt_Action();

  fw::StaticText StaticText1{*this};
  fw::StaticText scoretext{*this};
  fw::StaticText factortext{*this};
  fw::StaticText StaticText2{*this};
  fw::StaticText StaticText3{*this};
  fw::StaticText maxfactext{*this};
  fw::BevelButton boardbut{*this};
  fw::BevelButton statbutt{*this};
};

class scorewin& scorewin();

}  // namespace zw
