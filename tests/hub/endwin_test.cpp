// Tests of the end-of-race sheet: its layout, and "View Races" watching the week's other races
// one after another, rolling the week (and season) over and closing the race windows in order.
#include "hub/endwin.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Window1.h"
#include "core/app_fixture.h"
#include "core/league.h"
#include "hub/infowin.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "panels/showracewin.h"
#include "support/scripted_dialogs.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

// Keeps the opacity calls in order, so a test can tell which window was made translucent and when,
// and swallows the modified mark; the tests read Module1::filesaved instead.
class SheetApp : public zw::App {
 public:
  void transpa(fw::Window& w, float alpha) override { opacity.push_back({&w, alpha}); }
  void SetWindowModified(fw::Window& w, bool modified) override {
    (void)w;
    (void)modified;
  }
  std::vector<std::pair<fw::Window*, float>> opacity;
};

// One watched race as the test saw it while its window was up.
struct Watched {
  // The number of the race being watched, read while its window was up.
  Integer horace = 0;
  std::vector<Integer> cash;    // its contestants' cash when it was set up
  std::vector<Integer> player;  // the cash of the player's race's contestants then
  bool translucent = false;
};

// Sets up a league with a fixed seed, puts the end-of-race sheet over the board with RaceOver,
// then lets ViewRaces press the button and answer each modal race window from a timer. What
// happened is left in watched and closed for the test to compare.
class EndwinTest : public zwtest::AppFixtureT<SheetApp> {
 protected:
  void SetUp() override {
    AppFixtureT::SetUp();
    zw::secopenrecords();
    // Both random sources get fixed seeds before teams and races are made, so each run draws the
    // same league.
    fw::SeedShuffle(21u);
    Module1::duh = std::make_shared<fw::Random>(2024u);
    Module1::cpics = fw::NewPicture(64, 64);
    zw::newteams(*Module1::duh);
    zw::newgamestuff(*Module1::duh);
    // The tests play race 1, 2, 3 or the last one and need others left over to watch.
    ASSERT_GE(Module1::numraces, 5);
    // Races of one mile: each is over after one step.
    for (Integer r = 1; r <= Module1::numraces; ++r) Module1::someraces(r)->length = 1;
    // The season test counts on this starting balance: 100 plus the 1000 prize gives 1100.
    Module1::money = 100;
    Module1::panttype = 1;
    // Starts as saved, so that a later false can only come from the code under test.
    Module1::filesaved = true;
  }
  void TearDown() override {
    // Stopped first, so that the callback cannot run while the fixture takes the windows down.
    poll_.stop();
    AppFixtureT::TearDown();
  }

