// Tests of the document commands, the open-document event and the preferences dialog.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "board/Window1.h"
#include "core/app_fixture.h"
#include "core/league.h"
#include "hub/endwin.h"
#include "hub/infowin.h"
#include "hub/initalwin.h"
#include "hub/lilwin.h"
#include "hub/setupplayerwin.h"
#include "hub/trouserwin.h"
#include "storage/filetypes1.h"
#include "storage/preferences.h"
#include "storage/prefwin.h"
#include "storage/savedgame.h"
#include "support/event_pump.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/scripted_dialogs.h"

namespace {

using namespace zw;
using fw::DialogButtonRole;
using zwtest::Bytes;

// The App with its launch steps counted; the plain launch is only counted, as it would play the
// intro in a modal loop.
class RecordingApp : public App {
 public:
  void NewDocument() override { ++newDocuments; }
  void openstuff() override {
    ++openstuffs;
    App::openstuff();
  }
  int newDocuments = 0;
  int openstuffs = 0;
};

using zwtest::ReadAll;
using zwtest::WriteAll;

// A game in week 4 of season 1: named teams, two races, one result.
void MakeGame(const std::string& player) {
  using namespace Module1;
  secopenrecords();
  yername = player;
  teamname = player + "'s Pants";
  score = 250;
  money = -12;
  winz = 1;
  pointz = 3;
  panttype = 3;
  for (Integer i = 1; i <= 25; ++i) {
    teams& t = *compteam(i);
    t.teamname = "Team " + std::to_string(i);
    t.names = "Driver " + std::to_string(i);
    t.cash = 100 + i;
    t.pantstype = 1 + i % 8;
  }
  numraces = 2;
  for (Integer r = 1; r <= 2; ++r) {
    auto race = std::make_shared<races>();
    race->name = "Race " + std::to_string(r) + " 500";
    race->length = 500;
    race->numcontests = 2 + r;
    for (Integer c = 1; c <= race->numcontests; ++c) race->contestants(c) = c + 5 * r;
    for (Integer p = 1; p <= 3; ++p) race->prize(p) = 100 * (4 - p);
    race->cost = 20;
    someraces.Append(race);
  }
  auto result = std::make_shared<finits>();
  result->name = "Old Race 250";
  result->place = 2;
  result->prize = 200;
  results.Append(result);
  week = 4;
  season = 1;
  finalseason.Append(std::make_shared<seizing>());
}

// The registered App over a fresh game state (preferences in a temporary folder), with the
// document type made and a temporary folder for the documents.
class StorageUiTest : public zwtest::AppFixtureT<RecordingApp> {
 protected:
  void SetUp() override {
    AppFixtureT::SetUp();
    ASSERT_TRUE(dir_.isValid());
    FileTypes1::Initialize();
  }
  void TearDown() override {
    AppFixtureT::TearDown();
    FileTypes1::pzwick = nullptr;
  }
  fw::FolderItem File(const std::string& name) const {
    return fw::FolderItem(dir_.path().toStdString()).Child(name);
  }
  // A game saved to `name` through Save As, then marked unsaved again.
  fw::FolderItem SavedGame(const std::string& player, const std::string& name) {
    MakeGame(player);
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerSave(File(name).NativePath());
    app->RunMenuItem("saveas");
    EXPECT_TRUE(Module1::filesaved);
    return File(name);
  }
  // Puts the game state back to the launch's and reads `file` straight into it.
  static void LoadWithoutCommands(const fw::FolderItem& file) {
    auto in = fw::BinaryStream::Open(file);
    const storage::ReadResult read = storage::readgame(in);
    ASSERT_TRUE(read.ok()) << read.message;
    storage::commitgame(*read.game);
  }

