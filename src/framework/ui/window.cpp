// Windows of the framework: the top-level widget, the accessor registry, modality and closing.
#include "framework/ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <set>

#include "framework/base/runtime.h"
#include "framework/ui/application.h"
#include "framework/ui/control.h"
#include "framework/ui/frame.h"
#include "framework/ui/menu.h"
#include "framework/ui/modality.h"
#include "framework/ui/placement.h"
#include "framework/ui/sheets.h"
#include "framework/ui/x11hints.h"

namespace fw {
namespace detail {
namespace {

struct Registry {
  std::map<std::type_index, Window*> instances;
  std::set<std::type_index> creating;
  std::vector<Window*> all;          // live objects, creation order
  std::vector<Window*> activations;  // least recently active first
  unsigned long modalShows = 0;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

void Erase(std::vector<Window*>& list, Window* w) {
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// The character a key press stands for, as the KeyDown event receives it.
std::string KeyText(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return "\r";
    case Qt::Key_Escape:
      return "\x1b";
    case Qt::Key_Tab:
      return "\t";
    case Qt::Key_Backspace:
      return "\b";
    case Qt::Key_Delete:
      return "\x7f";
    case Qt::Key_Left:
      return "\x1c";
    case Qt::Key_Right:
      return "\x1d";
    case Qt::Key_Up:
      return "\x1e";
    case Qt::Key_Down:
      return "\x1f";
    case Qt::Key_Home:
      return "\x01";
    case Qt::Key_End:
      return "\x04";
    case Qt::Key_PageUp:
      return "\x0b";
    case Qt::Key_PageDown:
      return "\x0c";
    default:
      return e->text().toStdString();
  }
}

// Deletes its window when Qt processes the deferred deletion: after the handler that closed
// the window has returned, never inside it.
class Reaper : public QObject {
 public:
  explicit Reaper(Window* window) : window_(window) {}
  ~Reaper() override { delete window_; }
  void Forget() { window_ = nullptr; }

 private:
  Window* window_;
};

bool IsFloating(const Window* w) { return w->Kind() == WindowKind::Floating; }

// Brings a window to the front; the offscreen platform has no stacking and says so each time.
void Raise(QWidget* top) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) top->raise();
}

}  // namespace

// The Qt side of one window.
class TopWidget;
class ContentArea;

// Where a window's own title bar stands.
enum class StripEdge { None, Top, Left };

// An activation this close before a drag of the title bar begins came from that same press.
constexpr qint64 kActivationOfPressMs = 500;
// A move by the window manager has ended when the window has stood still this long.
constexpr int kMoveSettleMs = 150;

class WindowHost {
 public:
  TopWidget* top = nullptr;
  ContentArea* content = nullptr;
  QMenuBar* menuBar = nullptr;
  TitleBar* strip = nullptr;
  StripEdge edge = StripEdge::None;
  int border = 0;
  std::vector<QEventLoop*> modalLoops;
  QPointer<QWidget> sheetParent;
  QPointer<Reaper> reaper;
  bool suppressActivate = false;
  bool moving = false;  // the player drags the window by its title bar
  bool activateAfterMove = false;
  QElapsedTimer lastActivate;    // when the Activate event last ran
  QTimer* moveSettle = nullptr;  // ends a move the window manager makes

