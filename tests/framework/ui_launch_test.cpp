// Tests of the per-user channel that forwards a second launch's document to the running program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "framework/ui/application.h"
#include "framework/ui/launch.h"
#include "framework/ui/modality.h"
#include "support/other_user.h"

namespace {

using testing::HasSubstr;

// The tests that hand folders or sockets to another user run as root.
using zwtest::IsRoot;
using zwtest::kOtherUser;

template <class F>
bool PumpUntil(F done, int turns = 2000) {
  for (int i = 0; i < turns && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return done();
}

// Like PumpUntil, but sleeping until the next event (a ticking timer bounds each wait), for
// work that the channel resumes from a timer.
template <class F>
bool WaitUntil(F done, int ticks = 100) {
  QTimer tick;
  tick.start(50);
  for (int i = 0; i < ticks && !done(); ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

std::string UniqueName(const char* what) {
  return std::string("fwtest-") + what + "-" + std::to_string(getpid());
}

std::string UserName() {
  const passwd* entry = getpwuid(geteuid());
  return entry ? entry->pw_name : std::to_string(geteuid());
}

// Sets or removes an environment variable for one test, putting it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A fresh folder removed with everything in it (QTemporaryDir cannot remove a name that is not
// UTF-8).
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path().native() + "/zw-launch-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The temporary folder of one test, with XDG_RUNTIME_DIR unset: the runtime folder is then
// "runtime-<user>" inside it.
class ScopedTemp {
 public:
  ScopedTemp() : tmp_("TMPDIR", dir_.Path().c_str()), xdg_("XDG_RUNTIME_DIR", nullptr) {}
  const std::string& Path() const { return dir_.Path(); }
  std::string RuntimeFolder() const { return Path() + "/runtime-" + UserName(); }

 private:
  TempFolder dir_;
  ScopedEnv tmp_;
  ScopedEnv xdg_;
};

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof(address.sun_path) - 1));
  return address;
}

// A raw client connected to the socket at `path`, or -1.
int ConnectTo(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = AddressOf(path);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A listener of someone else's at `path`: as root it listens as kOtherUser, so that the peer
// credentials name that user.
class ForeignListener {
 public:
  explicit ForeignListener(const std::string& path)
      : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    const sockaddr_un address = AddressOf(path);
    bound_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    zwtest::ActingAsOtherUser user;
    if (!user.Bound() || listen(fd_, 8) != 0) bound_ = false;
  }
  ~ForeignListener() { close(fd_); }
  bool Listening() const { return bound_; }
  // Every byte sent to it so far, over every connection it was offered.
  std::string Received() {
    std::string got;
    for (int c; (c = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0; close(c)) {
      char chunk[256];
      for (ssize_t n; (n = recv(c, chunk, sizeof(chunk), 0)) > 0;)
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
  }
  // True when nobody connected at all.
  bool Untouched() {
    const int c = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK);
    if (c >= 0) close(c);
    return c < 0;
  }

 private:
  int fd_;
  bool bound_ = false;
};

// Shorter waits of the channel for one test.
class ScopedTimings {
 public:
  explicit ScopedTimings(fw::detail::ChannelTimings timings) : old_(fw::detail::SetChannelTimings(timings)) {}
  ~ScopedTimings() { fw::detail::SetChannelTimings(old_); }

 private:
  fw::detail::ChannelTimings old_;
};

// A socket file at `path` that nobody listens at, as a crashed program leaves it.
bool PlantStaleSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = AddressOf(path);
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return bound;
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool ClosedByPeer(int fd) {
  char c;
  const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN);
}

class Receiver : public fw::Application {
 public:
  void NewDocument() override {
    ++newDocuments;
    if (quitOnEvent) Quit(0);
  }
  void OpenDocument(const fw::FolderItem& item) override {
    opened.push_back(item.NativePath());
    if (quitOnEvent) Quit(0);
  }
  bool quitOnEvent = false;
  int newDocuments = 0;
  std::vector<std::string> opened;
};

TEST(LaunchTest, ASecondLaunchHandsItsDocumentToTheRunningProgram) {
  Receiver running;
  running.SetInstanceName(UniqueName("forward"));
  ASSERT_TRUE(running.Launch({}));  // the first launch: plain, and now listening
  ASSERT_TRUE(running.ListeningForOpenRequests());
  ASSERT_TRUE(PumpUntil([&] { return running.newDocuments == 1; }));

  // The second launch's side, in the same process: it forwards and ends its launch.
  EXPECT_TRUE(fw::InstanceChannel::Forward(running.InstanceName(), "/home/p/My Games/save é 1.pant"));
  EXPECT_TRUE(PumpUntil([&] { return running.opened.size() == 1; }));
  EXPECT_EQ(running.opened[0], "/home/p/My Games/save é 1.pant");
  EXPECT_EQ(running.newDocuments, 1);
}

TEST(LaunchTest, ALaunchWithADocumentForwardsInsteadOfStarting) {
  Receiver running;
  running.SetInstanceName(UniqueName("second"));
  ASSERT_TRUE(running.Launch({}));
  {
    // A second application object cannot exist beside the first; the launch logic is the
    // channel's: a running program answers, so the document goes there.
    EXPECT_TRUE(fw::InstanceChannel::IsRunning(running.InstanceName()));
    EXPECT_TRUE(fw::InstanceChannel::Forward(running.InstanceName(), "/tmp/a.pant"));
  }
  EXPECT_TRUE(PumpUntil([&] { return running.opened.size() == 1; }));
}

TEST(LaunchTest, NothingListeningMeansNoForward) {
  const std::string name = UniqueName("nobody");
  EXPECT_FALSE(fw::InstanceChannel::IsRunning(name));
  EXPECT_FALSE(fw::InstanceChannel::Forward(name, "/tmp/a.pant"));
}

TEST(LaunchTest, TheSocketIsTheUsersAloneInAPrivateFolderAndNamedWithTheUserId) {
  ScopedTemp temp;
  fw::InstanceChannel channel;
  const std::string name = UniqueName("mode");
  ASSERT_TRUE(channel.Listen(name, [](const std::string&) {}));
  const std::string path = fw::InstanceChannel::SocketPath(name);
  EXPECT_EQ(path, temp.RuntimeFolder() + "/" + name + "-" + std::to_string(geteuid()) + ".sock");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u);
  EXPECT_EQ(st.st_uid, geteuid());
  ASSERT_EQ(lstat(temp.RuntimeFolder().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, geteuid());
  // Stopping removes the socket.
  channel.Stop();
  EXPECT_NE(lstat(path.c_str(), &st), 0);
}

// Guards: a name is a row of bytes ending at NUL; newlines and bytes that are not UTF-8 pass.
TEST(LaunchTest, AnyPathPassesAsItsBytes) {
  fw::InstanceChannel channel;
  const std::string name = UniqueName("bytes");
  std::vector<std::string> got;
  ASSERT_TRUE(channel.Listen(name, [&](const std::string& p) { got.push_back(p); }));
  const std::vector<std::string> paths = {"/tmp/two\nlines.pant", "/tmp/bad\xff\xfe.pant", "/tmp/\r\n\n.pant",
                                          "/tmp/ Zoë's\tpants .pant",
                                          "/tmp/" + std::string(3000, 'x') + ".pant"};
  for (const std::string& p : paths) EXPECT_TRUE(fw::InstanceChannel::Forward(name, p)) << p;
  EXPECT_TRUE(PumpUntil([&] { return got.size() == paths.size(); }));
  EXPECT_EQ(got, paths);
}

TEST(LaunchTest, OneRequestPerConnectionAndAnOverlongSenderIsCutOff) {
  fw::InstanceChannel channel;
  const std::string name = UniqueName("frames");
  std::vector<std::string> got;
  ASSERT_TRUE(channel.Listen(name, [&](const std::string& p) { got.push_back(p); }));
  testing::internal::CaptureStderr();
  const int burst = ConnectTo(fw::InstanceChannel::SocketPath(name));
  ASSERT_GE(burst, 0);
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "/r" + std::to_string(i) + ".pant" + '\0';
  ASSERT_EQ(send(burst, twenty.data(), twenty.size(), MSG_NOSIGNAL), static_cast<ssize_t>(twenty.size()));
  const int overlong = ConnectTo(fw::InstanceChannel::SocketPath(name));
  ASSERT_GE(overlong, 0);
  const std::string endless(70 * 1024, 'x');  // no NUL: never a request
  send(overlong, endless.data(), endless.size(), MSG_NOSIGNAL);
  // The channel closes both connections.
  EXPECT_TRUE(PumpUntil([&] { return ClosedByPeer(burst) && ClosedByPeer(overlong); }));
  close(burst);
  close(overlong);
  PumpUntil([] { return false; }, 50);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(got, (std::vector<std::string>{"/r0.pant"}));
  EXPECT_THAT(log, HasSubstr("Further open requests on one connection were dropped."));
  EXPECT_THAT(log, HasSubstr("An open request longer than 65536 bytes was dropped."));
  EXPECT_TRUE(channel.Listening());
}

TEST(LaunchTest, ConnectionsBeyondAFewWaitTheirTurn) {
  fw::InstanceChannel channel;
  const std::string name = UniqueName("idle");
  std::vector<std::string> got;
  ASSERT_TRUE(channel.Listen(name, [&](const std::string& p) { got.push_back(p); }));
  std::vector<int> idle;
  for (int i = 0; i < 8; ++i) idle.push_back(ConnectTo(fw::InstanceChannel::SocketPath(name)));
  const int waiting = ConnectTo(fw::InstanceChannel::SocketPath(name));
  ASSERT_GE(waiting, 0);
  ASSERT_EQ(send(waiting, "/a.pant", 8, MSG_NOSIGNAL), 8);
  PumpUntil([] { return false; }, 50);
  EXPECT_TRUE(got.empty());  // eight connections that send nothing hold the channel
  close(std::exchange(idle[0], -1));
  EXPECT_TRUE(PumpUntil([&] { return got.size() == 1; }));
  for (int fd : idle)
    if (fd >= 0) close(fd);
  close(waiting);
  EXPECT_TRUE(fw::InstanceChannel::Forward(name, "/b.pant"));
  EXPECT_TRUE(PumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got, (std::vector<std::string>{"/a.pant", "/b.pant"}));
}

// Guards the fault where clients that connect and send nothing, or a byte now and then, held
// every slot for as long as they liked, and later launches' documents never arrived.
TEST(LaunchTest, AConnectionWithoutAWholeRequestSoonAfterItsAcceptIsDropped) {
  ScopedTimings timings({.requestMs = 100});
  fw::InstanceChannel channel;
  const std::string name = UniqueName("slow");
  std::vector<std::string> got;
  ASSERT_TRUE(channel.Listen(name, [&](const std::string& p) { got.push_back(p); }));
  testing::internal::CaptureStderr();
  std::vector<int> idle;
  for (int i = 0; i < 7; ++i) idle.push_back(ConnectTo(fw::InstanceChannel::SocketPath(name)));
  const int trickle = ConnectTo(fw::InstanceChannel::SocketPath(name));
  ASSERT_GE(trickle, 0);
  // The trickling client sends a byte now and then, and still loses its slot.
  QTimer trickling;
  QObject::connect(&trickling, &QTimer::timeout, [&] { send(trickle, "/", 1, MSG_NOSIGNAL | MSG_DONTWAIT); });
  trickling.start(20);
  PumpUntil([] { return false; }, 50);  // all eight are accepted
  EXPECT_TRUE(fw::InstanceChannel::Forward(name, "/a.pant"));
  EXPECT_TRUE(WaitUntil([&] { return !got.empty(); }, 400));
  trickling.stop();
  EXPECT_EQ(got, (std::vector<std::string>{"/a.pant"}));
  // On a loaded machine a connection may be accepted late; its own deadline still drops it.
  const auto allClosed = [&] {
    return std::all_of(idle.begin(), idle.end(), ClosedByPeer) && ClosedByPeer(trickle);
  };
  EXPECT_TRUE(WaitUntil(allClosed, 40));
  for (int fd : idle) close(fd);
  close(trickle);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(
      log, HasSubstr("An open request was dropped: it was not sent whole within 100 ms of its connection."));
  EXPECT_TRUE(channel.Listening());
}

// Guards the fault where a launch whose connect timed out on a full queue took the live socket
// for a stale one, removed it and listened in its place: two games ran.
TEST(LaunchTest, ALaunchFacingAFullQueueLeavesTheLiveSocketAlone) {
  ScopedTimings timings({.ioMs = 100});
  fw::InstanceChannel channel;
  const std::string name = UniqueName("queue");
  std::vector<std::string> got;
  ASSERT_TRUE(channel.Listen(name, [&](const std::string& p) { got.push_back(p); }));
  const std::string path = fw::InstanceChannel::SocketPath(name);
  const ino_t inode = InodeOf(path);
  // Nothing is accepted until the events are run: the connections fill the listening queue.
  std::vector<int> held;
  bool full = false;
  while (!full && held.size() < 100) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
      held.push_back(fd);
    } else {
      full = errno == EAGAIN;
      close(fd);
    }
  }
  ASSERT_TRUE(full);
  testing::internal::CaptureStderr();
  {
    fw::InstanceChannel second;
    EXPECT_FALSE(second.Listen(name, [](const std::string&) {}));
    EXPECT_EQ(second.Start(name, "/b.pant", [](const std::string&) {}), fw::InstanceChannel::Outcome::kAlone);
    EXPECT_FALSE(second.Listening());
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log,
              HasSubstr("does not answer (Resource temporarily unavailable): its socket is left as it is."));
  EXPECT_EQ(InodeOf(path), inode);
  for (int fd : held) close(fd);
  PumpUntil([] { return false; }, 200);  // the closed connections leave the queue
  EXPECT_TRUE(fw::InstanceChannel::Forward(name, "/c.pant"));
  EXPECT_TRUE(PumpUntil([&] { return got.size() == 1; }));
  EXPECT_EQ(got, (std::vector<std::string>{"/c.pant"}));
}