  // The player's race run and the sheet over the board, with the panels as asked.
  void RaceOver(Integer currace, bool statshowing, bool compshowing) {
    Module1::currace = currace;
    before_.clear();
    // Taken before the board is set up, so the snapshot holds nothing that setting up does to a
    // team's cash.
    for (Integer i = 1; i <= 25; ++i) before_[i] = Module1::compteam(i)->cash;
    class zw::Window1& board = zw::Window1();
    board.setupvals();
    board.Show();
    // The board's activation shows its panels; the player may have closed two of them.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    zw::scorewin().Show();
    if (statshowing)
      zw::Statwin().Show();
    else
      zw::Statwin().Close();
    if (compshowing)
      zw::Compwin().Show();
    else
      zw::Compwin().Close();
    zw::endwin().ShowWithin(board);
    // The hooks go on last: panels closed above while arranging the scene must not appear in the
    // closing order.
    Hook(board, "Window1");
    Hook(zw::scorewin(), "scorewin");
    Hook(zw::Statwin(), "Statwin");
    Hook(zw::Compwin(), "Compwin");
    Hook(zw::endwin(), "endwin");
  }
  void Hook(fw::Window& w, const std::string& name) {
    w.AddCloseHook([this, name] {
      closed.push_back(name);
      if (name == "Window1") {
        // Existing gives null when there is no manager window, so looking does not bring one into
        // being. The answer is taken at the moment the board closes, since afterwards the order of
        // the two could not be told.
        auto* m = fw::Existing<class zw::infowin>();
        managerAtBoardClose = m != nullptr && m->Visible();
      }
    });
  }
  // Reads the live team records in contestant order, so two results for one race can be compared
  // position by position.
  static std::vector<Integer> Cash(const zw::races& race) {
    std::vector<Integer> c;
    for (Integer j = 1; j <= race.numcontests; ++j) c.push_back(Module1::compteam(race.contestants(j))->cash);
    return c;
  }
  // Presses "View Races"; every watched-race window is looked at, run to its end and closed
  // with its OK from inside its modal display.
  void ViewRaces() {
    const zw::races& mine = *Module1::someraces(Module1::currace);
    // Copied before the button is pressed, because the week's race records are replaced when the
    // week rolls over.
    std::vector<Integer> playerContestants;
    for (Integer j = 1; j <= mine.numcontests; ++j) playerContestants.push_back(mine.contestants(j));
    QObject::connect(&poll_, &QTimer::timeout, [this, playerContestants] {
      auto* w = fw::Existing<class zw::showracewin>();
      // The timer fires again and again while a window is up, even during its closing. Remembering
      // the last window in last_ makes each one be handled once.
      if (w == nullptr || w->Closed() || !w->Visible() || w == last_) return;
      last_ = w;
      Watched seen;
      seen.horace = Module1::horace;
      seen.cash = Cash(*Module1::someraces(Module1::horace));
      for (Integer t : playerContestants) seen.player.push_back(Module1::compteam(t)->cash);
      // Only the latest opacity call counts, and it must name this very window; a call left from
      // the previous race does not pass.
      seen.translucent =
          !app->opacity.empty() && app->opacity.back().first == w && app->opacity.back().second == 0.8f;
      watched.push_back(seen);
      // A one-mile race is over after one step. The limit of 500 keeps a race that never sets
      // blamp from hanging the test.
      for (int step = 0; step < 500 && !w->blamp; ++step) w->figureoutcosts();
      // A failure here leaves only the callback, with the window still open; the guard timer below
      // then closes it.
      ASSERT_TRUE(w->blamp);
      w->PushButton1.Push();
    });
    // An interval of 0 fires whenever the event loop is idle, including the nested loop of a modal
    // window, which is how the callback gets to run while the push below is still in progress.
    poll_.start(0);
    // Ends the wait if a race window stays open for 20 seconds: it marks the race as over and
    // closes the window, so the modal display returns and the test fails instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (auto* open = fw::Existing<class zw::showracewin>()) {
        open->blamp = true;
        open->Close();
      }
    });
    guard.start(20000);
    zw::endwin().PushButton2.Push();
    // The single-shot timer is inactive once it has fired, so still being active proves that no
    // window had to be forced shut.
    EXPECT_TRUE(guard.isActive()) << "a watched race did not end by its OK";
    poll_.stop();
  }

  std::map<Integer, Integer> before_;
  std::vector<std::string> closed;
  std::vector<Watched> watched;
  bool managerAtBoardClose = false;
  QTimer poll_;
  fw::Window* last_ = nullptr;
};

TEST_F(EndwinTest, StoredLayout) {
  auto& s = zw::endwin();
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(s.Kind(), fw::WindowKind::Sheet);
  EXPECT_EQ(s.Width(), 414);
  EXPECT_EQ(s.Height(), 244);
  EXPECT_EQ(s.PushButton2.Caption(), "View Races");
  EXPECT_FALSE(s.PushButton2.Default());
  EXPECT_FALSE(s.PushButton2.Cancel());
  EXPECT_EQ(s.StaticText7.TextSize(), 22);
  EXPECT_TRUE(s.StaticText7.Bold());
  EXPECT_TRUE(s.StaticText1.Multiline());
  EXPECT_TRUE(s.StaticText2.Multiline());
  EXPECT_EQ(s.StaticText2.TextSize(), 12);
}

TEST_F(EndwinTest, ViewRacesWatchesTheOtherRacesInOrderChargingEachOnceJustBefore) {
  const Integer races = Module1::numraces;
  // A team that cannot afford its entry pays anyway.
  const Integer poor = Module1::someraces(1)->contestants(1);
  Module1::compteam(poor)->cash = 0;
  // Kept by value, since race 1 will be another record after the week has rolled over.
  const Integer poorCost = Module1::someraces(1)->cost;
  RaceOver(3, true, false);
  before_[poor] = 0;
  std::vector<std::vector<Integer>> expected;
  for (Integer r = 1; r <= races; ++r) {
    if (r == 3) continue;
    const zw::races& race = *Module1::someraces(r);
    std::vector<Integer> c;
    // One entry cost off the snapshot. A second charge would show as a mismatch, and so would a
    // team entered in two races, so the sum relies on each team racing once.
    for (Integer j = 1; j <= race.numcontests; ++j) c.push_back(before_[race.contestants(j)] - race.cost);
    expected.push_back(c);
  }
  // Read after RaceOver, so it already includes whatever the player's own race did to these teams;
  // watching the others must not change it.
  std::vector<Integer> playerStart = Cash(*Module1::someraces(3));
  ViewRaces();

  ASSERT_EQ(watched.size(), static_cast<std::size_t>(races - 1));
  // Counts watched races separately from r, because the player's race 3 is skipped: race 4 is
  // found at index 2.
  std::size_t k = 0;
  for (Integer r = 1; r <= races; ++r) {
    if (r == 3) continue;
    SCOPED_TRACE(r);
    EXPECT_EQ(watched[k].horace, r);
    EXPECT_EQ(watched[k].cash, expected[k]);
    EXPECT_EQ(watched[k].player, playerStart);  // the player's race is not charged again
    EXPECT_FALSE(watched[k].translucent);
    ++k;
  }
  EXPECT_EQ(watched[0].cash[0], -poorCost);
}