  int MenuBarHeight() const;
  int StripThickness() const;
  // The content's top-left inside the top-level widget.
  QPoint ContentOffset() const;
  // The top-level size around a content of the given size.
  QSize OuterSize(int width, int height) const;
  // Places the title bar, the menu bar and the content; the bars fill the content's width.
  void LayOut() const;
  // Makes the title bar match the edge (none, above, or on the left).
  void SetStrip(Window& w, StripEdge edge);
  void BeginMove(Window& w, bool byWindowManager);
  void EndMove(Window& w);
  static void Activated(Window& w);
  static void RunActivate(Window& w);
  static void CloseBox(Window& w) { w.CloseBoxPressed(); }
  static void LayOutOf(Window& w) { w.host_->LayOut(); }
  static int BorderOf(const Window& w) { return w.host_->border; }
  static bool Closed(const Window& w) { return w.closed_; }
  static WindowSettings& Settings(Window& w) { return w.settings_; }
  static void BuildMenuBar(Window& w);
  static void MovedByWindowManager(Window& w);
  static void ActivateNextLater(QPointer<QWidget> sheetParent);
  static bool IsLastVisible(const Window& w);
  static void RebuildAll();
  static void UpdateAll();
  static void DiscardAll();
};

class TopWidget : public QWidget {
 public:
  TopWidget(Window* window, Qt::WindowFlags flags) : QWidget(nullptr, flags), window_(window) {}
  Window* window_;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate && window_ && !WindowHost::Closed(*window_))
      WindowHost::Activated(*window_);
    return QWidget::event(e);
  }
  void closeEvent(QCloseEvent* e) override {
    // Our own Close hides the widget; a close request from outside (the close box) asks first.
    e->ignore();
    if (window_ && !WindowHost::Closed(*window_)) WindowHost::CloseBox(*window_);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (window_) WindowHost::LayOutOf(*window_);
  }
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override {
    const std::string key = KeyText(e);
    if (!window_ || key.empty()) {
      e->ignore();
      return;
    }
    Window* w = window_;
    const bool handled = DispatchValue<bool>([w, &key] { return w->OnKeyDown(key); }, false);
    if (!handled) e->ignore();
  }
};

class ContentArea : public QWidget {
 public:
  ContentArea(Window* window, QWidget* parent) : QWidget(parent), window_(window) {}
  Window* window_;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!window_) return;
    QPainter painter(this);
    Graphics g(painter, width(), height());
    Window* w = window_;
    w->ownPaint_ = true;
    Dispatch([w, &g] { w->OnPaint(g); });
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!window_) {
      e->ignore();
      return;
    }
    Window* w = window_;
    const QPoint p = e->position().toPoint();
    const bool handled = DispatchValue<bool>([w, p] { return w->OnMouseDown(p.x(), p.y()); }, false);
    if (!handled) e->ignore();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    // The player may resize a resizable window: the content size follows it.
    if (window_ && isVisible()) {
      WindowHost::Settings(*window_).width = width();
      WindowHost::Settings(*window_).height = height();
    }
  }
};

void TopWidget::paintEvent(QPaintEvent*) {
  if (!window_) return;
  if (WindowHost::BorderOf(*window_) == 0) return;
  QPainter painter(this);
  painter.setPen(QColor(120, 124, 134));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TopWidget::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // Moves from the window system: the window manager moved the window (a drag with a modifier
  // key, or its own frame). Our own placement and our title bar's drag are not spontaneous.
  if (window_ && e->spontaneous() && !WindowHost::Closed(*window_))
    WindowHost::MovedByWindowManager(*window_);
}

void TopWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  const QEvent::Type t = e->type();
  if (t == QEvent::WindowTitleChange || t == QEvent::ModifiedChange || t == QEvent::ActivationChange)
    for (auto* strip : findChildren<TitleBar*>(Qt::FindDirectChildrenOnly)) strip->update();
  if (t == QEvent::WindowStateChange &&
      (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) &&
      !(windowState() & Qt::WindowMinimized))
    ResetIconicStart(this);
}

int WindowHost::StripThickness() const {
  switch (edge) {
    case StripEdge::Top:
      return Settings(*top->window_).kind == WindowKind::Floating ? kPanelTitleBarHeight : kTitleBarHeight;
    case StripEdge::Left:
      return kSideTitleBarWidth;
    case StripEdge::None:
      break;
  }
  return 0;
}

QPoint WindowHost::ContentOffset() const {
  const int thick = StripThickness();
  return {border + (edge == StripEdge::Left ? thick : 0),
          border + (edge == StripEdge::Top ? thick : 0) + MenuBarHeight()};
}

QSize WindowHost::OuterSize(int width, int height) const {
  const QPoint offset = ContentOffset();
  return {offset.x() + width + border, offset.y() + height + border};
}

