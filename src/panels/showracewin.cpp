// The watched-race window: plays one of the week's other races on a 10 ms timer.
#include "panels/showracewin.h"

#include "board/rules.h"
#include "core/module1.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "panels/panelstyle.h"
#include "panels/panticons.h"
#include "panels/watched.h"

namespace zw {
namespace {

// Plays out a race between computer teams on screen. The constructor lays out five rows and hooks
// up the timer; setupvals deals the boards and must run before the first tick, which reads the
// racer count and goal it sets. A tick leads to figureoutcosts, which moves the racers, redraws
// their distances and tests for the end. When the race is first found over, blamp turns true, the
// timer stops, the places are completed, written and paid, and OK is enabled. Before that blamp
// holds the window open; afterwards it blocks further moves and refills.
fw::WindowSettings storedsettings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Modal;
  s.title = "Race Status";
  s.width = 727;
  s.height = 252;
  s.placement = fw::WindowPlacement::MainScreenCentre;
  s.visible = false;
  s.closeBox = true;
  s.menuBarVisible = false;
  s.hasBackColor = false;
  s.backColor = fw::RGB(255, 255, 255);
  return s;
}

// Row r (1..5) has its text line at 52 + 32 (r - 1).
int rowtop(int r) { return 52 + 32 * (r - 1); }

}  // namespace

showracewin::showracewin() : fw::Window(storedsettings()), racecontext(5) {
  paneltext(racetext, 0, 0, 727, 28, 16, true, true, fw::TextAlign::Center);
  racetext.SetText("Trezzilton 500");
  for (Integer r = 1; r <= 5; ++r) {
    paneltext(nametext(r), 64, rowtop(r), 151, 20, r == 1 ? 0 : 12, false, false, fw::TextAlign::Right);
    paneltext(lentext(r), 227, rowtop(r), 68, 20, 0, true, false, fw::TextAlign::Left);
    lentext(r).SetText("20000");
    bar(r).SetBounds(307, rowtop(r), 400, 10);
    bar(r).SetMaximum(100);
    bar(r).SetValue(0);
  }
  const int heights[] = {17, 20, 19, 21, 19};
  for (Integer r = 1; r <= 5; ++r)
    paneltext(panttext(r), 227, rowtop(r) + 15, 480, heights[r - 1], 10, false, true, fw::TextAlign::Left);
  // Icons start 12 above the text line and are 32 high, the same as the row pitch, so they stack
  // without a gap: row 1 covers 40 to 72 and row 2 starts at 72.
  for (Integer r = 1; r <= 5; ++r) icon(r).SetBounds(20, rowtop(r) - 12, 32, 32);
  Timer1.SetPeriod(10);
  Timer1.SetMode(fw::TimerMode::Multiple);
  Timer1.Action = [this] { Timer1_Action(); };
  PushButton1.SetBounds(627, 212, 80, 20);
  PushButton1.SetCaption("OK");
  PushButton1.SetDefault(true);
  PushButton1.SetCancel(false);
  PushButton1.SetTextFont("System");
  PushButton1.Action = [this] { PushButton1_Action(); };
}

fw::StaticText& showracewin::nametext(Integer r) {
  fw::StaticText* rows[] = {&comptext1, &comptext2, &comptext3, &comptext4, &comptext5};
  if (r < 1 || r > 5) throw fw::OutOfBoundsException();
  return *rows[r - 1];
}

fw::StaticText& showracewin::lentext(Integer r) {
  fw::StaticText* rows[] = {&melen1, &melen2, &melen3, &melen4, &melen5};
  if (r < 1 || r > 5) throw fw::OutOfBoundsException();
  return *rows[r - 1];
}

// The control names run one ahead of the rows: row 1 is ProgressBar2 and row 5 is ProgressBar6.
// The pant texts and icons are shifted the same way.
fw::ProgressBar& showracewin::bar(Integer r) {
  fw::ProgressBar* rows[] = {&ProgressBar2, &ProgressBar3, &ProgressBar4, &ProgressBar5, &ProgressBar6};
  if (r < 1 || r > 5) throw fw::OutOfBoundsException();
  return *rows[r - 1];
}

fw::StaticText& showracewin::panttext(Integer r) {
  fw::StaticText* rows[] = {&infotext2, &infotext3, &infotext4, &infotext5, &infotext6};
  if (r < 1 || r > 5) throw fw::OutOfBoundsException();
  return *rows[r - 1];
}

fw::ImageWell& showracewin::icon(Integer r) {
  fw::ImageWell* rows[] = {&ImageWell2, &ImageWell3, &ImageWell4, &ImageWell5, &ImageWell6};
  if (r < 1 || r > 5) throw fw::OutOfBoundsException();
  return *rows[r - 1];
}

void showracewin::OnOpen() {
  SetBackColor(fw::RGB(255, 255, 255));
  // The pictures must exist before updateshowracewin picks one out of plop for each racer.
  makepanticons(plop);
}

void showracewin::OnActivate() {
  // After the settlement a refill would overwrite the place texts appended to the pant texts, and
  // the line below would disable OK again.
  if (blamp) return;
  updateshowracewin();
  PushButton1.SetEnabled(false);
}

bool showracewin::OnKeyDown(const std::string& key) {
  // Escape never ends a race that is still running.
  return key == "\x1b" && !blamp;
}

