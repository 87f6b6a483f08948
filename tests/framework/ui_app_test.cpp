// Tests of the application object: one instance, launch events, quitting, held open requests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <new>
#include <stdexcept>

#include "framework/ui/application.h"
#include "framework/ui/modality.h"
#include "framework/ui/system.h"
#include "framework/ui/window.h"
#include "support/event_pump.h"
#include "support/scripted_dialogs.h"

namespace {

using zwtest::Pump;
using zwtest::PumpUntil;

// Records the launch events it hears.
class TestApp : public fw::Application {
 public:
  // This runs in the constructor, so the name is already empty before any test can call Launch.
  TestApp() { SetInstanceName(""); }  // no socket unless a test asks for one
  void NewDocument() override {
    // The count goes up before the callback, so a launch whose callback throws is still recorded.
    // OpenDocument does the same, which lets its callback read the current item from the end of
    // the list.
    ++newDocuments;
    if (onNew) onNew();
  }
  void OpenDocument(const fw::FolderItem& item) override {
    opened.push_back(item.NativePath());
    if (onOpen) onOpen();
  }
  int newDocuments = 0;
  std::vector<std::string> opened;
  std::function<void()> onOpen, onNew;
};

std::shared_ptr<fw::MenuBar> FileMenuWithQuit() {
  auto bar = std::make_shared<fw::MenuBar>();
  auto file = std::make_shared<fw::MenuItem>("FileMenu", "&File");
  // The first argument is the name under which AddMenuHandler attaches a handler. The Quit kind is
  // what marks this item as the application's quit command.
  file->Append(std::make_shared<fw::MenuItem>("FileQuit", "&Quit", "Cmd+Q", fw::MenuItemKind::Quit));
  bar->Append(file);
  return bar;
}

class Doc : public fw::Window {
 public:
  Doc()
      : fw::Window([] {
          // The base class takes its settings in its constructor, so a lambda called on the spot
          // builds them before any member of Doc exists.
          fw::WindowSettings s;
          s.width = 200;
          s.height = 100;
          return s;
        }()) {}
  void OnClose() override { ++closes; }
  int closes = 0;
};

// A type of its own, because fw::Instance finds a window by its type: Instance<Doc2>() gives a
// second window beside that of Doc.
class Doc2 : public Doc {};

class Dialog : public fw::Window {
 public:
  Dialog()
      : fw::Window([] {
          fw::WindowSettings s;
          s.kind = fw::WindowKind::MovableModal;
          s.width = 100;
          s.height = 50;
          return s;
        }()) {}
};

class Panel : public fw::Window {
 public:
  Panel()
      : fw::Window([] {
          fw::WindowSettings s;
          s.kind = fw::WindowKind::Floating;
          return s;
        }()) {}
};

class AppTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Windows made by fw::Instance are not owned by the test's locals and could reach the next
    // test. Pump then lets events that are still queued run while the fixture exists.
    fw::DiscardAllWindows();
    Pump();
  }
};

TEST_F(AppTest, ExactlyOneApplicationAndTheAccessorNeverCreates) {
  EXPECT_EQ(fw::CurrentApplication(), nullptr);
  EXPECT_THROW(fw::TheApplication<TestApp>(), fw::NilObjectException);
  {
    TestApp app;
    EXPECT_EQ(fw::CurrentApplication(), &app);
    EXPECT_EQ(&fw::TheApplication<TestApp>(), &app);
    // The second constructor throws, and its failure must neither replace nor clear the registered
    // application, as the next check shows.
    EXPECT_THROW(TestApp second, fw::RuntimeException);
    EXPECT_EQ(fw::CurrentApplication(), &app);
  }
  EXPECT_EQ(fw::CurrentApplication(), nullptr);
}

TEST_F(AppTest, LaunchWithoutADocumentRaisesNewDocumentFromTheLoop) {
  TestApp app;
  EXPECT_TRUE(app.Launch({}));
  EXPECT_EQ(app.newDocuments, 0);  // raised by the event loop, not by Launch
  EXPECT_TRUE(PumpUntil([&] { return app.newDocuments == 1; }));
  // The events are pumped once more after the first launch event, so that a second one would be
  // noticed.
  Pump();
  EXPECT_EQ(app.newDocuments, 1);
  EXPECT_TRUE(app.opened.empty());
}