void WindowHost::SetStrip(Window& w, StripEdge next) {
  edge = next;
  if (edge == StripEdge::None) {
    delete strip;
    strip = nullptr;
  } else if (!strip) {
    const WindowSettings& s = w.settings_;
    // Modal windows, sheets and panels have no minimise or maximise box.
    const bool plain = s.kind == WindowKind::MovableModal || s.kind == WindowKind::Sheet || IsFloating(&w);
    std::vector<TitleBox> boxes;
    if (s.closeBox) boxes.push_back(TitleBox::Close);
    if (s.minimizeBox && !plain) boxes.push_back(TitleBox::Minimize);
    if (s.maximizeBox && !plain) boxes.push_back(TitleBox::Maximize);
    TitleBar::Hooks hooks;
    hooks.moveBegins = [&w](bool byWindowManager) { w.host_->BeginMove(w, byWindowManager); };
    hooks.moveEnds = [&w] { w.host_->EndMove(w); };
    strip = new TitleBar(top, std::move(boxes), IsFloating(&w), std::move(hooks));
    strip->show();
  }
  if (strip) strip->SetSide(edge == StripEdge::Left);
}

void WindowHost::BeginMove(Window& w, bool byWindowManager) {
  // The window manager's own move arrives as moves of the window system, and ends once the
  // window stands still.
  moving = !byWindowManager;
  // The press that starts the drag may have activated the window first: its Activate then
  // placed things from where the window stood before the move. Raise it again at the end.
  activateAfterMove =
      !IsFloating(&w) && lastActivate.isValid() && lastActivate.elapsed() < kActivationOfPressMs;
}

void WindowHost::EndMove(Window& w) {
  moving = false;
  if (!activateAfterMove) return;
  activateAfterMove = false;
  if (!w.closed_ && top->isActiveWindow()) RunActivate(w);
}

void WindowHost::MovedByWindowManager(Window& w) {
  WindowHost& h = *w.host_;
  if (h.moving || IsFloating(&w)) return;
  // A move that follows the activation by its own press: the Activate event runs again once
  // the window has stood still, as after a drag of our title bar.
  const bool byThePress = h.lastActivate.isValid() && h.lastActivate.elapsed() < kActivationOfPressMs;
  if (!h.activateAfterMove && !byThePress) return;
  h.activateAfterMove = true;
  if (!h.moveSettle) {
    h.moveSettle = new QTimer(h.top);
    h.moveSettle->setSingleShot(true);
    h.moveSettle->setInterval(kMoveSettleMs);
    QObject::connect(h.moveSettle, &QTimer::timeout, h.top, [&w] {
      if (!w.closed_ && !w.host_->moving) w.host_->EndMove(w);
    });
  }
  h.moveSettle->start();
}

void WindowHost::RunActivate(Window& w) {
  w.host_->lastActivate.start();
  Dispatch([&w] { w.OnActivate(); });
}

int WindowHost::MenuBarHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }

void WindowHost::LayOut() const {
  const int mb = MenuBarHeight();
  const int thick = StripThickness();
  const QPoint offset = ContentOffset();
  const int width = std::max(top->width() - offset.x() - border, 0);
  const int height = std::max(top->height() - offset.y() - border, 0);
  if (strip) {
    if (edge == StripEdge::Left)
      strip->setGeometry(border, border, thick, top->height() - 2 * border);
    else
      strip->setGeometry(border, border, top->width() - 2 * border, thick);
  }
  if (menuBar) menuBar->setGeometry(offset.x(), offset.y() - mb, width, mb);
  content->setGeometry(offset.x(), offset.y(), width, height);
}

