// Tests of the race panels and the watched-race window, headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "board/board_fixture.h"
#include "core/media.h"
#include "core/module1.h"
#include "framework/base/runtime.h"
#include "framework/ui/picture.h"
#include "framework/ui/plugins.h"
#include "framework/ui/window.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "panels/showracewin.h"
#include "support/event_pump.h"
#include "support/scripted_random.h"

namespace {

using namespace zw;

const fw::Color kCoin{250, 210, 40};
const fw::Color kBack{30, 140, 60};
const fw::Color kGrey{50, 50, 50};

std::shared_ptr<fw::Picture> solid(int w, int h, fw::Color c) {
  auto p = fw::NewPicture(w, h);
  p->Graphics().SetForeColor(c);
  p->Graphics().FillRect(0, 0, w, h);
  return p;
}

// Fixture pictures: each pant picture a colour of its own, masks opaque, the coin yellow and the
// board background green and 448 high, so that the grey fill shows below it.
std::shared_ptr<fw::Picture> fixturepicture(int number) {
  std::string name;
  for (const auto& e : media::Pictures())
    if (e.number == number) name = e.name;
  if (name == "newback") return solid(640, 448, kBack);
  if (name.find("mask") != std::string::npos) return solid(64, 64, fw::Color{0, 0, 0});
  if (name == "coin11") return solid(64, 64, kCoin);
  if (name.rfind("trousr", 0) == 0)
    return solid(64, 64, fw::Color{static_cast<std::uint8_t>(number * 7 % 256), 0, 200});
  return solid(64, 64, fw::Color{255, 255, 255});
}

fw::Color pixel(const std::shared_ptr<fw::Picture>& p, int x, int y) {
  const QRgb c = p->Image().pixel(x, y);
  return fw::Color{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                   static_cast<std::uint8_t>(qBlue(c))};
}

class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::PlugInControlsReady()) fw::InitializePlugInControls();
    zwtest::makeleague(4, 1500);
    Module1::horace = 1;
    media::SetPictureLoader(fixturepicture);
    Module1::cpics = fw::NewPicture(64, 64);
    Module1::cpics->Mask()->Graphics().ClearRect(0, 0, 64, 64);
    Module1::cpics->Mask()->Graphics().SetForeColor(fw::RGB(50, 50, 50));
    Module1::cpics->Graphics().SetForeColor(fw::RGB(150, 100, 50));
  }
  void TearDown() override {
    fw::DiscardAllWindows();
    media::ResetToProgramStart();
    Module1::ResetToProgramStart();
  }
};

// --- The watched-race window -----------------------------------------------------------------

TEST_F(Panels, WatchedRaceWindowHasItsStoredForm) {
  class showracewin& w = zw::showracewin();
  EXPECT_EQ(w.Title(), "Race Status");
  EXPECT_EQ(w.Width(), 727);
  EXPECT_EQ(w.Height(), 252);
  EXPECT_EQ(w.Kind(), fw::WindowKind::Modal);
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(w.racetext.Text(), "Trezzilton 500");
  EXPECT_EQ(w.melen3.Text(), "20000");
  EXPECT_EQ(w.melen5.Top(), 180);
  EXPECT_EQ(w.comptext1.TextSize(), 0);
  EXPECT_EQ(w.comptext2.TextSize(), 12);
  EXPECT_EQ(w.infotext5.Height(), 21);
  EXPECT_EQ(w.infotext5.Top(), 163);
  EXPECT_EQ(w.ImageWell6.Top(), 168);
  EXPECT_EQ(w.ProgressBar4.Maximum(), 100);
  EXPECT_EQ(w.PushButton1.Caption(), "OK");
  EXPECT_TRUE(w.PushButton1.Default());
  EXPECT_EQ(w.Timer1.Period(), 10);
  EXPECT_EQ(w.Timer1.Mode(), fw::TimerMode::Multiple);
  EXPECT_EQ(w.plop(0), nullptr);
  ASSERT_NE(w.plop(8), nullptr);
  EXPECT_EQ(w.plop(8)->Width(), 32);
}

