// Tests of menu dispatch: each File item reaches its App handler, by click and by shortcut.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <QtTest/QTest>

#include "app_fixture.h"
#include "framework/ui/controls.h"

namespace {

// An App that records which menu handler ran.
class RecordingApp : public zw::App {
 public:
  // Handler names in the order they ran, so a test can check both the order and that nothing ran
  // twice.
  std::vector<std::string> ran;
  bool _FilePreferences_Action() override { return Record("FilePreferences"); }
  bool _newgame_Action() override { return Record("newgame"); }
  bool _opengame_Action() override { return Record("opengame"); }
  bool _saveas_Action() override { return Record("saveas"); }
  bool _saveit_Action() override { return Record("saveit"); }
  bool _FileQuit_Action() override {
    Record("FileQuit");
    // Record's false is dropped here, because returning it would let the quit go ahead.
    return true;  // stay running
  }
  bool _FileAboutZindlewick_Action() override { return Record("FileAboutZindlewick"); }

 private:
  bool Record(const std::string& name) {
    ran.push_back(name);
    return false;
  }
};

// A document window showing the menu bar, with one edit field.
class DocWindow : public fw::Window {
 public:
  DocWindow() : fw::Window(Settings()) {}
  fw::EditField field{*this};
  // Static because the constructor calls it to build the argument for the base class, before the
  // window object exists.
  static fw::WindowSettings Settings() {
    fw::WindowSettings s;
    s.kind = fw::WindowKind::Document;
    s.title = "Doc";
    s.width = 200;
    s.height = 100;
    s.visible = false;
    return s;
  }
};

using DispatchTest = zwtest::AppFixtureT<RecordingApp>;

// Searches all descendants of the window and compares the whole text, so a mnemonic's ampersand
// must be given, as in "Select &All". Returns null when no action matches.
QAction* FindAction(QWidget* top, const QString& text) {
  for (QAction* a : top->findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

TEST_F(DispatchTest, EveryFileItemReachesItsHandler) {
  const std::vector<std::string> names = {"FilePreferences", "newgame",  "opengame",           "saveas",
                                          "saveit",          "FileQuit", "FileAboutZindlewick"};
  // FileQuit comes before FileAboutZindlewick, so the full list also shows that items still run
  // after a refused quit.
  for (const auto& name : names) app->RunMenuItem(name);
  EXPECT_EQ(app->ran, names);
  EXPECT_FALSE(app->Quitting());  // the quit handler said: stay running
}

TEST_F(DispatchTest, EditItemsAndMenusRunNothingOfTheProgram) {
  for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll",
                           "FileMenu", "EditMenu", "helpmenu"})
    EXPECT_FALSE(app->RunMenuItem(name)) << name;
  EXPECT_TRUE(app->ran.empty());
}

TEST_F(DispatchTest, ShortcutAndClickReachTheSameHandler) {
  auto& doc = fw::Instance<DocWindow>();
  doc.Show();
  QWidget* top = doc.Handle();
  // Qt matches a window's shortcuts only while that window is active, so it is activated and the
  // pending events are handled before any key is sent.
  QApplication::setActiveWindow(top);
  QCoreApplication::processEvents();

  QAction* newGame = FindAction(top, "New Game");
  ASSERT_NE(newGame, nullptr);
  EXPECT_EQ(newGame->shortcut(), QKeySequence("Ctrl+N"));
  newGame->trigger();
  ASSERT_EQ(app->ran, std::vector<std::string>{"newgame"});

  QTest::keyClick(top, Qt::Key_N, Qt::ControlModifier);
  // Exactly one more entry: the key press must reach the handler once, just as the click did.
  EXPECT_EQ(app->ran, (std::vector<std::string>{"newgame", "newgame"}));

  QAction* about = FindAction(top, "About Zindlewick!...");
  ASSERT_NE(about, nullptr);
  // With no shortcut set, this item is tested by click alone.
  EXPECT_TRUE(about->shortcut().isEmpty());
  about->trigger();
  EXPECT_EQ(app->ran.back(), "FileAboutZindlewick");
}

TEST_F(DispatchTest, EditItemsWorkOnTheFocusedEditField) {
  auto& doc = fw::Instance<DocWindow>();
  doc.Show();
  QApplication::setActiveWindow(doc.Handle());
  doc.field.SetText("Trezzilont");
  // The Edit items act on the field that has the focus, so it is set before they are triggered.
  doc.field.SetFocus();
  QCoreApplication::processEvents();
  // Selecting comes first because Delete removes only the selected text; together they empty the
  // field, and no App handler is recorded.
  FindAction(doc.Handle(), "Select &All")->trigger();
  FindAction(doc.Handle(), "&Delete")->trigger();
  EXPECT_EQ(doc.field.Text(), "");
  EXPECT_TRUE(app->ran.empty());
}

}  // namespace
