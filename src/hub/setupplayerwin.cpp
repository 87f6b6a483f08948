// The new-player dialog: its layout and OK.
#include "hub/setupplayerwin.h"

#include "core/module1.h"
#include "hub/infowin.h"

namespace zw {

namespace {

// Collects the two names for a new game and writes the player's starting state into Module1. The
// constructor lays out the controls and wires OK to PushButton1_Action, which refuses to go on
// until both fields are filled. Only then does it store the player, close the dialog and show the
// manager window.
constexpr Integer kStartingCash = 100;

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Modal;
  s.title = "Untitled";
  s.width = 416;
  s.height = 154;
  s.placement = fw::WindowPlacement::MainScreenCentre;
  s.visible = true;
  // OK is the only way out: no close box.
  s.closeBox = false;
  s.minimizeBox = true;
  s.menuBarVisible = true;
  return s;
}

}  // namespace

setupplayerwin::setupplayerwin()
    : fw::Window(Settings()),
      StaticText1(*this),
      EditField1(*this),
      StaticText2(*this),
      EditField2(*this),
      StaticText3(*this),
      PushButton1(*this) {
  StaticText1.SetBounds(20, 50, 100, 20);
  StaticText1.SetText("Your Name:");
  StaticText1.SetAlign(fw::TextAlign::Right);
  EditField1.SetBounds(121, 46, 275, 22);
  EditField1.SetMaxLength(kMaxNameBytes);
  StaticText2.SetBounds(20, 84, 100, 20);
  StaticText2.SetText("Team Name:");
  StaticText2.SetAlign(fw::TextAlign::Right);
  EditField2.SetBounds(121, 80, 275, 22);
  EditField2.SetMaxLength(kMaxNameBytes);
  StaticText3.SetBounds(0, 14, 416, 20);
  StaticText3.SetText("Set Up Your Pants!");
  StaticText3.SetTextSize(16);
  StaticText3.SetBold(true);
  StaticText3.SetAlign(fw::TextAlign::Center);
  PushButton1.SetBounds(316, 114, 80, 20);
  PushButton1.SetCaption("OK");
  PushButton1.SetDefault(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
}

// The function has the same name as the class and hides it, so the type has to be written with the
// word class.
class setupplayerwin& setupplayerwin() {
  return fw::Instance<class setupplayerwin>();
}

void setupplayerwin::PushButton1_Action() {
  // The name is checked first, so with both fields empty the focus lands there.
  if (EditField1.Text() == "") {
    EditField1.SetFocus();
    return;
  }
  if (EditField2.Text() == "") {
    EditField2.SetFocus();
    return;
  }
  Module1::yername = EditField1.Text();
  Module1::teamname = EditField2.Text();
  Module1::panttype = 1;
  Module1::winz = 0;
  Module1::pointz = 0;
  Module1::money = kStartingCash;
  // With this flag false, the manager's first refresh builds its race list and standings anew
  // instead of keeping old ones.
  Module1::changes = false;
  // Inside the class the bare name means the class itself; the zw:: prefix reaches the function
  // that returns the window.
  zw::setupplayerwin().Close();
  infowin().Show();
}

}  // namespace zw