// Guards two launches at once after a crash both removing the stale socket and listening: one
// holding the start lock keeps the other's hands off the socket.
TEST(LaunchTest, ALaunchLeavesTheSocketToAnotherHoldingTheStartLock) {
  ScopedTemp temp;
  ScopedTimings timings({.startLockMs = 100});
  ASSERT_EQ(mkdir(temp.RuntimeFolder().c_str(), 0700), 0);
  const std::string name = UniqueName("lock");
  const std::string path = fw::InstanceChannel::SocketPath(name);
  ASSERT_TRUE(PlantStaleSocket(path));
  const ino_t stale = InodeOf(path);
  const int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  fw::InstanceChannel channel;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(channel.Listen(name, [](const std::string&) {}));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("another launch has held"));
  EXPECT_EQ(InodeOf(path), stale);
  EXPECT_FALSE(fw::InstanceChannel::IsRunning(name));
  close(lock);
  EXPECT_TRUE(channel.Listen(name, [](const std::string&) {}));
  EXPECT_TRUE(fw::InstanceChannel::IsRunning(name));
}

// The child half of the next test: one launch with a document. It prints what it did and, when
// it listens, what it was asked to open.
TEST(ConcurrentLaunch, Child) {
  const char* name = std::getenv("ZW_LAUNCH_CHILD");
  if (!name) GTEST_SKIP() << "run by TwoFirstLaunchesAtOnceStartOneGame";
  const char* tmp = std::getenv("TMPDIR");
  ASSERT_NE(tmp, nullptr);
  const std::string go = std::string(tmp) + "/go";
  for (int i = 0; i < 5000 && access(go.c_str(), F_OK) != 0; ++i) usleep(1000);
  Receiver launch;
  launch.SetInstanceName(name);
  const std::string document = "/" + std::to_string(getpid()) + ".pant";
  if (!launch.Launch({document})) {
    std::printf("forwarded\n");
    return;
  }
  ASSERT_TRUE(launch.ListeningForOpenRequests());
  WaitUntil([&] { return launch.opened.size() == 2; });
  std::printf("listening:%zu\n", launch.opened.size());
}