// A race of four whose goal is 1: every racer finishes with its first move, in racer order.
TEST_F(Panels, WatchedRaceRunsToItsEndPlacesPaysAndShowsThePlaces) {
  Module1::someraces(1)->length = 1;
  Module1::compteam(1)->pantstype = 2;
  Module1::compteam(2)->pantstype = 6;
  zwtest::ScriptedRandom duh;
  const zwtest::Draw bounds[4] = {{1, 9}, {1, 6}, {1, 9}, {1, 9}};
  for (int n = 0; n < 280; ++n) duh.Expect(bounds[n % 4].lo, bounds[n % 4].hi, 2);
  duh.Strict();

  class showracewin& w = zw::showracewin();
  w.setupvals(duh);
  w.updateshowracewin();
  w.OnActivate();
  EXPECT_EQ(duh.Remaining(), 0u);
  EXPECT_FALSE(w.PushButton1.Enabled());
  EXPECT_EQ(w.comptext1.Text(), "Driver 1");
  EXPECT_EQ(w.infotext2.Text(), "Jeans Pants");
  EXPECT_EQ(w.ImageWell3.Image(), w.plop(6));
  EXPECT_FALSE(w.comptext5.Visible());
  EXPECT_FALSE(w.ProgressBar6.Enabled());
  EXPECT_EQ(w.ProgressBar6.Maximum(), 1);

  w.Timer1.Action();
  EXPECT_TRUE(w.blamp);
  EXPECT_TRUE(w.PushButton1.Enabled());
  EXPECT_EQ(w.racetext.Text(), "Trouser Dash 1500");
  for (Integer p = 1; p <= 4; ++p) EXPECT_EQ(w.finishers(p), p);
  EXPECT_EQ(w.melen1.Text(), "1");
  EXPECT_EQ(w.ProgressBar2.Value(), 1);
  EXPECT_EQ(w.melen5.Text(), "20000");
  EXPECT_EQ(w.infotext2.Text(), "Jeans Pants  1st  Place!    $400");
  EXPECT_EQ(w.infotext3.Text(), "Army Pants  2nd  Place!    $200");
  EXPECT_EQ(w.infotext4.Text(), "Basic Pants  3rd  Place!    $100");
  EXPECT_EQ(w.infotext5.Text(), "Basic Pants  4th  Place...");
  EXPECT_EQ(Module1::compteam(1)->cash, 500);
  EXPECT_EQ(Module1::compteam(1)->wins, 1);
  EXPECT_EQ(Module1::compteam(2)->points, 2);
  EXPECT_EQ(Module1::compteam(3)->teampoints, 1);
  EXPECT_EQ(Module1::compteam(4)->cash, 100);

  // Later ticks and activations change nothing: the race is settled once.
  for (int i = 0; i < 5; ++i) w.Timer1.Action();
  w.OnActivate();
  EXPECT_EQ(Module1::compteam(1)->cash, 500);
  EXPECT_EQ(w.infotext2.Text(), "Jeans Pants  1st  Place!    $400");
  EXPECT_TRUE(w.PushButton1.Enabled());
}

// A settled race waits for OK: its 10 ms timer must not keep firing until then.
TEST_F(Panels, WatchedRaceTimerStopsAtTheSettlement) {
  Module1::someraces(1)->length = 1;
  class showracewin& w = zw::showracewin();
  w.setupvals(*std::make_shared<zwtest::ScriptedRandom>());
  EXPECT_EQ(w.Timer1.Mode(), fw::TimerMode::Multiple);
  w.Timer1_Action();
  ASSERT_TRUE(w.blamp);
  EXPECT_EQ(w.Timer1.Mode(), fw::TimerMode::Off);
}

