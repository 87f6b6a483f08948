// The application object of the framework: launch events, menu commands, run and quit.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/commandline.h"
#include "framework/base/files.h"
#include "framework/base/runtime.h"
#include "framework/ui/launch.h"
#include "framework/ui/menu.h"

class QObject;
class QEventLoop;

namespace fw {

namespace detail {
void WindowWentAway();
void LeaveModalLoop(QEventLoop* loop);
}  // namespace detail

// The window system for one run of the program; main makes it first. It creates the Qt
// application (asking for X11 under a Wayland session, as the program places its panels itself).
class RunTime {
 public:
  // Qt takes its own options out of argc and argv; the rest that do not begin with '-' are
  // the documents Application::Run opens.
  RunTime(int& argc, char** argv, const std::string& applicationName);
  // The program's run time: reads its command line first (ReadCommandLine). --help and
  // --version are answered without a window system; an option this program does not know is
  // handed to Qt, which takes its own (-style, -platform...), and any left is refused. When the
  // command line has been answered, Answered() holds the exit code and nothing else was made.
  RunTime(int& argc, char** argv, const std::string& applicationName, const CommandLineSyntax& syntax);
  ~RunTime();
  RunTime(const RunTime&) = delete;
  RunTime& operator=(const RunTime&) = delete;

  std::optional<int> Answered() const;
  // Names the desktop entry (its file name without ".desktop") that stands for the program, so
  // that the desktop shows the program's windows under that entry's name and icon; every window
  // and the about box carry that icon (the entry's icon has its id).
  void SetDesktopEntry(const std::string& id);

 private:
  void Start(int& argc, char** argv, const std::string& applicationName);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Base of the program's application object; exactly one exists at a time. It receives the
// launch events and runs the menu commands registered by item name.
class Application {
 public:
  // Registers this object as the application; raises RuntimeException if one exists.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Launch events: started without a document, or asked to open one (at launch, or later
  // by another launch).
  virtual void NewDocument() {}
  virtual void OpenDocument(const FolderItem& item) { (void)item; }

  // The menu bar every document window shows.
  void SetMenuBar(std::shared_ptr<MenuBar> bar);
  MenuBar* AppMenuBar() const { return menuBar_.get(); }
  // Registers the handler of the item called `name`. A handler returns true when it has
  // handled the command fully; for the quit item, true keeps the program running.
  void AddMenuHandler(const std::string& name, std::function<bool()> handler);
  // Runs the command of an item as a click or its shortcut would; returns the handler's answer.
  bool RunMenuItem(const std::string& name);
  // The quit item's command (closing the last window runs it); true when the quit goes on.
  bool RunQuitCommand();
  // Makes the menus re-evaluate their items' enabled state.
  void EnableMenuItems();

  // Raised when the last visible window (floating panels aside) has gone away by code, checked
  // at the next turn of the event loop once no modal loop runs, so that a window the same
  // handler replaces by the next one does not count: without a window the program would be
  // unreachable. The default runs the quit command; a program whose player cancels the quit
  // there shows a window again.
  virtual void LastWindowClosed() { RunQuitCommand(); }
  // Whether LastWindowClosed is raised; on while Run's event loop runs. Programs that drive the
  // event loop themselves turn it on.
  void SetQuitWhenWindowless(bool on) { quitWhenWindowless_ = on; }
  bool QuitWhenWindowless() const { return quitWhenWindowless_; }

  // The name of the per-user socket a second launch forwards its document through;
  // empty turns forwarding off. Defaults to the Qt application name.
  void SetInstanceName(const std::string& name) { instanceName_ = name; }
  const std::string& InstanceName() const { return instanceName_; }

  // Launch with the documents named on the command line (the first one counts): forwards the
  // document to a running program and returns false, or listens for later requests and posts
  // OpenDocument (a document) or NewDocument (none) to the event loop.
  bool Launch(const std::vector<std::string>& documents);
  // Launch with the run time's documents, then the event loop; returns the exit code.
  int Run();
  // Ends every modal loop and the event loop; windows are discarded without events.
  void Quit(int exitCode = 0);
  // The exit code of a launch whose document (new or opened) failed before any window showed.
  static constexpr int kLaunchFailedExitCode = 2;
  bool Quitting() const { return quitting_; }
  int ExitCode() const { return exitCode_; }

  // Queues a request to open a document; it is delivered from the event loop when no modal
  // loop runs. A few wait at most; beyond them a request is dropped with a line in the log.
  void RequestOpen(const std::string& path);
  // Delivers the held requests now if no modal loop runs (the framework calls it).
  void DeliverHeldRequests();
  bool ListeningForOpenRequests() const { return channel_.Listening(); }

 private:
  friend void detail::WindowWentAway();
  friend void detail::LeaveModalLoop(QEventLoop* loop);
  void ScheduleDelivery();
  // Schedules the check for a program left without a window; held while a modal loop runs.
  void ScheduleWindowCheck();
  void CheckForWindows();
  static bool AnyWindowShows();
  void RunLaunchEvent(const std::function<void()>& event);

  std::shared_ptr<MenuBar> menuBar_;
  std::map<std::string, std::function<bool()>> handlers_;
  std::deque<std::string> heldOpens_;
  InstanceChannel channel_;
  std::unique_ptr<QObject> context_;  // owns the posted calls, so none outlives this object
  std::string instanceName_;
  bool deliveryScheduled_ = false;
  bool quitting_ = false;
  bool runningLoop_ = false;
  bool quitWhenWindowless_ = false;
  bool windowCheckScheduled_ = false;
  bool windowCheckHeld_ = false;  // a window went away while a modal loop ran
  int exitCode_ = 0;
};

// The registered application, or nullptr; never creates one.
Application* CurrentApplication();

// The registered application as the program's class T; raises the nil-object exception when
// none is registered.
template <class T>
T& TheApplication() {
  Application* app = CurrentApplication();
  if (!app) throw NilObjectException("no application object");
  return static_cast<T&>(*app);
}

// Installs the unhandled-exception routine of a windowed program: it logs the exception to
// standard error and then shows a message naming it; the program keeps running. The
// Application installs it; a RunTime without one may call it too.
void InstallUnhandledExceptionDialog();

// Shows at once the message about an unhandled exception that waits for the event loop, saying
// that the program quits, and returns once the player has dismissed it. For a program that ends
// without running its event loop (a failed start-up); nothing waiting, nothing shown.
void ShowPendingExceptionMessage();

}  // namespace fw
