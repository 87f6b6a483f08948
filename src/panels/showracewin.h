// The watched-race window: plays one of the week's other races on a 10 ms timer.
#pragma once

#include <memory>
#include <string>

#include "board/chooser.h"
#include "board/racecontext.h"
#include "framework/base/array.h"
#include "framework/ui/controls.h"
#include "framework/ui/picture.h"
#include "framework/ui/window.h"

namespace zw {

// A modal window per watched race (Module1.horace): every tick each racer moves once; when
// the race is over the places, place texts and payout are done once and OK closes the window.
// It cannot be closed before then.
class showracewin : public fw::Window, public racecontext, public comphost {
 public:
  showracewin();

  void OnOpen() override;
  void OnActivate() override;
  bool OnKeyDown(const std::string& key) override;
  bool CancelClose() override;

  void Timer1_Action();
  void PushButton1_Action();

  // Deals the race Module1.someraces(Module1.horace); drawn from Module1.duh.
  void setupvals();
  // The deal with the generator given.
  void setupvals(fw::Random& duh);
  // Fills the rows with who races; hides or disables the rows without a racer.
  void updateshowracewin();
  // The race's name and every racer's distance, as text and bar.
  void updateracewin();
  // One race step.
  void figureoutcosts();
  // One move of racer i with the computer move chooser.
  void figurecompmove(Integer i);
  bool dohorizsimilars(Integer k);
  bool donears(Integer k);
  bool dosimilars(Integer k);
  bool dovertsimilars(Integer k);
  bool kludgeit(Integer k);
  // Racer a has reached the goal: it takes the first free place unless it holds one.
  void figureplaces(Integer a) override;
  void lastplaces();
  void doplacestuff();
  void payoutandscore();

  fw::Array<std::shared_ptr<fw::Picture>> plop{8};  // icon of pant type 1..8
  bool blamp = false;                               // the race is over and settled

  fw::StaticText racetext{*this};
  fw::StaticText comptext1{*this};
  fw::StaticText melen1{*this};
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
  fw::Timer Timer1{*this};
  fw::PushButton PushButton1{*this};

 private:
  // The controls of row r (1..5).
  fw::StaticText& nametext(Integer r);
  fw::StaticText& lentext(Integer r);
  fw::ProgressBar& bar(Integer r);
  fw::StaticText& panttext(Integer r);
  fw::ImageWell& icon(Integer r);
};

class showracewin& showracewin();

}  // namespace zw
