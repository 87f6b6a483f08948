// End-to-end tests of a week as a player lives it: the launch, a new game, one race played by
// mouse, the other races watched, the week's rollover, then Save As and Open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Window1.h"
#include "core/app_fixture.h"
#include "framework/base/text.h"
#include "hub/Window2.h"
#include "hub/endwin.h"
#include "hub/hub_text.h"
#include "hub/infowin.h"
#include "hub/initalwin.h"
#include "hub/lilwin.h"
#include "hub/setupplayerwin.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "panels/showracewin.h"
#include "storage/filetypes1.h"
#include "storage/savedgame.h"
#include "support/event_pump.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_random.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

constexpr std::uint32_t kSeed = 8128u;
// The length the picked race is given, so that two merges of nines finish it.
constexpr Integer kShortRace = 30;
// A modal loop not ended by the test within this time is ended by its guard (a failure).
constexpr int kGuardMs = 20000;

void pump() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// A drag on the board canvas from one point to another, with one drag event on the way.
void drag(class zw::Window1& board, int x0, int y0, int x1, int y1) {
  zwtest::Drag(board.Canvas1.Widget(), x0, y0, x1, y1);
}

template <class W>
bool Showing() {
  const W* w = fw::Existing<W>();
  return w != nullptr && w->Visible();
}

// Whether a window other than a floating panel is on screen.
bool AWindowShowing() {
  for (const fw::Window* w : fw::AllWindows())
    if (w->Kind() != fw::WindowKind::Floating && w->Visible()) return true;
  return false;
}

// Types a shortcut into a window as the keyboard would, the window being the active one.
void Shortcut(fw::Window& w, Qt::Key key) {
  QApplication::setActiveWindow(w.Handle());
  QCoreApplication::processEvents();
  QTest::keyClick(w.Handle(), key, Qt::ControlModifier);
}

// The bounds of one dealt coin for pant type t.
std::pair<Integer, Integer> CoinBounds(Integer t) {
  if (t == 3) return {3, 15};
  if (t == 6) return {1, 6};
  return {1, 9};
}

// Ends the modal display of W by closing it should the test not have ended it (a failure).
template <class W>
std::unique_ptr<QTimer> GuardFor() {
  auto t = std::make_unique<QTimer>();
  t->setSingleShot(true);
  QObject::connect(t.get(), &QTimer::timeout, [] {
    if (auto* open = fw::Existing<W>()) open->Close();
  });
  t->start(kGuardMs);
  return t;
}

class WeekFlowTest : public zwtest::AppFixture {
 protected:
  void SetUp() override {
    zwtest::AppFixture::SetUp();
    ASSERT_TRUE(docs_.isValid());
    zw::FileTypes1::Initialize();
  }
  void TearDown() override {
    poll_.stop();
    zwtest::AppFixture::TearDown();
    zw::FileTypes1::pzwick = nullptr;
  }

  // A plain launch: the intro, skipped with a key, hands over to the start window.
  void Launch() {
    bool introUp = false;
    QTimer::singleShot(0, [&introUp] {
      auto* intro = fw::Existing<class zw::Window2>();
      introUp = intro != nullptr && intro->Visible();
      if (intro == nullptr) return;
      QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
      QCoreApplication::sendEvent(intro->Handle(), &key);
    });
    auto guard = GuardFor<class zw::Window2>();
    app->NewDocument();
    EXPECT_TRUE(guard->isActive()) << "the intro was not ended by the key";
    EXPECT_TRUE(introUp);
    pump();
    EXPECT_EQ(fw::Existing<class zw::Window2>(), nullptr);
    ASSERT_TRUE(Showing<class zw::initalwin>());
    // The launch made an unseeded generator; a seeded one makes the week repeatable.
    seeded_ = std::make_shared<fw::Random>(kSeed);
    Module1::duh = seeded_;
    fw::SeedShuffle(kSeed);
  }