  QTemporaryDir dir_;
};

TEST_F(StorageUiTest, SaveAsThenOpenRestoresTheGameThroughTheCommands) {
  MakeGame("Al");
  const storage::GameDocument saved = storage::capturegame();
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerSave(File("mine.pant").NativePath());
  EXPECT_FALSE(app->RunMenuItem("saveas"));
  ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
  const fw::FileDialogRequest& save = dialogs.FileDialogs()[0].request;
  EXPECT_TRUE(dialogs.FileDialogs()[0].save);
  EXPECT_EQ(save.title, "Zindlewick!");
  EXPECT_EQ(save.promptText, "Save Yer Pants!");
  EXPECT_EQ(save.suggestedFileName, "Al.pant");
  EXPECT_EQ(save.filter.name, "Zindlewick File");
  EXPECT_EQ(save.filter.extension, ".pant");
  EXPECT_EQ(save.initialDirectory, fw::DocumentsFolder().NativePath());
  EXPECT_TRUE(Module1::filesaved);
  ASSERT_TRUE(Module1::zwfilename);
  EXPECT_EQ(*Module1::zwfilename, File("mine.pant"));

  // Save with a current document writes there without a dialog.
  Module1::money = 77;
  Module1::filesaved = false;
  EXPECT_FALSE(app->RunMenuItem("saveit"));
  EXPECT_EQ(dialogs.FileDialogs().size(), 1u);
  EXPECT_TRUE(Module1::filesaved);
  storage::GameDocument expected = saved;
  expected.money = 77;

  // Another game in memory, unsaved; Open brings the saved one back and keeps it unsaved.
  Module1::ResetToProgramStart();
  MakeGame("Bo");
  Module1::numraces = 1;
  Module1::someraces.Redim(1);
  Module1::filesaved = false;
  dialogs.AnswerOpen(File("mine.pant").NativePath());
  EXPECT_FALSE(app->RunMenuItem("opengame"));
  ASSERT_EQ(dialogs.FileDialogs().size(), 2u);
  EXPECT_FALSE(dialogs.FileDialogs()[1].save);
  EXPECT_EQ(dialogs.FileDialogs()[1].request.title, "Select a Zindlewick File");
  EXPECT_EQ(dialogs.FileDialogs()[1].request.promptText, "");
  EXPECT_EQ(storage::capturegame(), expected);
  EXPECT_EQ(Module1::someraces.Ubound(), 2);
  EXPECT_FALSE(Module1::filesaved);
  EXPECT_EQ(*Module1::zwfilename, File("mine.pant"));
  EXPECT_TRUE(infowin().Visible());
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(StorageUiTest, CancelledDialogsChangeNothingButForgetTheDocument) {
  const fw::FolderItem file = SavedGame("Al", "a.pant");
  Module1::filesaved = false;
  const storage::GameDocument before = storage::capturegame();
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerOpen("");
  app->RunMenuItem("opengame");
  EXPECT_EQ(storage::capturegame(), before);
  EXPECT_FALSE(Module1::zwfilename);
  EXPECT_FALSE(infowin().Visible());
  // With no current document, Save asks for a file.
  dialogs.AnswerSave("");
  app->RunMenuItem("saveit");
  EXPECT_EQ(dialogs.FileDialogs().size(), 2u);
  EXPECT_TRUE(dialogs.FileDialogs()[1].save);
  EXPECT_FALSE(Module1::filesaved);
}

// Guards: a failed save must leave the old file, report the error and keep the game unsaved.
TEST_F(StorageUiTest, AFailedSaveShowsTheErrorKeepsTheGameUnsavedAndTheOldFile) {
  const fw::FolderItem file = SavedGame("Al", "a.pant");
  const Bytes old = ReadAll(file);
  ASSERT_FALSE(old.empty());

  struct Case {
    const char* what;
    std::function<fw::FolderItem()> target;  // the file the save goes to
    bool fullDisk = false;                   // every write reports a full disk
    bool fileThere = true;                   // a file was there before the save
  };
  const fw::FolderItem blocker = File("plain-file");
  WriteAll(blocker, Bytes{'x'});
  const std::vector<Case> cases = {
      // The writer refuses a name the document cannot hold; the old file stays.
      {"name too long",
       [&] {
         Module1::teamname = std::string(300, 't');
         return file;
       }},
      // The folder cannot exist: its path runs through a plain file.
      {"no folder", [&] { return blocker.Child("b.pant"); }, false, false},
      // Guards the fault where a full disk left an empty file, no message and the game marked saved.
      {"full disk", [&] { return file; }, true},
      // Guards the fault where a new file that could not be made was said to be "as it was before".
      {"full disk, new file", [&] { return File("new.pant"); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Module1::teamname = "Al's Pants";
    Module1::filesaved = false;
    const fw::FolderItem target = c.target();
    Module1::zwfilename = std::make_shared<fw::FolderItem>(target);
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerMessage(DialogButtonRole::Action);
    fw::FileWriteCalls calls;
    if (c.fullDisk)
      calls.write = [](int, const void*, std::size_t) -> std::ptrdiff_t {
        errno = ENOSPC;
        return -1;
      };
    const fw::FileWriteCalls system = fw::SetFileWriteCalls(calls);
    const bool stays = app->RunMenuItem("saveit");
    fw::SetFileWriteCalls(system);
    EXPECT_FALSE(stays);
    EXPECT_FALSE(Module1::filesaved);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, fw::DialogIcon::Stop);
    EXPECT_EQ(dialogs.Messages()[0].message, "The game could not be saved to \"" + target.Name() + "\".");
    EXPECT_EQ(dialogs.Messages()[0].explanation.find("as it was before") != std::string::npos, c.fileThere);
    EXPECT_EQ(ReadAll(file), old);
    EXPECT_EQ(target.Exists(), c.fileThere);
    for (const auto& e : std::filesystem::directory_iterator(dir_.path().toStdString()))
      EXPECT_EQ(e.path().filename().string().find(fw::kTempMarker), std::string::npos) << e.path();
    if (c.fullDisk) {
      EXPECT_NE(dialogs.Messages()[0].explanation.find("No space left on device"), std::string::npos);
    }
  }
  EXPECT_FALSE(blocker.Child("b.pant").Exists());

  {
    // A folder the player may not write to keeps its file. Permissions do not bind the
    // superuser: as root the save runs as another user, who owns the folder.
    Module1::teamname = "Al's Pants";
    Module1::money = 5;
    Module1::filesaved = false;
    Module1::zwfilename = std::make_shared<fw::FolderItem>(file);
    if (zwtest::IsRoot()) {
      for (const std::string& path : {dir_.path().toStdString(), file.NativePath()})
        ASSERT_EQ(chown(path.c_str(), zwtest::kOtherUser, zwtest::kOtherUser), 0);
    }
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerMessage(DialogButtonRole::Action).AnswerMessage(DialogButtonRole::Action);
    {
      zwtest::ActingAsOtherUser user;
      ASSERT_TRUE(user.Bound());
      app->RunMenuItem("saveit");
      // A new file in that folder: there was nothing to keep.
      Module1::zwfilename = std::make_shared<fw::FolderItem>(File("new.pant"));
      app->RunMenuItem("saveit");
    }
    QFile::setPermissions(dir_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(Module1::filesaved);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_NE(dialogs.Messages()[0].explanation.find("as it was before"), std::string::npos);
    EXPECT_EQ(dialogs.Messages()[1].explanation.find("as it was before"), std::string::npos);
    EXPECT_FALSE(File("new.pant").Exists());
    EXPECT_EQ(ReadAll(file), old);
  }
}

TEST_F(StorageUiTest, QuitAsksOnlyWhileUnsavedAndStaysUnlessTheGameIsSafe) {
  struct Case {
    const char* what;
    bool saved;
    bool hasDocument;
    std::optional<DialogButtonRole> answer;
    std::optional<std::string> saveDialog;  // the save dialog's answer, when it is asked
    bool keepsRunning;
    bool written;
  };
  const std::string fresh = File("fresh.pant").NativePath();
  const std::vector<Case> cases = {
      {"saved game", true, true, std::nullopt, std::nullopt, false, false},
      {"Save to the current document", false, true, DialogButtonRole::Action, std::nullopt, false, true},
      {"Save through the save dialog", false, false, DialogButtonRole::Action, fresh, false, true},
      // Guards: "Save" then a cancelled save dialog must not quit and lose the game.
      {"Save, dialog cancelled", false, false, DialogButtonRole::Action, std::string(), true, false},
      {"Cancel", false, true, DialogButtonRole::Cancel, std::nullopt, true, false},
      {"Don't Save", false, true, DialogButtonRole::Alternate, std::nullopt, false, false},
  };
  const fw::FolderItem file = SavedGame("Al", "a.pant");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    File("fresh.pant").Delete();
    WriteAll(file, Bytes{'o', 'l', 'd'});
    Module1::filesaved = c.saved;
    Module1::zwfilename = c.hasDocument ? std::make_shared<fw::FolderItem>(file) : nullptr;
    zwtest::ScriptedDialogs dialogs;
    if (c.answer) dialogs.AnswerMessage(*c.answer);
    if (c.saveDialog) dialogs.AnswerSave(*c.saveDialog);
    EXPECT_EQ(app->RunMenuItem("FileQuit"), c.keepsRunning);
    EXPECT_EQ(dialogs.Unused(), 0u);
    if (c.answer) {
      ASSERT_EQ(dialogs.Messages().size(), 1u);
      const zwtest::ShownMessage& shown = dialogs.Messages()[0];
      EXPECT_EQ(shown.icon, fw::DialogIcon::Caution);
      EXPECT_EQ(shown.message, "Do You want to save the game before you quit?");
      EXPECT_EQ(shown.explanation, "You haven't saved, and your Pants will be lost!");
      EXPECT_EQ(shown.action, "Save");
      EXPECT_EQ(shown.cancel, "Cancel");
      EXPECT_EQ(shown.alternate, "Don't Save");
    } else {
      EXPECT_TRUE(dialogs.Messages().empty());
    }
    const bool wrote = c.hasDocument ? ReadAll(file) != Bytes{'o', 'l', 'd'} : File("fresh.pant").Exists();
    EXPECT_EQ(wrote, c.written);
    EXPECT_EQ(Module1::filesaved, c.saved || c.written);
  }
}

TEST_F(StorageUiTest, QuitStaysWhenTheSaveFails) {
  MakeGame("Al");
  Module1::teamname = std::string(300, 't');
  Module1::zwfilename = std::make_shared<fw::FolderItem>(File("a.pant"));
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(DialogButtonRole::Action);
  dialogs.AnswerMessage(DialogButtonRole::Action);  // the notice of the failure
  EXPECT_TRUE(app->RunMenuItem("FileQuit"));
  EXPECT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_FALSE(Module1::filesaved);
}

// Guards: a bad file must change nothing: not the game, the document, the windows or the file.
TEST_F(StorageUiTest, OpeningABadFileChangesNothingAndSaysWhy) {
  const fw::FolderItem good = SavedGame("Al", "good.pant");
  const Bytes goodBytes = ReadAll(good);
  const fw::FolderItem damaged = File("damaged.pant");
  WriteAll(damaged, Bytes(goodBytes.begin(), goodBytes.end() - 3));
  const fw::FolderItem foreign = File("notes.pant");
  WriteAll(foreign, Bytes{'\x05', 'h', 'e', 'l', 'l', 'o'});
  // Race 1 names teams 6, 7 and 8: the second becomes team 0.
  const fw::FolderItem nilteam = File("nilteam.pant");
  {
    Bytes bytes = goodBytes;
    const Bytes contestants{0, 0, 0, 3, 0, 0, 0, 6, 0, 0, 0, 7};
    auto at = std::search(bytes.begin(), bytes.end(), contestants.begin(), contestants.end());
    ASSERT_NE(at, bytes.end());
    at[11] = 0;
    WriteAll(nilteam, bytes);
  }

  struct Case {
    fw::FolderItem file;
    std::string because;
  };
  const std::vector<Case> cases = {
      {damaged, "The saved game is damaged: it counts 1 seasons, more than the file holds."},
      {nilteam, "The saved game is damaged: race 1 names team 0; teams are 1 to 25."},
      {foreign, "It is not a Zindlewick saved game."},
      {File("missing.pant"),
       "Cannot read \"" + File("missing.pant").NativePath() + "\": No such file or directory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.Name());
    Module1::ResetToProgramStart();
    MakeGame("Bo");
    Module1::filesaved = false;
    Module1::zwfilename = std::make_shared<fw::FolderItem>(good);
    infowin().Show();
    lilwin().Show();
    const storage::GameDocument before = storage::capturegame();
    const Bytes onDisk = ReadAll(c.file);
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerOpen(c.file.NativePath());
    dialogs.AnswerMessage(DialogButtonRole::Action);
    app->RunMenuItem("opengame");
    EXPECT_EQ(storage::capturegame(), before);
    EXPECT_EQ(*Module1::zwfilename, good);
    EXPECT_FALSE(Module1::filesaved);
    EXPECT_NE(fw::Existing<class lilwin>(), nullptr);
    EXPECT_TRUE(infowin().Visible());
    EXPECT_EQ(ReadAll(c.file), onDisk);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].message, "\"" + c.file.Name() + "\" could not be opened.");
    EXPECT_EQ(dialogs.Messages()[0].explanation, c.because + "\nNothing has been changed.");
    zwtest::CloseAllWindows();
  }
}

// Opens a named pipe for writing after a while, so that a reader blocked on it goes on.
class PipeWatchdog {
 public:
  explicit PipeWatchdog(const fw::FolderItem& fifo)
      : thread_([this, path = fifo.NativePath()] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, std::chrono::seconds(10), [this] { return finished_; })) return;
          fired = true;
          const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) ::close(fd);
        }) {}
  ~PipeWatchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  std::atomic<bool> fired{false};

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