TEST_F(Panels, LongWatchedRaceEndsWithEveryRacerPlacedOnce) {
  Module1::someraces(1)->length = 100000;  // no finisher: the first spent board ends the race
  Module1::duh = std::make_shared<fw::Random>(7u);
  class showracewin& w = zw::showracewin();
  w.setupvals();
  w.updateshowracewin();
  int steps = 0;
  while (!w.blamp && steps < 200) {
    w.figureoutcosts();
    ++steps;
  }
  ASSERT_TRUE(w.blamp);
  for (Integer p = 1; p < 4; ++p)
    EXPECT_GE(Module1::compscore(w.finishers(p)), Module1::compscore(w.finishers(p + 1)));
  int suffixes = 0;
  for (fw::StaticText* t : {&w.infotext2, &w.infotext3, &w.infotext4, &w.infotext5})
    suffixes += t->Text().find(" Place") != std::string::npos ? 1 : 0;
  EXPECT_EQ(suffixes, 4);
}

TEST_F(Panels, WatchedRaceBarsShowNegativeAndOverLongDistancesWithinTheBar) {
  class showracewin& w = zw::showracewin();
  w.setupvals(*std::make_shared<zwtest::ScriptedRandom>());
  w.updateshowracewin();
  Module1::compscore(1) = -40;
  Module1::compscore(2) = 3000;
  w.updateracewin();
  EXPECT_EQ(w.melen1.Text(), "-40");
  EXPECT_EQ(w.ProgressBar2.Shown(), 0.0);
  EXPECT_EQ(w.ProgressBar3.Shown(), 1.0);
}

// Regression: the watched race could be closed before it was settled, losing its payout.
TEST_F(Panels, WatchedRaceRefusesTheCloseBoxAndEscapeUntilSettled) {
  Module1::someraces(1)->length = 1;
  class showracewin& w = zw::showracewin();
  w.setupvals(*std::make_shared<zwtest::ScriptedRandom>());
  w.Show();
  w.Handle()->close();
  EXPECT_FALSE(w.Closed());
  EXPECT_TRUE(w.OnKeyDown("\x1b"));
  w.PushButton1_Action();
  EXPECT_FALSE(w.Closed());
  w.figureoutcosts();
  ASSERT_TRUE(w.blamp);
  w.Handle()->close();
  EXPECT_TRUE(w.Closed());
}

// Guards the fault where a watched race without racers kept OK off and the window open for good.
TEST_F(Panels, AWatchedRaceWithoutRacersIsSettledAtItsFirstStep) {
  Module1::someraces(1)->numcontests = 0;
  class showracewin& w = zw::showracewin();
  w.setupvals(*std::make_shared<zwtest::ScriptedRandom>());
  w.updateshowracewin();
  w.Show();
  w.figureoutcosts();
  ASSERT_TRUE(w.blamp);
  EXPECT_TRUE(w.PushButton1.Enabled());
  w.PushButton1_Action();
  EXPECT_TRUE(w.Closed());
}

TEST_F(Panels, ShowModalRunsTheRaceOnItsTimerAndOkEndsIt) {
  Module1::someraces(1)->length = 1;
  Module1::duh = std::make_shared<fw::Random>(3u);
  class showracewin& w = zw::showracewin();
  w.setupvals();
  w.updateshowracewin();
  bool okwasoff = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (fw::Existing<class showracewin>() == nullptr) return;
    if (!w.blamp) okwasoff = okwasoff || !w.PushButton1.Enabled();
    if (w.PushButton1.Enabled() && w.blamp) w.PushButton1.Push();
  });
  poll.start(1);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (auto* open = fw::Existing<class showracewin>()) open->Close();
  });
  guard.start(10000);
  w.ShowModal();
  EXPECT_TRUE(guard.isActive());  // ended by OK, not by the guard
  EXPECT_EQ(fw::Existing<class showracewin>(), nullptr);
  EXPECT_EQ(Module1::compteam(1)->points + Module1::compteam(2)->points + Module1::compteam(3)->points +
                Module1::compteam(4)->points,
            6);
}

// --- The computer-board viewer ---------------------------------------------------------------

