// Menus of the framework: the menu-bar model that every document window shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QWidget;
class QMenuBar;

namespace fw {

class Window;

// What the platform makes of an item: quit, preferences and application-menu items are the
// program's own Quit, Preferences and About commands (ordinary File items here).
enum class MenuItemKind { Normal, Quit, Preferences, ApplicationMenu };

// One menu or menu item: a name that commands are dispatched by, a caption ("&" marks the
// access key, "-" makes a separator), a keyboard shortcut ("Cmd+S", "Cmd+Shift+S", "Cmd+,").
class MenuItem {
 public:
  explicit MenuItem(std::string name = "", std::string text = "", std::string shortcut = "",
                    MenuItemKind kind = MenuItemKind::Normal);
  virtual ~MenuItem();

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  const std::string& KeyboardShortcut() const { return shortcut_; }
  void SetKeyboardShortcut(const std::string& shortcut) { shortcut_ = shortcut; }
  MenuItemKind Kind() const { return kind_; }
  void SetKind(MenuItemKind kind) { kind_ = kind; }
  // An item that enables itself; otherwise Enabled decides.
  bool AutoEnable() const { return autoEnable_; }
  void SetAutoEnable(bool on) { autoEnable_ = on; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool IsSeparator() const { return text_ == "-"; }

  void Append(std::shared_ptr<MenuItem> item);
  int Count() const { return static_cast<int>(children_.size()); }
  // The i-th child (0-based); raises the out-of-bounds exception outside 0..Count()-1.
  std::shared_ptr<MenuItem> Item(int i) const;
  // The direct child called `name`, or nullptr.
  std::shared_ptr<MenuItem> Child(const std::string& name) const;
  // This item or any item below it called `name`, or nullptr.
  MenuItem* Find(const std::string& name);
  const MenuItem* Find(const std::string& name) const;

 private:
  std::string name_;
  std::string text_;
  std::string shortcut_;
  MenuItemKind kind_;
  bool autoEnable_ = true;
  bool enabled_ = true;
  std::vector<std::shared_ptr<MenuItem>> children_;
};

// A menu bar: a menu item whose children are the menus.
class MenuBar : public MenuItem {
 public:
  MenuBar() : MenuItem("MenuBar") {}
};

// The Qt key sequence text for a shortcut in the framework's notation ("Cmd+Shift+S" gives
// "Ctrl+Shift+S"); empty for none.
std::string PortableShortcut(const std::string& shortcut);

namespace detail {
// Builds the Qt menu bar of one window from the model; its actions run the commands by name
// and stay inert while a modal window blocks the window (a sheet on it does not).
QMenuBar* BuildMenuBar(const MenuBar& model, Window& window, QWidget* parent);
// Brings the enabled state of every built action up to date with the model.
void UpdateMenuBar(QMenuBar* bar, const MenuBar& model);
// True for the names of the Edit items (undo, cut, copy, paste, clear, select all).
bool IsEditCommand(const std::string& name);
// Runs an Edit item on the focused text field; false when the name is no Edit item.
bool ForwardEditCommand(const std::string& name);
}  // namespace detail

}  // namespace fw