// Guards the fault where a named pipe given as a document blocked the game for good.
TEST_F(StorageUiTest, ANamedPipeIsRefusedLikeAnyBadFileWithoutBlocking) {
  const fw::FolderItem fifo = File("pipe.pant");
  ASSERT_EQ(::mkfifo(fifo.NativePath().c_str(), 0600), 0);
  const std::string because = "Cannot read \"" + fifo.NativePath() + "\": it is not a regular file.";
  PipeWatchdog watchdog(fifo);
  {
    // At launch, as an argument or a forwarded request: the plain launch runs.
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerMessage(DialogButtonRole::Action);
    app->OpenDocument(fifo);
    EXPECT_EQ(app->newDocuments, 1);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].explanation, because + "\nNothing has been changed.");
  }
  {
    // From the open dialog, with a game on screen.
    MakeGame("Bo");
    infowin().Show();
    const storage::GameDocument before = storage::capturegame();
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerOpen(fifo.NativePath());
    dialogs.AnswerMessage(DialogButtonRole::Action);
    app->RunMenuItem("opengame");
    EXPECT_EQ(storage::capturegame(), before);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].explanation, because + "\nNothing has been changed.");
  }
  EXPECT_FALSE(watchdog.fired) << "opening the pipe blocked";
}

TEST_F(StorageUiTest, LoadGameFromTheStartWindowClosesItOnlyForAGoodFile) {
  const fw::FolderItem file = SavedGame("Al", "a.pant");
  const fw::FolderItem foreign = File("notes.pant");
  WriteAll(foreign, Bytes{'\x05', 'h', 'e', 'l', 'l', 'o'});
  zwtest::ScriptedDialogs dialogs;
  initalwin().Show();
  dialogs.AnswerOpen(foreign.NativePath());
  dialogs.AnswerMessage(DialogButtonRole::Action);
  initalwin().PushButton2.Push();
  EXPECT_TRUE(initalwin().Visible());
  EXPECT_FALSE(infowin().Visible());

  dialogs.AnswerOpen(file.NativePath());
  initalwin().PushButton2.Push();
  EXPECT_EQ(fw::Existing<class initalwin>(), nullptr);
  EXPECT_TRUE(infowin().Visible());
  EXPECT_EQ(dialogs.Unused(), 0u);
}

