// Tests of menus: the shortcut notation, the model, and dispatch from every document window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "framework/ui/application.h"
#include "framework/ui/menu.h"
#include "framework/ui/window.h"
#include "support/event_pump.h"

// Qt's own entry for a key press that may be a shortcut (what its test library calls).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

using zwtest::Pump;
using zwtest::PumpUntil;

// Presses a key combination in a widget as the keyboard would: shortcuts first.
void PressKeys(QWidget* target, int key, Qt::KeyboardModifiers mods) {
  // True means a shortcut took the press, so no key press may follow; otherwise the widget gets it
  // as an ordinary key, and one press never acts twice.
  if (qt_sendShortcutOverrideEvent(target, 0, key, mods, QString(), false, 1)) return;
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(target, &press);
}

// One row of the table below: the notation menus are written in, and the text PortableShortcut
// must turn it into.
struct ShortcutCase {
  const char* notation;
  const char* portable;
};

TEST(MenuShortcutTest, CommandBecomesControl) {
  // Modifiers are replaced where they stand, not reordered: "Option+Cmd+W" gives "Alt+Ctrl+W". An
  // item without a shortcut has the empty string, which must stay empty.
  const ShortcutCase cases[] = {
      {"Cmd+X", "Ctrl+X"}, {"Cmd+Shift+S", "Ctrl+Shift+S"}, {"Cmd+,", "Ctrl+,"},
      {"Cmd+Q", "Ctrl+Q"}, {"Option+Cmd+W", "Alt+Ctrl+W"},  {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::PortableShortcut(c.notation), c.portable) << c.notation;
  // A comma also separates the chords of a QKeySequence, so this checks that "Ctrl+," is read as
  // one chord on the comma key.
  EXPECT_EQ(QKeySequence::fromString(QString::fromStdString(fw::PortableShortcut("Cmd+,"))),
            QKeySequence(Qt::CTRL | Qt::Key_Comma));
}

// Builds a new bar on each call, with three top-level menus. File is filled through Child and Edit
// through its own pointer, both after being appended, so the tests also rely on the bar holding
// the very items it was given.
std::shared_ptr<fw::MenuBar> GameLikeBar() {
  auto bar = std::make_shared<fw::MenuBar>();
  auto file = std::make_shared<fw::MenuItem>("FileMenu", "&File");
  bar->Append(file);
  bar->Child("FileMenu")
      ->Append(std::make_shared<fw::MenuItem>("FileQuit", "&Quit", "Cmd+Q", fw::MenuItemKind::Quit));
  bar->Child("FileMenu")->Append(std::make_shared<fw::MenuItem>("newgame", "New Game", "Cmd+N"));
  bar->Child("FileMenu")->Append(std::make_shared<fw::MenuItem>("UntitledSeparator", "-"));
  bar->Child("FileMenu")->Append(std::make_shared<fw::MenuItem>("saveas", "Save As...", "Cmd+Shift+S"));
  auto edit = std::make_shared<fw::MenuItem>("EditMenu", "&Edit");
  bar->Append(edit);
  edit->Append(std::make_shared<fw::MenuItem>("EditCut", "Cu&t", "Cmd+X"));
  edit->Append(std::make_shared<fw::MenuItem>("EditPaste", "&Paste", "Cmd+V"));
  edit->Append(std::make_shared<fw::MenuItem>("EditSelectAll", "Select &All", "Cmd+A"));
  // A menu without items still counts as a top-level entry: the tests below expect 3.
  bar->Append(std::make_shared<fw::MenuItem>("helpmenu", "Help"));
  return bar;
}

TEST(MenuModelTest, ChildFindAndCheckedItems) {
  auto bar = GameLikeBar();
  ASSERT_EQ(bar->Count(), 3);
  EXPECT_EQ(bar->Child("EditMenu")->Text(), "&Edit");
  EXPECT_EQ(bar->Child("newgame"), nullptr);  // Child looks at direct children only
  // Unlike Child, Find goes down into the menus. The assertion stops the test before the next line
  // would use a null item.
  ASSERT_NE(bar->Find("saveas"), nullptr);
  EXPECT_EQ(bar->Find("saveas")->KeyboardShortcut(), "Cmd+Shift+S");
  EXPECT_TRUE(bar->Find("UntitledSeparator")->IsSeparator());
  EXPECT_EQ(bar->Find("FileQuit")->Kind(), fw::MenuItemKind::Quit);
  EXPECT_TRUE(bar->Find("EditCut")->AutoEnable());
  // With three menus the valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(bar->Item(3), fw::OutOfBoundsException);
  EXPECT_THROW(bar->Append(nullptr), fw::NilObjectException);
}

class Doc : public fw::Window {
 public:
  // The base class needs its settings before the body of this constructor runs, so a lambda called
  // on the spot fills them in. The kind is left at its default, which the tests treat as a
  // document window.
  Doc()
      : fw::Window([] {
          fw::WindowSettings s;
          s.width = 240;
          s.height = 160;
          return s;
        }()) {}
};
// A type of its own, so that a test can have a second document window beside Doc's.
class Doc2 : public Doc {};

class ModalBox : public fw::Window {
 public:
  ModalBox()
      : fw::Window([] {
          fw::WindowSettings s;
          s.kind = fw::WindowKind::MovableModal;
          s.width = 100;
          s.height = 60;
          return s;
        }()) {}
};

class Sheet : public fw::Window {
 public:
  Sheet()
      : fw::Window([] {
          fw::WindowSettings s;
          s.kind = fw::WindowKind::Sheet;
          s.width = 100;
          s.height = 60;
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

// Searches everything below the window's handle, so it finds that window's own action and not
// another's. The text must match exactly, with its ampersand, as in "Cu&t"; the result is null
// when nothing matches.
QAction* FindAction(fw::Window& w, const QString& text) {
  for (QAction* a : w.Handle()->findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

// GoogleTest makes a new fixture for each test, so the application, its handlers and the count of
// new games start afresh.
class MenuDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetInstanceName("");
    app_.SetMenuBar(GameLikeBar());
    // Returning false lets the command go on; the quit test below returns true to cancel it.
    app_.AddMenuHandler("newgame", [this] {
      ++newGames;
      return false;
    });
  }
  // Runs before app_ is destroyed, so the windows and the events they leave behind are dealt with
  // while the application still exists.
  void TearDown() override {
    fw::DiscardAllWindows();
    Pump();
  }
  // Activation may arrive some time after Show, and a window shortcut fires only when its window
  // is active, so keys must not be pressed before this wait ends.
  void ActivateAndWait(fw::Window& w) {
    w.Show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == w.Handle(); }));
  }
  fw::Application app_;
  int newGames = 0;
};

TEST_F(MenuDispatchTest, EveryDocumentWindowShowsTheBarAndPanelsDoNot) {
  Doc& doc = fw::Instance<Doc>();
  Panel& panel = fw::Instance<Panel>();
  EXPECT_TRUE(doc.MenuBarVisible());
  EXPECT_FALSE(panel.MenuBarVisible());
  auto* bar = doc.Handle()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 3);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
  QAction* saveAs = FindAction(doc, "Save As...");
  ASSERT_NE(saveAs, nullptr);
  EXPECT_EQ(saveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // Each window has its own action for the same keys. With an application-wide context, two open
  // windows would make the shortcut ambiguous, and Qt would trigger neither action.
  EXPECT_EQ(saveAs->shortcutContext(), Qt::WindowShortcut);
  EXPECT_EQ(doc.Height(), 160);  // the bar sits above the content
  EXPECT_EQ(doc.ContentWidget()->height(), 160);
}

TEST_F(MenuDispatchTest, ShortcutAndClickReachTheSameHandlerFromEachWindow) {
  Doc& a = fw::Instance<Doc>();
  // Made before the first key press, so both windows already hold Ctrl+N when it is tried in the
  // first.
  Doc2& b = fw::Instance<Doc2>();
  ActivateAndWait(a);
  PressKeys(a.Handle(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(newGames, 1);
  FindAction(a, "New Game")->trigger();  // what a click on the item does
  EXPECT_EQ(newGames, 2);
  ActivateAndWait(b);
  PressKeys(b.Handle(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(newGames, 3);  // once, not once per window
}

TEST_F(MenuDispatchTest, NeitherShortcutNorClickRunsWhileAModalWindowIsUp) {
  Doc& doc = fw::Instance<Doc>();
  ActivateAndWait(doc);
  ModalBox& box = fw::Instance<ModalBox>();
  bool checked = false;
  // ShowModal does not return until the box closes, so the checks are queued first and run from
  // the event loop inside it.
  QTimer::singleShot(0, [&] {
    PressKeys(doc.Handle(), Qt::Key_N, Qt::ControlModifier);
    PressKeys(box.Handle(), Qt::Key_N, Qt::ControlModifier);
    // Calling trigger directly passes by Qt's blocking of mouse input behind a modal window, so
    // the refusal has to come from the action or its dispatch.
    FindAction(doc, "New Game")->trigger();
    // Shows that the timer really ran; without it, a count of zero would also pass if nothing had
    // been tried.
    checked = true;
    // Ends the ShowModal call below, which would otherwise keep the test waiting.
    box.Close();
  });
  box.ShowModal();
  EXPECT_TRUE(checked);
  EXPECT_EQ(newGames, 0);
  ActivateAndWait(doc);
  PressKeys(doc.Handle(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(newGames, 1);  // works again once the modal window is gone
}

TEST_F(MenuDispatchTest, ASheetLeavesItsParentsMenusAndShortcutsWorking) {
  Doc& a = fw::Instance<Doc>();
  ActivateAndWait(a);
  Sheet& sheet = fw::Instance<Sheet>();
  sheet.ShowWithin(a);
  // The sheet must be the active window here, so that the parent's menu and shortcut are tried
  // from behind it.
  ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == sheet.Handle(); }));
  FindAction(a, "New Game")->trigger();  // a click on the parent's menu
  EXPECT_EQ(newGames, 1);
  PressKeys(sheet.Handle(), Qt::Key_N, Qt::ControlModifier);  // the shortcut from the sheet
  EXPECT_EQ(newGames, 2);
  PressKeys(a.Handle(), Qt::Key_N, Qt::ControlModifier);  // and from the parent behind it
  EXPECT_EQ(newGames, 3);
  // The parent's menu bar takes clicks; its content does not.
  auto* bar = a.Handle()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // The centre of the File entry in the bar's own coordinates; the event also needs it in global
  // ones.
  const QPointF file = bar->actionGeometry(bar->actions()[0]).center();
  QMouseEvent press(QEvent::MouseButtonPress, file, bar->mapToGlobal(file), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  EXPECT_TRUE(QApplication::sendEvent(bar, &press));
  // An active entry is the sign that the press reached the bar and was not swallowed on account of
  // the sheet.
  EXPECT_TRUE(PumpUntil([&] { return bar->activeAction() != nullptr; }));
  // Puts the menu away again, so that it does not get in the way of the steps that follow.
  bar->setActiveAction(nullptr);
  sheet.Close();
  PressKeys(sheet.Handle(), Qt::Key_N, Qt::ControlModifier);  // a closed sheet gives the shortcut back
  EXPECT_EQ(newGames, 3);
}

TEST_F(MenuDispatchTest, EditItemsWorkOnTheFocusedField) {
  Doc& doc = fw::Instance<Doc>();
  auto* field = new QLineEdit(doc.ContentWidget());
  field->setText("Pants");
  ActivateAndWait(doc);
  field->setFocus();
  // The edit items act on whatever has the focus, so the field must have it before they are
  // triggered.
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == field; }));
  FindAction(doc, "Select &All")->trigger();
  EXPECT_EQ(field->selectedText(), "Pants");
  // Cutting puts "Pants" on the clipboard, so the pastes below do not depend on what it held
  // before.
  FindAction(doc, "Cu&t")->trigger();
  EXPECT_EQ(field->text(), "");
  FindAction(doc, "&Paste")->trigger();
  // The first paste leaves the cursor after its text, so the second adds to it and gives
  // "PantsPants".
  FindAction(doc, "&Paste")->trigger();
  EXPECT_EQ(field->text(), "PantsPants");
}

TEST_F(MenuDispatchTest, QuitShortcutQuitsWhenTheHandlerLetsIt) {
  Doc& doc = fw::Instance<Doc>();
  ActivateAndWait(doc);
  int asked = 0;
  // The first press makes asked 1 and returns true, which cancels; the second makes it 2 and
  // returns false, so the quit goes ahead.
  app_.AddMenuHandler("FileQuit", [&] { return ++asked == 1; });  // cancels the first time
  PressKeys(doc.Handle(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(app_.Quitting());
  PressKeys(doc.Handle(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(app_.Quitting());
}

}  // namespace