// Guards two launches at once after a crash both removing the stale socket and listening.
TEST(ConcurrentLaunch, TwoFirstLaunchesAtOnceStartOneGame) {
  ScopedTemp temp;
  ASSERT_EQ(mkdir(temp.RuntimeFolder().c_str(), 0700), 0);
  const std::string name = UniqueName("twice");
  ASSERT_TRUE(PlantStaleSocket(fw::InstanceChannel::SocketPath(name)));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ZW_LAUNCH_CHILD", QString::fromStdString(name));
  QProcess children[2];
  for (QProcess& child : children) {
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ConcurrentLaunch.Child"});
    ASSERT_TRUE(child.waitForStarted(10000));
  }
  std::ofstream(temp.Path() + "/go") << "go";
  QStringList outcomes;
  for (QProcess& child : children) {
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    for (const QString& line : out.split('\n'))
      if (line == "forwarded" || line.startsWith("listening:")) outcomes << line;
  }
  outcomes.sort();
  EXPECT_EQ(outcomes, (QStringList{"forwarded", "listening:2"}));
}

TEST(LaunchTest, RequestsWaitingDuringAModalLoopAreFew) {
  Receiver running;
  running.SetInstanceName(UniqueName("bound"));
  ASSERT_TRUE(running.Launch({}));
  ASSERT_TRUE(PumpUntil([&] { return running.newDocuments == 1; }));
  testing::internal::CaptureStderr();
  fw::detail::EnterModalLoop(nullptr);  // as a dialog would
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(fw::InstanceChannel::Forward(running.InstanceName(), "/r" + std::to_string(i) + ".pant"));
  PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(running.opened.empty());
  fw::detail::LeaveModalLoop(nullptr);
  PumpUntil([] { return false; }, 200);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(running.opened, (std::vector<std::string>{"/r0.pant", "/r1.pant", "/r2.pant", "/r3.pant"}));
  EXPECT_THAT(log, HasSubstr("The request to open \"/r9.pant\" was dropped: 4 are waiting already."));
}

