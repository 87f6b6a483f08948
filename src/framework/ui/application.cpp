// The application object of the framework: launch events, menu dispatch, modal loops, quitting.
#include "framework/ui/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "framework/ui/appearance.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/modality.h"
#include "framework/ui/window.h"

namespace fw {
namespace {

Application* g_application = nullptr;

struct ModalState {
  int depth = 0;
  std::vector<QEventLoop*> loops;
};

ModalState& Modal() {
  static ModalState state;
  return state;
}

// The message about an unhandled exception: pending from its report until it has been shown
// (one at a time; the others are only logged); queued until it is taken from the event loop.
struct ExceptionReport {
  std::string kind, what;
};
bool g_reportPending = false;
std::optional<ExceptionReport> g_reportQueued;

void ShowExceptionMessage(const ExceptionReport& report, const std::string& consequence) {
  try {
    MessageDialog dialog;
    dialog.SetIcon(DialogIcon::Stop);
    dialog.SetMessage("An exception of class " + report.kind + " was not handled.");
    dialog.SetExplanation(report.what + "\n" + consequence);
    dialog.ShowModal();
  } catch (...) {
    DebugLog("The message about an unhandled " + report.kind + " could not be shown.");
  }
  g_reportPending = false;
}

// The documents the command line names, as the system gave them (a file name need not be
// UTF-8, which a QString cannot carry); recorded by the run time once Qt has taken its own
// options out.
std::optional<std::vector<std::string>> g_documents;

// Open requests waiting at most: more while a dialog is up would only queue dialogs.
constexpr std::size_t kMaxHeldOpens = 4;

const MenuItem* FindQuitItem(const MenuItem& item) {
  if (item.Kind() == MenuItemKind::Quit) return &item;
  for (int i = 0; i < item.Count(); ++i)
    if (const MenuItem* found = FindQuitItem(*item.Item(i))) return found;
  return nullptr;
}

}  // namespace

namespace detail {

void EnterModalLoop(QEventLoop* loop) {
  ++Modal().depth;
  if (loop) Modal().loops.push_back(loop);
}

void LeaveModalLoop(QEventLoop* loop) {
  if (Modal().depth > 0) --Modal().depth;
  if (loop) std::erase(Modal().loops, loop);
  // Requests that arrived meanwhile are delivered from the event loop, not from here.
  if (Modal().depth == 0 && g_application) {
    g_application->DeliverHeldRequests();
    if (std::exchange(g_application->windowCheckHeld_, false)) g_application->ScheduleWindowCheck();
  }
}

void WindowWentAway() {
  if (g_application && g_application->quitWhenWindowless_) g_application->ScheduleWindowCheck();
}

int ModalDepth() { return Modal().depth; }

void ExitAllModalLoops() {
  for (QEventLoop* loop : Modal().loops) loop->exit(0);
}

bool QuitRequested() { return g_application && g_application->Quitting(); }

}  // namespace detail

namespace {

// Qt's application with a last boundary around every event it delivers: an exception that
// leaves a handler outside Dispatch (Qt's own code running out of memory while it lays out or
// paints, say) reaches the unhandled-exception routine instead of ending the program.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      ReportCurrentException();
      return false;
    }
  }
};

}  // namespace

struct RunTime::Impl {
  std::unique_ptr<QApplication> app;
  // The arguments Qt sees: it keeps them for the application's lifetime.
  std::vector<char*> qtArgv;
  int qtArgc = 0;
  std::string program;  // the program's name when the system gave none
  std::optional<int> answered;
};

RunTime::RunTime(int& argc, char** argv, const std::string& applicationName)
    : impl_(std::make_unique<Impl>()) {
  Start(argc, argv, applicationName);
  std::vector<std::string> documents;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') documents.emplace_back(argv[i]);
  g_documents = std::move(documents);
}

RunTime::RunTime(int& argc, char** argv, const std::string& applicationName, const CommandLineSyntax& syntax)
    : impl_(std::make_unique<Impl>()) {
  QCoreApplication::setApplicationName(QString::fromStdString(applicationName));
  QCoreApplication::setApplicationVersion(QString::fromStdString(syntax.version));
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : applicationName;
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine line = ReadCommandLine(program, arguments, syntax, false);
  if (line.exitCode) {
    impl_->answered = line.exitCode;
    return;
  }
  // Qt is shown the options only when some are not this program's (they may be Qt's own), and
  // never what follows "--".
  const auto dashes = std::find(arguments.begin(), arguments.end(), std::string("--"));
  impl_->program = program;
  impl_->qtArgv.push_back(argc > 0 ? argv[0] : impl_->program.data());
  if (!line.unknownOptions.empty())
    for (auto a = arguments.begin(); a != dashes; ++a)
      impl_->qtArgv.push_back(argv[1 + (a - arguments.begin())]);
  impl_->qtArgc = static_cast<int>(impl_->qtArgv.size());
  impl_->qtArgv.push_back(nullptr);
  Start(impl_->qtArgc, impl_->qtArgv.data(), applicationName);
  if (!line.unknownOptions.empty()) {
    std::vector<std::string> rest(impl_->qtArgv.begin() + 1, impl_->qtArgv.begin() + impl_->qtArgc);
    rest.insert(rest.end(), dashes, arguments.end());
    line = ReadCommandLine(program, rest, syntax, true);
    if (line.exitCode) {
      impl_->answered = line.exitCode;
      return;
    }
  }
  g_documents = std::move(line.documents);
}