TEST_F(AppTest, LaunchWithADocumentRaisesOpenDocumentWithItsFullPath) {
  TestApp app;
  EXPECT_TRUE(app.Launch({"games/week3.pant"}));
  EXPECT_TRUE(PumpUntil([&] { return app.opened.size() == 1; }));
  EXPECT_EQ(app.newDocuments, 0);
  // The relative argument is resolved against the current directory. The test creates no such
  // file, so the event must come whether or not the document exists.
  EXPECT_EQ(app.opened[0], QDir::current().absoluteFilePath("games/week3.pant").toStdString());
}

// Regression: a launch whose first document failed (a sound file out of memory) left a program
// without a window that went on listening, and took the documents of later launches.
TEST_F(AppTest, ALaunchWhoseDocumentFailsBeforeAnyWindowShowsItsMessageAndEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool windowFirst;  // a window shows before the failure
  };
  const Case cases[] = {
      {"a new document", {}, false},
      {"a document to open", {"games/week3.pant"}, false},
      {"a new document after its window showed", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::InstallUnhandledExceptionDialog();
    zwtest::ScriptedDialogs dialogs;
    dialogs.AnswerAllMessages(fw::DialogButtonRole::Action);
    TestApp app;
    // Both callbacks get the same failing body, so each case fails in whichever event its
    // arguments raise.
    app.onNew = app.onOpen = [&] {
      if (c.windowFirst) fw::Instance<Doc2>().Show();
      throw std::bad_alloc();
    };
    EXPECT_TRUE(app.Launch(c.arguments));
    EXPECT_TRUE(PumpUntil([&] { return !dialogs.Messages().empty(); }));
    // The extra turn of the loop gives a second message the chance to appear before they are
    // counted.
    Pump();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string consequence =
        c.windowFirst ? "The application keeps running." : "The application cannot go on and quits.";
    EXPECT_NE(dialogs.Messages()[0].explanation.find(consequence), std::string::npos)
        << dialogs.Messages()[0].explanation;
    // What decides is whether a window had shown before the failure. Without one the program ends
    // with the launch failure code; with one it goes on and the exit code stays 0.
    EXPECT_EQ(app.Quitting(), !c.windowFirst);
    EXPECT_EQ(app.ExitCode(), c.windowFirst ? 0 : fw::Application::kLaunchFailedExitCode);
    fw::DiscardAllWindows();
    Pump();
  }
}

TEST_F(AppTest, ClosingTheLastVisibleWindowRunsQuitAndACancelKeepsTheWindow) {
  TestApp app;
  app.SetMenuBar(FileMenuWithQuit());
  bool cancel = true;
  int quitRuns = 0;
  app.AddMenuHandler("FileQuit", [&] {
    ++quitRuns;
    // A handler that returns true has dealt with the command, which here means a cancelled quit.
    // With false the command goes on to quit.
    return cancel;
  });
  Doc& doc = fw::Instance<Doc>();
  doc.Show();
  // Closing the native widget takes the route of the user's click, which asks for the quit first.
  // It differs from Close() called by code.
  doc.Handle()->close();  // the close box
  EXPECT_EQ(quitRuns, 1);
  EXPECT_FALSE(app.Quitting());
  EXPECT_FALSE(doc.Closed());
  EXPECT_TRUE(doc.Handle()->isVisible());

  cancel = false;
  doc.Handle()->close();
  EXPECT_EQ(quitRuns, 2);
  EXPECT_TRUE(app.Quitting());
  EXPECT_EQ(doc.closes, 0);  // quitting discards windows without their Close events
}

TEST_F(AppTest, ClosingOneOfTwoWindowsDoesNotQuit) {
  TestApp app;
  app.SetMenuBar(FileMenuWithQuit());
  int quitRuns = 0;
  app.AddMenuHandler("FileQuit", [&] {
    ++quitRuns;
    return false;
  });
  Doc& a = fw::Instance<Doc>();
  Doc2& b = fw::Instance<Doc2>();
  a.Show();
  b.Show();
  // The other document is still visible, so this is an ordinary close and the quit command must
  // not run.
  a.Handle()->close();
  EXPECT_TRUE(a.Closed());
  EXPECT_EQ(quitRuns, 0);
  EXPECT_FALSE(app.Quitting());
}

