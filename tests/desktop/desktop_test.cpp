// The windows on a real X11 desktop: the program under Xvfb on a 1366x768 laptop screen with
// openbox and with metacity, its frames, task bar states and pixels read through the X server
// (xprop, xwininfo, xdotool, the image of a window). Skipped when Xvfb or the window manager is
// missing.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/league.h"
#include "core/module1.h"
#include "framework/base/files.h"
#include "storage/savedgame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kTimeout = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(40);

// Stored content sizes of the race windows.
constexpr int kBoardWidth = 640, kBoardHeight = 448;
constexpr int kScoreWidth = 116, kScoreHeight = 188, kStatusWidth = 727, kCompHeight = 200;
constexpr int kCompGap = 30;
constexpr int kIntroWidth = 640, kIntroHeight = 200;
constexpr int kManagerWidth = 475, kManagerHeight = 399;
// A point in the first row of the manager's race list, in its content.
constexpr std::pair<int, int> kRaceRow = {120, 224};
// The screen: the smallest common laptop screen, which the race layout (912 by 742) fits.
constexpr int kScreenWidth = 1366, kScreenHeight = 768;
// The window managers the tests run under.
const std::vector<std::string> kWindowManagers = {"openbox", "metacity"};

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command on the test display and returns its standard output.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

bool WaitFor(const std::function<bool()>& done, Clock::duration timeout = kTimeout) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(kPollStep);
  }
  return done();
}

// A child process in its own process group, ended by its id.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  // Starts argv[0] with extra environment entries; `outFd` (when not null) receives a pipe
  // from the child's standard output, `passFd` stays open in the child.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, int* outFd = nullptr,
             int passFd = -1) {
    int out[2] = {-1, -1};
    if (outFd && pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      setpgid(0, 0);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      if (outFd) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
      } else {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
      }
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDERR_FILENO);
      for (int fd = 3; fd < 256; ++fd)
        if (fd != passFd) close(fd);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    if (outFd) {
      close(out[1]);
      *outFd = out[0];
    }
    return true;
  }

  // True once the child has ended; its exit code in `code`.
  bool Ended(int* code = nullptr) {
    if (pid_ <= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code) *code = exitCode_;
    return true;
  }
  int ExitCode() const { return exitCode_; }
  pid_t Pid() const { return pid_; }

  void Stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    if (!WaitFor([this] { return Ended(); }, std::chrono::seconds(3))) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool Overlaps(const Rect& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

std::vector<long> Numbers(const std::string& text) {
  std::vector<long> values;
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) return values;
  std::stringstream in(text.substr(eq + 1));
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(std::stol(item, nullptr, 0));
  return values;
}

// The command that starts a window manager on the display.
std::vector<std::string> WindowManagerCommand(const std::string& wm) {
  if (wm == "metacity") return {"metacity", "--sm-disable", "--replace"};
  return {wm, "--sm-disable"};
}

// One X server with one window manager for the whole suite, on a display the server picks itself.
class Desktop {
 public:
  static Desktop& Get(const std::string& wm) {
    static std::map<std::string, std::unique_ptr<Desktop>> desktops;
    auto& d = desktops[wm];
    if (!d) d.reset(new Desktop(wm));
    return *d;
  }
  // Xvfb and the window manager are installed; only their absence skips the tests.
  bool Installed() const { return installed_; }
  bool Available() const { return available_; }
  const std::string& Why() const { return why_; }
  std::string Display() const { return ":" + std::to_string(display_); }

  // Ends the window manager, runs `whileDown`, and starts it again, as a restart of the desktop does.
  bool RestartWindowManager(const std::function<void()>& whileDown) {
    wm_.Stop();
    Shell("xprop -root -remove _NET_SUPPORTING_WM_CHECK");
    whileDown();
    return StartWindowManager();
  }

