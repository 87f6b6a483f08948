// The preferences dialog: sound, volume, poofs and translucent windows, saved with OK.
#pragma once

#include "framework/ui/controls.h"
#include "framework/ui/window.h"

namespace zw {

// The preferences dialog. Each control writes its preference global as it changes; OK writes
// the preferences file, applies the volumes to the sounds and closes the dialog.
class prefwin : public fw::Window {
 public:
  prefwin();

  // Loads the controls from the preference globals, then redraws the dialog.
  void OnActivate() override;

  void CheckBox1_Action();
  void Slider1_ValueChanged();
  void CheckBox2_Action();
  void CheckBox3_Action();
  void PushButton1_Action();

  // Controls, in their stored order.
  fw::CheckBox CheckBox1;
  fw::StaticText StaticText1;
  fw::Slider Slider1;
  fw::CheckBox CheckBox2;
  fw::StaticText StaticText2;
  fw::CheckBox CheckBox3;
  fw::PushButton PushButton1;
};

// The preferences dialog; a new one is stored visible.
class prefwin& prefwin();

}  // namespace zw