// The descriptor table of this process filled up to a lowered limit, while it lives.
class DescriptorsExhausted {
 public:
  DescriptorsExhausted() {
    getrlimit(RLIMIT_NOFILE, &old_);
    rlimit low = old_;
    low.rlim_cur = std::min<rlim_t>(old_.rlim_cur, 1024);
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fillers_.push_back(fd);
    full_ = errno == EMFILE;
  }
  ~DescriptorsExhausted() {
    for (int fd : fillers_) close(fd);
    setrlimit(RLIMIT_NOFILE, &old_);
  }
  bool Full() const { return full_; }

 private:
  rlimit old_{};
  std::vector<int> fillers_;
  bool full_ = false;
};

// Guards: one accept() that fails for want of descriptors must not end forwarding for good.
TEST(LaunchTest, ListeningGoesOnWhenAcceptRunsOutOfDescriptors) {
  fw::InstanceChannel channel;
  const std::string name = UniqueName("emfile");
  std::vector<std::string> got;
  ASSERT_TRUE(channel.Listen(name, [&](const std::string& p) { got.push_back(p); }));
  // One request first: the undefined-behaviour sanitizer then knows the types it checks, as it
  // needs a pipe to learn them and none can be made while the table is full.
  ASSERT_TRUE(fw::InstanceChannel::Forward(name, "/0.pant"));
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 1; }));
  got.clear();
  const std::string path = fw::InstanceChannel::SocketPath(name);
  const sockaddr_un address = AddressOf(path);
  const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  testing::internal::CaptureStderr();
  {
    DescriptorsExhausted table;
    ASSERT_TRUE(table.Full());
    ASSERT_EQ(connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const char request[] = "/a.pant";
    ASSERT_EQ(send(client, request, sizeof(request), MSG_NOSIGNAL), static_cast<ssize_t>(sizeof(request)));
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(channel.Listening());
    EXPECT_TRUE(got.empty());
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("Open requests wait: accepting one failed (Too many open files)."));
  // With descriptors free again, the waiting request arrives and later ones too.
  EXPECT_TRUE(WaitUntil([&] { return got.size() == 1; }));
  close(client);
  EXPECT_TRUE(channel.Listening());
  EXPECT_TRUE(fw::InstanceChannel::Forward(name, "/b.pant"));
  EXPECT_TRUE(WaitUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got, (std::vector<std::string>{"/a.pant", "/b.pant"}));
}