  // New Game on the start window, then the new-player dialog filled and OK'd from inside its
  // modal display.
  void NewGame() {
    bool dialogUp = false;
    QTimer::singleShot(0, [&dialogUp] {
      dialogUp = Showing<class zw::setupplayerwin>();
      auto& d = zw::setupplayerwin();
      d.EditField1.SetText("Ann Lee");
      d.EditField2.SetText("Lee Racing");
      d.PushButton1.Push();
    });
    auto guard = GuardFor<class zw::setupplayerwin>();
    zw::initalwin().PushButton1.Push();
    EXPECT_TRUE(guard->isActive()) << "the new-player dialog was not ended by OK";
    EXPECT_TRUE(dialogUp);
    pump();
  }

  // Picks race row + 1 in the manager's race list, its length cut short, and presses "Race!"
  // on the sheet with the deal scripted: nines for the player, each racer's lowest coin for
  // the computer racers.
  void EnterRace(int row) {
    const Integer pick = row + 1;
    ASSERT_LE(pick, Module1::numraces);
    zw::races& race = *Module1::someraces(pick);
    race.length = kShortRace;
    moneyBefore_ = Module1::money;
    cashBefore_.clear();
    for (Integer t = 1; t <= 25; ++t) cashBefore_[t] = Module1::compteam(t)->cash;

    class zw::infowin& manager = zw::infowin();
    ASSERT_EQ(manager.ListBox1.Cell(row, 0), zw::racerow(race));
    manager.ListBox1.CellClick(row, 0, 10, 8);
    ASSERT_TRUE(Showing<class zw::lilwin>());
    class zw::lilwin& sheet = zw::lilwin();
    EXPECT_EQ(Module1::currace, pick);
    EXPECT_EQ(sheet.StaticText1.Text(), race.name);
    EXPECT_EQ(sheet.StaticText2.Text(), zw::racesummary(race));

    auto deal = std::make_shared<zwtest::ScriptedRandom>();
    for (int cell = 0; cell < 70; ++cell) {
      deal->Expect(1, 9, 9);
      for (Integer k = 1; k <= race.numcontests; ++k) {
        const auto [lo, hi] = CoinBounds(Module1::compteam(race.contestants(k))->pantstype);
        deal->Expect(lo, hi, lo);
      }
    }
    deal->Expect(0, 500, 100).Expect(0, 200, 20).Expect(0, 500, 300).Expect(0, 200, 120);
    deal->Expect(3, 10, 5).Expect(3, 10, 6).Strict();
    Module1::duh = deal;
    sheet.PushButton1.Push();
    EXPECT_EQ(deal->Remaining(), 0u);
    Module1::duh = seeded_;
    pump();
  }

