// The race-status panel: one row per racer of the player's race, with its distance as a bar.
#pragma once

#include <memory>

#include "framework/base/array.h"
#include "framework/ui/controls.h"
#include "framework/ui/picture.h"
#include "framework/ui/window.h"

namespace zw {

// A floating panel under the race board. Its Activate event fills the names, pant icons and
// bar maxima of the race Module1.currace; the race board writes the distances.
class Statwin : public fw::Window {
 public:
  // The stored content size.
  static constexpr int kWidth = 727;
  static constexpr int kHeight = 252;

  Statwin();

  void OnOpen() override;
  void OnClose() override;
  void OnActivate() override;
  // Asks the window system for a side title bar; a refusal changes nothing.
  void setside();

  fw::Array<std::shared_ptr<fw::Picture>> plop{8};  // icon of pant type 1..8

  fw::StaticText racetext{*this};
  fw::StaticText younametext{*this};
  fw::StaticText comptext1{*this};
  fw::StaticText youlen{*this};
  fw::StaticText melen1{*this};
  fw::ProgressBar ProgressBar1{*this};
  fw::ProgressBar ProgressBar2{*this};
  fw::StaticText melen2{*this};
  fw::StaticText comptext2{*this};
  fw::ProgressBar ProgressBar3{*this};
  fw::StaticText melen3{*this};
  fw::StaticText comptext3{*this};
  fw::ProgressBar ProgressBar4{*this};
  fw::StaticText melen4{*this};
  fw::StaticText comptext4{*this};
  fw::ProgressBar ProgressBar5{*this};
  fw::StaticText melen5{*this};
  fw::StaticText comptext5{*this};
  fw::ProgressBar ProgressBar6{*this};
  fw::ImageWell ImageWell1{*this};
  fw::StaticText infotext2{*this};
  fw::StaticText infotext3{*this};
  fw::StaticText infotext4{*this};
  fw::StaticText infotext5{*this};
  fw::StaticText infotext6{*this};
  fw::ImageWell ImageWell2{*this};
  fw::ImageWell ImageWell3{*this};
  fw::ImageWell ImageWell4{*this};
  fw::ImageWell ImageWell5{*this};
  fw::ImageWell ImageWell6{*this};
};

class Statwin& Statwin();

}  // namespace zw