struct SquatCase {
  const char* what;
  bool otherOwner;  // the folder belongs to another user (root only)
  mode_t mode;
  bool link;  // the runtime folder is a link to the other user's folder
  friend void PrintTo(const SquatCase& c, std::ostream* os) { *os << c.what; }
};

class SquattedFolderTest : public testing::TestWithParam<SquatCase> {};

// Guards: another user who made our runtime folder first never receives our path.
TEST_P(SquattedFolderTest, NothingIsSentAndTheLaunchOpensTheFileItself) {
  const SquatCase c = GetParam();
  if ((c.otherOwner || c.link) && !IsRoot()) GTEST_SKIP() << "handing a folder to another user needs root";
  ScopedTemp temp;
  const std::string folder = temp.RuntimeFolder();
  const std::string real = c.link ? temp.Path() + "/elsewhere" : folder;
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(chmod(real.c_str(), c.mode), 0);
  if (c.otherOwner) {
    ASSERT_EQ(chown(real.c_str(), kOtherUser, kOtherUser), 0);
  }
  if (c.link) {
    ASSERT_EQ(symlink(real.c_str(), folder.c_str()), 0);
  }

  const std::string name = UniqueName("squat");
  ForeignListener squatter(fw::InstanceChannel::SocketPath(name));
  ASSERT_TRUE(squatter.Listening());
  EXPECT_FALSE(fw::InstanceChannel::IsRunning(name));
  EXPECT_FALSE(fw::InstanceChannel::Forward(name, "/home/p/secret.pant"));
  EXPECT_TRUE(squatter.Untouched());

  Receiver launch;
  launch.SetInstanceName(name);
  EXPECT_TRUE(launch.Launch({"/home/p/secret.pant"}));
  EXPECT_TRUE(PumpUntil([&] { return launch.opened.size() == 1; }));
  EXPECT_EQ(launch.opened, (std::vector<std::string>{"/home/p/secret.pant"}));
  EXPECT_FALSE(launch.ListeningForOpenRequests());
  EXPECT_TRUE(squatter.Untouched());
}

