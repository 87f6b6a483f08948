// Tests of the start-up sequence, the launch set-up and the New Game and Preferences commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "app_fixture.h"
#include "board/Window1.h"
#include "core/league.h"
#include "core/startup.h"
#include "core/version.h"
#include "framework/base/runtime.h"
#include "framework/ui/application.h"
#include "framework/ui/system.h"
#include "hub/Window2.h"
#include "hub/infowin.h"
#include "hub/initalwin.h"
#include "hub/setupplayerwin.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "storage/filetypes1.h"
#include "storage/prefwin.h"
#include "support/scripted_dialogs.h"

namespace {

using zw::Module1::placeinrace;
using Role = fw::DialogButtonRole;

// Runs `f` from the event loop as soon as the caller's modal loop is up.
void WhenModal(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

// The callback hears the name of each start-up step, and the whole recorded list is compared at
// once, so a missing, extra or reordered step fails. The returned app is kept in a local because
// the checks below compare addresses with it.
TEST(StartUpTest, StepsInOrderAndStateAtLoopStart) {
  zw::Module1::ResetToProgramStart();
  std::vector<std::string> steps;
  auto app = zw::StartUpSequence([&](const std::string& s) { steps.push_back(s); });
  EXPECT_EQ(steps, (std::vector<std::string>{"plug-in controls", "_InitFileTypes", "_NewAppInstance",
                                             "_ApplicationAddMenuHandlers", "_MakeDefaultView"}));
  EXPECT_EQ(fw::CurrentApplication(), app.get());
  EXPECT_EQ(&zw::App(), app.get());
  EXPECT_EQ(app->AppMenuBar(), &zw::MenuBar1());
  EXPECT_NE(zw::FileTypes1::zwick(), nullptr);
  auto* race = fw::Existing<class zw::Window1>();
  // Existing gives null when there is no such window, so this has to be an ASSERT: the next line
  // dereferences race.
  ASSERT_NE(race, nullptr);
  EXPECT_FALSE(race->Visible());
  // The arrays exist; nothing of the launch set-up has run.
  EXPECT_EQ(zw::Module1::compteam.Ubound(), 25);
  EXPECT_EQ(zw::Module1::compteam(1), nullptr);
  // An upper bound of -1 means that the array has no elements, not even slot 0.
  EXPECT_EQ(zw::Module1::results.Ubound(), -1);
  EXPECT_EQ(zw::Module1::someraces.Ubound(), -1);
  EXPECT_EQ(zw::Module1::finalseason.Ubound(), -1);
  EXPECT_EQ(placeinrace.Ubound(), 25);
  EXPECT_EQ(zw::Module1::duh, nullptr);
  EXPECT_EQ(zw::Module1::cpics, nullptr);
  // No fixture cleans up after this test, so it closes the windows itself, while app is still
  // alive; app goes only at the end of the scope.
  zwtest::CloseAllWindows();
}

// Guards against a failed start-up that ended the program with code 0 and never showed why.
TEST(StartUpTest, AFailingStepShowsItsMessageAndEndsWithAFailureCode) {
  // These are the first, fourth and last of the five steps, so the failure is tried both with
  // nothing set up and with nearly everything set up.
  for (const char* failing : {"plug-in controls", "_ApplicationAddMenuHandlers", "_MakeDefaultView"}) {
    zw::Module1::ResetToProgramStart();
    fw::InstallUnhandledExceptionDialog();
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerAllMessages(Role::Action);
    std::vector<std::string> steps;
    // The exception leaves the step callback inside StartUpAndRun and must come back as an exit
    // code, not as an exception in the test.
    const int code = zw::StartUpAndRun([&](const std::string& s) {
      steps.push_back(s);
      if (s == failing) throw fw::NilObjectException("the step's object is missing");
    });
    EXPECT_EQ(code, zw::kStartUpFailedExitCode) << failing;
    // Comparing with the constant alone would still pass if the constant were 0, which a caller
    // reads as success.
    EXPECT_NE(code, 0);
    EXPECT_EQ(steps.back(), failing);  // the steps after it are skipped
    ASSERT_EQ(dialogs.Messages().size(), 1u) << failing;
    EXPECT_EQ(dialogs.Messages()[0].icon, fw::DialogIcon::Stop);
    EXPECT_EQ(dialogs.Messages()[0].message, "An exception of class NilObjectException was not handled.");
    EXPECT_EQ(dialogs.Messages()[0].explanation,
              "the step's object is missing\nThe application cannot go on and quits.");
    // The application that failed to start must not stay registered, since the next round of the
    // loop starts another one.
    EXPECT_EQ(fw::CurrentApplication(), nullptr);
    // Shown once: the event loop, should it run later, has nothing left to show.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    zwtest::CloseAllWindows();
  }
}

// A later unhandled exception is still shown from the event loop, saying the program goes on.
TEST(StartUpTest, OtherReportsStillComeFromTheLoop) {
  fw::InstallUnhandledExceptionDialog();
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerAllMessages(Role::Action);
  // Dispatch catches the exception, so it does not reach the test. The empty message list right
  // after it shows that the report is held back until the event loop turns.
  fw::Dispatch([] { throw fw::OutOfBoundsException(); });
  EXPECT_TRUE(dialogs.Messages().empty());
  // No event loop runs in this test, so it is turned by hand; several passes leave room for events
  // that post further events.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_NE(dialogs.Messages()[0].explanation.find("The application keeps running."), std::string::npos);
  fw::ShowPendingExceptionMessage();  // nothing waits any more
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

using LaunchTest = zwtest::AppFixture;

TEST_F(LaunchTest, OpenstuffMakesTheSharedObjects) {
  app->openstuff();
  EXPECT_FALSE(zw::Module1::filesaved);
  ASSERT_NE(zw::Module1::duh, nullptr);
  auto& cpics = fw::Deref(zw::Module1::cpics);
  EXPECT_EQ(cpics.Width(), 64);
  EXPECT_EQ(cpics.Height(), 64);
  // HasMask comes before Mask because Mask gives a picture a mask when it has none. Asked the
  // other way round, HasMask would be true whatever openstuff did.
  ASSERT_TRUE(cpics.HasMask());
  auto mask = cpics.Mask();
  EXPECT_EQ(mask->Image().pixelColor(10, 10), QColor(Qt::white));  // cleared: transparent
  EXPECT_EQ(mask->Graphics().ForeColor(), fw::RGB(50, 50, 50));
  EXPECT_EQ(mask->Graphics().TextSize(), 24);
  EXPECT_EQ(cpics.Graphics().ForeColor(), fw::RGB(150, 100, 50));
  EXPECT_EQ(cpics.Graphics().TextSize(), 24);
  // The expected value comes from the same font query, so the check holds on machines with and
  // without the font.
  EXPECT_EQ(zw::Module1::blatf, fw::FontInstalled("OCR A Std"));
  // The preferences were read (defaults in a fresh folder).
  EXPECT_TRUE(zw::Module1::soundon);
  EXPECT_EQ(zw::Module1::volumb, 100);
}

// The fixture's loader fills picture n with grey n - 160, so the grey of a mask tells its number.
// For example coin11 must carry mask 187, which is grey 27; a swapped pair would show another
// grey. The fill is even, so one pixel is enough.
TEST_F(LaunchTest, EachPictureTakesItsMask) {
  app->openstuff();
  const std::pair<std::shared_ptr<fw::Picture> (*)(), int> pairs[] = {
      {zw::coin11, 187},  {zw::coin21, 201},  {zw::coin31, 202},  {zw::coin41, 200},  {zw::coin51, 188},
      {zw::cloud1, 189},  {zw::cloud2, 193},  {zw::trousr1, 174}, {zw::trousr2, 173}, {zw::trousr3, 176},
      {zw::trousr5, 171}, {zw::trousr6, 177}, {zw::trousr7, 181}, {zw::trousr8, 170}, {zw::trousr9, 169}};
  for (const auto& [picture, maskNumber] : pairs) {
    auto p = picture();
    ASSERT_TRUE(p->HasMask());
    const int level = maskNumber - 160;
    EXPECT_EQ(p->Mask()->Image().pixelColor(5, 5), QColor(level, level, level)) << maskNumber;
  }
  // The background is the counterexample: openstuff must not give it a mask.
  EXPECT_FALSE(zw::newback()->HasMask());
}

TEST_F(LaunchTest, WithoutTheBoardFontTheScoreLabelsUseTheSystemFont) {
  // With the font installed the fallback cannot be seen, so the test is skipped there instead of
  // passing without having checked anything.
  if (fw::FontInstalled("OCR A Std")) GTEST_SKIP() << "the board font is installed here";
  app->openstuff();
  auto* panel = fw::Existing<class zw::scorewin>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->Visible());
  for (const fw::StaticText* label : {&panel->StaticText1, &panel->StaticText2, &panel->StaticText3,
                                      &panel->scoretext, &panel->factortext, &panel->maxfactext})
    EXPECT_EQ(label->TextFont(), "System");
}

TEST_F(LaunchTest, SecopenRecordsAndTheIntroAtPointEight) {
  zw::Module1::transparansee = false;
  // The order is shuffled first so that the check for slot i holding i can fail; without this it
  // could pass on an order nobody had touched. The fixed seed makes the run repeatable.
  fw::SeedShuffle(7);
  placeinrace.Shuffle();
  double opacity = -1;
  bool visible = false;
  // This is queued before secopen because secopen does not return until the intro closes. The
  // values are copied out while the window is up, and the Close lets secopen go on. If the
  // callback never ran, opacity would still be -1 and the checks would fail.
  WhenModal([&] {
    opacity = zw::Window2().Opacity();
    visible = zw::Window2().Visible();
    zw::Window2().Close();
  });
  app->secopen();
  // The expected value is the float 0.8f, which widens to about 0.80000001. The double 0.8 is too
  // far from it for EXPECT_DOUBLE_EQ. The intro has this opacity although transparansee is off.
  EXPECT_DOUBLE_EQ(opacity, 0.8f);
  EXPECT_TRUE(visible);
  EXPECT_EQ(zw::Module1::currace, 0);
  EXPECT_EQ(zw::Module1::comcounter, 0);
  EXPECT_EQ(zw::Module1::compteam(0), nullptr);
  for (int i = 1; i <= 25; ++i) EXPECT_NE(zw::Module1::compteam(i), nullptr);
  // Regression: slot 0 is reset too, so no team can be dealt twice in a week.
  for (int i = 0; i <= 25; ++i) EXPECT_EQ(placeinrace(i), i);
  // An upper bound of 0 means one element, in slot 0. The next Append therefore lands in slot 1,
  // where the counting of results and races begins.
  EXPECT_EQ(zw::Module1::results.Ubound(), 0);
  EXPECT_EQ(zw::Module1::someraces.Ubound(), 0);
  EXPECT_EQ(zw::Module1::finalseason.Ubound(), 0);
}

// A league in play: the set-up done, teams and the first week dealt, two results.
class NewGameTest : public zwtest::AppFixture {
 protected:
  // The base SetUp has to run first, because app is null until then. The records are made with
  // secopenrecords directly, since secopen would also open the intro and wait for it to close.
  void SetUp() override {
    zwtest::AppFixture::SetUp();
    app->openstuff();
    zw::secopenrecords();
    app->newteams();
    app->newgamestuff();
    // The extra result, week 7 and the file name all differ from what a new game leaves (upper
    // bound 0, week 1, no file), so the tests can tell whether the reset ran.
    zw::Module1::results.Append(std::make_shared<zw::finits>());
    zw::Module1::week = 7;
    zw::Module1::zwfilename = std::make_shared<fw::FolderItem>(std::filesystem::path("game.pant"));
  }
};

// Running the command by its item name also covers the handler's registration. No WhenModal is
// needed, because after Cancel no set-up dialog may open; the last check confirms that.
TEST_F(NewGameTest, UnsavedAndCancelledChangesNothing) {
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(Role::Cancel);
  zw::Module1::filesaved = false;
  // The name is copied as a string, so the later comparison would notice a change made inside the
  // same team record.
  const std::string team2 = zw::Module1::compteam(2)->teamname;
  EXPECT_FALSE(app->RunMenuItem("newgame"));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  const auto& shown = dialogs.Messages()[0];
  EXPECT_EQ(shown.icon, fw::DialogIcon::Caution);
  EXPECT_EQ(shown.message, "Are you sure you want to start a new game?");
  EXPECT_EQ(shown.explanation, "You haven't saved, and your Pants will be lost!");
  EXPECT_EQ(shown.action, "OK");
  EXPECT_EQ(shown.cancel, "Cancel");
  EXPECT_EQ(shown.alternate, "");
  EXPECT_EQ(zw::Module1::compteam(2)->teamname, team2);
  EXPECT_EQ(zw::Module1::results.Ubound(), 1);
  EXPECT_EQ(zw::Module1::week, 7);
  EXPECT_NE(zw::Module1::zwfilename, nullptr);
  EXPECT_EQ(fw::Existing<class zw::setupplayerwin>(), nullptr);
}

TEST_F(NewGameTest, UnsavedAndConfirmedStartsAfreshAndClosesTheRace) {
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(Role::Action);
  zw::Module1::filesaved = false;
  // With transparansee on the set-up dialog is expected at 0.8; the next test turns it off and
  // expects 1.0.
  zw::Module1::transparansee = true;
  zw::Window1().Show();
  bool dialogUp = false;
  double opacity = -1;
  // The command waits in the dialog's modal loop, so the callback has to close the dialog or the
  // test would never get past the call.
  WhenModal([&] {
    dialogUp = zw::setupplayerwin().Visible();
    opacity = zw::setupplayerwin().Opacity();
    zw::setupplayerwin().Close();
  });
  EXPECT_FALSE(app->_newgame_Action());
  EXPECT_TRUE(dialogUp);
  EXPECT_DOUBLE_EQ(opacity, 0.8f);
  EXPECT_EQ(fw::Existing<class zw::Window1>(), nullptr);
  // Closing the other two panels resets the score panel's toggles, which makes a hidden one.
  auto* score = fw::Existing<class zw::scorewin>();
  EXPECT_TRUE(score == nullptr || !score->Visible());
  EXPECT_EQ(fw::Existing<class zw::Statwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::Compwin>(), nullptr);
  EXPECT_EQ(zw::Module1::results.Ubound(), 0);
  EXPECT_FALSE(zw::Module1::filesaved);
  EXPECT_EQ(zw::Module1::zwfilename, nullptr);  // the first Save asks for a file
  EXPECT_EQ(zw::Module1::week, 1);
  EXPECT_EQ(zw::Module1::season, 1);
  // Dealing a week stops once more than 20 places are taken, so a counter above 20 means that a
  // whole week is dealt.
  EXPECT_GT(zw::Module1::comcounter, 20);
  EXPECT_EQ(zw::Module1::compteam(1)->teamname, "Trezzilont Industries");
}

TEST_F(NewGameTest, SavedAsksNothingAndClosesTheManager) {
  zwtest::ScriptedDialogs dialogs;  // any message dialog fails the test
  zw::Module1::filesaved = true;
  zw::Module1::transparansee = false;
  zw::infowin().Show();
  double opacity = -1;
  WhenModal([&] {
    opacity = zw::setupplayerwin().Opacity();
    zw::setupplayerwin().Close();
  });
  app->_newgame_Action();
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_DOUBLE_EQ(opacity, 1.0);
  EXPECT_EQ(fw::Existing<class zw::infowin>(), nullptr);
  // filesaved was true when the command ran, so false here proves that the command clears it. The
  // test before this one starts with false and cannot show that.
  EXPECT_FALSE(zw::Module1::filesaved);
}

TEST_F(NewGameTest, FromTheStartWindowItStaysBehindTheDialogAndGoesOnceTheGameIsOn) {
  // Guards the fault where the start window, which is modal, stayed over the new game's manager.
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(Role::Action);
  zw::Module1::filesaved = false;
  zw::initalwin().Show();
  bool startBehind = false;
  // Here the dialog is filled in and its button pushed, not just closed, because only a started
  // game leads on to the manager. startBehind is read before the push, as the start window is gone
  // afterwards.
  WhenModal([&] {
    startBehind = zw::initalwin().Visible();
    auto& d = zw::setupplayerwin();
    d.EditField1.SetText("Cy");
    d.EditField2.SetText("Cy's Pants");
    d.PushButton1.Push();
  });
  app->_newgame_Action();
  EXPECT_TRUE(startBehind);
  EXPECT_EQ(fw::Existing<class zw::initalwin>(), nullptr);
  EXPECT_TRUE(zw::infowin().Visible());
  // Being visible is not enough: a window under a modal one can be seen but takes no input.
  EXPECT_FALSE(zw::infowin().BlockedByModal());
}

// transparansee is on, yet the dialog must be fully opaque, unlike the set-up dialog of a new
// game.
TEST_F(LaunchTest, PreferencesShowsTheDialogModallyAndOpaque) {
  zw::Module1::transparansee = true;
  bool up = false;
  double opacity = -1;
  WhenModal([&] {
    up = zw::prefwin().Visible();
    opacity = zw::prefwin().Opacity();
    zw::prefwin().Close();
  });
  EXPECT_FALSE(app->_FilePreferences_Action());
  EXPECT_TRUE(up);
  EXPECT_DOUBLE_EQ(opacity, 1.0);
}

TEST_F(LaunchTest, AboutShowsTheFourTextsInTheAboutBoxOrder) {
  EXPECT_FALSE(app->RunMenuItem("FileAboutZindlewick"));
  QDialog* box = nullptr;
  // The command returns while the box is still open, so no WhenModal is used and the box is
  // searched for among the top-level widgets. The cast gives null for a widget that is not a
  // dialog, which the ASSERT below catches.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "zwAboutBox" && w->isVisible()) box = qobject_cast<QDialog*>(w);
  ASSERT_NE(box, nullptr);
  auto text = [box](const char* name) { return box->findChild<QLabel*>(name)->text().toStdString(); };
  EXPECT_EQ(text("name"), std::string("Zindlewick! ") + zw::kVersion);  // the version --version prints
  EXPECT_EQ(text("version"), "\u00a9 2026 Trezzilont");
  EXPECT_EQ(text("copyright"), "https://zindlewick.example");
  EXPECT_EQ(text("description"), "pants@zindlewick.example");
  box->close();
}

// The loader is shared by the whole program and no fixture restores it here, so the test resets it
// at both ends. The second loader supplies every picture, and the check must then pass: an earlier
// failure is not remembered.
TEST(MissingPicturesTest, OneMessageNamesTheNumbers) {
  zw::media::ResetToProgramStart();
  zw::media::SetPictureLoader(
      [](int n) { return (n == 190 || n == 205) ? nullptr : std::make_shared<fw::Picture>(64, 64); });
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(Role::Action);
  EXPECT_FALSE(zw::CheckPictures());
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].icon, fw::DialogIcon::Stop);
  EXPECT_EQ(dialogs.Messages()[0].message,
            "Zindlewick cannot start: pictures 190, 205 are missing from its data folder.");
  EXPECT_EQ(zw::kMissingPicturesExitCode, 1);
  zw::media::SetPictureLoader([](int) { return std::make_shared<fw::Picture>(64, 64); });
  EXPECT_TRUE(zw::CheckPictures());
  zw::media::ResetToProgramStart();
}

}  // namespace