void WindowHost::Activated(Window& w) {
  Registry& reg = Reg();
  if (IsFloating(&w)) {
    // A panel does not take activation from the document (some platforms give it anyway):
    // hand it back at once, and keep the document's Activate event from running for that.
    if (QApplication::activeWindow() != w.host_->top) return;
    for (auto it = reg.activations.rbegin(); it != reg.activations.rend(); ++it) {
      Window* doc = *it;
      if (doc->closed_ || !doc->host_->top->isVisible()) continue;
      if (doc->host_->top->isActiveWindow()) break;
      doc->host_->suppressActivate = true;
      QPointer<QWidget> target(doc->host_->top);
      QTimer::singleShot(0, target, [target] {
        if (target) target->activateWindow();
      });
      break;
    }
    return;
  }
  Erase(reg.activations, &w);
  reg.activations.push_back(&w);
  if (w.host_->suppressActivate) {
    w.host_->suppressActivate = false;
    return;
  }
  // Activated while the player drags it: the Activate event runs once the move has ended,
  // so that it sees where the window stands then.
  if (w.host_->moving) {
    w.host_->activateAfterMove = true;
    return;
  }
  RunActivate(w);
}

void WindowHost::BuildMenuBar(Window& w) {
  WindowHost& h = *w.host_;
  if (h.menuBar) {
    delete h.menuBar;
    h.menuBar = nullptr;
  }
  // Linux has no screen-wide menu bar: every window that stores it visible carries it, except
  // floating panels (they never take the keyboard, so its shortcuts could not reach them) and
  // sheets (attached to a window that has its own).
  const bool carries = w.settings_.kind != WindowKind::Floating && w.settings_.kind != WindowKind::Sheet &&
                       w.settings_.menuBarVisible;
  Application* app = CurrentApplication();
  if (!carries || !app || !app->AppMenuBar()) return;
  h.menuBar = detail::BuildMenuBar(*app->AppMenuBar(), w, h.top);
  h.menuBar->show();
}

Window* FindInstance(std::type_index type) {
  auto it = Reg().instances.find(type);
  return it == Reg().instances.end() ? nullptr : it->second;
}

void BeginCreate(std::type_index type) {
  if (!Reg().creating.insert(type).second)
    throw RuntimeException("a window's accessor was used while that window was being created");
}

void AbortCreate(std::type_index type) { Reg().creating.erase(type); }

void FinishCreate(std::type_index type, Window* w) {
  Reg().creating.erase(type);
  Reg().instances[type] = w;
  w->ownedByFramework_ = true;
  Dispatch([w] { w->OnOpen(); });
  if (w->closed_ || !w->settings_.visible || w->host_->top->isVisible()) return;
  // Shown at the end of the handler that made it, so that ShowModal or ShowWithin, if the
  // handler calls one, can set the modality first.
  w->pendingShow_ = true;
  QTimer::singleShot(0, w->host_->top, [w] {
    if (w->pendingShow_ && !w->closed_) w->Show();
  });
}

void WindowHost::ActivateNextLater(QPointer<QWidget> sheetParent) {
  QTimer::singleShot(0, qApp, [sheetParent] {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) return;
    if (sheetParent && sheetParent->isVisible()) {
      sheetParent->activateWindow();
      return;
    }
    const auto& order = Reg().activations;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (!(*it)->closed_ && (*it)->host_->top->isVisible()) {
        (*it)->host_->top->activateWindow();
        return;
      }
  });
}

bool WindowHost::IsLastVisible(const Window& w) {
  for (const Window* other : Reg().all)
    if (other != &w && !other->closed_ && !IsFloating(other) && other->Visible()) return false;
  return true;
}

void WindowHost::RebuildAll() {
  for (Window* w : Reg().all) {
    const int left = w->Left(), top = w->Top(), width = w->Width(), height = w->Height();
    BuildMenuBar(*w);
    w->ApplyGeometry(left, top, width, height);
  }
}

void WindowHost::UpdateAll() {
  Application* app = CurrentApplication();
  if (!app || !app->AppMenuBar()) return;
  for (Window* w : Reg().all) detail::UpdateMenuBar(w->host_->menuBar, *app->AppMenuBar());
}

