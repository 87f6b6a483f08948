// Sheets: a window-modal look without Qt's window modality, which would also silence the
// parent's menu bar. An application-wide filter keeps input from the parent's content and title
// bar (and from the floating panels above it) while a sheet hangs on it; the menu bar stays
// live, and the sheet borrows the parent's shortcuts so that they work while it is active.
#include "framework/ui/sheets.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace fw::detail {
namespace {

struct Attachment {
  QPointer<QWidget> sheet;
  QPointer<QWidget> parent;
  std::vector<QPointer<QAction>> borrowed;  // the parent's menu actions added to the sheet
};

std::vector<Attachment>& Attachments() {
  static std::vector<Attachment> list;
  return list;
}

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// True when a visible sheet hangs on `top`, or on the document a floating panel `top` stands
// above (as Qt's window modality had it). Dialogs shown meanwhile stand above that document
// too, and take their input.
bool Blocked(const QWidget* top) {
  const bool panel = top->windowType() == Qt::Tool;
  const QWindow* handle = top->windowHandle();
  for (const Attachment& a : Attachments()) {
    if (!a.sheet || !a.parent || !a.sheet->isVisible()) continue;
    if (a.parent == top) return true;
    if (!panel || !handle) continue;
    for (const QWindow* w = handle->transientParent(); w; w = w->transientParent())
      if (w == a.parent->windowHandle()) return true;
  }
  return false;
}

// Swallows input to a window that a visible sheet blocks, except input to its menu bar.
class Blocker : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsInput(event->type()) || Attachments().empty() || !receiver->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(receiver);
    QWidget* top = widget->window();
    if (!Blocked(top)) return false;
    for (QWidget* w = widget; w && w != top; w = w->parentWidget())
      if (qobject_cast<QMenuBar*>(w)) return false;
    return true;
  }
};

void InstallBlocker() {
  static QPointer<Blocker> blocker;
  if (blocker || !qApp) return;
  blocker = new Blocker(qApp);
  qApp->installEventFilter(blocker);
}

void ReturnBorrowed(Attachment& a) {
  for (const QPointer<QAction>& action : a.borrowed)
    if (action && a.sheet) a.sheet->removeAction(action);
  a.borrowed.clear();
}

}  // namespace

void AttachSheet(QWidget* sheet, QWidget* parent) {
  DetachSheet(sheet);
  InstallBlocker();
  Attachment a{sheet, parent, {}};
  if (auto* bar = parent->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    for (QAction* action : bar->findChildren<QAction*>()) {
      if (action->shortcut().isEmpty()) continue;
      sheet->addAction(action);
      a.borrowed.emplace_back(action);
    }
  }
  Attachments().push_back(std::move(a));
}

void DetachSheet(QWidget* sheet) {
  auto& list = Attachments();
  for (Attachment& a : list)
    if (a.sheet == sheet || !a.sheet || !a.parent) ReturnBorrowed(a);
  list.erase(
      std::remove_if(list.begin(), list.end(),
                     [sheet](const Attachment& a) { return a.sheet == sheet || !a.sheet || !a.parent; }),
      list.end());
}

bool HasVisibleSheet(const QWidget* parent) {
  for (const Attachment& a : Attachments())
    if (a.parent == parent && a.sheet && a.sheet->isVisible()) return true;
  return false;
}

}  // namespace fw::detail