TEST_F(AppTest, ALastWindowGoneByCodeRunsQuitUnlessTheNextOneFollows) {
  struct Case {
    const char* what;
    std::function<void()> step;  // run from the event loop, with one document showing
    int quitRuns;
  };
  const std::vector<Case> cases = {
      // Guards the fault where the program ran on unreachable after the last window closed by code.
      {"closed by code", [] { fw::Instance<Doc>().Close(); }, 1},
      {"hidden by code", [] { fw::Instance<Doc>().Hide(); }, 1},
      {"only a floating panel left",
       [] {
         // The panel is still visible when the document closes, but a floating window does not
         // keep the program going.
         fw::Instance<Panel>().Show();
         fw::Instance<Doc>().Close();
       },
       1},
      {"replaced in the same handler",
       [] {
         // For a moment no window is showing. A check made at once inside Close would quit here,
         // so it has to wait until the handler has ended.
         fw::Instance<Doc>().Close();
         fw::Instance<Doc2>().Show();
       },
       0},
      {"replaced once a dialog's loop in between has ended",
       [] {
         fw::Instance<Doc>().Close();
         // A message or file dialog: a loop of its own and no window of ours.
         QEventLoop loop;
         // The nested timers keep the inner loop turning at least twice. A check for windows that
         // was merely put off to the next turn would therefore run inside this loop and quit too
         // early.
         QTimer::singleShot(0, [&loop] { QTimer::singleShot(0, [&loop] { loop.exit(0); }); });
         // The loop is announced before it runs and signed off after it, so the framework knows
         // that it is inside a modal loop although no window of its own is modal.
         fw::detail::EnterModalLoop(&loop);
         loop.exec();
         fw::detail::LeaveModalLoop(&loop);
         fw::Instance<Doc2>().Show();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp app;
    app.SetMenuBar(FileMenuWithQuit());
    // Quitting when the last window goes by code has to be asked for. The block after the loop
    // leaves this out and expects no quit.
    app.SetQuitWhenWindowless(true);
    int quitRuns = 0;
    app.AddMenuHandler("FileQuit", [&] {
      ++quitRuns;
      return true;  // cancelled: the test goes on
    });
    fw::Instance<Doc>().Show();
    // The step runs from the event loop and through Dispatch, as an event handler would, so that
    // its end is a point the framework can see.
    QTimer::singleShot(0, [&] { fw::Dispatch(c.step); });
    Pump();
    EXPECT_EQ(quitRuns, c.quitRuns);
    fw::DiscardAllWindows();
    Pump();
  }
  // A program that drives the event loop itself and has not asked for it quits on no account.
  TestApp app;
  app.SetMenuBar(FileMenuWithQuit());
  fw::Instance<Doc>().Show();
  fw::Instance<Doc>().Close();
  Pump();
  EXPECT_FALSE(app.Quitting());
}

TEST_F(AppTest, QuitItemWithoutAHandlerQuitsAndAFailingHandlerDoesNot) {
  fw::SetUnhandledExceptionRoutine([](const std::string&, const std::string&) {});
  {
    TestApp app;
    app.SetMenuBar(FileMenuWithQuit());
    app.AddMenuHandler("FileQuit", []() -> bool { throw fw::NilObjectException(); });
    // Creating the application installs the routine that shows a message, so the silent one has to
    // be set again. Otherwise the failing handler would open a dialog and wait for an answer.
    fw::SetUnhandledExceptionRoutine([](const std::string&, const std::string&) {});
    // A handler that throws counts as a quit that did not take place, so a failure while saving,
    // for example, does not end the program.
    EXPECT_FALSE(app.RunQuitCommand());
    EXPECT_FALSE(app.Quitting());
  }
  {
    TestApp app;
    app.SetMenuBar(FileMenuWithQuit());
    // With no handler attached, nothing can cancel the command, so it quits directly.
    EXPECT_TRUE(app.RunQuitCommand());
    EXPECT_TRUE(app.Quitting());
  }
  fw::SetUnhandledExceptionRoutine(nullptr);
}

TEST_F(AppTest, OpenRequestsWaitForTheModalLoopToEnd) {
  TestApp app;
  Dialog& dialog = fw::Instance<Dialog>();
  // The run cannot produce 99, so a 0 afterwards proves that the innermost timer ran and found
  // nothing opened.
  std::size_t openedDuringModal = 99;
  // ShowModal does not return until the dialog closes, so whatever should happen meanwhile has to
  // be queued before the call.
  QTimer::singleShot(0, [&] {
    app.RequestOpen("/games/a.pant");
    app.RequestOpen("/games/b.pant");
    // Let the loop turn a few times with the requests waiting, then end the modal loop.
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        openedDuringModal = app.opened.size();
        dialog.Close();
      });
    });
  });
  dialog.ShowModal();
  EXPECT_EQ(openedDuringModal, 0u);
  EXPECT_TRUE(app.opened.empty());  // not from inside the caller of ShowModal either
  EXPECT_TRUE(PumpUntil([&] { return app.opened.size() == 2; }));
  EXPECT_EQ(app.opened, (std::vector<std::string>{"/games/a.pant", "/games/b.pant"}));
}

