// The start window: its layout, New Game, Load Game and Quit.
#include "hub/initalwin.h"

#include "core/app.h"
#include "core/module1.h"
#include "hub/setupplayerwin.h"

namespace zw {

namespace {

constexpr float kDialogOpacity = 0.8f;

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Modal;
  s.title = "Untitled";
  s.width = 262;
  s.height = 86;
  s.placement = fw::WindowPlacement::MainScreenCentre;
  s.visible = true;
  s.closeBox = true;
  s.minimizeBox = true;
  s.menuBarVisible = true;
  return s;
}

}  // namespace

initalwin::initalwin() : fw::Window(Settings()), PushButton1(*this), PushButton2(*this), PushButton3(*this) {
  PushButton1.SetBounds(20, 14, 100, 20);
  PushButton1.SetCaption("New Game");
  PushButton1.SetTextFont("System");
  PushButton1.SetDefault(true);
  PushButton2.SetBounds(132, 14, 110, 20);
  PushButton2.SetCaption("Load Game");
  PushButton2.SetTextFont("System");
  PushButton3.SetBounds(162, 46, 80, 20);
  PushButton3.SetCaption("Quit");
  PushButton3.SetTextFont("System");
  PushButton3.SetCancel(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
  PushButton2.Action = [this] { PushButton2_Action(); };
  PushButton3.Action = [this] { PushButton3_Action(); };
}

class initalwin& initalwin() {
  return fw::Instance<class initalwin>();
}

void initalwin::PushButton1_Action() {
  App().newteams();
  Module1::filesaved = false;
  // A new game belongs to no document yet: its first Save asks for a file.
  Module1::zwfilename = nullptr;
  // Week 1 of season 1, with one season record and the week dealt.
  App().newgamestuff();

  if (Module1::transparansee) App().transpa(setupplayerwin(), kDialogOpacity);
  Close();
  // Nothing of this window is used after the dialog: it is closed and goes at the next turn.
  setupplayerwin().ShowModal();
}

void initalwin::PushButton2_Action() { App().openagame(); }

void initalwin::PushButton3_Action() { App().Quit(0); }

bool initalwin::CancelClose() {
  PushButton3_Action();
  return true;
}

}  // namespace zw