INSTANTIATE_TEST_SUITE_P(Cases, SquattedFolderTest,
                         testing::Values(SquatCase{"OtherUsersFolder", true, 0700, false},
                                         SquatCase{"OpenToEveryone", false, 0777, false},
                                         SquatCase{"OpenToTheGroup", false, 0750, false},
                                         SquatCase{"LinkToOtherUsersFolder", true, 0700, true}),
                         [](const testing::TestParamInfo<SquatCase>& info) { return info.param.what; });

// Guards: a runtime folder named by XDG_RUNTIME_DIR that is not ours is passed over.
TEST(LaunchTest, AnUnsuitableXdgRuntimeFolderIsPassedOver) {
  if (!IsRoot()) GTEST_SKIP() << "handing a folder to another user needs root";
  ScopedTemp temp;
  const std::string foreign = temp.Path() + "/xdg";
  ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
  ASSERT_EQ(chown(foreign.c_str(), kOtherUser, kOtherUser), 0);
  ScopedEnv xdg("XDG_RUNTIME_DIR", foreign.c_str());
  const std::string name = UniqueName("xdg");
  ForeignListener squatter(foreign + "/" + name + "-" + std::to_string(geteuid()) + ".sock");
  ASSERT_TRUE(squatter.Listening());

  fw::InstanceChannel channel;
  std::vector<std::string> got;
  ASSERT_TRUE(channel.Listen(name, [&](const std::string& p) { got.push_back(p); }));
  EXPECT_EQ(fw::InstanceChannel::SocketPath(name).rfind(temp.RuntimeFolder() + "/", 0), 0u);
  EXPECT_TRUE(fw::InstanceChannel::Forward(name, "/a.pant"));
  EXPECT_TRUE(PumpUntil([&] { return got.size() == 1; }));
  EXPECT_TRUE(squatter.Untouched());
}

