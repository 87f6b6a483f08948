// Windows of the framework: the top-level widget, the accessor registry, modality and closing.
#include "framework/ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <set>

#include "framework/base/runtime.h"
#include "framework/ui/application.h"
#include "framework/ui/menu.h"
#include "framework/ui/modality.h"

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

class WindowHost {
 public:
  TopWidget* top = nullptr;
  ContentArea* content = nullptr;
  QMenuBar* menuBar = nullptr;
  std::vector<QEventLoop*> modalLoops;
  QPointer<QWidget> sheetParent;
  QPointer<Reaper> reaper;
  bool suppressActivate = false;

  int MenuBarHeight() const;
  // Places the menu bar over the content; both fill the width.
  void LayOut() const;
  static void Activated(Window& w);
  static void CloseBox(Window& w) { w.CloseBoxPressed(); }
  static void LayOutOf(Window& w) { w.host_->LayOut(); }
  static bool Closed(const Window& w) { return w.closed_; }
  static WindowSettings& Settings(Window& w) { return w.settings_; }
  static void BuildMenuBar(Window& w);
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

int WindowHost::MenuBarHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }

void WindowHost::LayOut() const {
  const int mb = MenuBarHeight();
  if (menuBar) menuBar->setGeometry(0, 0, top->width(), mb);
  content->setGeometry(0, mb, top->width(), std::max(top->height() - mb, 0));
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
  Dispatch([&w] { w.OnActivate(); });
}

void WindowHost::BuildMenuBar(Window& w) {
  WindowHost& h = *w.host_;
  if (h.menuBar) {
    delete h.menuBar;
    h.menuBar = nullptr;
  }
  const bool carries =
      (w.settings_.kind == WindowKind::Document || w.settings_.kind == WindowKind::ModelessDialog) &&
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

void RebuildMenuBars() { WindowHost::RebuildAll(); }
void UpdateMenuBars() { WindowHost::UpdateAll(); }

}  // namespace detail

using detail::Reg;
using detail::Registry;

Window::Window(const WindowSettings& settings)
    : host_(std::make_unique<detail::WindowHost>()), settings_(settings) {
  Qt::WindowFlags flags;
  switch (settings.kind) {
    case WindowKind::Document:
    case WindowKind::ModelessDialog:
      flags = Qt::Window;
      break;
    case WindowKind::Floating:
      flags = Qt::Tool | Qt::WindowDoesNotAcceptFocus;
      break;
    case WindowKind::Sheet:
    case WindowKind::Modal:
    case WindowKind::MovableModal:
      flags = Qt::Dialog;
      break;
    case WindowKind::PlainBox:
      flags = Qt::Dialog | Qt::FramelessWindowHint;
      break;
  }
  if (settings.kind != WindowKind::PlainBox) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const bool buttons = settings.kind != WindowKind::Modal;
    if (buttons && settings.closeBox) flags |= Qt::WindowCloseButtonHint;
    if (buttons && settings.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (buttons && settings.maximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  }
  auto* top = new detail::TopWidget(this, flags);
  host_->top = top;
  top->setWindowTitle(QString::fromStdString(settings.title));
  if (settings.kind == WindowKind::Floating) {
    top->setAttribute(Qt::WA_ShowWithoutActivating);
    top->setAttribute(Qt::WA_X11DoNotAcceptFocus);
  }
  if (settings.kind == WindowKind::Modal || settings.kind == WindowKind::MovableModal ||
      settings.kind == WindowKind::PlainBox)
    top->setWindowModality(Qt::ApplicationModal);
  host_->content = new detail::ContentArea(this, top);
  host_->content->setFocusPolicy(Qt::NoFocus);
  if (settings.hasBackColor) SetBackColor(settings.backColor);
  Reg().all.push_back(this);
  detail::WindowHost::BuildMenuBar(*this);

  int left = settings.left;
  int topEdge = settings.top;
  if (settings.placement == WindowPlacement::MainScreenCentre) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      const int mb = host_->MenuBarHeight();
      left = area.x() + (area.width() - settings.width) / 2;
      topEdge = area.y() + (area.height() - settings.height - mb) / 2 + mb;
    }
  }
  ApplyGeometry(left, topEdge, settings.width, settings.height);
}

Window::~Window() {
  Registry& reg = Reg();
  detail::Erase(reg.all, this);
  detail::Erase(reg.activations, this);
  for (auto it = reg.instances.begin(); it != reg.instances.end();)
    it = it->second == this ? reg.instances.erase(it) : std::next(it);
  if (host_->reaper) host_->reaper->Forget();
  EndModalLoops();
  host_->top->window_ = nullptr;
  host_->content->window_ = nullptr;
  delete host_->top;
}

void Window::ApplyGeometry(int left, int top, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int mb = host_->MenuBarHeight();
  settings_.width = width;
  settings_.height = height;
  if (!settings_.resizable) host_->top->setFixedSize(width, height + mb);
  // setGeometry places the content's top-left (not the frame's) at the point given.
  host_->top->setGeometry(left, top - mb, width, height + mb);
  host_->LayOut();
}

void Window::PrepareShow() {
  QWidget* top = host_->top;
  top->setWindowOpacity(opacity_);
  if (settings_.kind == WindowKind::Floating) {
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
  } else if (!wasVisible) {
    // Panels form their own layer: each hears Activate when it is shown, while the document
    // stays the active window.
    QTimer::singleShot(0, top, [this] {
      if (!closed_ && host_->top->isVisible()) Dispatch([this] { OnActivate(); });
    });
  }
}

void Window::Hide() {
  pendingShow_ = false;
  QWidget* top = host_->top;
  const bool wasActive = top->isActiveWindow();
  top->hide();
  EndModalLoops();
  if (wasActive) detail::WindowHost::ActivateNextLater(host_->sheetParent);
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
  top->setWindowModality(Qt::WindowModal);
  top->winId();
  parentTop->winId();
  if (top->windowHandle() && parentTop->windowHandle())
    top->windowHandle()->setTransientParent(parentTop->windowHandle());
  host_->sheetParent = parentTop;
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
  EndModalLoops();
  // Hand activation on, so that the window behind hears its Activate event.
  if (wasActive) detail::WindowHost::ActivateNextLater(parent);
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

void Window::Refresh(bool eraseBackground) {
  (void)eraseBackground;  // the content is always painted whole
  host_->content->update();
}

bool Window::BlockedByModal() const {
  if (closed_) return false;
  const QWidget* top = host_->top;
  const bool selfModal = top->isVisible() && top->windowModality() == Qt::ApplicationModal;
  for (const Window* w : Reg().all) {
    if (w == this || w->closed_ || !w->host_->top->isVisible()) continue;
    const Qt::WindowModality m = w->host_->top->windowModality();
    if (m == Qt::WindowModal && w->host_->sheetParent == top) return true;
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

int Window::Left() const { return host_->top->geometry().x(); }
int Window::Top() const { return host_->top->geometry().y() + host_->MenuBarHeight(); }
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

void DiscardAllWindows() { detail::WindowHost::DiscardAll(); }

}  // namespace fw
