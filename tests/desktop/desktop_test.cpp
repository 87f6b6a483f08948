// The windows on a real X11 desktop: the program under Xvfb with openbox, its frames read
// through the X server (xprop, xwininfo, xdotool). Skipped when Xvfb or openbox is missing.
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
constexpr int kScoreHeight = 188, kStatusWidth = 727, kCompHeight = 200;
constexpr int kCompGap = 30;
constexpr int kIntroWidth = 640, kIntroHeight = 200;
constexpr int kManagerWidth = 475, kManagerHeight = 399;
// A point in the first row of the manager's race list, in its content.
constexpr std::pair<int, int> kRaceRow = {120, 224};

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

// One X server with openbox for the whole suite, on a display the server picks itself.
class Desktop {
 public:
  static Desktop& Get() {
    static Desktop desktop;
    return desktop;
  }
  // Xvfb and openbox are installed; only their absence skips the tests.
  bool Installed() const { return installed_; }
  bool Available() const { return available_; }
  const std::string& Why() const { return why_; }
  std::string Display() const { return ":" + std::to_string(display_); }

 private:
  Desktop() {
    if (!OnPath("Xvfb") || !OnPath("openbox")) {
      why_ = "Xvfb or openbox is not installed";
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
    if (!server_.Start({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
                       nullptr, fds[1]))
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
    if (!wm_.Start({"openbox", "--sm-disable"}, {"DISPLAY=" + Display()})) return;
    available_ = WaitFor(
        [] { return Shell("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
        kStartTimeout);
    if (!available_) why_ = "openbox did not start";
  }

  Child server_;
  Child wm_;
  int display_ = -1;
  bool installed_ = false;
  bool available_ = false;
  std::string why_;
};

// The program under test, with its own settings and runtime folders.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Desktop::Get().Installed()) GTEST_SKIP() << Desktop::Get().Why();
    ASSERT_TRUE(Desktop::Get().Available()) << Desktop::Get().Why();
    home_ = std::filesystem::temp_directory_path() /
            ("zw-desktop-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

  // Starts a program of the build tree's bin folder (this test's own folder).
  void Launch(const std::string& name, const std::vector<std::string>& arguments = {}) {
    const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::vector<std::string> env = {"DISPLAY=" + Desktop::Get().Display(),
                                          "QT_QPA_PLATFORM=xcb",
                                          "ZW_AUDIO_OUTPUT=null",
                                          "HOME=" + home_.string(),
                                          "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                                          "XDG_RUNTIME_DIR=" + (home_ / "runtime").string()};
    std::vector<std::string> argv = {(bin / name).string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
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
    WaitFor([&] { return FrameExtents(id).size() == 4; });
    EXPECT_EQ(FrameExtents(id), (std::vector<long>{0, 0, 0, 0})) << title;
  }
  // The board's content: the bottom of the client window, inside whatever border of equal
  // width the client draws round it (its title bar and menu bar stand above it).
  static Rect BoardContent(unsigned long board) {
    const Rect c = Client(board);
    const int border = (c.w - kBoardWidth) / 2;
    return {c.x + border, c.bottom() - border - kBoardHeight, kBoardWidth, kBoardHeight};
  }

  static void Click(const std::string& args) { Shell("xdotool " + args); }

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
    if (!other_.Start({"xmessage", "-geometry", "+1100+900", "other"},
                      {"DISPLAY=" + Desktop::Get().Display()}))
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

TEST_F(RaceLayoutTest, NoPanelFrameOverlapsTheBoardContent) {
  const Rect board = BoardContent(board_);
  for (unsigned long panel : {score_, status_, comp_}) EXPECT_FALSE(Frame(panel).Overlaps(board)) << Layout();
  // The status panel sits directly under the board.
  EXPECT_EQ(Frame(status_).y, board.bottom()) << Layout();
}

TEST_F(RaceLayoutTest, EveryRaceWindowShowsNoBoxOfTheWindowManager) {
  ExpectNoWindowManagerBoxes(board_, "board");
  ExpectNoWindowManagerBoxes(score_, "score panel");
  ExpectNoWindowManagerBoxes(status_, "status panel");
  ExpectNoWindowManagerBoxes(comp_, "board viewer");
}

// Regression: the status panel's title bar lay over the lowest strip of row 7 and took the press.
TEST_F(RaceLayoutTest, APressAndDragOnRowSevenMovesACoinAndNoWindow) {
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
TEST_F(RaceLayoutTest, PanelsStandAgainstTheBoardAfterItHasMovedAndIsActivatedAgain) {
  // Another program takes the activation, so that the press on the board's title bar activates it.
  const unsigned long otherId = OtherWindowActive();
  ASSERT_NE(otherId, 0u) << "xmessage (x11-utils) is not installed";

  const Rect start = Client(board_);
  const int x = start.x + 200, y = start.y + 8;  // on the board's title bar
  Click("mousemove " + std::to_string(x) + " " + std::to_string(y));
  Click("mousedown 1");
  for (int step = 1; step <= 6; ++step) {
    Click("mousemove " + std::to_string(x - 15 * step) + " " + std::to_string(y + 10 * step));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  Click("mouseup 1");
  ASSERT_TRUE(WaitFor([&] { return Client(board_).x == start.x - 90 && Client(board_).y == start.y + 60; }))
      << Layout();
  EXPECT_TRUE(WaitFor([&] { return PanelsAgainstBoard(); })) << Layout();

  // Activated again later, it places them against where it stands.
  Click("windowactivate --sync " + std::to_string(otherId));
  Click("windowactivate --sync " + std::to_string(board_));
  EXPECT_TRUE(WaitFor([&] { return PanelsAgainstBoard(); })) << Layout();
}

TEST_F(RaceLayoutTest, PanelsFollowAMoveTheWindowManagerMakesRightAfterTheActivation) {
  ASSERT_NE(OtherWindowActive(), 0u) << "xmessage (x11-utils) is not installed";
  const Rect start = Client(board_);
  Click("windowactivate --sync " + std::to_string(board_) + " windowmove " + std::to_string(board_) + " " +
        std::to_string(start.x - 120) + " " + std::to_string(start.y - 80));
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

TEST_F(LaunchTest, TheIntroHasNoTitleBar) {
  const unsigned long intro = WaitForWindow("Untitled");
  ASSERT_NE(intro, 0u);
  ExpectNoWindowManagerBoxes(intro, "intro");
  // Only our thin border round the picture: no title bar of our own either.
  const Rect c = Client(intro);
  EXPECT_EQ(c.w, kIntroWidth + 2);
  EXPECT_EQ(c.h, kIntroHeight + 2);
}

TEST_F(LaunchTest, CtrlCommaAtTheStartWindowOpensThePreferences) {
  const unsigned long start = StartWindow();
  ASSERT_NE(start, 0u);
  ExpectNoWindowManagerBoxes(start, "start window");
  Click("key ctrl+comma");
  const unsigned long prefs = WaitForWindow("Preferences");
  ASSERT_NE(prefs, 0u);
  ExpectNoWindowManagerBoxes(prefs, "preferences");
}

TEST_F(LaunchTest, TheHelpItemOpensTheBook) {
  const unsigned long start = StartWindow();
  ASSERT_NE(start, 0u);
  // The File menu, then along the bar to Help, whose first item is the book's.
  const Rect c = Client(start);
  Click("mousemove " + std::to_string(c.x + 12) + " " + std::to_string(c.y + 10) + " click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Click("key Right");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Click("key Right");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Click("key Return");
  EXPECT_NE(WaitForWindow("Zindlewick Help"), 0u);
}

TEST_F(LaunchTest, TheStartWindowsCloseBoxEndsTheProgramWithoutAQuestion) {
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
TEST_F(DocumentTest, TheLastWindowGoneByTheSheetsCancelAsksAndACancelLeavesTheManager) {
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

}  // namespace
