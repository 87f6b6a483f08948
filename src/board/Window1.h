// The race window: the player's coin board, its drag gesture, its animation and the race panels.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/racecontext.h"
#include "board/rules.h"
#include "core/module1.h"
#include "framework/ui/controls.h"
#include "framework/ui/picture.h"
#include "framework/ui/window.h"

namespace zw {

// The board window of the player's race. It carries the race's own state (playerrace) and
// shows it; the rules of board/rules.h make the moves, and call back through RaceScreen.
class Window1 : public fw::Window, public playerrace, public RaceScreen {
 public:
  Window1();

  void OnOpen() override;
  void OnActivate() override;
  void OnClose() override;
  void OnPaint(fw::Graphics& g) override;
  // The close box does nothing while a race runs: closing would strand the week.
  bool CancelClose() override;

  // Canvas and timer events.
  void Canvas1_Paint(fw::Graphics& g);
  bool Canvas1_MouseDown(Integer x, Integer y);
  void Canvas1_MouseDrag(Integer x, Integer y);
  void Canvas1_MouseUp(Integer x, Integer y);
  void Timer1_Action();

  // The race's operations; each is the rule of the same name over this window's state.
  void setupvals();
  void newgame();
  void figureoutcosts();
  void figurecompmove(Integer k);
  void figureplaces(Integer racer);
  void lastplaces();
  void doplacestuff();
  void payoutandscore();
  std::string tellplace(Integer place);
  void addresult(Integer place);

  // RaceScreen: what the rules ask of the screen.
  void playsound(racesound sound) override;
  void showpoof(Integer x, Integer y) override;
  void drawgameboard() override;
  bool statwinvisible() override;
  void updatestatwin() override;
  bool compwinvisible() override;
  void drawcompboard(Integer racer) override;
  void resetcompviewer(Integer numcomps) override;
  void setplacetexts(const std::string& top, const std::string& rest) override;
  void setheadline(const std::string& text) override;
  void showendsheet() override;

  // The back buffer of the board, 640 by 480; made when the board is first drawn (the window
  // is made hidden at start-up, long before a race), released by Close.
  std::shared_ptr<fw::Picture> buffer;
  fw::Picture& boardbuffer();

  fw::Canvas Canvas1{*this};
  fw::Timer Timer1{*this};

 private:
  // The backdrop, the clouds and the coins (all but the dragged one) within the rectangles.
  void drawboardlayers(fw::Graphics& g, const std::vector<fw::PixelRect>& parts);
  void showscores();
  // A tick that moved only the clouds: redraws the strips they swept and shows them. False
  // when more than the clouds may have changed since the board was last drawn whole.
  bool drawcloudstrips();

  // What the canvas shows, for drawcloudstrips: the last whole drawing, and the clouds since.
  struct shownboard {
    bool plain = false;  // drawn whole without a drag or a pop
    std::array<Integer, kColumns * kRows> coins{};
    fw::Picture::Stamp back, cloud1, cloud2;
    Integer cloudx[2] = {0, 0};
    Integer cloudy[2] = {0, 0};
  };
  shownboard shown_;
};

class Window1& Window1();

}  // namespace zw
