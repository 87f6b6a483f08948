// The pants shop: eight pant types in image wells, a purchase summary, OK and Cancel.
#pragma once

#include "core/module1.h"
#include "framework/ui/controls.h"
#include "framework/ui/window.h"

namespace zw {

// The pants shop. Module1.temppantype is the pending pick, tempcost its price; OK buys it.
// While the shop is open the manager window takes no input.
class trouserwin : public fw::Window {
 public:
  trouserwin();

  // The price OK charges for the pending pick.
  Integer tempcost = 0;

  // Refills the cash line, the wells' enabling and the summary, then repaints the marker.
  void updatejunk();

  void OnActivate() override;
  void OnPaint(fw::Graphics& g) override;

  bool ImageWell1_MouseDown(int x, int y);
  bool ImageWell2_MouseDown(int x, int y);
  bool ImageWell3_MouseDown(int x, int y);
  bool ImageWell4_MouseDown(int x, int y);
  bool ImageWell5_MouseDown(int x, int y);
  bool ImageWell6_MouseDown(int x, int y);
  bool ImageWell7_MouseDown(int x, int y);
  bool ImageWell8_MouseDown(int x, int y);
  // OK: buys the pending pick (when it differs from the pants owned) and closes.
  void PushButton9_Action();
  // Cancel: closes without buying.
  void PushButton1_Action();

  // Controls, in their stored order.
  fw::StaticText StaticText1;
  fw::ImageWell ImageWell1;
  fw::StaticText StaticText2;
  fw::ImageWell ImageWell2;
  fw::ImageWell ImageWell3;
  fw::ImageWell ImageWell4;
  fw::StaticText StaticText3;
  fw::StaticText StaticText4;
  fw::StaticText StaticText5;
  fw::StaticText StaticText66;
  fw::StaticText StaticText67;
  fw::StaticText StaticText68;
  fw::StaticText StaticText69;
  fw::ImageWell ImageWell5;
  fw::ImageWell ImageWell6;
  fw::ImageWell ImageWell7;
  fw::ImageWell ImageWell8;
  fw::StaticText StaticText70;
  fw::StaticText StaticText71;
  fw::StaticText StaticText72;
  fw::StaticText StaticText73;
  fw::StaticText StaticText6;
  fw::StaticText StaticText7;
  fw::StaticText StaticText8;
  fw::StaticText StaticText9;
  fw::Separator Separator1;
  fw::Separator Separator2;
  fw::PushButton PushButton9;
  fw::Separator Separator3;
  fw::PushButton PushButton1;
  fw::Separator Separator4;
  fw::StaticText StaticText10;

 private:
  // Well n (1..8) and its number of the type table.
  fw::ImageWell& well(Integer n);
  bool pick(Integer n);
};

// The pants shop, created hidden when none exists.
class trouserwin& trouserwin();

}  // namespace zw