TEST_F(AppTest, ASecondRequestWaitsForTheFirstOnesModalQuestion) {
  TestApp app;
  std::vector<std::string> order;
  app.onOpen = [&] {
    order.push_back("open " + app.opened.back());
    // Only the first document asks its question. Without this condition the second one would open
    // a dialog as well.
    if (app.opened.size() == 1) {
      // The first open asks something modally; the second must not run inside it.
      Dialog& d = fw::Instance<Dialog>();
      // The timer is set before ShowModal blocks and fires inside its loop. Nothing else would
      // close the dialog.
      QTimer::singleShot(0, [&d] { d.Close(); });
      d.ShowModal();
      order.push_back("asked");
    }
  };
  app.RequestOpen("/x/1.pant");
  app.RequestOpen("/x/2.pant");
  EXPECT_TRUE(PumpUntil([&] { return app.opened.size() == 2; }));
  // The word "asked" stands between the two documents, so the first open had finished its question
  // before the second began.
  EXPECT_EQ(order, (std::vector<std::string>{"open /x/1.pant", "asked", "open /x/2.pant"}));
}

TEST_F(AppTest, UnhandledExceptionShowsAMessageNamingItAndLogs) {
  zwtest::ScriptedDialogs dialogs;
  // The answer is prepared in advance, because the message is modal and nobody is there to press
  // its button.
  dialogs.AnswerMessage(fw::DialogButtonRole::Action);
  TestApp app;  // installs the routine with the message
  int after = 0;
  QTimer::singleShot(0, [] { fw::Dispatch([] { throw fw::NilObjectException("teams(3) is nil"); }); });
  // This timer is queued behind the failing one, so its count shows that the exception did not
  // stop the loop.
  QTimer::singleShot(0, [&] { ++after; });
  EXPECT_TRUE(PumpUntil([&] { return dialogs.Messages().size() == 1; }));
  EXPECT_EQ(after, 1);  // the loop went on
  EXPECT_EQ(dialogs.Messages()[0].icon, fw::DialogIcon::Stop);
  EXPECT_NE(dialogs.Messages()[0].message.find("NilObjectException"), std::string::npos);
  EXPECT_NE(dialogs.Messages()[0].explanation.find("teams(3) is nil"), std::string::npos);
  fw::SetUnhandledExceptionRoutine(nullptr);
}

TEST_F(AppTest, FontsAndTheMainScreen) {
  // This check is fatal because the lines below ask for font 0, which must exist for them to mean
  // anything.
  ASSERT_GT(fw::FontCount(), 0);
  EXPECT_FALSE(fw::Font(0).empty());
  // Fonts count from 0, so the count itself is the first index outside the list.
  EXPECT_THROW(fw::Font(fw::FontCount()), fw::OutOfBoundsException);
  EXPECT_TRUE(fw::FontInstalled(fw::Font(0)));
  EXPECT_FALSE(fw::FontInstalled("No Such Font Family 12345"));
  EXPECT_GT(fw::Screen(0).Depth(), 0);
  EXPECT_GT(fw::Screen(0).Height(), 0);
  EXPECT_THROW(fw::Screen(fw::ScreenCount() + 1), fw::OutOfBoundsException);
}

}  // namespace