  // Presses "View Races" on the end sheet; every watched race is run tick by tick and closed
  // with its OK from inside its modal display.
  void ViewRaces() {
    watched_.clear();
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* w = fw::Existing<class zw::showracewin>();
      if (w == nullptr || w->Closed() || !w->Visible()) return;
      if (!watched_.empty() && watched_.back() == Module1::horace) return;
      watched_.push_back(Module1::horace);
      for (int tick = 0; tick < 1000 && !w->blamp; ++tick) w->Timer1.Action();
      ASSERT_TRUE(w->blamp) << "watched race " << Module1::horace << " did not end";
      EXPECT_TRUE(w->PushButton1.Enabled());
      w->PushButton1.Push();
    });
    poll_.start(0);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (auto* open = fw::Existing<class zw::showracewin>()) {
        open->blamp = true;
        open->Close();
      }
    });
    guard.start(kGuardMs);
    zw::endwin().PushButton2.Push();
    EXPECT_TRUE(guard.isActive()) << "a watched race did not end by its OK";
    poll_.stop();
    QObject::disconnect(&poll_, nullptr, nullptr, nullptr);
    pump();
  }

  // Plays the picked race with two upward drags in column 1: nine on nine at factor 1 (18),
  // then at factor 2 (36), which passes the short length.
  void PlayRace() {
    class zw::Window1& board = zw::Window1();
    drag(board, 32, 416, 32, 370);
    EXPECT_EQ(Module1::score, 18);
    EXPECT_TRUE(board.racing);
    EXPECT_FALSE(Showing<class zw::endwin>());
    drag(board, 32, 352, 32, 300);
    pump();
  }

  // From the manager to the end-of-race sheet on the board: race row + 1 entered and won.
  void WinARace(int row = 0) {
    ASSERT_TRUE(Showing<class zw::infowin>());
    ASSERT_NO_FATAL_FAILURE(EnterRace(row));
    ASSERT_TRUE(Showing<class zw::Window1>());
    zw::Window1().Timer1.SetMode(fw::TimerMode::Off);
    ASSERT_NO_FATAL_FAILURE(PlayRace());
    ASSERT_TRUE(Showing<class zw::endwin>());
  }

  // Steps 1 to 4 with only their gates, for a test about what follows.
  void PlayTheFirstWeek() {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(NewGame());
    ASSERT_NO_FATAL_FAILURE(WinARace(1));
    ASSERT_NO_FATAL_FAILURE(ViewRaces());
    ASSERT_EQ(Module1::week, 2);
    ASSERT_TRUE(Showing<class zw::infowin>());
  }

  // Fills the new-player dialog and presses its OK once it is up.
  static void AnswerNewPlayer() {
    QTimer::singleShot(0, [] {
      if (!Showing<class zw::setupplayerwin>()) {
        AnswerNewPlayer();
        return;
      }
      auto& d = zw::setupplayerwin();
      d.EditField1.SetText("Bo Day");
      d.EditField2.SetText("Day Racing");
      d.PushButton1.Push();
    });
  }

  fw::FolderItem File(const std::string& name) const {
    return fw::FolderItem(docs_.path().toStdString()).Child(name);
  }

  zwtest::ScriptedDialogs dialogs_;  // any message dialog the test did not script fails it
  QTemporaryDir docs_;
  std::shared_ptr<fw::Random> seeded_;
  Integer moneyBefore_ = 0;
  std::map<Integer, Integer> cashBefore_;
  std::vector<Integer> watched_;
  QTimer poll_;
};

