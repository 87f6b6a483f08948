// Tests of the start window: its buttons, New Game's fresh league and first week, Load Game
// and Quit.
#include "hub/initalwin.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "core/app_fixture.h"
#include "core/league.h"
#include "hub/setupplayerwin.h"
#include "support/scripted_dialogs.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

class StartApp : public zw::App {
 public:
  void transpa(fw::Window& w, float alpha) override {
    opacity.push_back({&w, alpha});
    // This has to be sampled during the call, because the start window is already gone when the
    // test's callback gets to look.
    startOpen.push_back(fw::Existing<class zw::initalwin>() != nullptr);
  }
  void SetWindowModified(fw::Window& w, bool modified) override {
    (void)w;
    (void)modified;
  }
  // Counts the request and reads no file, so Load Game can be pushed without a dialog or a saved
  // game.
  void openagame() override { ++opens; }
  std::vector<std::pair<fw::Window*, float>> opacity;
  std::vector<bool> startOpen;
  int opens = 0;
};

class StartTest : public zwtest::AppFixtureT<StartApp> {
 protected:
  void SetUp() override {
    AppFixtureT::SetUp();
    zw::secopenrecords();
    // The generator is placed in Module1 because pushing a button offers no way to hand one over.
    // With the shuffle seeded too, the deal repeats.
    Module1::duh = std::make_shared<fw::Random>(41u);
    fw::SeedShuffle(5u);
  }
  // Shows the start window's New Game and, once the new-player dialog is up, looks at the
  // state and answers the dialog.
  void NewGame(std::function<void()> whileDialogUp) {
    auto& start = zw::initalwin();
    // This must be queued before the push below, which does not return until the dialog ends. The
    // zero delay lets the callback run as soon as the dialog's event loop turns.
    QTimer::singleShot(0, [whileDialogUp] {
      // The checks run before the names are entered, so they see the league as New Game left it,
      // not as OK changed it.
      whileDialogUp();
      auto& d = zw::setupplayerwin();
      d.EditField1.SetText("Ann Lee");
      d.EditField2.SetText("Lee Racing");
      d.PushButton1.Push();
    });
    // If OK fails to end the dialog, this timer closes it after 10 seconds and the test fails
    // instead of hanging. A single-shot timer is inactive once it has fired, so isActive() below
    // means the dialog ended without its help.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (auto* open = fw::Existing<class zw::setupplayerwin>()) open->Close();
    });
    guard.start(10000);
    start.PushButton1.Push();
    EXPECT_TRUE(guard.isActive()) << "the dialog was not ended by OK";
  }
};

TEST_F(StartTest, StoredLayoutAndKeys) {
  auto& w = zw::initalwin();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Kind(), fw::WindowKind::Modal);
  EXPECT_EQ(w.Width(), 262);
  EXPECT_EQ(w.Height(), 86);
  EXPECT_EQ(w.PushButton1.Caption(), "New Game");
  EXPECT_EQ(w.PushButton2.Caption(), "Load Game");
  EXPECT_EQ(w.PushButton3.Caption(), "Quit");
  EXPECT_TRUE(w.PushButton1.Default());   // Return
  EXPECT_TRUE(w.PushButton3.Cancel());    // Escape
  EXPECT_FALSE(w.PushButton2.Default());  // a click only
  EXPECT_FALSE(w.PushButton2.Cancel());
}