void WindowHost::DiscardAll() {
  Registry& reg = Reg();
  reg.instances.clear();
  const std::vector<Window*> windows = reg.all;
  for (Window* w : windows) {
    if (std::find(reg.all.begin(), reg.all.end(), w) == reg.all.end()) continue;  // already gone
    if (!w->ownedByFramework_) continue;
    w->closed_ = true;
    delete w;
  }
}

void BelongToActiveWindow(QWidget* top) {
  QWidget* parent = nullptr;
  for (auto it = Reg().activations.rbegin(); it != Reg().activations.rend() && !parent; ++it)
    if (!(*it)->Closed() && (*it)->Handle() != top && (*it)->Handle()->isVisible()) parent = (*it)->Handle();
  if (QWidget* active = QApplication::activeWindow(); active && active != top && active->isVisible())
    parent = active;
  if (!parent) return;
  top->winId();
  parent->winId();
  if (top->windowHandle() && parent->windowHandle())
    top->windowHandle()->setTransientParent(parent->windowHandle());
}

void RebuildMenuBars() { WindowHost::RebuildAll(); }
void UpdateMenuBars() { WindowHost::UpdateAll(); }

}  // namespace detail

using detail::Reg;
using detail::Registry;

Window::Window(const WindowSettings& settings)
    : host_(std::make_unique<detail::WindowHost>()), settings_(settings) {
  // The window manager draws no frame: we draw the title bar (exactly the stored boxes) and a
  // thin border ourselves, the same under every window manager. A sheet has a title bar until
  // ShowWithin attaches it.
  Qt::WindowFlags flags;
  detail::StripEdge edge = detail::StripEdge::None;
  int border = detail::kBorder;
  switch (settings.kind) {
    case WindowKind::Document:
    case WindowKind::ModelessDialog:
      flags = Qt::Window | Qt::FramelessWindowHint;
      edge = detail::StripEdge::Top;
      break;
    case WindowKind::Floating:
      flags = Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint;
      edge = detail::StripEdge::Top;
      border = 0;  // the panels stand against other windows; their title bar is their frame
      break;
    case WindowKind::Sheet:
    case WindowKind::MovableModal:
      flags = Qt::Dialog | Qt::FramelessWindowHint;
      edge = detail::StripEdge::Top;
      break;
    case WindowKind::Modal:
    case WindowKind::PlainBox:
      flags = Qt::Dialog | Qt::FramelessWindowHint;
      break;
  }
  auto* top = new detail::TopWidget(this, flags);
  host_->top = top;
  host_->border = border;
  top->setWindowTitle(QString::fromStdString(settings.title));
  // Panels take no focus. They are shown with the time of the player's last action, not as
  // windows asking never to be activated (a user time of 0): a window manager that refuses
  // activation to such a window flags it as demanding attention instead.
  if (settings.kind == WindowKind::Floating) top->setAttribute(Qt::WA_X11DoNotAcceptFocus);
  if (settings.kind == WindowKind::Modal || settings.kind == WindowKind::MovableModal ||
      settings.kind == WindowKind::PlainBox)
    top->setWindowModality(Qt::ApplicationModal);
  host_->content = new detail::ContentArea(this, top);
  host_->content->setFocusPolicy(Qt::NoFocus);
  if (settings.hasBackColor) SetBackColor(settings.backColor);
  Reg().all.push_back(this);
  host_->SetStrip(*this, edge);
  detail::WindowHost::BuildMenuBar(*this);

  const QPoint offset = host_->ContentOffset();
  const QRect frame(-offset, host_->OuterSize(settings.width, settings.height));
  const QPoint at = detail::InitialContentPosition(settings, frame, detail::AvailableArea());
  ApplyGeometry(at.x(), at.y(), settings.width, settings.height);
}

Window::~Window() {
  Registry& reg = Reg();
  detail::Erase(reg.all, this);
  detail::Erase(reg.activations, this);
  for (auto it = reg.instances.begin(); it != reg.instances.end();)
    it = it->second == this ? reg.instances.erase(it) : std::next(it);
  if (host_->reaper) host_->reaper->Forget();
  EndModalLoops();
  detail::DetachSheet(host_->top);
  host_->top->window_ = nullptr;
  host_->content->window_ = nullptr;
  delete host_->top;
}