TEST_F(StorageUiTest, ALoadAndANewGameCloseTheHubSheetsWithoutMakingThem) {
  const fw::FolderItem file = SavedGame("Al", "a.pant");
  Module1::duh = std::make_shared<fw::Random>(1u);  // New Game draws the teams and the week
  struct Case {
    const char* command;
    bool managerAfter;  // a load shows the manager; New Game waits in the new-player dialog
  };
  // Guards the fault where a race sheet left open through New Game entered the new week's race.
  for (const Case& c : {Case{"opengame", true}, Case{"newgame", false}}) {
    SCOPED_TRACE(c.command);
    zwtest::ScriptedDialogs dialogs;
    Module1::filesaved = false;
    const auto answer = [&] {
      if (std::string(c.command) == "opengame")
        dialogs.AnswerOpen(file.NativePath());
      else
        dialogs.AnswerMessage(DialogButtonRole::Action);  // New Game's question on an unsaved game
      // The new-player dialog is ended from inside its modal display.
      QTimer::singleShot(0, qApp, [] {
        if (auto* d = fw::Existing<class setupplayerwin>()) d->Close();
      });
    };
    answer();
    app->RunMenuItem(c.command);
    EXPECT_EQ(fw::Existing<class lilwin>(), nullptr);
    EXPECT_EQ(fw::Existing<class trouserwin>(), nullptr);
    EXPECT_EQ(fw::Existing<class endwin>(), nullptr);

    infowin().Show();
    lilwin().Show();
    trouserwin().ShowWithin(infowin());
    Window1().Show();
    endwin().ShowWithin(Window1());
    answer();
    app->RunMenuItem(c.command);
    EXPECT_EQ(fw::Existing<class lilwin>(), nullptr);
    EXPECT_EQ(fw::Existing<class trouserwin>(), nullptr);
    EXPECT_EQ(fw::Existing<class endwin>(), nullptr);
    EXPECT_EQ(fw::Existing<class Window1>(), nullptr);
    EXPECT_EQ(infowin().Visible(), c.managerAfter);
    zwtest::CloseAllWindows();
  }
}