TEST_F(EndwinTest, ViewRacesRollsTheWeekOverMarksUnsavedAndClosesTheWindowsInOrder) {
  Module1::week = 7;
  // Compared with race 1 after the roll-over: a different record shows that the week's races were
  // made anew, not edited in place.
  const auto oldrace = Module1::someraces(1);
  RaceOver(1, true, true);
  zwtest::ScriptedDialogs dialogs;  // no season message before week 20
  ViewRaces();
  EXPECT_EQ(Module1::week, 8);
  EXPECT_EQ(Module1::season, 1);
  EXPECT_FALSE(Module1::filesaved);
  EXPECT_EQ(Module1::someraces.Ubound(), Module1::numraces);
  EXPECT_NE(Module1::someraces(1), oldrace);
  EXPECT_TRUE(dialogs.Messages().empty());
  // The board goes first and the sheet, whose button started it all, goes last.
  EXPECT_EQ(closed, (std::vector<std::string>{"Window1", "scorewin", "Compwin", "Statwin", "endwin"}));
  EXPECT_TRUE(managerAtBoardClose);
  EXPECT_EQ(fw::Existing<class zw::endwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Window1>(), nullptr);
  auto* m = fw::Existing<class zw::infowin>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->Visible());
}

TEST_F(EndwinTest, HiddenPanelsAreNotClosedAndTranslucencyReachesEveryWatchedRace) {
  Module1::transparansee = true;
  // The player's race is the last one here, so the skipped race falls at the end of the loop
  // instead of at its start or middle.
  RaceOver(Module1::numraces, false, false);
  ViewRaces();
  // Without this the loop below would pass with no race watched at all.
  ASSERT_FALSE(watched.empty());
  for (const Watched& w : watched) EXPECT_TRUE(w.translucent) << w.horace;
  EXPECT_EQ(closed, (std::vector<std::string>{"Window1", "scorewin", "endwin"}));
}

TEST_F(EndwinTest, AfterWeek20TheSeasonEndsWithItsMessageBeforeTheManagerShows) {
  Module1::week = 20;
  Module1::pointz = 1000;  // far ahead of every team
  RaceOver(2, false, false);
  zwtest::ScriptedDialogs dialogs;
  // Starts as true, the wrong answer, so the later check fails if the message callback never runs.
  bool managerUp = true;
  Integer weekThen = 0;
  // Runs while the message is up, which is the only time the state between the two seasons can be
  // seen: the week has already gone from 20 to 21 but not yet back to 1.
  dialogs.AnswerMessageWith([&](const zwtest::ShownMessage&) {
    auto* m = fw::Existing<class zw::infowin>();
    managerUp = m != nullptr && m->Visible();
    weekThen = Module1::week;
    return fw::DialogButtonRole::Action;
  });
  ViewRaces();
  // Must stop the test on failure, because the next line takes the first message.
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  const zwtest::ShownMessage& shown = dialogs.Messages()[0];
  EXPECT_EQ(shown.icon, fw::DialogIcon::Note);
  EXPECT_EQ(shown.message, "Season 1 is over!");
  EXPECT_EQ(shown.explanation, "You finished ranked #1 overall... Earning you a $1000 Prize!");
  EXPECT_EQ(shown.action, "Hooray!");
  EXPECT_EQ(shown.cancel, "");
  EXPECT_EQ(shown.alternate, "");
  EXPECT_FALSE(managerUp);
  EXPECT_EQ(weekThen, 21);
  EXPECT_EQ(Module1::week, 1);
  EXPECT_EQ(Module1::season, 2);
  EXPECT_EQ(Module1::finalseason(1)->rank, 1);
  // Season 1 keeps its record with the rank, and a second record is opened for the season now
  // starting.
  ASSERT_EQ(Module1::finalseason.Ubound(), 2);
  EXPECT_EQ(Module1::pointz, 0);
  // The 100 from SetUp plus the $1000 prize; watching the other races costs the player nothing.
  EXPECT_EQ(Module1::money, 1100);
  EXPECT_FALSE(Module1::filesaved);
}

}  // namespace