void Window::ApplyGeometry(int left, int top, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  settings_.width = width;
  settings_.height = height;
  const QSize outer = host_->OuterSize(width, height);
  const QPoint offset = host_->ContentOffset();
  if (!settings_.resizable) host_->top->setFixedSize(outer);
  // setGeometry places the client window's top-left (ours, with no frame of the window
  // manager's around it) at the point given.
  host_->top->setGeometry(left - offset.x(), top - offset.y(), outer.width(), outer.height());
  host_->LayOut();
}

void Window::PrepareShow() {
  QWidget* top = host_->top;
  top->setWindowOpacity(opacity_);
  if (top->windowModality() == Qt::ApplicationModal) detail::BelongToActiveWindow(top);
  if (settings_.kind == WindowKind::Floating) {
    detail::KeepOffTaskBar(top);
    // Keep the panel above the document it accompanies: the most recently active one.
    const auto& order = Reg().activations;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      Window* doc = *it;
      if (doc == this || doc->closed_ || !doc->host_->top->isVisible()) continue;
      top->winId();
      doc->host_->top->winId();
      if (top->windowHandle() && doc->host_->top->windowHandle())
        top->windowHandle()->setTransientParent(doc->host_->top->windowHandle());
      break;
    }
  }
}

void Window::Show() {
  if (closed_) return;
  pendingShow_ = false;
  QWidget* top = host_->top;
  const bool wasVisible = top->isVisible();
  if (!wasVisible) {
    if (top->windowModality() == Qt::ApplicationModal) modalShowOrder_ = ++Reg().modalShows;
    PrepareShow();
    top->show();
  }
  detail::Raise(top);
  if (settings_.kind != WindowKind::Floating) {
    top->activateWindow();
  } else {
    // Panels form their own layer: each hears Activate whenever it is shown, also when it
    // was showing already, while the document stays the active window.
    QTimer::singleShot(0, top, [this] {
      if (!closed_ && host_->top->isVisible()) detail::WindowHost::RunActivate(*this);
    });
  }
}

void Window::Hide() {
  const bool wasShown = Visible();
  pendingShow_ = false;
  QWidget* top = host_->top;
  const bool wasActive = top->isActiveWindow();
  top->hide();
  EndModalLoops();
  if (wasActive) detail::WindowHost::ActivateNextLater(host_->sheetParent);
  if (wasShown && !detail::IsFloating(this)) detail::WindowWentAway();
}

bool Window::Visible() const { return pendingShow_ || host_->top->isVisible(); }

void Window::SetVisible(bool visible) { visible ? Show() : Hide(); }

void Window::EndModalLoops() {
  for (QEventLoop* loop : host_->modalLoops) loop->exit(0);
}

void Window::ShowModal() {
  if (closed_ || detail::QuitRequested()) return;
  pendingShow_ = false;
  QWidget* top = host_->top;
  // Qt makes a window modal only if the modality is set before it is shown.
  if (top->isVisible() && top->windowModality() != Qt::ApplicationModal) top->hide();
  top->setWindowModality(Qt::ApplicationModal);
  if (!top->isVisible()) {
    modalShowOrder_ = ++Reg().modalShows;
    PrepareShow();
    top->show();
  }
  detail::Raise(top);
  top->activateWindow();
  QEventLoop loop;
  host_->modalLoops.push_back(&loop);
  ++modalNesting_;
  detail::EnterModalLoop(&loop);
  if (!closed_ && top->isVisible() && !detail::QuitRequested()) loop.exec();
  detail::LeaveModalLoop(&loop);
  --modalNesting_;
  std::erase(host_->modalLoops, &loop);
  if (!closed_ && modalNesting_ == 0 && !top->isVisible() &&
      (settings_.kind == WindowKind::Document || settings_.kind == WindowKind::ModelessDialog ||
       settings_.kind == WindowKind::Floating || settings_.kind == WindowKind::Sheet))
    top->setWindowModality(Qt::NonModal);
  if (deletePending_ && modalNesting_ == 0) {
    deletePending_ = false;
    ScheduleDelete();
  }
}