TEST_F(StartTest, NewGameStartsFromEmptyWeekAndSeasonListsAndKeepsTheResults) {
  // An earlier game in memory.
  zw::newteams(*Module1::duh);
  zw::newgamestuff(*Module1::duh);
  Module1::week = 14;
  Module1::season = 3;
  for (int i = 0; i < 2; ++i) Module1::finalseason.Append(std::make_shared<zw::seizing>());
  Module1::finalseason(1)->rank = 4;
  Module1::results.Append(std::make_shared<zw::finits>());
  Module1::filesaved = true;
  // Holding the old objects keeps them alive, so their addresses cannot be reused by new ones and
  // the inequality checks below really mean that fresh objects were made.
  const auto oldrace = Module1::someraces(1);
  const auto oldseason = Module1::finalseason(1);

  // Both flags start as false, so the test also fails if the callback never runs.
  bool startGone = false;
  bool dialogUp = false;
  NewGame([&] {
    startGone = fw::Existing<class zw::initalwin>() == nullptr;
    dialogUp = fw::Existing<class zw::setupplayerwin>() != nullptr;
    EXPECT_EQ(Module1::week, 1);
    EXPECT_EQ(Module1::season, 1);
    EXPECT_FALSE(Module1::filesaved);
    ASSERT_EQ(Module1::finalseason.Ubound(), 1);
    EXPECT_NE(Module1::finalseason(1), oldseason);
    EXPECT_EQ(Module1::finalseason(1)->rank, 0);
    EXPECT_EQ(Module1::finalseason(1)->monkeywon, 0);
    EXPECT_EQ(Module1::someraces.Ubound(), Module1::numraces);
    EXPECT_GE(Module1::numraces, 5);
    EXPECT_LE(Module1::numraces, 7);
    // Dealing goes on until more than 20 places are out, and there are 25 teams, which gives the
    // range 21 to 25.
    EXPECT_GE(Module1::comcounter, 21);
    EXPECT_LE(Module1::comcounter, 25);
    for (Integer r = 1; r <= Module1::numraces; ++r) EXPECT_NE(Module1::someraces(r), oldrace);
    // The result added before New Game is still counted: results are kept, unlike the races and
    // seasons.
    EXPECT_EQ(Module1::results.Ubound(), 1);
    for (Integer i = 1; i <= 25; ++i) EXPECT_EQ(Module1::compteam(i)->cash, 100);
  });
  EXPECT_TRUE(startGone);
  EXPECT_TRUE(dialogUp);
  EXPECT_TRUE(app->opacity.empty());  // translucency off
  EXPECT_EQ(Module1::money, 100);
  EXPECT_EQ(Module1::yername, "Ann Lee");
}

TEST_F(StartTest, NewGameWithTranslucencyMakesTheDialogTranslucentBeforeTheStartWindowCloses) {
  Module1::transparansee = true;
  NewGame([&] {
    // A failed ASSERT leaves only this callback, so the helper still answers the dialog and the
    // push returns.
    ASSERT_EQ(app->opacity.size(), 1u);
    EXPECT_EQ(app->opacity[0].first, fw::Existing<class zw::setupplayerwin>());
    EXPECT_FLOAT_EQ(app->opacity[0].second, 0.8f);
    EXPECT_TRUE(app->startOpen[0]);
  });
}

TEST_F(StartTest, NewGameDealsUntilMoreThan20PlacesAreOut) {
  zw::newteams(*Module1::duh);
  NewGame([] {
    EXPECT_GT(Module1::comcounter, 20);
    // Summing the races independently checks that comcounter matches what was dealt.
    Integer places = 0;
    for (Integer r = 1; r <= Module1::numraces; ++r) places += Module1::someraces(r)->numcontests;
    EXPECT_EQ(places, Module1::comcounter);
    // The last race was dealt with 20 or fewer places out before it.
    EXPECT_LE(places - Module1::someraces(Module1::numraces)->numcontests, 20);
  });
}

TEST_F(StartTest, LoadGameCallsTheReaderOnlyAndKeepsTheWindow) {
  auto& w = zw::initalwin();
  w.PushButton2.Push();
  // The recorded openagame does nothing to windows, so this shows that the button itself does not
  // close the start window.
  EXPECT_EQ(app->opens, 1);
  EXPECT_FALSE(w.Closed());
}

TEST_F(StartTest, QuitAsksNothingEvenWhenUnsaved) {
  zwtest::ScriptedDialogs dialogs;
  Module1::filesaved = false;
  auto& w = zw::initalwin();
  w.PushButton3.Push();
  EXPECT_TRUE(app->Quitting());
  EXPECT_EQ(app->ExitCode(), 0);
  EXPECT_TRUE(dialogs.Messages().empty());
}

// Regression: the close box ran Quit, which asked to save a game that did not exist yet.
TEST_F(StartTest, TheCloseBoxEndsTheProgramWithoutAQuestion) {
  zwtest::ScriptedDialogs dialogs;
  Module1::filesaved = false;
  auto& w = zw::initalwin();
  EXPECT_TRUE(w.MenuBarVisible());
  // Closing through the widget takes the path of a window close event and bypasses the Quit
  // button, which the previous test covers.
  w.Handle()->close();  // the close request the close box makes
  EXPECT_TRUE(app->Quitting());
  EXPECT_EQ(app->ExitCode(), 0);
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
