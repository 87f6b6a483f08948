// Menus of the framework: the model, and the Qt menu bar built from it for each window.
#include "framework/ui/menu.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "framework/base/runtime.h"
#include "framework/ui/application.h"
#include "framework/ui/help.h"
#include "framework/ui/window.h"

namespace fw {

// Holds a tree of menu items and turns it into a Qt menu bar. BuildMenuBar walks the tree once per
// window and copies captions, shortcuts and enabled states into Qt actions, tagging each model
// item's action with its name. That name is the link back: a triggered action passes it to the
// application's RunMenuItem, and UpdateMenuBar uses it to find the model item whose enabled state
// it copies. Later changes to a caption or shortcut therefore don't reach a bar already built.
// ForwardEditCommand applies the Edit names to the focused Qt text field.
MenuItem::MenuItem(std::string name, std::string text, std::string shortcut, MenuItemKind kind)
    : name_(std::move(name)), text_(std::move(text)), shortcut_(std::move(shortcut)), kind_(kind) {}

MenuItem::~MenuItem() = default;

void MenuItem::Append(std::shared_ptr<MenuItem> item) {
  // Null is refused here because Find, Child and AddItems dereference children without a check.
  // The tree must also stay free of cycles, since Find and AddItems recurse through it.
  if (!item) throw NilObjectException("nil menu item appended");
  children_.push_back(std::move(item));
}

std::shared_ptr<MenuItem> MenuItem::Item(int i) const {
  if (i < 0 || i >= Count()) throw OutOfBoundsException("menu item " + std::to_string(i));
  return children_[static_cast<std::size_t>(i)];
}

std::shared_ptr<MenuItem> MenuItem::Child(const std::string& name) const {
  for (const auto& child : children_)
    if (child->Name() == name) return child;
  return nullptr;
}

MenuItem* MenuItem::Find(const std::string& name) {
  return const_cast<MenuItem*>(static_cast<const MenuItem*>(this)->Find(name));
}

// Searches depth first, testing an item before its children, so with duplicate names the first in
// menu order wins.
const MenuItem* MenuItem::Find(const std::string& name) const {
  if (name_ == name) return this;
  for (const auto& child : children_)
    if (const MenuItem* found = child->Find(name)) return found;
  return nullptr;
}

std::string PortableShortcut(const std::string& shortcut) {
  if (shortcut.empty()) return "";
  // The notation names the Mac keys: Command becomes Ctrl, Option becomes Alt, and the Mac's
  // Control key becomes Meta.
  QStringList out;
  const QStringList parts = QString::fromStdString(shortcut).split('+');
  // Modifiers are translated only before the last part, which is the key itself; a shortcut of one
  // part is translated too. "Ctrl+K" becomes "Meta+K", and "Option+Cmd+S" becomes "Alt+Ctrl+S".
  for (int i = 0; i < parts.size(); ++i) {
    QString part = parts[i].trimmed();
    // "Cmd++" splits into "Cmd", "" and "". The last empty part stands for the plus key and the
    // middle one is dropped below, giving "Ctrl" and "+", joined as "Ctrl++".
    if (part.isEmpty() && i == parts.size() - 1) part = "+";  // "Cmd++"
    if (part.isEmpty()) continue;
    const QString lower = part.toLower();
    if (i < parts.size() - 1 || parts.size() == 1) {
      if (lower == "cmd" || lower == "command")
        part = "Ctrl";
      else if (lower == "option" || lower == "opt" || lower == "alt")
        part = "Alt";
      else if (lower == "ctrl" || lower == "control")
        part = "Meta";
      else if (lower == "shift")
        part = "Shift";
    }
    out << part;
  }
  return out.join('+').toStdString();
}

namespace detail {
namespace {

constexpr const char* kItemProperty = "fw_menu_item";

// Recurses through submenus while window and shortcutHost stay the same, so actions at every depth
// check the same owner and host.
void AddItems(QMenu* menu, const MenuItem& parentModel, Window& window, QWidget* shortcutHost) {
  for (int i = 0; i < parentModel.Count(); ++i) {
    const std::shared_ptr<MenuItem> item = parentModel.Item(i);
    if (item->IsSeparator()) {
      menu->addSeparator();
      continue;
    }
    // An item with children becomes a submenu; its own shortcut and enabled flags are not applied.
    if (item->Count() > 0) {
      QMenu* sub = menu->addMenu(QString::fromStdString(item->Text()));
      sub->setProperty(kItemProperty, QString::fromStdString(item->Name()));
      AddItems(sub, *item, window, shortcutHost);
      continue;
    }
    auto* action = new QAction(QString::fromStdString(item->Text()), menu);
    action->setProperty(kItemProperty, QString::fromStdString(item->Name()));
    const std::string keys = PortableShortcut(item->KeyboardShortcut());
    if (!keys.empty()) action->setShortcut(QKeySequence::fromString(QString::fromStdString(keys)));
    // Window context: the shortcut works from this window only (and from a sheet hanging on
    // it, which borrows it), not while a modal window is up.
    action->setShortcutContext(Qt::WindowShortcut);
    // Enabled counts only when AutoEnable is off. Both start true, so SetEnabled(false) alone
    // leaves the item active; SetAutoEnable(false) is needed as well.
    action->setEnabled(item->AutoEnable() || item->Enabled());
    const std::string name = item->Name();
    // The QPointer turns null when the host widget is destroyed, and the handler tests it before
    // it touches the raw owner pointer.
    QPointer<QWidget> host(shortcutHost);
    Window* owner = &window;
    QObject::connect(action, &QAction::triggered, action, [name, host, owner] {
      if (!host) return;
      // A sheet on the window leaves its menus working; a modal window silences them.
      if (owner->Closed() || owner->BlockedByApplicationModal()) return;
      // A window that runs modally blocks the rest of the program: from its menu bar only the
      // Edit commands reach its own text fields.
      if (owner->RunningModal() && !IsEditCommand(name)) return;
      if (Application* app = CurrentApplication()) app->RunMenuItem(name);
    });
    menu->addAction(action);
  }
}

void UpdateActions(const QList<QAction*>& actions, const MenuBar& model) {
  for (QAction* action : actions) {
    if (QMenu* sub = action->menu()) {
      UpdateActions(sub->actions(), model);
      continue;
    }
    const QVariant name = action->property(kItemProperty);
    // Separators and the help item carry no name property, so they are left as they are.
    if (!name.isValid()) continue;
    if (const MenuItem* item = model.Find(name.toString().toStdString()))
      action->setEnabled(item->AutoEnable() || item->Enabled());
  }
}

// The registered help book's item, at the top of the Help menu (made when the bar has none),
// as registering a book does on the platform the program comes from.
void AddHelpItem(QMenuBar* bar, QMenu* helpMenu, Window& window) {
  if (HelpBook().empty()) return;
  if (!helpMenu) helpMenu = bar->addMenu(QStringLiteral("Help"));
  auto* action = new QAction(QString::fromStdString(HelpItemText()), helpMenu);
  action->setObjectName("fw_help_item");
  Window* owner = &window;
  QObject::connect(action, &QAction::triggered, action, [owner] {
    if (owner->Closed() || owner->BlockedByApplicationModal()) return;
    Dispatch([] { ShowHelpBook(); });
  });
  // insertAction with a null position appends, which covers an empty Help menu. Otherwise the item
  // goes before the old first entry, with a separator between them.
  QAction* first = helpMenu->actions().isEmpty() ? nullptr : helpMenu->actions().first();
  helpMenu->insertAction(first, action);
  if (first) helpMenu->insertSeparator(first);
}

}  // namespace

QMenuBar* BuildMenuBar(const MenuBar& model, Window& window, QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  // Keeps the bar inside the window even on platforms that offer a shared, system-wide menu bar.
  bar->setNativeMenuBar(false);
  QMenu* helpMenu = nullptr;
  for (int i = 0; i < model.Count(); ++i) {
    const std::shared_ptr<MenuItem> menuModel = model.Item(i);
    QMenu* menu = bar->addMenu(QString::fromStdString(menuModel->Text()));
    menu->setProperty(kItemProperty, QString::fromStdString(menuModel->Name()));
    AddItems(menu, *menuModel, window, parent);
    // The access key mark is stripped before comparing, so "&Help" matches too. If several menus
    // match, the last one is used.
    if (QString::fromStdString(menuModel->Text()).remove('&') == QLatin1String("Help")) helpMenu = menu;
  }
  AddHelpItem(bar, helpMenu, window);
  return bar;
}

void UpdateMenuBar(QMenuBar* bar, const MenuBar& model) {
  if (bar) UpdateActions(bar->actions(), model);
}

// The match is exact and case-sensitive. ForwardEditCommand treats whatever passes here and isn't
// tested by name as select all, so a name added to this list needs its own branch there.
bool IsEditCommand(const std::string& name) {
  static const char* const kEditItems[] = {"EditUndo",  "EditCut",   "EditCopy",
                                           "EditPaste", "EditClear", "EditSelectAll"};
  bool isEdit = false;
  for (const char* item : kEditItems) isEdit = isEdit || name == item;
  return isEdit;
}

// True means the name is an Edit command, not that something changed: with no text field focused,
// nothing happens and the result is still true.
bool ForwardEditCommand(const std::string& name) {
  if (!IsEditCommand(name)) return false;
  QWidget* focus = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    // In a read-only field only copy and select all go through; the other commands count as
    // handled and do nothing.
    if (line->isReadOnly() && name != "EditCopy" && name != "EditSelectAll") return true;
    if (name == "EditUndo")
      line->undo();
    else if (name == "EditCut")
      line->cut();
    else if (name == "EditCopy")
      line->copy();
    else if (name == "EditPaste")
      line->paste();
    else if (name == "EditClear")
      line->del();
    else
      line->selectAll();
  } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
    if (name == "EditUndo")
      text->undo();
    else if (name == "EditCut")
      text->cut();
    else if (name == "EditCopy")
      text->copy();
    else if (name == "EditPaste")
      text->paste();
    else if (name == "EditClear")
      text->textCursor().removeSelectedText();
    else
      text->selectAll();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
    if (name == "EditUndo")
      plain->undo();
    else if (name == "EditCut")
      plain->cut();
    else if (name == "EditCopy")
      plain->copy();
    else if (name == "EditPaste")
      plain->paste();
    else if (name == "EditClear")
      plain->textCursor().removeSelectedText();
    else
      plain->selectAll();
  }
  return true;
}

}  // namespace detail
}  // namespace fw