// Guards: a listener running as someone else gets not one byte, and the launch goes on alone.
TEST(LaunchTest, AListenerOfAnotherUserGetsNothing) {
  if (!IsRoot()) GTEST_SKIP() << "listening as another user needs root";
  ScopedTemp temp;
  ASSERT_EQ(mkdir(temp.RuntimeFolder().c_str(), 0700), 0);
  const std::string name = UniqueName("peer");
  auto foreign = std::make_unique<ForeignListener>(fw::InstanceChannel::SocketPath(name));
  ASSERT_TRUE(foreign->Listening());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fw::InstanceChannel::IsRunning(name));
  EXPECT_FALSE(fw::InstanceChannel::Forward(name, "/home/p/secret.pant"));
  EXPECT_EQ(foreign->Received(), "");

  // The launch opens its file itself and listens in the foreign socket's place.
  Receiver launch;
  launch.SetInstanceName(name);
  EXPECT_TRUE(launch.Launch({"/home/p/secret.pant"}));
  EXPECT_TRUE(PumpUntil([&] { return launch.opened.size() == 1; }));
  EXPECT_TRUE(launch.ListeningForOpenRequests());
  EXPECT_EQ(foreign->Received(), "");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("does not run as this user: nothing is sent to it."));
  foreign.reset();
  EXPECT_TRUE(fw::InstanceChannel::Forward(name, "/b.pant"));
  EXPECT_TRUE(PumpUntil([&] { return launch.opened.size() == 2; }));
}

// Guards: a name from the command line keeps its bytes, though they are not UTF-8.
TEST(LaunchTest, ANameThatIsNotUtf8ArrivesFromTheCommandLineAsItsBytes) {
  TempFolder dir;
  const std::string bad = dir.Path() + "/bad\xff\xfe.pant";
  std::ofstream(bad) << "x";
  std::string program = "zindlewick";
  std::string argument = bad;
  char* argv[] = {program.data(), argument.data(), nullptr};
  int argc = 2;
  fw::RunTime runtime(argc, argv, QCoreApplication::applicationName().toStdString());
  Receiver app;
  app.SetInstanceName(UniqueName("argv"));
  app.quitOnEvent = true;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.newDocuments, 0);
  EXPECT_EQ(app.opened, (std::vector<std::string>{bad}));
}

// The program's command line: a name after "--" is a document though it begins with '-'; help
// and version are answered without starting; an unknown option ends the run with code 2.
TEST(LaunchTest, TheProgramsCommandLineOpensItsDocumentOrAnswersWithoutStarting) {
  const fw::CommandLineSyntax syntax{"9.8", "Plays a game.", "file", "A game to open."};
  struct Case {
    std::vector<std::string> arguments;
    std::optional<int> answered;
    std::vector<std::string> opened;
  };
  const std::string cwd = std::filesystem::current_path().native();
  const std::vector<Case> cases = {
      {{"--", "-week 3.pant"}, std::nullopt, {cwd + "/-week 3.pant"}},
      {{"a.pant", "b.pant"}, std::nullopt, {cwd + "/a.pant"}},
      {{"--version"}, 0, {}},
      {{"--bogus", "a.pant"}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    std::vector<std::string> storage = c.arguments;
    storage.insert(storage.begin(), "zindlewick");
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    fw::RunTime runtime(argc, argv.data(), QCoreApplication::applicationName().toStdString(), syntax);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(runtime.Answered(), c.answered);
    if (c.answered) continue;  // nothing started
    Receiver app;
    app.SetInstanceName(UniqueName("cmdline"));
    app.quitOnEvent = true;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.opened, c.opened);
  }
}

TEST(LaunchTest, ARelativeNameIsMadeAbsoluteAsItsBytes) {
  const std::string cwd = std::filesystem::current_path().native();
  EXPECT_EQ(fw::AbsolutePath("a/../bad\xff.pant"), cwd + "/bad\xff.pant");
  EXPECT_EQ(fw::AbsolutePath("/x/./y//z.pant"), "/x/y/z.pant");
}

}  // namespace