TEST_F(WeekFlowTest, LaunchNewGameRaceByMouseWatchTheOthersAndRollTheWeekOver) {
  // 1. The launch, New Game and the new player: the manager shows week 1.
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(NewGame());
  EXPECT_EQ(fw::Existing<class zw::initalwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::setupplayerwin>(), nullptr);
  ASSERT_TRUE(Showing<class zw::infowin>());
  class zw::infowin& manager = zw::infowin();
  EXPECT_EQ(manager.StaticText1.Text(), "Ann Lee :: Lee Racing");
  EXPECT_EQ(manager.StaticText3.Text(), "Cash: $100");
  EXPECT_EQ(manager.weektext.Text(), "Week 1: Season 1 (19 weeks left)");
  EXPECT_EQ(Module1::money, 100);
  EXPECT_EQ(Module1::week, 1);
  const Integer races = Module1::numraces;
  ASSERT_GE(races, 2);
  ASSERT_EQ(manager.ListBox1.ListCount(), races);
  for (Integer r = 1; r <= races; ++r)
    EXPECT_EQ(manager.ListBox1.Cell(r - 1, 0), zw::racerow(*Module1::someraces(r)));
  EXPECT_TRUE(manager.Handle()->isWindowModified());
  std::vector<std::shared_ptr<zw::races>> week1;
  for (Integer r = 1; r <= races; ++r) week1.push_back(Module1::someraces(r));

  // 2. The second race picked and entered: everyone in it pays, the board shows its panels.
  ASSERT_NO_FATAL_FAILURE(EnterRace(1));
  const zw::races& mine = *Module1::someraces(2);
  EXPECT_EQ(Module1::money, moneyBefore_ - mine.cost);
  std::map<Integer, bool> inrace;
  for (Integer k = 1; k <= mine.numcontests; ++k) inrace[mine.contestants(k)] = true;
  for (Integer t = 1; t <= 25; ++t)
    EXPECT_EQ(Module1::compteam(t)->cash, cashBefore_[t] - (inrace[t] ? mine.cost : 0)) << t;
  ASSERT_TRUE(Showing<class zw::Window1>());
  class zw::Window1& board = zw::Window1();
  // The clouds' timer is left out: the race moves only by the player's drags.
  board.Timer1.SetMode(fw::TimerMode::Off);
  EXPECT_TRUE(Showing<class zw::scorewin>());
  EXPECT_TRUE(Showing<class zw::Statwin>());
  EXPECT_TRUE(Showing<class zw::Compwin>());
  EXPECT_EQ(zw::Statwin().racetext.Text(), mine.name);
  EXPECT_FALSE(Showing<class zw::infowin>());
  EXPECT_EQ(fw::Existing<class zw::lilwin>(), nullptr);
  EXPECT_EQ(board.goal, kShortRace);
  EXPECT_EQ(board.numcomps, mine.numcontests);
  for (Integer c = 1; c <= 10; ++c)
    for (Integer r = 1; r <= 7; ++r) ASSERT_EQ(Module1::blobval(c, r), 9) << c << "," << r;

  // 3. Two drags finish the race first: the prize is paid and the end sheet hangs on the board.
  const Integer moneyAfterEntry = Module1::money;
  ASSERT_NO_FATAL_FAILURE(PlayRace());
  EXPECT_EQ(Module1::score, kShortRace);
  EXPECT_FALSE(board.racing);
  EXPECT_EQ(board.finishers(1), board.numcomps + 1);
  EXPECT_EQ(Module1::money, moneyAfterEntry + mine.prize(1));
  EXPECT_EQ(Module1::winz, 1);
  EXPECT_EQ(Module1::pointz, 3);
  EXPECT_EQ(zw::Statwin().youlen.Text(), fw::Str(kShortRace));
  ASSERT_TRUE(Showing<class zw::endwin>());
  EXPECT_EQ(zw::endwin().StaticText7.Text(), "You Finished In First Place!");
  EXPECT_EQ(zw::endwin().StaticText1.Text().rfind("1st: Ann Lee   $" + fw::Str(mine.prize(1)), 0), 0u)
      << zw::endwin().StaticText1.Text();
  EXPECT_TRUE(board.BlockedByModal());
  ASSERT_EQ(Module1::results.Ubound(), 1);
  EXPECT_EQ(Module1::results(1)->name, mine.name);
  EXPECT_EQ(Module1::results(1)->place, 1);
  EXPECT_EQ(Module1::results(1)->prize, mine.prize(1));
  const std::string mineName = mine.name;
  const Integer minePrize = mine.prize(1);
  const Integer moneyAfterRace = Module1::money;

  // 4. "View Races": the other races in order, then week 2 in the manager, the race windows gone.
  ASSERT_NO_FATAL_FAILURE(ViewRaces());
  std::vector<Integer> others;
  for (Integer r = 1; r <= races; ++r)
    if (r != 2) others.push_back(r);
  EXPECT_EQ(watched_, others);
  EXPECT_EQ(Module1::week, 2);
  EXPECT_EQ(Module1::season, 1);
  EXPECT_FALSE(Module1::filesaved);
  EXPECT_EQ(Module1::money, moneyAfterRace);
  EXPECT_EQ(fw::Existing<class zw::Window1>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::endwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Statwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Compwin>(), nullptr);
  EXPECT_FALSE(Showing<class zw::scorewin>());
  EXPECT_EQ(fw::Existing<class zw::showracewin>(), nullptr);
  ASSERT_TRUE(Showing<class zw::infowin>());
  class zw::infowin& week2 = zw::infowin();
  EXPECT_EQ(week2.weektext.Text(), "Week 2: Season 1 (18 weeks left)");
  EXPECT_EQ(week2.StaticText3.Text(), zw::cashline(moneyAfterRace));
  EXPECT_EQ(week2.StaticText4.Text(), "Wins: 1");
  EXPECT_TRUE(week2.Handle()->isWindowModified());
  ASSERT_EQ(week2.ListBox4.ListCount(), 1);
  EXPECT_EQ(week2.ListBox4.Cell(0, 0), mineName);
  EXPECT_EQ(week2.ListBox4.Cell(0, 1), "1");
  EXPECT_EQ(week2.ListBox4.Cell(0, 2), fw::Str(minePrize));
  ASSERT_EQ(week2.ListBox1.ListCount(), Module1::numraces);
  ASSERT_EQ(Module1::someraces.Ubound(), Module1::numraces);
  for (Integer r = 1; r <= Module1::numraces; ++r) {
    EXPECT_EQ(week2.ListBox1.Cell(r - 1, 0), zw::racerow(*Module1::someraces(r)));
    for (const auto& old : week1) EXPECT_NE(Module1::someraces(r), old) << r;
  }
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(WeekFlowTest, SaveAsThenOpenBringsWeekTwoBackOverARaceUnderWay) {
  ASSERT_NO_FATAL_FAILURE(PlayTheFirstWeek());
  const Integer money = Module1::money;
  ASSERT_EQ(Module1::results.Ubound(), 1);
  const zw::finits result = *Module1::results(1);

  // 5. Save As through the File command.
  const fw::FolderItem file = File("week2.pant");
  dialogs_.AnswerSave(file.NativePath());
  EXPECT_FALSE(app->RunMenuItem("saveas"));
  ASSERT_EQ(dialogs_.FileDialogs().size(), 1u);
  EXPECT_TRUE(dialogs_.FileDialogs()[0].save);
  EXPECT_EQ(dialogs_.FileDialogs()[0].request.suggestedFileName, "Ann Lee.pant");
  EXPECT_TRUE(Module1::filesaved);
  ASSERT_TRUE(Module1::zwfilename);
  EXPECT_EQ(*Module1::zwfilename, file);
  EXPECT_FALSE(zw::infowin().Handle()->isWindowModified());
  const zw::storage::GameDocument saved = zw::storage::capturegame();

  // The player goes on: the first race of week 2 entered, its board up.
  zw::infowin().ListBox1.CellClick(0, 0, 10, 8);
  ASSERT_TRUE(Showing<class zw::lilwin>());
  zw::lilwin().PushButton1.Push();
  pump();
  ASSERT_TRUE(Showing<class zw::Window1>());
  zw::Window1().Timer1.SetMode(fw::TimerMode::Off);
  EXPECT_EQ(Module1::money, money - Module1::someraces(1)->cost);
  EXPECT_NE(zw::storage::capturegame(), saved);

  // Open through the File command: the board goes, the saved week is back in the manager.
  dialogs_.AnswerOpen(file.NativePath());
  EXPECT_FALSE(app->RunMenuItem("opengame"));
  pump();
  ASSERT_EQ(dialogs_.FileDialogs().size(), 2u);
  EXPECT_FALSE(dialogs_.FileDialogs()[1].save);
  EXPECT_EQ(zw::storage::capturegame(), saved);
  EXPECT_EQ(Module1::week, 2);
  EXPECT_EQ(Module1::money, money);
  ASSERT_EQ(Module1::results.Ubound(), 1);
  EXPECT_EQ(Module1::results(1)->name, result.name);
  EXPECT_EQ(Module1::results(1)->place, 1);
  EXPECT_EQ(Module1::results(1)->prize, result.prize);
  EXPECT_EQ(*Module1::zwfilename, file);
  EXPECT_EQ(fw::Existing<class zw::Window1>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Statwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Compwin>(), nullptr);
  EXPECT_FALSE(Showing<class zw::scorewin>());
  EXPECT_EQ(fw::Existing<class zw::lilwin>(), nullptr);
  ASSERT_TRUE(Showing<class zw::infowin>());
  class zw::infowin& manager = zw::infowin();
  EXPECT_EQ(manager.StaticText1.Text(), "Ann Lee :: Lee Racing");
  EXPECT_EQ(manager.weektext.Text(), "Week 2: Season 1 (18 weeks left)");
  EXPECT_EQ(manager.StaticText3.Text(), zw::cashline(money));
  ASSERT_EQ(manager.ListBox4.ListCount(), 1);
  EXPECT_EQ(manager.ListBox4.Cell(0, 0), result.name);
  EXPECT_EQ(manager.ListBox4.Cell(0, 1), "1");
  ASSERT_EQ(manager.ListBox1.ListCount(), Module1::numraces);
  for (Integer r = 1; r <= Module1::numraces; ++r)
    EXPECT_EQ(manager.ListBox1.Cell(r - 1, 0), zw::racerow(*Module1::someraces(r)));
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(WeekFlowTest, EveryWayAWindowClosesLeavesAWindowOrAsksToQuit) {
  app->SetQuitWhenWindowless(true);
  // Through a week every window is followed by the next: the intro by the start window, the
  // start window by the new-player dialog and the manager, the sheet by the board, the end
  // sheet by the watched races and the manager. None of them asks to quit.
  ASSERT_NO_FATAL_FAILURE(PlayTheFirstWeek());
  pump();
  EXPECT_TRUE(dialogs_.Messages().empty());
  // The season's end: its message stands between the board and the manager.
  Module1::week = 20;
  ASSERT_NO_FATAL_FAILURE(WinARace());
  dialogs_.AnswerMessage(fw::DialogButtonRole::Action);
  ASSERT_NO_FATAL_FAILURE(ViewRaces());
  ASSERT_EQ(Module1::season, 2);
  // A document opened by another launch replaces the game on screen.
  const fw::FolderItem file = File("season2.pant");
  dialogs_.AnswerSave(file.NativePath());
  app->RunMenuItem("saveas");
  dialogs_.AnswerMessage(fw::DialogButtonRole::Alternate);
  app->OpenDocument(file);
  pump();
  ASSERT_TRUE(Showing<class zw::infowin>());
  EXPECT_EQ(dialogs_.Messages().size(), 2u);  // the season's message and the open's question
  EXPECT_FALSE(app->Quitting());

  const std::string question = "Do You want to save the game before you quit?";
  const auto closeManager = [] { zw::infowin().Handle()->close(); };  // its close box
  struct Case {
    const char* what;
    std::function<void()> step;                  // from the manager with the race sheet of race 1 open
    std::optional<fw::DialogButtonRole> answer;  // the quit question's, when it is asked
    bool quits;
  };
  const std::vector<Case> cases = {
      // Guards the fault where the program ran on without a window and a later launch's document
      // replaced the unsaved game unasked.
      {"the race sheet's Cancel after the manager's close box",
       [&] {
         closeManager();
         zw::lilwin().PushButton2.Push();
       },
       fw::DialogButtonRole::Cancel, false},
      {"the manager's close box with nothing else up",
       [&] {
         zw::lilwin().PushButton2.Push();
         closeManager();
       },
       fw::DialogButtonRole::Cancel, false},
      {"the race sheet's Race! after the manager's close box",
       [&] {
         closeManager();
         zw::lilwin().PushButton1.Push();
       },
       std::nullopt, false},
      {"the race sheet's Cancel after the manager's close box, answered Don't Save",
       [&] {
         closeManager();
         zw::lilwin().PushButton2.Push();
       },
       fw::DialogButtonRole::Alternate, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the manager of the game, nothing else up.
    app->SetQuitWhenWindowless(false);
    zwtest::CloseAllWindows();
    app->SetQuitWhenWindowless(true);
    Module1::filesaved = false;
    zw::infowin().Show();
    pump();  // its activation fills it
    zw::infowin().ListBox1.CellClick(0, 0, 10, 8);
    ASSERT_TRUE(Showing<class zw::lilwin>());
    const std::size_t asked = dialogs_.Messages().size();
    if (c.answer) dialogs_.AnswerMessage(*c.answer);
    fw::Dispatch(c.step);
    pump();
    ASSERT_EQ(dialogs_.Messages().size(), asked + (c.answer ? 1 : 0));
    if (c.answer) {
      EXPECT_EQ(dialogs_.Messages().back().message, question);
    }
    EXPECT_EQ(app->Quitting(), c.quits);
    if (c.quits) continue;
    // A cancelled quit leaves the manager with the game; a race leaves the board.
    EXPECT_TRUE(AWindowShowing());
    EXPECT_EQ(Showing<class zw::infowin>(), c.answer.has_value());
    if (Showing<class zw::infowin>()) {
      EXPECT_EQ(zw::infowin().ListBox1.ListCount(), Module1::numraces);  // its lists are filled
    }
  }
}

TEST_F(WeekFlowTest, MenusWorkWhileTheEndOfRaceSheetHangsOnTheBoard) {
  app->SetQuitWhenWindowless(true);
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(NewGame());
  ASSERT_NO_FATAL_FAILURE(WinARace());

  // Save and Open from the sheet: the board with its sheet and panels closes, the manager shows
  // the saved week.
  const fw::FolderItem file = File("mid-week.pant");
  dialogs_.AnswerSave(file.NativePath());
  Shortcut(zw::endwin(), Qt::Key_S);
  EXPECT_TRUE(Module1::filesaved);
  dialogs_.AnswerOpen(file.NativePath());
  Shortcut(zw::endwin(), Qt::Key_O);
  pump();
  EXPECT_EQ(dialogs_.FileDialogs().size(), 2u);
  EXPECT_EQ(fw::Existing<class zw::endwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Window1>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Statwin>(), nullptr);
  ASSERT_TRUE(Showing<class zw::infowin>());

  // New Game from the board's own menu, behind the sheet: asked, then a new league.
  ASSERT_NO_FATAL_FAILURE(WinARace());
  Module1::filesaved = false;
  dialogs_.AnswerMessage(fw::DialogButtonRole::Action);
  AnswerNewPlayer();
  auto guard = GuardFor<class zw::setupplayerwin>();
  Shortcut(zw::Window1(), Qt::Key_N);
  EXPECT_TRUE(guard->isActive()) << "the new-player dialog was not ended by OK";
  pump();
  EXPECT_EQ(dialogs_.Messages().back().message, "Are you sure you want to start a new game?");
  EXPECT_EQ(fw::Existing<class zw::endwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Window1>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::showracewin>(), nullptr);
  ASSERT_TRUE(Showing<class zw::infowin>());
  EXPECT_EQ(Module1::week, 1);
  EXPECT_EQ(Module1::yername, "Bo Day");
  EXPECT_EQ(Module1::results.Ubound(), 0);

  // Quit from the sheet: its question, then the end.
  ASSERT_NO_FATAL_FAILURE(WinARace());
  dialogs_.AnswerMessage(fw::DialogButtonRole::Alternate);
  Shortcut(zw::endwin(), Qt::Key_Q);
  EXPECT_EQ(dialogs_.Messages().back().message, "Do You want to save the game before you quit?");
  EXPECT_TRUE(app->Quitting());
  EXPECT_EQ(dialogs_.Unused(), 0u);
}

}  // namespace
