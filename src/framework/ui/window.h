// Windows of the framework: stored settings, the per-class accessor, events and lifecycle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/ui/graphics.h"

class QWidget;

namespace fw {

class Window;

// How a window looks and behaves towards the others.
enum class WindowKind {
  Document,        // an ordinary window that carries the menu bar
  ModelessDialog,  // an ordinary window in dialog style; carries the menu bar too
  Floating,        // a panel above the documents that never takes activation from them
  Sheet,           // attached to a parent by ShowWithin; otherwise a plain dialog
  Modal,           // an application-modal dialog; a title bar without buttons
  MovableModal,    // an application-modal dialog with a title bar
  PlainBox,        // an application-modal box without any frame
};

// Where a window first appears.
enum class WindowPlacement {
  Default,           // at the stored left and top
  MainScreenCentre,  // centred on the main screen
};

// A floating panel that the window's Activate event hangs on it: its content rectangle relative
// to the window's content. A window centred on the main screen is centred with its panels.
struct HungPanel {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool sideTitleBar = false;
};

// The stored settings of a window, applied when the window is created.
struct WindowSettings {
  WindowKind kind = WindowKind::Document;
  std::string title;
  int left = 0;  // content position on the screen, for the default placement
  int top = 0;
  int width = 300;  // content size
  int height = 300;
  WindowPlacement placement = WindowPlacement::Default;
  std::vector<HungPanel> hungPanels;
  bool visible = false;  // stored visible: shows itself at the end of the handler that made it
  bool closeBox = true;
  bool minimizeBox = false;
  bool maximizeBox = false;
  bool resizable = false;
  bool hasBackColor = false;
  Color backColor{255, 255, 255};
  bool menuBarVisible = true;  // honoured by every kind but floating panels and sheets
};

namespace detail {
class WindowHost;
class ContentArea;
Window* FindInstance(std::type_index type);
void BeginCreate(std::type_index type);
void AbortCreate(std::type_index type);
void FinishCreate(std::type_index type, Window* window);
// Makes the active window (else the one most recently active) the transient parent of `top`, a
// window about to show modally: the window manager keeps it above that window and hands the
// focus back there when it closes.
void BelongToActiveWindow(QWidget* top);
// Rebuilds, or brings up to date, the menu bar of every window (the application calls these).
void RebuildMenuBars();
void UpdateMenuBars();
}  // namespace detail

// Base of every game window. The object owns one top-level widget; controls are children of
// its content area, which is what Left, Top, Width and Height measure (screen coordinates).
class Window {
 public:
  explicit Window(const WindowSettings& settings);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Events, raised through the dispatch boundary.
  virtual void OnOpen() {}
  virtual void OnActivate() {}
  virtual void OnClose() {}
  virtual void OnPaint(Graphics& g);
  // Return true when the key (its character; "\r" for Return, "\x1b" for Escape) was handled.
  virtual bool OnKeyDown(const std::string& key) {
    (void)key;
    return false;
  }
  // A press on the content outside any control that claims it; true when handled.
  virtual bool OnMouseDown(int x, int y) {
    (void)x;
    (void)y;
    return false;
  }
  // Return true to refuse the close box; Close() from code closes regardless.
  virtual bool CancelClose() { return false; }

  // Shows the window and brings it to the front (floating panels: without activating).
  void Show();
  void Hide();
  // Shown, or about to show itself at the end of the handler that created it.
  bool Visible() const;
  void SetVisible(bool visible);
  // Shows the window application-modal and returns once it has closed; timers and other
  // windows keep running meanwhile.
  void ShowModal();
  // Shows the window as a sheet on `parent`: the parent's content takes no input while it is
  // up (its menu bar does), placed at its top centre; returns at once.
  void ShowWithin(Window& parent);
  // Close event, close hooks, hide, forget the instance, end its modal loop; deleted later.
  void Close();
  bool Closed() const { return closed_; }
  // Repaints the content; the Paint event runs. A window without a Paint event of its own shows
  // only its background and its controls, each of which repaints itself when it changes: there
  // a refresh has nothing to redraw, and sends Qt over every control for the same pixels.
  void Refresh(bool eraseBackground = true);
  // True while a modal window or a sheet keeps input from this window.
  bool BlockedByModal() const;
  // True while an application-modal window or dialog keeps input from this window; a sheet
  // alone does not (the window's menu bar and shortcuts still work then).
  bool BlockedByApplicationModal() const;
  // True while ShowModal runs for this window.
  bool RunningModal() const { return modalNesting_ > 0; }

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  std::string Title() const;
  void SetTitle(const std::string& title);
  // Opacity 0..1; remembered and applied before the window is next shown.
  void SetOpacity(double opacity);
  double Opacity() const { return opacity_; }
  void SetBackColor(Color color);
  WindowKind Kind() const { return settings_.kind; }
  // Carries the application's menu bar (every kind but floating panels and sheets, as stored).
  bool MenuBarVisible() const;
  // A floating panel's title bar on its left edge instead of above its content (other kinds
  // keep theirs); Left and Top stay the content's position.
  void SetSideTitleBar(bool on);
  bool SideTitleBar() const;

  // The area controls live in (content coordinates, origin top-left).
  QWidget* ContentWidget() const;
  // The top-level widget, for the os layer.
  QWidget* Handle() const;
  // Hooks run when the window closes, before it hides (timers stop there).
  void AddCloseHook(std::function<void()> hook);

 private:
  friend class detail::WindowHost;
  friend class detail::ContentArea;
  friend void detail::FinishCreate(std::type_index, Window*);
  void PrepareShow();
  void CloseBoxPressed();
  void ScheduleDelete();
  void ApplyGeometry(int left, int top, int width, int height);
  void EndModalLoops();

  std::unique_ptr<detail::WindowHost> host_;
  WindowSettings settings_;
  std::vector<std::function<void()>> closeHooks_;
  double opacity_ = 1.0;
  int modalNesting_ = 0;
  unsigned long modalShowOrder_ = 0;  // when it was last shown application-modal
  bool closed_ = false;
  // False once a paint has shown that the window draws nothing of its own in OnPaint.
  bool ownPaint_ = true;
  bool closing_ = false;
  bool ownedByFramework_ = false;
  bool pendingShow_ = false;
  bool deletePending_ = false;
};

// The live instance of window class T, creating one (settings, controls in declaration
// order, then Open) on any use. T must be default-constructible.
template <class T>
T& Instance() {
  if (Window* w = detail::FindInstance(typeid(T))) return static_cast<T&>(*w);
  detail::BeginCreate(typeid(T));
  T* created = nullptr;
  try {
    created = new T();
  } catch (...) {
    detail::AbortCreate(typeid(T));
    throw;
  }
  detail::FinishCreate(typeid(T), created);
  return *created;
}

// The live instance of T, or nullptr; never creates one (for tests and guards).
template <class T>
T* Existing() {
  return static_cast<T*>(detail::FindInstance(typeid(T)));
}

// Every window not yet closed, in creation order.
std::vector<Window*> AllWindows();
// The active window (not a floating panel), or nullptr.
Window* ActiveWindow();
// The window whose top-level widget `handle` is, or nullptr.
Window* WindowOfHandle(const QWidget* handle);
// Deletes every window the accessors made, raising no event; for the end of the run and tests.
void DiscardAllWindows();

}  // namespace fw