void RunTime::Start(int& argc, char** argv, const std::string& applicationName) {
  // The program places its floating panels itself, which Wayland does not allow: ask for
  // X11 (XWayland) unless the platform was chosen explicitly.
  const char* session = std::getenv("XDG_SESSION_TYPE");
  const bool wayland = std::getenv("WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0);
  if (!std::getenv("QT_QPA_PLATFORM") && wayland && std::getenv("DISPLAY"))
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  // On X11, windows are shown through the connection rather than through shared memory. With
  // shared memory, Qt waits for a round trip to the server before each paint that touches what
  // it showed last, and the game repaints the same small parts many times a second (a watched
  // race's numbers and bars, a drifting cloud): the round trip costs more than sending the
  // pixels. Qt reads the choice as it connects; the programs the game starts make their own.
  const bool shmChosen = std::getenv("QT_XCB_NO_MITSHM") != nullptr;
  if (!shmChosen) setenv("QT_XCB_NO_MITSHM", "1", 1);
  if (!QCoreApplication::instance()) impl_->app = std::make_unique<GuardedApplication>(argc, argv);
  if (!shmChosen) unsetenv("QT_XCB_NO_MITSHM");
  QCoreApplication::setApplicationName(QString::fromStdString(applicationName));
  // Windows close and reopen all the time; quitting is the quit command's business.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  detail::ApplyAppearance();
  InstallUnhandledExceptionDialog();
}

RunTime::~RunTime() { g_documents.reset(); }

std::optional<int> RunTime::Answered() const { return impl_->answered; }

void RunTime::SetDesktopEntry(const std::string& id) {
  QGuiApplication::setDesktopFileName(QString::fromStdString(id));
  // The desktop entry's icon carries its id.
  detail::SetApplicationIcon(QString::fromStdString(id));
}

void InstallUnhandledExceptionDialog() {
  SetUnhandledExceptionRoutine([](const std::string& kind, const std::string& what) {
    DebugLog("Unhandled " + kind + ": " + what);
    if (!QCoreApplication::instance() || g_reportPending) return;  // one message at a time; all are logged
    g_reportPending = true;
    g_reportQueued = ExceptionReport{kind, what};
    // Shown from the event loop, not inside the handler that failed (a paint, a timer tick).
    QTimer::singleShot(0, qApp, [] {
      if (!g_reportQueued) return;  // shown already, the loop never having run
      const ExceptionReport report = *std::exchange(g_reportQueued, std::nullopt);
      ShowExceptionMessage(report, "The application keeps running.");
    });
  });
}

void ShowPendingExceptionMessage() {
  if (!g_reportQueued) return;
  const ExceptionReport report = *std::exchange(g_reportQueued, std::nullopt);
  ShowExceptionMessage(report, "The application cannot go on and quits.");
}

Application::Application() : context_(std::make_unique<QObject>()) {
  if (g_application) throw RuntimeException("an application object exists already");
  g_application = this;
  if (QCoreApplication::instance()) {
    instanceName_ = QCoreApplication::applicationName().toStdString();
    QGuiApplication::setQuitOnLastWindowClosed(false);
  }
  InstallUnhandledExceptionDialog();
}

Application::~Application() {
  channel_.Stop();
  if (g_application == this) g_application = nullptr;
}

Application* CurrentApplication() { return g_application; }

void Application::SetMenuBar(std::shared_ptr<MenuBar> bar) {
  menuBar_ = std::move(bar);
  detail::RebuildMenuBars();
}

void Application::AddMenuHandler(const std::string& name, std::function<bool()> handler) {
  handlers_[name] = std::move(handler);
}

bool Application::RunMenuItem(const std::string& name) {
  const MenuItem* item = menuBar_ ? menuBar_->Find(name) : nullptr;
  const bool isQuit = item && item->Kind() == MenuItemKind::Quit;
  bool handled = false;
  auto it = handlers_.find(name);
  if (it != handlers_.end() && it->second) {
    const std::function<bool()> handler = it->second;  // the handler may register others
    // A quit handler that fails keeps the program running: nothing unsaved is lost.
    handled = DispatchValue<bool>(handler, isQuit);
  }
  if (!handled) {
    if (isQuit)
      Quit(0);
    else
      detail::ForwardEditCommand(name);
  }
  return handled;
}

bool Application::RunQuitCommand() {
  const MenuItem* quit = menuBar_ ? FindQuitItem(*menuBar_) : nullptr;
  if (quit)
    RunMenuItem(quit->Name());
  else
    Quit(0);
  return quitting_;
}

void Application::EnableMenuItems() { detail::UpdateMenuBars(); }

bool Application::Launch(const std::vector<std::string>& documents) {
  const std::string file =
      documents.empty() || documents.front().empty() ? "" : AbsolutePath(documents.front());
  // A program already running takes the document and this launch ends there; with none, this
  // one listens in its place.
  if (!instanceName_.empty() && channel_.Start(instanceName_, file, [this](const std::string& path) {
        RequestOpen(path);
      }) == InstanceChannel::Outcome::kForwarded)
    return false;
  if (!file.empty()) {
    RequestOpen(file);
  } else {
    QTimer::singleShot(0, context_.get(), [this] {
      if (!quitting_) RunLaunchEvent([this] { NewDocument(); });
    });
  }
  return true;
}

int Application::Run() {
  std::vector<std::string> documents;
  if (g_documents) {
    documents = *g_documents;
  } else {
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    for (const QString& a : args)
      if (!a.startsWith('-')) documents.push_back(QFile::encodeName(a).toStdString());
  }
  if (!Launch(documents)) return 0;
  runningLoop_ = true;
  const bool quitWhenWindowless = std::exchange(quitWhenWindowless_, true);
  const int code = quitting_ ? exitCode_ : QCoreApplication::exec();
  quitWhenWindowless_ = quitWhenWindowless;
  runningLoop_ = false;
  channel_.Stop();
  DiscardAllWindows();
  return quitting_ ? exitCode_ : code;
}

void Application::Quit(int exitCode) {
  if (quitting_) return;
  quitting_ = true;
  exitCode_ = exitCode;
  heldOpens_.clear();
  detail::ExitAllModalLoops();
  if (runningLoop_) QCoreApplication::exit(exitCode);
}

void Application::ScheduleWindowCheck() {
  if (windowCheckScheduled_ || quitting_) return;
  windowCheckScheduled_ = true;
  QTimer::singleShot(0, context_.get(), [this] {
    windowCheckScheduled_ = false;
    CheckForWindows();
  });
}

void Application::CheckForWindows() {
  if (quitting_ || !quitWhenWindowless_) return;
  // A dialog or a modal window is up; the code waiting for it may show the next window.
  if (detail::ModalDepth() > 0) {
    windowCheckHeld_ = true;
    return;
  }
  if (!AnyWindowShows()) Dispatch([this] { LastWindowClosed(); });
}

bool Application::AnyWindowShows() {
  for (const Window* w : AllWindows())
    if (w->Kind() != WindowKind::Floating && w->Visible()) return true;
  return false;
}

void Application::RunLaunchEvent(const std::function<void()>& event) {
  bool done = false;
  Dispatch([&] {
    event();
    done = true;
  });
  if (done || quitting_ || AnyWindowShows()) return;
  // Nothing shows that the program runs: it says why and ends, rather than stay unseen and take
  // the documents of later launches.
  ShowPendingExceptionMessage();
  Quit(kLaunchFailedExitCode);
}

void Application::RequestOpen(const std::string& path) {
  if (quitting_ || path.empty()) return;
  if (heldOpens_.size() >= kMaxHeldOpens) {
    DebugLog("The request to open \"" + path + "\" was dropped: " + std::to_string(heldOpens_.size()) +
             " are waiting already.");
    return;
  }
  heldOpens_.push_back(path);
  ScheduleDelivery();
}

void Application::DeliverHeldRequests() {
  if (!heldOpens_.empty()) ScheduleDelivery();
}

void Application::ScheduleDelivery() {
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  QTimer::singleShot(0, context_.get(), [this] {
    deliveryScheduled_ = false;
    // Held while a modal loop runs; the loop's end schedules the delivery again.
    if (quitting_ || heldOpens_.empty() || detail::ModalDepth() > 0) return;
    const std::string path = heldOpens_.front();
    heldOpens_.pop_front();
    RunLaunchEvent([this, &path] { OpenDocument(FolderItem(std::filesystem::path(path))); });
    if (!heldOpens_.empty()) ScheduleDelivery();
  });
}

}  // namespace fw
