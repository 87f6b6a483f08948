// The intro window: the logo animation with its sound, then the start window.
#pragma once

#include <memory>

#include "core/module1.h"
#include "framework/ui/controls.h"
#include "framework/ui/picture.h"
#include "framework/ui/window.h"

namespace zw {

// The intro, a 640 by 200 modal window whose 10 ms timer plays a script counted in ticks; any
// key or click skips it. Either way it closes and shows the start window.
class Window2 : public fw::Window {
 public:
  // The script's ticks: the sound starts, the second, third and fourth logo, the end.
  static constexpr Integer kSoundTick = 20;
  static constexpr Integer kLogo2Tick = 160;
  static constexpr Integer kLogo3Tick = 208;
  static constexpr Integer kLogo4Tick = 288;
  static constexpr Integer kEndTick = 488;

  Window2();

  void OnOpen() override;
  void OnClose() override;
  bool OnKeyDown(const std::string& key) override;
  bool OnMouseDown(int x, int y) override;

  // One tick of the script.
  void Timer1_Action();
  // Frame x of the first logo's slide, into the back buffer.
  void drawfirstanimation(Integer x);

  // The tick counter, 0 at Open.
  Integer animcount = 0;
  // The back buffer every frame is composed in.
  std::shared_ptr<fw::Picture> backstuff;

  // Controls, in their stored order.
  fw::Canvas Canvas1;
  fw::Timer Timer1;

 private:
  void skip();
  void showstartwindow();
};

// The intro window; stored visible, so creating it shows it.
class Window2& Window2();

}  // namespace zw