 private:
  explicit Desktop(const std::string& wm) : name_(wm) {
    if (!OnPath("Xvfb") || !OnPath(wm)) {
      why_ = "Xvfb or " + wm + " is not installed";
      return;
    }
    installed_ = true;
    for (const char* tool : {"xdotool", "xprop", "xwininfo"})
      if (!OnPath(tool)) {
        why_ = std::string(tool) + " is not installed (scripts/setup installs it)";
        return;
      }
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    if (!server_.Start({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"}, {}, nullptr,
                       fds[1]))
      return;
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = Clock::now() + kStartTimeout;
    while (Clock::now() < end && number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      number += c;
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      why_ = "Xvfb did not start";
      return;
    }
    display_ = std::stoi(number);
    setenv("DISPLAY", Display().c_str(), 1);
    unsetenv("XAUTHORITY");
    available_ = StartWindowManager();
  }

  bool StartWindowManager() {
    if (!wm_.Start(WindowManagerCommand(name_), {"DISPLAY=" + Display()})) return false;
    const bool up = WaitFor(
        [] { return Shell("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
        kStartTimeout);
    if (!up) why_ = name_ + " did not start";
    return up;
  }

  std::string name_;
  Child server_;
  Child wm_;
  int display_ = -1;
  bool installed_ = false;
  bool available_ = false;
  std::string why_;
};

// The program under test, with its own settings and runtime folders.
class DesktopTest : public ::testing::TestWithParam<std::string> {
 protected:
  Desktop& Screen() const { return Desktop::Get(GetParam()); }
  void SetUp() override {
    if (!Screen().Installed()) GTEST_SKIP() << Screen().Why();
    ASSERT_TRUE(Screen().Available()) << Screen().Why();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    home_ = std::filesystem::temp_directory_path() / ("zw-desktop-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_ / "runtime");
    std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
  }
  void TearDown() override {
    program_.Stop();
    if (out_ >= 0) close(out_);
    std::error_code ec;
    if (!home_.empty()) std::filesystem::remove_all(home_, ec);
  }

  // Starts a program of the build tree's bin folder (this test's own folder), with extra
  // arguments and environment entries.
  void Launch(const std::string& name, const std::vector<std::string>& args = {},
              const std::vector<std::string>& extraEnv = {}) {
    const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
    std::vector<std::string> env = {"DISPLAY=" + Screen().Display(),
                                    "QT_QPA_PLATFORM=xcb",
                                    "ZW_AUDIO_OUTPUT=null",
                                    "HOME=" + home_.string(),
                                    "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                                    "XDG_RUNTIME_DIR=" + (home_ / "runtime").string()};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<std::string> argv = {(bin / name).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(program_.Start(argv, env, &out_));
    fcntl(out_, F_SETFL, O_NONBLOCK);
  }

  // Lines the program has written so far.
  const std::string& Output() {
    char buffer[1024];
    ssize_t n;
    while (out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0)
      output_.append(buffer, static_cast<std::size_t>(n));
    return output_;
  }

  // The program's visible window titled exactly `title` (0 when none).
  unsigned long FindWindow(const std::string& title) {
    std::stringstream ids(Shell("xdotool search --all --onlyvisible --pid " + std::to_string(program_.Pid()) +
                                " --name '^" + title + "$'"));
    unsigned long id = 0;
    ids >> id;
    return id;
  }
  unsigned long WaitForWindow(const std::string& title) {
    unsigned long id = 0;
    WaitFor([&] { return (id = FindWindow(title)) != 0; }, kStartTimeout);
    return id;
  }

  // The client window's position and size on the screen (the program's own window, without
  // anything the window manager puts round it).
  static Rect Client(unsigned long id) {
    const std::string info = Shell("xwininfo -id " + std::to_string(id));
    Rect r;
    std::smatch m;
    if (std::regex_search(info, m, std::regex("Absolute upper-left X:\\s+(-?\\d+)"))) r.x = std::stoi(m[1]);
    if (std::regex_search(info, m, std::regex("Absolute upper-left Y:\\s+(-?\\d+)"))) r.y = std::stoi(m[1]);
    if (std::regex_search(info, m, std::regex("Width:\\s+(\\d+)"))) r.w = std::stoi(m[1]);
    if (std::regex_search(info, m, std::regex("Height:\\s+(\\d+)"))) r.h = std::stoi(m[1]);
    return r;
  }
  // What the window manager draws round the client: left, right, top, bottom.
  static std::vector<long> FrameExtents(unsigned long id) {
    return Numbers(Shell("xprop -id " + std::to_string(id) + " _NET_FRAME_EXTENTS"));
  }
  // The whole window on screen, the window manager's frame included.
  static Rect Frame(unsigned long id) {
    Rect r = Client(id);
    const std::vector<long> e = FrameExtents(id);
    if (e.size() == 4) r = {r.x - int(e[0]), r.y - int(e[2]), r.w + int(e[0] + e[1]), r.h + int(e[2] + e[3])};
    return r;
  }
  // The window manager draws no title bar and no box: our own title bar shows exactly the
  // stored boxes.
  static void ExpectNoWindowManagerBoxes(unsigned long id, const std::string& title) {
    const std::vector<long> mwm = Numbers(Shell("xprop -id " + std::to_string(id) + " _MOTIF_WM_HINTS"));
    ASSERT_GE(mwm.size(), 3u) << title;
    EXPECT_TRUE(mwm[0] & 2) << title << ": decorations are given";
    EXPECT_EQ(mwm[2], 0) << title << ": no decoration";
    // metacity gives a window without decorations no frame extents at all.
    const std::vector<long> extents = FrameExtents(id);
    if (!extents.empty()) {
      EXPECT_EQ(extents, (std::vector<long>{0, 0, 0, 0})) << title;
    }
    // The window manager's frame round the client, if any, is no larger than the client.
    std::smatch m;
    const std::string tree = Shell("xwininfo -children -id " + std::to_string(id));
    if (std::regex_search(tree, m, std::regex("Parent window id: (0x[0-9a-f]+)")) &&
        !std::regex_search(tree, std::regex("Parent window id: 0x[0-9a-f]+ \\(the root window\\)"))) {
      const Rect frame = Client(std::stoul(m[1], nullptr, 16)), client = Client(id);
      EXPECT_EQ(frame.w, client.w) << title;
      EXPECT_EQ(frame.h, client.h) << title;
    }
  }
  // The board's content: the bottom of the client window, inside whatever border of equal
  // width the client draws round it (its title bar and menu bar stand above it).
  static Rect BoardContent(unsigned long board) {
    const Rect c = Client(board);
    const int border = (c.w - kBoardWidth) / 2;
    return {c.x + border, c.bottom() - border - kBoardHeight, kBoardWidth, kBoardHeight};
  }

  static void Click(const std::string& args) { Shell("xdotool " + args); }
  static std::string Prop(unsigned long id, const std::string& name) {
    return Shell("xprop -id " + std::to_string(id) + " " + name);
  }
  static bool Viewable(unsigned long id) {
    return Shell("xwininfo -id " + std::to_string(id)).find("IsViewable") != std::string::npos;
  }
  static bool TransientFor(unsigned long id, unsigned long parent) {
    std::smatch m;
    const std::string text = Prop(id, "WM_TRANSIENT_FOR");
    return std::regex_search(text, m, std::regex("window id # (0x[0-9a-f]+)")) &&
           std::stoul(m[1], nullptr, 16) == parent;
  }
  // The lightness (0..255) of each pixel of an area of a window, read from the X server.
  std::vector<int> Lightness(unsigned long id, const Rect& area) {
    std::vector<int> values;
    xcb_connection_t* c = xcb_connect(Screen().Display().c_str(), nullptr);
    if (xcb_connection_has_error(c) == 0) {
      xcb_get_image_reply_t* image = xcb_get_image_reply(
          c,
          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(id), int16_t(area.x),
                        int16_t(area.y), uint16_t(area.w), uint16_t(area.h), ~0u),
          nullptr);
      if (image && image->depth == 24) {
        const uint8_t* data = xcb_get_image_data(image);
        for (int i = 0; i + 3 < xcb_get_image_data_length(image); i += 4) {
          const auto [lo, hi] = std::minmax({data[i], data[i + 1], data[i + 2]});
          values.push_back((lo + hi) / 2);
        }
      }
      std::free(image);
    }
    xcb_disconnect(c);
    return values;
  }
  // The number of the program's visible windows, menus included.
  std::size_t VisibleWindows() {
    std::stringstream ids(
        Shell("xdotool search --onlyvisible --pid " + std::to_string(program_.Pid()) + " --name ''"));
    std::size_t n = 0;
    for (unsigned long id; ids >> id;) ++n;
    return n;
  }
  // Clicks a menu's title in a menu bar and waits until the menu shows.
  bool OpenMenu(int x, int y) {
    const std::size_t before = VisibleWindows();
    Click("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    return WaitFor([&] { return VisibleWindows() > before; });
  }
  // A visible window of the program's that the window manager manages, other than those given.
  unsigned long NewWindow(const std::vector<unsigned long>& known) {
    std::stringstream ids(
        Shell("xdotool search --onlyvisible --pid " + std::to_string(program_.Pid()) + " --name ''"));
    for (unsigned long id; ids >> id;)
      if (std::find(known.begin(), known.end(), id) == known.end() &&
          Prop(id, "WM_STATE").find("window state") != std::string::npos)
        return id;
    return 0;
  }

  std::filesystem::path home_;
  Child program_;
  int out_ = -1;
  std::string output_;
};

class RaceLayoutTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Launch("desktop_race_scene");
    board_ = WaitForWindow("Zindlewick!");
    score_ = WaitForWindow("Pants!");
    status_ = WaitForWindow("Race Status");
    comp_ = WaitForWindow("Computer Board");
    ASSERT_TRUE(board_ && score_ && status_ && comp_);
    ASSERT_TRUE(WaitFor([&] { return PanelsAgainstBoard(); })) << Layout();
  }

  bool PanelsAgainstBoard() {
    const Rect b = BoardContent(board_);
    const Rect s = Client(score_), st = Client(status_), c = Client(comp_);
    return s.x == b.right() && s.bottom() - kScoreHeight == b.y && st.y == b.bottom() &&
           st.right() - kStatusWidth == b.x && c.x == b.right() &&
           c.bottom() - kCompHeight == b.y + kScoreHeight + kCompGap;
  }
  std::string Layout() {
    std::stringstream s;
    s << "board content " << BoardContent(board_) << ", score " << Client(score_) << ", status "
      << Client(status_) << ", boards " << Client(comp_);
    return s.str();
  }

  // Another program's window takes the activation from the board.
  unsigned long OtherWindowActive() {
    if (!other_.Ended() && otherId_) {
      Click("windowactivate --sync " + std::to_string(otherId_));
      return otherId_;
    }
    if (!OnPath("xmessage")) return 0;
    if (!other_.Start({"xmessage", "-geometry", "+1100+640", "other"}, {"DISPLAY=" + Screen().Display()}))
      return 0;
    WaitFor([&] {
      std::stringstream ids(Shell("xdotool search --onlyvisible --class xmessage"));
      return static_cast<bool>(ids >> otherId_);
    });
    if (!otherId_) return 0;
    Click("windowactivate --sync " + std::to_string(otherId_));
    const std::string id = std::to_string(otherId_);
    WaitFor([&] { return Shell("xdotool getactivewindow").find(id) != std::string::npos; });
    return otherId_;
  }

  unsigned long board_ = 0, score_ = 0, status_ = 0, comp_ = 0;
  Child other_;
  unsigned long otherId_ = 0;
};

TEST_P(RaceLayoutTest, NoPanelFrameOverlapsTheBoardContent) {
  const Rect board = BoardContent(board_);
  for (unsigned long panel : {score_, status_, comp_}) EXPECT_FALSE(Frame(panel).Overlaps(board)) << Layout();
  // The status panel sits directly under the board.
  EXPECT_EQ(Frame(status_).y, board.bottom()) << Layout();
}

// Every race window whole on the laptop screen, the group centred on it, no box of the window
// manager's; the panels off the task bar and the pager, and shown with the time of the player's
// last action (a time of 0 has some window managers flag them as demanding attention); each
// with the game's icon.
TEST_P(RaceLayoutTest, EveryRaceWindowIsOnTheScreenWithOurFrameAndThePanelsAreOffTheTaskBar) {
  const struct {
    const char* name;
    unsigned long id;
    bool panel;
  } windows[] = {{"board", board_, false},
                 {"score panel", score_, true},
                 {"status panel", status_, true},
                 {"board viewer", comp_, true}};
  int left = kScreenWidth, top = kScreenHeight, right = 0, bottom = 0;  // the group's bounds
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    const Rect f = Frame(w.id);
    EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.right() <= kScreenWidth && f.bottom() <= kScreenHeight) << Layout();
    left = std::min(left, f.x), top = std::min(top, f.y), right = std::max(right, f.right());
    bottom = std::max(bottom, f.bottom());
    ExpectNoWindowManagerBoxes(w.id, w.name);
    const std::string state = Prop(w.id, "_NET_WM_STATE");
    EXPECT_EQ(state.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos, w.panel) << state;
    EXPECT_EQ(state.find("_NET_WM_STATE_SKIP_PAGER") != std::string::npos, w.panel) << state;
    EXPECT_EQ(state.find("DEMANDS_ATTENTION"), std::string::npos) << state;
    EXPECT_EQ(Prop(w.id, "_NET_WM_USER_TIME").find(" = 0\n"), std::string::npos);
    EXPECT_NE(Prop(w.id, "-len 8 _NET_WM_ICON").find(" = "), std::string::npos) << "the game's icon";
  }
  EXPECT_NEAR(left, kScreenWidth - right, 1) << Layout();
  EXPECT_NEAR(top, kScreenHeight - bottom, 1) << Layout();
}

// Qt's dialogs and ours over the race, opened as the player does: each without a box of the
// window manager's, the modal ones transients of the board (so that the focus goes back there),
// each closed by the window manager's close key.
TEST_P(RaceLayoutTest, EveryDialogHasOurFrameAndTheModalOnesBelongToTheBoard) {
  const Rect c = Client(board_);
  const struct {
    const char* name;
    int menuX;  // the menu to open first, from the board's left edge (0: none)
    const char* keys;
    bool modal;
  } dialogs[] = {
      {"the Quit question", 0, "ctrl+q", true},
      {"the save dialog", 0, "ctrl+s", true},
      {"Preferences", 0, "ctrl+comma", true},
      {"the about box", 21, "Up Return", false},  // the File menu's last item
      {"the help viewer", 97, "Down Return", false},
  };
  const std::vector<unsigned long> race = {board_, score_, status_, comp_};
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.name);
    Click("windowactivate --sync " + std::to_string(board_));
    if (d.menuX) {
      ASSERT_TRUE(OpenMenu(c.x + d.menuX, c.y + 31));
    }
    Click(std::string("key ") + d.keys);
    unsigned long dialog = 0;
    ASSERT_TRUE(WaitFor([&] { return (dialog = NewWindow(race)) != 0; }));
    ExpectNoWindowManagerBoxes(dialog, d.name);
    if (d.modal) {
      EXPECT_TRUE(TransientFor(dialog, board_)) << Prop(dialog, "WM_TRANSIENT_FOR");
    }
    Click("windowactivate --sync " + std::to_string(dialog) + " key alt+F4");
    ASSERT_TRUE(WaitFor([&] { return NewWindow(race) == 0; }));
    // Closed by the window manager, the modal ones hand the focus back to the board.
    if (d.modal) {
      EXPECT_TRUE(
          WaitFor([&] { return Shell("xdotool getactivewindow").find(std::to_string(board_)) == 0; }));
    }
  }
}