TEST_F(Panels, DrawCompBoardComposesTheRacersCoinsOnTheGreyAndTheBackground) {
  for (Integer k = 1; k <= 2; ++k) zwtest::clearboard(k);
  Module1::compval(1, 7, 2) = 7;
  Module1::compval(3, 2, 2) = 1000;
  Module1::viewin = 2;
  class Compwin& v = zw::Compwin();
  const auto& buf = v.buffera;
  EXPECT_EQ(pixel(buf, 3, 387), kCoin);                  // cell (1, 7), clear of the number
  EXPECT_EQ(pixel(buf, 131, 67), kCoin);                 // cell (3, 2)
  EXPECT_EQ(pixel(buf, 96, 416), kBack);                 // cell (2, 7) is empty
  EXPECT_EQ(pixel(buf, 100, 470), kGrey);                // below the background
  EXPECT_EQ(Module1::cpics->Graphics().TextSize(), 14);  // the last coin had four digits
  bool digits = false;
  for (int x = 20; x < 44; ++x)
    for (int y = 400; y < 418; ++y) digits = digits || pixel(buf, x, y) != kCoin;
  EXPECT_TRUE(digits);
  // The reduced picture in the canvas: cell (1, 7) at 0.4 by 0.375.
  EXPECT_EQ(pixel(v.Canvas1.Backdrop(), 1, 147), kCoin);
  EXPECT_EQ(pixel(v.Canvas1.Backdrop(), 40, 174), kGrey);

  v.drawcompboard(1);  // racer 1's board is empty
  EXPECT_EQ(pixel(buf, 3, 387), kBack);
  EXPECT_THROW(v.drawcompboard(6), fw::OutOfBoundsException);
  EXPECT_THROW(v.drawcompboard(-1), fw::OutOfBoundsException);
}

TEST_F(Panels, CoinTextSizeFollowsTheDigits) {
  class Compwin& v = zw::Compwin();
  const std::pair<Integer, int> table[] = {{9, 24}, {10, 18}, {99, 18}, {100, 14}, {1000, 14}};
  for (const auto& [value, size] : table) {
    zwtest::clearboard(1);
    Module1::compval(1, 7, 1) = value;
    v.drawcompboard(1);
    EXPECT_EQ(Module1::cpics->Graphics().TextSize(), size) << value;
    EXPECT_EQ(Module1::cpics->Mask()->Graphics().TextSize(), size) << value;
  }
}

TEST_F(Panels, ScrollBarPicksTheRacerAndTheChoiceOutlivesTheViewer) {
  Module1::viewin = 1;
  class Compwin& v = zw::Compwin();
  EXPECT_EQ(v.ScrollBar1.Minimum(), 1);
  EXPECT_EQ(v.ScrollBar1.Maximum(), 4);  // the picked race's four racers
  v.ScrollBar1.SetValue(3);
  EXPECT_EQ(Module1::viewin, 3);
  v.Close();
  EXPECT_FALSE(zw::scorewin().boardbut.Value());  // a new score panel, toggle released
  // The re-created viewer shows racer 3, and its thumb says so.
  EXPECT_EQ(zw::Compwin().ScrollBar1.Value(), 3);
  EXPECT_EQ(Module1::viewin, 3);
}

TEST_F(Panels, ViewerWithoutARaceKeepsTheStoredRange) {
  const struct { Integer currace, viewin, maximum; } cases[] = {{0, 0, 5}, {7, 2, 5}, {-1, 2, 5}, {1, 4, 4}};
  for (const auto& c : cases) {
    Module1::currace = c.currace;
    Module1::viewin = c.viewin;
    class Compwin& v = zw::Compwin();
    EXPECT_EQ(v.ScrollBar1.Maximum(), c.maximum) << c.currace;
    EXPECT_EQ(Module1::viewin, c.viewin) << c.currace;
    v.Close();
  }
  // A racer beyond the race (a damaged state) gives way to the thumb's racer.
  Module1::currace = 1;
  Module1::viewin = 5;
  EXPECT_EQ(zw::Compwin().ScrollBar1.Maximum(), 4);
  EXPECT_EQ(Module1::viewin, 1);
}