void Window::ShowWithin(Window& parent) {
  if (closed_) return;
  if (&parent == this || parent.closed_) {
    Show();
    return;
  }
  pendingShow_ = false;
  QWidget* top = host_->top;
  QWidget* parentTop = parent.host_->top;
  if (top->isVisible()) top->hide();
  top->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // Not Qt's window modality: that would silence the parent's menu bar and shortcuts too.
  top->setWindowModality(Qt::NonModal);
  top->winId();
  parentTop->winId();
  if (top->windowHandle() && parentTop->windowHandle())
    top->windowHandle()->setTransientParent(parentTop->windowHandle());
  host_->sheetParent = parentTop;
  detail::AttachSheet(top, parentTop);
  host_->SetStrip(*this, detail::StripEdge::None);
  // The sheet hangs from the top centre of the parent's content.
  ApplyGeometry(parent.Left() + (parent.Width() - Width()) / 2, parent.Top(), Width(), Height());
  PrepareShow();
  top->show();
  detail::Raise(top);
  top->activateWindow();
}

void Window::Close() {
  if (closed_ || closing_) return;
  closing_ = true;
  const bool wasShown = Visible();
  pendingShow_ = false;
  Dispatch([this] { OnClose(); });
  const auto hooks = closeHooks_;
  for (const auto& hook : hooks) Dispatch(hook);
  closed_ = true;
  Registry& reg = Reg();
  for (auto it = reg.instances.begin(); it != reg.instances.end();)
    it = it->second == this ? reg.instances.erase(it) : std::next(it);
  detail::Erase(reg.activations, this);
  QWidget* top = host_->top;
  const bool wasActive = top->isActiveWindow() || QApplication::activeWindow() == nullptr;
  QPointer<QWidget> parent = host_->sheetParent;
  top->hide();
  detail::DetachSheet(top);
  EndModalLoops();
  // Hand activation on, so that the window behind hears its Activate event.
  if (wasActive) detail::WindowHost::ActivateNextLater(parent);
  if (wasShown && !detail::IsFloating(this)) detail::WindowWentAway();
  if (ownedByFramework_) {
    if (modalNesting_ > 0)
      deletePending_ = true;
    else
      ScheduleDelete();
  }
}

void Window::ScheduleDelete() {
  if (host_->reaper) return;
  auto* reaper = new detail::Reaper(this);
  host_->reaper = reaper;
  reaper->deleteLater();
}

void Window::CloseBoxPressed() {
  if (closed_ || closing_ || !settings_.closeBox) return;
  // A window with a sheet on it keeps its close box until the sheet has gone.
  if (detail::HasVisibleSheet(host_->top)) return;
  if (DispatchValue<bool>([this] { return CancelClose(); }, true)) return;
  Application* app = CurrentApplication();
  if (app && settings_.kind != WindowKind::Floating && detail::WindowHost::IsLastVisible(*this)) {
    // The last window: closing it is quitting. The quit command runs, and if the player
    // cancels it the window stays.
    app->RunQuitCommand();
    return;
  }
  Close();
}

void Window::OnPaint(Graphics& g) {
  (void)g;
  ownPaint_ = false;
}

void Window::Refresh(bool eraseBackground) {
  (void)eraseBackground;  // the content is always painted whole
  if (ownPaint_) {
    host_->content->update();
    return;
  }
  // Every control repaints itself when it changes, but one whose painting runs game code may
  // have other data to show now.
  UpdateGameCodePainters(host_->content);
}

bool Window::BlockedByModal() const {
  if (closed_) return false;
  return detail::HasVisibleSheet(host_->top) || BlockedByApplicationModal();
}