// Regression: Qt left the board marked to start iconic once it had been minimised, and a window
// manager started again later hid it for good.
TEST_P(RaceLayoutTest, TheBoardStaysShownThroughAWindowManagerRestartAfterAMinimise) {
  const Rect c = Client(board_);
  Click("mousemove " + std::to_string(c.right() - 13) + " " + std::to_string(c.y + 11) + " click 1");
  ASSERT_TRUE(WaitFor([&] { return !Viewable(board_); })) << "the minimise box did not minimise";
  Click("windowactivate --sync " + std::to_string(board_));
  ASSERT_TRUE(WaitFor([&] { return Viewable(board_); }));
  // The new window manager has taken the board on once it has set the actions it allows again.
  const std::string id = std::to_string(board_);
  ASSERT_TRUE(Screen().RestartWindowManager([&] {
    Shell("xprop -id " + id + " -remove _NET_WM_ALLOWED_ACTIONS");
  })) << Screen().Why();
  ASSERT_TRUE(
      WaitFor([&] { return Prop(board_, "_NET_WM_ALLOWED_ACTIONS").find("ACTION") != std::string::npos; }));
  EXPECT_TRUE(WaitFor([&] {
    return Viewable(board_) &&
           Prop(board_, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") == std::string::npos;
  }));
  EXPECT_EQ(Prop(board_, "WM_HINTS").find("Iconic"), std::string::npos);
}

// Regression: the status panel's title bar lay over the lowest strip of row 7 and took the press.
TEST_P(RaceLayoutTest, APressAndDragOnRowSevenMovesACoinAndNoWindow) {
  const Rect board = BoardContent(board_);
  const Rect before[] = {Client(board_), Client(score_), Client(status_), Client(comp_)};
  const int x = board.x + 64 * 4 + 32, y = board.bottom() - 6;  // column 5, the lowest strip of row 7
  Click("mousemove " + std::to_string(x) + " " + std::to_string(y));
  Click("mousedown 1");
  for (int step = 1; step <= 4; ++step) {
    Click("mousemove " + std::to_string(x) + " " + std::to_string(y - 16 * step));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  Click("mouseup 1");
  ASSERT_TRUE(WaitFor([&] { return Output().find("release") != std::string::npos; })) << Output();
  EXPECT_NE(Output().find("drag\n"), std::string::npos);
  EXPECT_NE(Output().find("release column=5 row=7 direction=1"), std::string::npos) << Output();
  const Rect after[] = {Client(board_), Client(score_), Client(status_), Client(comp_)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(after[i].x, before[i].x) << Layout();
    EXPECT_EQ(after[i].y, before[i].y) << Layout();
  }
}

// Regression: the activation raised by the press on the title bar placed the panels from where
// the board stood before the move.
TEST_P(RaceLayoutTest, PanelsStandAgainstTheBoardAfterItHasMovedAndIsActivatedAgain) {
  // Another program takes the activation, so that the press on the board's title bar activates it.
  const unsigned long otherId = OtherWindowActive();
  ASSERT_NE(otherId, 0u) << "xmessage (x11-utils) is not installed";

  const Rect start = Client(board_);
  const int x = start.x + 200, y = start.y + 8;  // on the board's title bar
  Click("mousemove " + std::to_string(x) + " " + std::to_string(y));
  Click("mousedown 1");
  for (int step = 1; step <= 6; ++step) {
    Click("mousemove " + std::to_string(x - 15 * step) + " " + std::to_string(y));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  Click("mouseup 1");
  // Sideways only: on the laptop screen the race group has no room above or below, and metacity
  // keeps a panel moved partly off the screen on it.
  ASSERT_TRUE(WaitFor([&] { return Client(board_).x == start.x - 90 && Client(board_).y == start.y; }))
      << Layout();
  EXPECT_TRUE(WaitFor([&] { return PanelsAgainstBoard(); })) << Layout();

  // Activated again later, it places them against where it stands.
  Click("windowactivate --sync " + std::to_string(otherId));
  Click("windowactivate --sync " + std::to_string(board_));
  EXPECT_TRUE(WaitFor([&] { return PanelsAgainstBoard(); })) << Layout();
}

TEST_P(RaceLayoutTest, PanelsFollowAMoveTheWindowManagerMakesRightAfterTheActivation) {
  ASSERT_NE(OtherWindowActive(), 0u) << "xmessage (x11-utils) is not installed";
  const Rect start = Client(board_);
  Click("windowactivate --sync " + std::to_string(board_) + " windowmove " + std::to_string(board_) + " " +
        std::to_string(start.x - 120) + " " + std::to_string(start.y));
  ASSERT_TRUE(WaitFor([&] { return Client(board_).x == start.x - 120; })) << Layout();
  EXPECT_TRUE(WaitFor([&] { return PanelsAgainstBoard(); })) << Layout();
}

class LaunchTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Launch("zindlewick");
  }
  // Skips the intro with a key and returns the start window.
  unsigned long StartWindow() {
    const unsigned long intro = WaitForWindow("Untitled");
    if (!intro) return 0;
    Click("windowactivate --sync " + std::to_string(intro));
    Click("key space");
    unsigned long start = 0;
    WaitFor([&] {
      start = FindWindow("Untitled");
      return start != 0 && start != intro;
    });
    if (start) Click("windowactivate --sync " + std::to_string(start));
    return start;
  }
};

TEST_P(LaunchTest, TheIntroHasNoTitleBar) {
  const unsigned long intro = WaitForWindow("Untitled");
  ASSERT_NE(intro, 0u);
  ExpectNoWindowManagerBoxes(intro, "intro");
  // Only our thin border round the picture: no title bar of our own either.
  const Rect c = Client(intro);
  EXPECT_EQ(c.w, kIntroWidth + 2);
  EXPECT_EQ(c.h, kIntroHeight + 2);
}

TEST_P(LaunchTest, CtrlCommaAtTheStartWindowOpensThePreferences) {
  const unsigned long start = StartWindow();
  ASSERT_NE(start, 0u);
  ExpectNoWindowManagerBoxes(start, "start window");
  Click("key ctrl+comma");
  const unsigned long prefs = WaitForWindow("Preferences");
  ASSERT_NE(prefs, 0u);
  ExpectNoWindowManagerBoxes(prefs, "preferences");
}

TEST_P(LaunchTest, TheHelpItemOpensTheBook) {
  const unsigned long start = StartWindow();
  ASSERT_NE(start, 0u);
  // The Help menu (the start window has no title bar above its menu bar), whose first item is
  // the book's.
  const Rect c = Client(start);
  ASSERT_TRUE(OpenMenu(c.x + 97, c.y + 10));
  Click("key Down Return");
  EXPECT_NE(WaitForWindow("Zindlewick Help"), 0u);
}

TEST_P(LaunchTest, TheStartWindowsCloseBoxEndsTheProgramWithoutAQuestion) {
  const unsigned long start = StartWindow();
  ASSERT_NE(start, 0u);
  // openbox's close key sends the window the close request its close box would.
  Click("key alt+F4");
  int code = -1;
  ASSERT_TRUE(WaitFor([&] { return program_.Ended(&code); })) << "the program asked something";
  EXPECT_EQ(code, 0);
}

// Writes a saved game of week 3 with two races to `file`.
void WriteSavedGame(const std::filesystem::path& file) {
  using namespace zw::Module1;
  ResetToProgramStart();
  InitArrays();
  zw::secopenrecords();
  yername = "Ann";
  teamname = "Ann's Pants";
  money = 250;
  panttype = 1;
  for (zw::Integer i = 1; i <= 25; ++i) {
    compteam(i)->names = "Driver " + std::to_string(i);
    compteam(i)->teamname = "Team " + std::to_string(i);
    compteam(i)->pantstype = 1;
  }
  numraces = 2;
  for (zw::Integer r = 1; r <= numraces; ++r) {
    auto race = std::make_shared<zw::races>();
    race->name = "Race " + std::to_string(r);
    race->length = 500;
    race->numcontests = 3;
    for (zw::Integer c = 1; c <= 3; ++c) race->contestants(c) = c + 3 * r;
    race->cost = 10;
    someraces.Append(race);
  }
  week = 3;
  season = 1;
  finalseason.Append(std::make_shared<zw::seizing>());
  fw::BinaryStream out = fw::BinaryStream::Create(fw::FolderItem(file));
  zw::storage::writegame(out);
  out.Close();
}

class DocumentTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::filesystem::path game = home_ / "week3.pant";
    WriteSavedGame(game);
    Launch("zindlewick", {game.string()});
  }
  // The manager window; its title carries the unsaved mark.
  unsigned long Manager() { return FindWindow("Zindlewick Manager.*"); }
  // A visible window of the program other than `known` (a message dialog has no title of its
  // own), or 0.
  unsigned long OtherWindow(const std::vector<unsigned long>& known) {
    std::stringstream ids(
        Shell("xdotool search --all --onlyvisible --pid " + std::to_string(program_.Pid()) + " --class ."));
    unsigned long id = 0;
    while (ids >> id)
      if (std::find(known.begin(), known.end(), id) == known.end()) return id;
    return 0;
  }
  unsigned long WaitForOtherWindow(const std::vector<unsigned long>& known) {
    unsigned long id = 0;
    WaitFor([&] { return (id = OtherWindow(known)) != 0; });
    return id;
  }
  // Clicks the first row of the manager's race list.
  void PickTheFirstRace(unsigned long manager) {
    const Rect c = Client(manager);
    const int border = (c.w - kManagerWidth) / 2;
    const int x = c.x + border + kRaceRow.first, y = c.bottom() - border - kManagerHeight + kRaceRow.second;
    Click("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }
};

// Guards the fault where the program ran on without a window: the manager closed while the race
// sheet was up, then the sheet's Cancel. The quit question comes; its Cancel brings the manager
// back, and a second close of it, answered "Save", ends the program.
TEST_P(DocumentTest, TheLastWindowGoneByTheSheetsCancelAsksAndACancelLeavesTheManager) {
  unsigned long manager = 0;
  ASSERT_TRUE(WaitFor([&] { return (manager = Manager()) != 0; }, kStartTimeout));
  Click("windowactivate --sync " + std::to_string(manager));
  PickTheFirstRace(manager);
  const unsigned long sheet = WaitForWindow("Untitled");
  ASSERT_NE(sheet, 0u) << "the race sheet did not open";
  Click("windowactivate --sync " + std::to_string(manager) + " key alt+F4");
  ASSERT_TRUE(WaitFor([&] { return Manager() == 0; })) << "the manager did not close";
  Click("windowactivate --sync " + std::to_string(sheet) + " key Escape");  // the sheet's Cancel
  const unsigned long question = WaitForOtherWindow({sheet});
  ASSERT_NE(question, 0u) << "no question before quitting";
  EXPECT_FALSE(program_.Ended());
  Click("windowactivate --sync " + std::to_string(question) + " key Escape");  // its Cancel
  ASSERT_TRUE(WaitFor([&] { return (manager = Manager()) != 0; })) << "no window is left on screen";
  EXPECT_FALSE(program_.Ended());

  // Now the manager is the last window: its close box asks, and "Save" (Return) saves the game
  // into its document and ends the program.
  Click("windowactivate --sync " + std::to_string(manager) + " key alt+F4");
  const unsigned long again = WaitForOtherWindow({manager});
  ASSERT_NE(again, 0u);
  Click("windowactivate --sync " + std::to_string(again) + " key Return");
  int code = -1;
  EXPECT_TRUE(WaitFor([&] { return program_.Ended(&code); })) << "the program runs on";
  EXPECT_EQ(code, 0);
}

// A dark desktop colour scheme and a 12-pt desktop font, as KDE's settings give them to Qt.
TEST_P(DesktopTest, ADarkSchemeAndALargeFontLeaveTextsReadableAndCaptionsWhole) {
  std::filesystem::create_directories(home_ / "config");
  std::ofstream(home_ / "config" / "kdeglobals") << "[General]\nfont=DejaVu Sans,12,-1,5,50,0,0,0,0,0\n"
                                                    "[Colors:Window]\nBackgroundNormal=35,38,41\n"
                                                    "ForegroundNormal=239,240,241\n"
                                                    "[Colors:View]\nBackgroundNormal=27,30,32\n"
                                                    "ForegroundNormal=252,252,252\n"
                                                    "[Colors:Button]\nBackgroundNormal=49,54,59\n"
                                                    "ForegroundNormal=252,252,252\n";
  Launch("desktop_race_scene", {"--captions"}, {"XDG_CURRENT_DESKTOP=KDE", "KDE_SESSION_VERSION=5"});
  ASSERT_TRUE(WaitFor([&] { return Output().find("captions checked") != std::string::npos; }, kStartTimeout));
  EXPECT_EQ(Output().find("clipped"), std::string::npos) << Output();
  const unsigned long score = WaitForWindow("Pants!");
  ASSERT_NE(score, 0u);
  // "Score:", "Combo:", "Maximum:" and their values, below the panel's title bar and above its buttons.
  int back = 0, contrast = 0;
  // Once painted (a window not yet painted reads black).
  WaitFor([&] {
    const std::vector<int> light = Lightness(score, {0, 16, kScoreWidth, 140});
    std::map<int, int> counts;
    for (int l : light) ++counts[l];
    if (counts.empty()) return false;
    back = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
             return a.second < b.second;
           })->first;
    contrast = 0;
    for (int l : light) contrast = std::max(contrast, std::abs(l - back));
    return back > 0;
  });
  EXPECT_GT(contrast, 160) << "background lightness " << back;
}

INSTANTIATE_TEST_SUITE_P(Wm, DesktopTest, ::testing::ValuesIn(kWindowManagers),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Wm, RaceLayoutTest, ::testing::ValuesIn(kWindowManagers),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Wm, LaunchTest, ::testing::ValuesIn(kWindowManagers),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Wm, DocumentTest, ::testing::ValuesIn(kWindowManagers),
                         [](const auto& info) { return info.param; });

}  // namespace
