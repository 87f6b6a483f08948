// The preferences dialog: its layout and the events that write the preference globals.
#include "storage/prefwin.h"

#include "core/app.h"
#include "core/module1.h"

namespace zw {

namespace {

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::MovableModal;
  s.title = "Preferences";
  s.width = 300;
  s.height = 300;
  // No stored position: a dialog opens where the desktop centres it.
  s.placement = fw::WindowPlacement::MainScreenCentre;
  s.visible = true;
  s.closeBox = true;
  s.menuBarVisible = false;
  s.minimizeBox = true;
  s.maximizeBox = false;
  s.resizable = false;
  return s;
}

constexpr const char* kPoofNote =
    "Zindlewick uses Apple's Cocoa Poofs transition effect, which will continue to make a \"poof\" "
    "noise unless either a) you have the interface sounds turned off, or b) the poofs are turned off.";

}  // namespace

prefwin::prefwin()
    : fw::Window(Settings()),
      CheckBox1(*this),
      StaticText1(*this),
      Slider1(*this),
      CheckBox2(*this),
      StaticText2(*this),
      CheckBox3(*this),
      PushButton1(*this) {
  CheckBox1.SetBounds(20, 14, 100, 20);
  CheckBox1.SetCaption("Sound!");
  CheckBox1.SetValue(false);
  StaticText1.SetBounds(40, 46, 100, 20);
  StaticText1.SetText("Volume:");
  Slider1.SetBounds(40, 78, 240, 16);
  Slider1.SetMinimum(0);
  Slider1.SetMaximum(100);
  Slider1.SetValue(0);
  Slider1.SetLineStep(1);
  Slider1.SetPageStep(20);
  Slider1.SetLiveScroll(true);
  CheckBox2.SetBounds(20, 106, 100, 20);
  CheckBox2.SetCaption("Show Poofs");
  CheckBox2.SetValue(false);
  StaticText2.SetBounds(40, 131, 220, 62);
  StaticText2.SetText(kPoofNote);
  StaticText2.SetTextSize(10);
  StaticText2.SetMultiline(true);
  CheckBox3.SetBounds(20, 205, 168, 20);
  CheckBox3.SetCaption("Interface Transparancy");
  CheckBox3.SetValue(false);
  PushButton1.SetBounds(200, 260, 80, 20);
  PushButton1.SetCaption("OK");
  PushButton1.SetDefault(true);
  // Events are wired last, so that the stored values above write no global.
  CheckBox1.Action = [this] { CheckBox1_Action(); };
  Slider1.ValueChanged = [this] { Slider1_ValueChanged(); };
  CheckBox2.Action = [this] { CheckBox2_Action(); };
  CheckBox3.Action = [this] { CheckBox3_Action(); };
  PushButton1.Action = [this] { PushButton1_Action(); };
}

class prefwin& prefwin() {
  return fw::Instance<class prefwin>();
}

void prefwin::OnActivate() {
  CheckBox1.SetValue(Module1::soundon);
  CheckBox2.SetValue(Module1::poofanimation);
  CheckBox3.SetValue(Module1::transparansee);
  // The slider raises ValueChanged for this too; it writes back the volume it shows.
  Slider1.SetValue(Module1::volumb);
  Refresh(true);
}

void prefwin::CheckBox1_Action() { Module1::soundon = CheckBox1.Value(); }

void prefwin::Slider1_ValueChanged() { Module1::volumb = Slider1.Value(); }

void prefwin::CheckBox2_Action() { Module1::poofanimation = CheckBox2.Value(); }

void prefwin::CheckBox3_Action() { Module1::transparansee = CheckBox3.Value(); }

void prefwin::PushButton1_Action() {
  App().saveprefs();
  // The volume chosen is heard from now on, not only after the next launch.
  App().setvolume();
  Close();
}

}  // namespace zw