// Guards: a bad document at launch must not leave an empty league on screen.
TEST_F(StorageUiTest, ALaunchByABadDocumentRunsThePlainLaunch) {
  const fw::FolderItem foreign = File("notes.pant");
  WriteAll(foreign, Bytes{'\x05', 'h', 'e', 'l', 'l', 'o'});
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(DialogButtonRole::Action);
  app->OpenDocument(foreign);
  EXPECT_EQ(app->newDocuments, 1);
  EXPECT_EQ(app->openstuffs, 0);
  EXPECT_EQ(Module1::compteam(1), nullptr);
  EXPECT_FALSE(Module1::zwfilename);
  EXPECT_EQ(fw::Existing<class infowin>(), nullptr);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].explanation,
            "It is not a Zindlewick saved game.\nNothing has been changed.");
}

// Guards the fault where an open request of 65,000 bytes gave a message wider than the screen:
// the name is shortened in its middle, in the message and in the reason.
TEST_F(StorageUiTest, AHugeNameIsShortenedInTheMessage) {
  std::string name = "start-";
  for (int i = 0; name.size() < 65000; ++i) {
    const char c = static_cast<char>(1 + (i * 37) % 255);  // every byte but NUL, and no folder
    name.push_back(c == '/' ? 'x' : c);
  }
  name += "-end";
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(DialogButtonRole::Action);
  app->OpenDocument(fw::FolderItem("/" + name));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  const std::string& message = dialogs.Messages()[0].message;
  const std::string& explanation = dialogs.Messages()[0].explanation;
  EXPECT_LT(message.size(), 500u);
  EXPECT_EQ(message.rfind("\"start-", 0), 0u);
  EXPECT_NE(message.find("\xE2\x80\xA6"), std::string::npos);
  EXPECT_TRUE(message.ends_with("-end\" could not be opened."));
  EXPECT_LT(explanation.size(), 500u);
  EXPECT_EQ(explanation.rfind("Cannot read \"/start-", 0), 0u);
  EXPECT_TRUE(explanation.ends_with("\nNothing has been changed."));
}

