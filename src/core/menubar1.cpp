// MenuBar1: builds the File, Edit and Help menus in their order.
#include "core/menubar1.h"

#include <string>

namespace zw {
namespace {

// One row of a menu table; AddItems passes the four fields to the fw::MenuItem constructor in this
// order.
struct ItemDef {
  const char* name;
  const char* text;
  const char* shortcut;
  fw::MenuItemKind kind;
};

// Row order is the order in the menu. Apart from the separator, each name is also the key under
// which ApplicationAddMenuHandlers registers a handler, so a rename must be made in both places.
constexpr ItemDef kFileItems[] = {
    {"FileQuit", "&Quit", "Cmd+Q", fw::MenuItemKind::Quit},
    {"FilePreferences", "Preferences", "Cmd+,", fw::MenuItemKind::Preferences},
    {"newgame", "New Game", "Cmd+N", fw::MenuItemKind::Normal},
    {"opengame", "Open", "Cmd+O", fw::MenuItemKind::Normal},
    {"UntitledSeparator", "-", "", fw::MenuItemKind::Normal},
    {"saveit", "Save", "Cmd+S", fw::MenuItemKind::Normal},
    {"saveas", "Save As...", "Cmd+Shift+S", fw::MenuItemKind::Normal},
    {"FileAboutZindlewick", "About Zindlewick!...", "", fw::MenuItemKind::ApplicationMenu},
};

// No handler is registered by name for these rows in ApplicationAddMenuHandlers. The two
// separators carry different names.
constexpr ItemDef kEditItems[] = {
    {"EditUndo", "&Undo", "Cmd+Z", fw::MenuItemKind::Normal},
    {"UntitledMenu1", "-", "", fw::MenuItemKind::Normal},
    {"EditCut", "Cu&t", "Cmd+X", fw::MenuItemKind::Normal},
    {"EditCopy", "&Copy", "Cmd+C", fw::MenuItemKind::Normal},
    {"EditPaste", "&Paste", "Cmd+V", fw::MenuItemKind::Normal},
    {"EditClear", "&Delete", "", fw::MenuItemKind::Normal},
    {"UntitledMenu0", "-", "", fw::MenuItemKind::Normal},
    {"EditSelectAll", "Select &All", "Cmd+A", fw::MenuItemKind::Normal},
};

// Appends each item to the menu found in the bar by its name.
template <std::size_t N>
void AddItems(fw::MenuBar& bar, const char* menuName, const ItemDef (&items)[N]) {
  for (const auto& def : items) {
    auto item = std::make_shared<fw::MenuItem>(def.name, def.text, def.shortcut, def.kind);
    item->SetAutoEnable(true);
    // The menu is looked up by name, so it must already be in the bar when AddItems runs; hence
    // the constructor appends each menu before filling it.
    bar.Child(menuName)->Append(item);
  }
}

}  // namespace

MenuBar1::MenuBar1() {
  Append(std::make_shared<fw::MenuItem>("FileMenu", "&File"));
  AddItems(*this, "FileMenu", kFileItems);
  Append(std::make_shared<fw::MenuItem>("EditMenu", "&Edit"));
  AddItems(*this, "EditMenu", kEditItems);
  Append(std::make_shared<fw::MenuItem>("helpmenu", "Help"));
}

// The function MenuBar1 hides the class of the same name, so the type has to be written with
// "class". The static pointer keeps one reference, so the bar outlives callers that drop theirs.
std::shared_ptr<class MenuBar1> MenuBar1Instance() {
  static const std::shared_ptr<class MenuBar1> bar = std::make_shared<class MenuBar1>();
  return bar;
}

class MenuBar1& MenuBar1() {
  return *MenuBar1Instance();
}

}  // namespace zw