TEST_F(Panels, ViewerSetsTheBoardFontWhenInstalled) {
  for (bool installed : {false, true}) {
    Module1::blatf = installed;
    Module1::cpics = fw::NewPicture(64, 64);
    class Compwin& v = zw::Compwin();
    const std::string font = installed ? "OCR A Std" : "";
    EXPECT_EQ(v.buffera->Graphics().TextFont(), font);
    EXPECT_EQ(Module1::cpics->Graphics().TextFont(), font);
    EXPECT_EQ(Module1::cpics->Mask()->Graphics().TextFont(), font);
    EXPECT_EQ(pixel(v.buffera, 639, 479), kGrey);  // drawn at once over its white
    v.Close();
  }
}

// --- The race-status panel and the toggles ---------------------------------------------------

TEST_F(Panels, StatusPanelFillsTheRaceAndHidesRowsWithoutARacer) {
  Module1::compteam(3)->pantstype = 5;
  class Statwin& s = zw::Statwin();
  s.OnActivate();
  EXPECT_EQ(s.younametext.Text(), "Me");
  EXPECT_EQ(s.ImageWell1.Image(), s.plop(1));
  EXPECT_EQ(s.comptext3.Text(), "Driver 3");
  EXPECT_EQ(s.infotext4.Text(), "Fire-Proof Pants");
  EXPECT_EQ(s.ProgressBar1.Maximum(), 1500);
  EXPECT_EQ(s.ProgressBar6.Maximum(), 1500);
  EXPECT_FALSE(s.comptext5.Visible());
  EXPECT_FALSE(s.melen5.Visible());
  EXPECT_FALSE(s.infotext6.Visible());
  EXPECT_FALSE(s.ProgressBar6.Enabled());
  EXPECT_FALSE(s.ImageWell6.Enabled());
  EXPECT_TRUE(s.comptext4.Visible());
  EXPECT_EQ(s.ImageWell6.Top(), 186);
  EXPECT_EQ(s.infotext3.Top(), 117);
}

// Guards a panel that outlives its race (made hidden by a visibility test, so not closed with
// the race): each activation shows the rows of the race run now, and only those.
TEST_F(Panels, StatusPanelLeftFromAnEarlierRaceShowsTheRowsOfTheRaceRunNow) {
  races& r = *Module1::someraces(1);
  r.numcontests = 5;
  r.contestants(5) = 5;
  class Statwin& s = zw::Statwin();
  s.OnActivate();
  ASSERT_EQ(s.ImageWell6.Image(), s.plop(1));
  EXPECT_TRUE(s.comptext5.Visible());

  r.numcontests = 3;
  s.OnActivate();
  for (fw::Control* c : std::initializer_list<fw::Control*>{&s.comptext4, &s.melen4, &s.infotext5,
                                                            &s.comptext5, &s.melen5, &s.infotext6})
    EXPECT_FALSE(c->Visible());
  for (fw::ImageWell* i : {&s.ImageWell5, &s.ImageWell6}) {
    EXPECT_FALSE(i->Enabled());
    EXPECT_EQ(i->Image(), nullptr);
  }
  EXPECT_FALSE(s.ProgressBar5.Enabled());
  EXPECT_TRUE(s.comptext3.Visible());

  r.numcontests = 5;
  s.OnActivate();
  for (fw::Control* c :
       std::initializer_list<fw::Control*>{&s.comptext4, &s.melen4, &s.infotext5, &s.comptext5, &s.melen5,
                                           &s.infotext6, &s.ProgressBar5, &s.ProgressBar6, &s.ImageWell6})
    EXPECT_TRUE(c->Visible() && c->Enabled());
  EXPECT_EQ(s.ImageWell6.Image(), s.plop(1));
  EXPECT_EQ(s.comptext5.Text(), "Driver 5");
}