TEST_F(StorageUiTest, ALaunchByAGoodDocumentSetsUpThenShowsTheGame) {
  const fw::FolderItem file = SavedGame("Al", "a.pant");
  const storage::GameDocument saved = storage::capturegame();
  zwtest::CloseAllWindows();
  Module1::ResetToProgramStart();
  zwtest::ScriptedDialogs dialogs;
  app->OpenDocument(file);
  EXPECT_EQ(app->newDocuments, 0);
  EXPECT_EQ(app->openstuffs, 1);
  EXPECT_TRUE(storage::prefsfile().Exists());
  EXPECT_EQ(Module1::volumb, 100);
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(storage::capturegame(), saved);
  EXPECT_EQ(Module1::someraces.Ubound(), 2);
  EXPECT_EQ(Module1::results.Ubound(), 1);
  EXPECT_EQ(Module1::finalseason.Ubound(), 1);
  for (Integer i = 0; i <= 25; ++i) EXPECT_EQ(Module1::placeinrace(i), i);
  EXPECT_EQ(*Module1::zwfilename, file);
  EXPECT_FALSE(Module1::filesaved);
  EXPECT_TRUE(infowin().Visible());
}

// Guards: a bad document arriving while a new game is being set up must not wipe its league.
TEST_F(StorageUiTest, ABadDocumentWhileRunningRunsNoSetUp) {
  MakeGame("Al");
  const storage::GameDocument before = storage::capturegame();
  const fw::FolderItem foreign = File("notes.pant");
  WriteAll(foreign, Bytes{'\x05', 'h', 'e', 'l', 'l', 'o'});
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(DialogButtonRole::Action);
  app->OpenDocument(foreign);
  EXPECT_EQ(app->openstuffs, 0);
  EXPECT_EQ(app->newDocuments, 0);
  EXPECT_EQ(storage::capturegame(), before);
  EXPECT_EQ(Module1::someraces.Ubound(), 2);
}

TEST_F(StorageUiTest, TheOpenQuestionIsAskedWheneverAGameIsOnScreen) {
  const fw::FolderItem file = SavedGame("Al", "a.pant");
  const storage::GameDocument inFile = storage::capturegame();
  enum class Screen { kManager, kBoard, kRaceSheetAlone };
  struct Case {
    const char* what;
    DialogButtonRole answer;
    std::optional<std::string> saveDialog;
    bool read;
    Screen screen = Screen::kManager;
  };
  const std::vector<Case> cases = {
      {"Cancel", DialogButtonRole::Cancel, std::nullopt, false},
      {"Don't Save", DialogButtonRole::Alternate, std::nullopt, true},
      {"Save through the dialog", DialogButtonRole::Action, File("b.pant").NativePath(), true},
      // Guards: "Save" then a cancelled save dialog must not give up the game on screen.
      {"Save, dialog cancelled", DialogButtonRole::Action, std::string(), false},
      {"Cancel over the race", DialogButtonRole::Cancel, std::nullopt, false, Screen::kBoard},
      // Guards: the manager closed by its close box while the race sheet stays up still leaves
      // the game on screen; a forwarded document must not replace it unasked.
      {"Cancel over the race sheet alone", DialogButtonRole::Cancel, std::nullopt, false,
       Screen::kRaceSheetAlone},
      {"Don't Save over the race sheet alone", DialogButtonRole::Alternate, std::nullopt, true,
       Screen::kRaceSheetAlone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Module1::ResetToProgramStart();
    MakeGame("Bo");
    Module1::filesaved = true;  // asked all the same
    Module1::zwfilename = nullptr;
    switch (c.screen) {
      case Screen::kManager:
        infowin().Show();
        break;
      case Screen::kBoard:
        Window1().Show();
        break;
      case Screen::kRaceSheetAlone:
        lilwin().Show();
        break;
    }
    const storage::GameDocument before = storage::capturegame();
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerMessage(c.answer);
    if (c.saveDialog) dialogs.AnswerSave(*c.saveDialog);
    app->OpenDocument(file);
    EXPECT_EQ(dialogs.Unused(), 0u);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].message, "Do You want to save your game before opening a new one?");
    EXPECT_EQ(dialogs.Messages()[0].explanation, "You haven't saved, and your Pants will be lost!");
    EXPECT_EQ(storage::capturegame(), c.read ? inFile : before);
    EXPECT_EQ(app->openstuffs, 0);
    if (c.read) {
      EXPECT_EQ(*Module1::zwfilename, file);
      EXPECT_EQ(fw::Existing<class lilwin>(), nullptr);
    } else if (c.saveDialog) {
      EXPECT_FALSE(Module1::zwfilename);
    }
    zwtest::CloseAllWindows();
  }
}

