// Tests of the menu bar MenuBar1: every menu and item with its name, caption, kind and shortcut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menubar1.h"

namespace {

using Kind = fw::MenuItemKind;

// Compares the menu bar, item by item and in order, with tables of names, captions, shortcuts and
// kinds. One test covers the menus themselves, and two others each hand a menu and its table to
// ExpectMenu. The tests only read the one shared menu bar, so they can run in any order.
struct Expected {
  std::string name, text, shortcut;
  Kind kind;
};

void ExpectMenu(const fw::MenuItem& menu, const std::vector<Expected>& items) {
  // The ASSERT leaves the helper when the counts differ, because the loop indexes both lists with
  // the same i.
  ASSERT_EQ(menu.Count(), static_cast<int>(items.size())) << menu.Name();
  for (int i = 0; i < menu.Count(); ++i) {
    const auto& item = *menu.Item(i);
    // Failures for every item come from the same few lines; the trace adds the name of the item
    // concerned.
    SCOPED_TRACE(items[i].name);
    EXPECT_EQ(item.Name(), items[i].name);
    EXPECT_EQ(item.Text(), items[i].text);
    EXPECT_EQ(item.KeyboardShortcut(), items[i].shortcut);
    EXPECT_EQ(item.Kind(), items[i].kind);
    // These two hold for every item, so they are not columns of the table: items enable themselves
    // and have no submenu.
    EXPECT_TRUE(item.AutoEnable());
    EXPECT_EQ(item.Count(), 0);
  }
}

TEST(MenuBar1Test, MenusInOrder) {
  const auto& bar = zw::MenuBar1();
  ASSERT_EQ(bar.Count(), 3);
  const std::vector<std::pair<std::string, std::string>> menus = {
      {"FileMenu", "&File"}, {"EditMenu", "&Edit"}, {"helpmenu", "Help"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar.Item(i)->Name(), menus[i].first);
    EXPECT_EQ(bar.Item(i)->Text(), menus[i].second);
    EXPECT_EQ(bar.Item(i)->KeyboardShortcut(), "");
  }
  // The Help menu is empty because the About item stands in the File menu, with the kind
  // ApplicationMenu.
  EXPECT_EQ(bar.Item(2)->Count(), 0);
  EXPECT_EQ(&zw::MenuBar1(), &bar);  // one instance per run
}

TEST(MenuBar1Test, FileItems) {
  ExpectMenu(*zw::MenuBar1().Child("FileMenu"),
             {{"FileQuit", "&Quit", "Cmd+Q", Kind::Quit},
              {"FilePreferences", "Preferences", "Cmd+,", Kind::Preferences},
              {"newgame", "New Game", "Cmd+N", Kind::Normal},
              {"opengame", "Open", "Cmd+O", Kind::Normal},
              {"UntitledSeparator", "-", "", Kind::Normal},
              {"saveit", "Save", "Cmd+S", Kind::Normal},
              {"saveas", "Save As...", "Cmd+Shift+S", Kind::Normal},
              {"FileAboutZindlewick", "About Zindlewick!...", "", Kind::ApplicationMenu}});
}

TEST(MenuBar1Test, EditItems) {
  ExpectMenu(*zw::MenuBar1().Child("EditMenu"), {{"EditUndo", "&Undo", "Cmd+Z", Kind::Normal},
                                                 {"UntitledMenu1", "-", "", Kind::Normal},
                                                 {"EditCut", "Cu&t", "Cmd+X", Kind::Normal},
                                                 {"EditCopy", "&Copy", "Cmd+C", Kind::Normal},
                                                 {"EditPaste", "&Paste", "Cmd+V", Kind::Normal},
                                                 {"EditClear", "&Delete", "", Kind::Normal},
                                                 {"UntitledMenu0", "-", "", Kind::Normal},
                                                 {"EditSelectAll", "Select &All", "Cmd+A", Kind::Normal}});
}

// The menu tables keep the shortcuts with Cmd, and PortableShortcut turns only that part into
// Ctrl; Shift and the key, even a comma, stay as they are.
TEST(MenuBar1Test, ShortcutsUseControl) {
  EXPECT_EQ(fw::PortableShortcut("Cmd+Shift+S"), "Ctrl+Shift+S");
  EXPECT_EQ(fw::PortableShortcut("Cmd+,"), "Ctrl+,");
}

}  // namespace