bool showracewin::CancelClose() { return !blamp; }

void showracewin::Timer1_Action() {
  if (!blamp) figureoutcosts();
}

void showracewin::PushButton1_Action() {
  // OK ends only a settled race, whatever enabled the button.
  if (!blamp) return;
  // The qualifier is needed: inside the class the bare name means the class itself, so
  // showracewin() would build a second window instead of reaching the shared one.
  zw::showracewin().Close();
}

void showracewin::setupvals() { setupvals(fw::Deref(Module1::duh)); }

void showracewin::setupvals(fw::Random& duh) {
  watchedsetupvals(*this, duh);
  // OK stays off from the deal until the race is settled, should no activation come first.
  PushButton1.SetEnabled(false);
}

void showracewin::updateshowracewin() {
  const races& r = watchedrace();
  // With the race length as maximum, a bar takes the distance unscaled: 5000 in a race of 20000
  // fills a quarter.
  for (Integer k = 1; k <= 5; ++k) bar(k).SetMaximum(r.length);
  for (Integer k = 1; k <= r.numcontests; ++k) {
    const teams& t = fw::Deref(Module1::compteam(r.contestants(k)));
    nametext(k).SetText(t.names);
    panttext(k).SetText(pantstext(t.pantstype));
    icon(k).SetImage(panticon(plop, t.pantstype));
  }
  // Rows are only ever hidden here, not shown again. A race of five leaves all rows as the
  // constructor made them.
  if (r.numcontests == 3) {
    for (Integer k = 4; k <= 5; ++k) {
      nametext(k).SetVisible(false);
      lentext(k).SetVisible(false);
      panttext(k).SetVisible(false);
      bar(k).SetEnabled(false);
      bar(k).SetValue(0);
      icon(k).SetEnabled(false);
    }
  } else if (r.numcontests == 4) {
    nametext(5).SetVisible(false);
    lentext(5).SetVisible(false);
    panttext(5).SetVisible(false);
    bar(5).SetEnabled(false);
    bar(5).SetValue(0);
    icon(5).SetEnabled(false);
  }
  zw::showracewin().Refresh(true);
}

void showracewin::updateracewin() {
  const races& r = watchedrace();
  racetext.SetText(r.name);
  for (Integer k = 1; k <= 5; ++k) {
    // Rows 1 to 3 always count as racing; rows 4 and 5 only if the race has that many contestants.
    // With four contestants row 4 shows its score and bar 5 is held at 0.
    const bool racing = k <= 3 || r.numcontests >= k;
    if (racing) lentext(k).SetText(fw::Str(Module1::compscore(k)));
    bar(k).SetValue(racing ? Module1::compscore(k) : 0);
  }
  zw::showracewin().Refresh(true);
}

void showracewin::figureoutcosts() {
  for (Integer i = 1; i <= numcomps; ++i)
    if (Module1::compscore(i) <= goal) figurecompmove(i);
  // Drawn before the end test, so the final distances are on screen when the race is settled.
  updateracewin();
  if (watchedraceover(*this) && !blamp) {
    // Set before the settlement so that it runs once; the payout adds to the teams' totals, and a
    // second run would pay them twice.
    blamp = true;
    // Nothing moves any more until OK closes the window.
    Timer1.SetMode(fw::TimerMode::Off);
    // The remaining places must be filled in first, because the next two steps read finishers.
    lastplaces();
    doplacestuff();
    payoutandscore();
    PushButton1.SetEnabled(true);
  }
}

// The zw qualifier reaches the free function; unqualified, the name would find this one-argument
// member. The forwards below need it for the same reason.
void showracewin::figurecompmove(Integer i) { zw::figurecompmove(*this, *this, i); }
bool showracewin::dohorizsimilars(Integer k) { return zw::dohorizsimilars(*this, k); }
bool showracewin::donears(Integer k) { return zw::donears(*this, k); }
bool showracewin::dosimilars(Integer k) { return zw::dosimilars(*this, k); }
bool showracewin::dovertsimilars(Integer k) { return zw::dovertsimilars(*this, k); }
bool showracewin::kludgeit(Integer k) { return zw::kludgeit(*this, k); }

void showracewin::figureplaces(Integer a) { zw::figureplaces(finishers, numcomps, a); }

void showracewin::lastplaces() { watchedlastplaces(*this); }

void showracewin::doplacestuff() {
  const races& r = watchedrace();
  for (Integer p = 1; p <= 3; ++p) {
    // finishers maps a place to a racer, so the text goes to that racer's row: if racer 3 won, row
    // 3 gets the first-place text. Zero means the place is empty.
    const Integer k = finishers(p);
    if (k > 0) panttext(k).SetText(panttext(k).Text() + placesuffix(p, r.prize(p)));
  }
  for (Integer p = 4; p <= numcomps; ++p) {
    const Integer k = finishers(p);
    if (k > 0) panttext(k).SetText(panttext(k).Text() + placesuffix(p, 0));
  }
}

void showracewin::payoutandscore() { watchedpayout(*this); }

// The function hides the class of the same name, so the class keyword is required wherever the
// type is meant.
class showracewin& showracewin() {
  return fw::Instance<class showracewin>();
}

}  // namespace zw