// Guards: a document whose name is not UTF-8 opens from the command line and through the socket.
TEST_F(StorageUiTest, ADocumentNamedInBytesThatAreNotUtf8OpensByLaunchAndByForward) {
  const fw::FolderItem saved = SavedGame("Al", "a.pant");
  const storage::GameDocument inFile = storage::capturegame();
  const fw::FolderItem bad = File("bad\xff\xfe.pant");
  std::filesystem::rename(saved.Path(), bad.Path());
  zwtest::CloseAllWindows();
  Module1::ResetToProgramStart();
  app->SetInstanceName("zwtest-bytes-" + std::to_string(getpid()));
  zwtest::ScriptedDialogs dialogs;
  ASSERT_TRUE(app->Launch({bad.NativePath()}));
  EXPECT_TRUE(zwtest::PumpUntil([] { return Module1::zwfilename != nullptr; }));
  EXPECT_TRUE(dialogs.Messages().empty()) << zwtest::Describe(dialogs.Messages().front());
  EXPECT_EQ(storage::capturegame(), inFile);
  ASSERT_TRUE(Module1::zwfilename);
  EXPECT_EQ(Module1::zwfilename->NativePath(), bad.NativePath());

  // A second launch hands the same document over while the game is on screen.
  Module1::score = 1;
  dialogs.AnswerMessage(DialogButtonRole::Alternate);  // "Don't Save"
  ASSERT_TRUE(fw::InstanceChannel::Forward(app->InstanceName(), bad.NativePath()));
  EXPECT_TRUE(zwtest::PumpUntil([&] { return dialogs.Messages().size() == 1; }));
  zwtest::Pump();
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(storage::capturegame(), inFile);
  std::filesystem::remove(bad.Path());  // QTemporaryDir cannot remove it
}

TEST_F(StorageUiTest, SavingIntoTheDocumentBeingOpenedReadsBackTheSavedGame) {
  const fw::FolderItem file = SavedGame("Al", "a.pant");
  Module1::money = 4321;
  infowin().Show();
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(DialogButtonRole::Action);
  app->OpenDocument(file);
  EXPECT_EQ(Module1::money, 4321);
  EXPECT_TRUE(Module1::filesaved);
  LoadWithoutCommands(file);
  EXPECT_EQ(Module1::money, 4321);
}

// A sound that really plays, from a short WAV written for the test.
std::shared_ptr<fw::Sound> ToneSound(const QString& folder) {
  const std::string path = (folder + "/tone.wav").toStdString();
  if (!std::ifstream(path).good()) {
    const std::uint32_t samples = 800;
    std::string wav = "RIFF";
    auto u32 = [&wav](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&wav](std::uint16_t v) {
      wav.push_back(static_cast<char>(v));
      wav.push_back(static_cast<char>(v >> 8));
    };
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 16) * 1000));
    std::ofstream(path, std::ios::binary) << wav;
  }
  return fw::Sound::Load(path);
}

class PrefwinTest : public StorageUiTest {
 protected:
  void SetUp() override {
    StorageUiTest::SetUp();
    const QString folder = dir_.path();
    media::SetSoundLoader([folder](int) { return ToneSound(folder); });
  }
};