bool Window::BlockedByApplicationModal() const {
  if (closed_) return false;
  const QWidget* top = host_->top;
  const bool selfModal = top->isVisible() && top->windowModality() == Qt::ApplicationModal;
  for (const Window* w : Reg().all) {
    if (w == this || w->closed_ || !w->host_->top->isVisible()) continue;
    const Qt::WindowModality m = w->host_->top->windowModality();
    if (m == Qt::ApplicationModal && (!selfModal || w->modalShowOrder_ > modalShowOrder_)) return true;
  }
  // Dialogs that are not our windows (message boxes, file dialogs).
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != top) {
    bool ours = false;
    for (const Window* w : Reg().all) ours = ours || w->host_->top == modal;
    if (!ours) {
      if (modal->windowModality() == Qt::ApplicationModal) return true;
      if (modal->windowHandle() && top->windowHandle() &&
          modal->windowHandle()->transientParent() == top->windowHandle())
        return true;
    }
  }
  return false;
}

// Read from where the window stands now, after the window manager placed it or the player
// moved it.
int Window::Left() const { return host_->top->geometry().x() + host_->ContentOffset().x(); }
int Window::Top() const { return host_->top->geometry().y() + host_->ContentOffset().y(); }
int Window::Width() const { return settings_.width; }
int Window::Height() const { return settings_.height; }
void Window::SetLeft(int left) { ApplyGeometry(left, Top(), Width(), Height()); }
void Window::SetTop(int top) { ApplyGeometry(Left(), top, Width(), Height()); }
void Window::SetWidth(int width) { ApplyGeometry(Left(), Top(), width, Height()); }
void Window::SetHeight(int height) { ApplyGeometry(Left(), Top(), Width(), height); }

std::string Window::Title() const {
  QString title = host_->top->windowTitle();
  title.remove("[*]");
  return title.toStdString();
}

void Window::SetTitle(const std::string& title) {
  QString next = QString::fromStdString(title);
  // Keep the place of the modified mark if the platform layer has put one there.
  if (host_->top->windowTitle().contains("[*]") && !next.contains("[*]")) next += "[*]";
  host_->top->setWindowTitle(next);
}

void Window::SetOpacity(double opacity) {
  opacity_ = std::clamp(opacity, 0.0, 1.0);
  // A shown window takes a new opacity only at its next show; set it anyway.
  host_->top->setWindowOpacity(opacity_);
}

void Window::SetBackColor(Color color) {
  settings_.hasBackColor = true;
  settings_.backColor = color;
  QPalette palette = host_->content->palette();
  palette.setColor(QPalette::Window, QColor(color.r, color.g, color.b));
  host_->content->setPalette(palette);
  host_->content->setAutoFillBackground(true);
}

bool Window::MenuBarVisible() const { return host_->menuBar != nullptr; }

void Window::SetSideTitleBar(bool on) {
  if (settings_.kind != WindowKind::Floating || on == SideTitleBar()) return;
  const int left = Left(), top = Top();
  host_->SetStrip(*this, on ? detail::StripEdge::Left : detail::StripEdge::Top);
  ApplyGeometry(left, top, Width(), Height());
}

bool Window::SideTitleBar() const { return host_->edge == detail::StripEdge::Left; }
QWidget* Window::ContentWidget() const { return host_->content; }
QWidget* Window::Handle() const { return host_->top; }
void Window::AddCloseHook(std::function<void()> hook) { closeHooks_.push_back(std::move(hook)); }

std::vector<Window*> AllWindows() {
  std::vector<Window*> live;
  for (Window* w : Reg().all)
    if (!w->Closed()) live.push_back(w);
  return live;
}

Window* ActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  for (Window* w : Reg().all)
    if (!w->Closed() && w->Handle() == active && w->Kind() != WindowKind::Floating) return w;
  return nullptr;
}

Window* WindowOfHandle(const QWidget* handle) {
  for (Window* w : Reg().all)
    if (!w->Closed() && w->Handle() == handle) return w;
  return nullptr;
}

void DiscardAllWindows() { detail::WindowHost::DiscardAll(); }

}  // namespace fw