TEST_F(Panels, StatusPanelShowsNoIconForADamagedPantType) {
  Module1::panttype = 9;
  class Statwin& s = zw::Statwin();
  s.OnActivate();
  EXPECT_EQ(s.ImageWell1.Image(), nullptr);
}

TEST_F(Panels, ScorePanelHasItsStoredForm) {
  class scorewin& p = zw::scorewin();
  EXPECT_EQ(p.Title(), "Pants!");
  EXPECT_EQ(p.Width(), 116);
  EXPECT_EQ(p.Height(), 188);
  EXPECT_EQ(p.Kind(), fw::WindowKind::Floating);
  EXPECT_EQ(p.scoretext.Text(), "100000");
  EXPECT_EQ(p.factortext.Text(), "X 5");
  EXPECT_EQ(p.maxfactext.Text(), "X 24");
  EXPECT_EQ(p.StaticText1.TextFont(), "OCR A Std");
  EXPECT_EQ(p.StaticText1.TextSize(), 18);
  EXPECT_TRUE(p.boardbut.Value());
  EXPECT_TRUE(p.statbutt.Value());
  EXPECT_EQ(p.statbutt.Left(), 58);
}

TEST_F(Panels, BoardsToggleOpensTheViewerUnderTheScorePanelAndClosesIt) {
  class scorewin& p = zw::scorewin();
  p.SetLeft(500);
  p.SetTop(100);
  p.Show();
  p.boardbut.SetValue(false);
  p.boardbut.Click();
  class Compwin* v = fw::Existing<class Compwin>();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->Visible());
  EXPECT_EQ(v->Left(), 500);
  EXPECT_EQ(v->Top(), 100 + 188 + 30);
  EXPECT_TRUE(p.boardbut.Value());
  EXPECT_EQ(v->Opacity(), 1.0);

  p.boardbut.Click();
  EXPECT_EQ(fw::Existing<class Compwin>(), nullptr);
  EXPECT_FALSE(p.boardbut.Value());
}

TEST_F(Panels, StatusToggleClosesAnOpenPanelAndItsCloseBoxReleasesTheToggle) {
  class scorewin& p = zw::scorewin();
  class Statwin& s = zw::Statwin();
  s.Show();
  p.statbutt.Click();
  EXPECT_EQ(fw::Existing<class Statwin>(), nullptr);
  EXPECT_FALSE(p.statbutt.Value());

  zw::Statwin().Show();
  p.statbutt.SetValue(true);
  zw::Statwin().Handle()->close();
  EXPECT_FALSE(p.statbutt.Value());
}

TEST_F(Panels, ScorePanelActivatePressesTogglesOfOpenPanelsAndReleasesNone) {
  class scorewin& p = zw::scorewin();
  p.boardbut.SetValue(true);
  p.statbutt.SetValue(false);
  zw::Statwin().Show();
  p.OnActivate();
  EXPECT_TRUE(p.statbutt.Value());
  EXPECT_TRUE(p.boardbut.Value());  // the viewer is closed, yet the toggle is not released
  EXPECT_NE(fw::Existing<class Compwin>(), nullptr);
  p.boardbut.Click();  // a click of it opens the viewer
  EXPECT_TRUE(zw::Compwin().Visible());
}

// Regression: the board re-showed the score panel, already showing, without its Activate, so
// the toggle of the panel it re-opened stayed released and the next click closed that panel.
TEST_F(Panels, TogglesArePressedAgainWhenTheBoardReShowsThePanels) {
  class scorewin& p = zw::scorewin();
  p.Show();
  zw::Statwin().Show();
  zwtest::Pump();
  p.statbutt.Click();  // the player closes the status panel
  ASSERT_FALSE(p.statbutt.Value());
  // The board's next activation shows both again, as it does at every activation.
  p.Show();
  zw::Statwin().Show();
  EXPECT_TRUE(zwtest::PumpUntil([&] { return p.statbutt.Value(); }));
  p.statbutt.Click();  // and the next click closes the panel it shows
  EXPECT_EQ(fw::Existing<class Statwin>(), nullptr);
}

}  // namespace