// Guards the fault where OK cut a longer preferences file down to its first 16 bytes.
TEST_F(PrefwinTest, OkKeepsWhatALongerFileHoldsAfterTheSixteenthByte) {
  storage::applyprefs({true, true, true, 100});
  ASSERT_TRUE(storage::saveprefs(storage::currentprefs()));
  Bytes bytes = ReadAll(storage::prefsfile());
  ASSERT_EQ(bytes.size(), 16u);
  const Bytes tail{'t', 'a', 'i', 'l', 0, 0xFF, 1, 2, 3};
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  WriteAll(storage::prefsfile(), bytes);
  ASSERT_EQ(ReadAll(storage::prefsfile()).size(), 25u);

  app->openprefs();
  auto& dialog = prefwin();
  dialog.OnActivate();
  dialog.Slider1.SetValue(44);
  dialog.PushButton1.Push();

  auto out = fw::BinaryStream::InMemory();
  storage::encodeprefs(out, {true, true, true, 44});
  Bytes expected = out.Bytes();
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(ReadAll(storage::prefsfile()), expected);
}

TEST_F(PrefwinTest, ActivateLoadsTheControlsAndChangesNoGlobal) {
  storage::applyprefs({true, false, true, 37});
  auto& dialog = prefwin();
  dialog.OnActivate();
  EXPECT_TRUE(dialog.CheckBox1.Value());
  EXPECT_TRUE(dialog.CheckBox2.Value());
  EXPECT_FALSE(dialog.CheckBox3.Value());
  EXPECT_EQ(dialog.Slider1.Value(), 37);
  EXPECT_EQ(storage::currentprefs(), (storage::Preferences{true, false, true, 37}));
  EXPECT_EQ(dialog.Title(), "Preferences");
  EXPECT_EQ(dialog.Kind(), fw::WindowKind::MovableModal);
  EXPECT_TRUE(dialog.PushButton1.Default());
}

TEST_F(PrefwinTest, EachControlWritesItsGlobalAtOnce) {
  storage::applyprefs({true, true, true, 100});
  auto& dialog = prefwin();
  dialog.OnActivate();
  dialog.CheckBox1.SetValue(false);
  dialog.CheckBox1.Action();
  EXPECT_FALSE(Module1::soundon);
  dialog.CheckBox2.SetValue(false);
  dialog.CheckBox2.Action();
  EXPECT_FALSE(Module1::poofanimation);
  dialog.CheckBox3.SetValue(false);
  dialog.CheckBox3.Action();
  EXPECT_FALSE(Module1::transparansee);
  dialog.Slider1.SetValue(58);
  EXPECT_EQ(Module1::volumb, 58);
}

// Guards: the volume chosen must be heard at once, not only after the next launch.
TEST_F(PrefwinTest, OkWritesThePreferencesAndAppliesTheVolumesAtOnce) {
  app->openprefs();  // the first launch: defaults, full volume
  EXPECT_FLOAT_EQ(static_cast<float>(bloop()->Gain()), 0.8f);
  auto& dialog = prefwin();
  dialog.OnActivate();
  EXPECT_EQ(dialog.Slider1.Value(), 100);
  dialog.CheckBox2.SetValue(false);
  dialog.CheckBox2.Action();
  dialog.Slider1.SetValue(30);
  dialog.PushButton1.Push();
  EXPECT_EQ(fw::Existing<class prefwin>(), nullptr);

  auto in = fw::BinaryStream::Open(storage::prefsfile());
  EXPECT_EQ(in.Length(), 16);
  EXPECT_EQ(storage::decodeprefs(in), (storage::Preferences{true, true, false, 30}));

  struct Heard {
    const char* name;
    std::shared_ptr<fw::Sound> (*sound)();
    int volume;
  };
  const Heard heard[] = {
      {"Song1", Song1, 30},   {"bleep", bleep, 30},  {"burgertime_dies", burgertime_dies, 30},
      {"Foraro", Foraro, 30}, {"deedle", deedle, 1}, {"bloop", bloop, 24},
      {"scuff", scuff, 15}};
  for (const Heard& h : heard) {
    SCOPED_TRACE(h.name);
    ASSERT_FALSE(h.sound()->IsSilent());
    EXPECT_EQ(h.sound()->Volume(), h.volume);
    EXPECT_FLOAT_EQ(static_cast<float>(h.sound()->Gain()), static_cast<float>(h.volume) / 100.0f);
  }
}

TEST_F(PrefwinTest, OpenprefsReadsTheFileAndSetsTheSevenVolumes) {
  ASSERT_TRUE(storage::saveprefs({false, true, false, 58}));
  app->openprefs();
  EXPECT_EQ(storage::currentprefs(), (storage::Preferences{false, true, false, 58}));
  EXPECT_EQ(Song1()->Volume(), 58);
  EXPECT_EQ(Foraro()->Volume(), 58);
  EXPECT_EQ(deedle()->Volume(), 2);
  EXPECT_EQ(bloop()->Volume(), 46);
  EXPECT_EQ(scuff()->Volume(), 28);
}

}  // namespace
