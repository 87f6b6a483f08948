// The per-user local socket that forwards a second launch's document to the running program.
#include "framework/ui/launch.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "framework/base/runtime.h"

namespace fw {
namespace {

constexpr int kBacklog = 16;
// No document path is this long (PATH_MAX is 4096); a longer request is dropped.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// Connections still sending at most: each holds a descriptor. Further ones wait in the
// listening queue until one of these ends.
constexpr std::size_t kMaxConnections = 8;
// After accept() failed for want of descriptors or memory, the waiting connections stay queued
// and accepting resumes after this pause.
constexpr int kAcceptRetryMs = 100;

// How often a launch tries again for the start lock another launch holds.
constexpr std::chrono::milliseconds kStartLockPoll{10};

detail::ChannelTimings& Timings() {
  static detail::ChannelTimings timings;
  return timings;
}

// The user both ends must run as: the effective one, which owns what we create.
uid_t ThisUser() { return geteuid(); }

std::string ErrnoText(int error) { return std::strerror(error); }

// A descriptor that closes with its owner.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A notifier is switched off at once (before its descriptor closes) but deleted from the event
// loop, since it may be the one whose signal is running.
struct NotifierDeleter {
  void operator()(QSocketNotifier* notifier) const {
    notifier->setEnabled(false);
    notifier->deleteLater();
  }
};
using Notifier = std::unique_ptr<QSocketNotifier, NotifierDeleter>;

// A timer likewise: stopped at once, deleted from the event loop.
struct TimerDeleter {
  void operator()(QTimer* timer) const {
    timer->stop();
    timer->deleteLater();
  }
};
using Timer = std::unique_ptr<QTimer, TimerDeleter>;

// Why `folder` may not hold the socket; empty when it is a real folder of this user's alone.
std::string FolderFault(const std::string& folder) {
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) return ErrnoText(errno);
  if (S_ISLNK(st.st_mode)) return "it is a link, not a folder";
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != ThisUser()) return "it belongs to user " + std::to_string(st.st_uid);
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) return "other users have access to it";
  return {};
}

std::string UserName() {
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(ThisUser(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name && !std::strchr(found->pw_name, '/'))
    return found->pw_name;
  return std::to_string(ThisUser());
}

// $XDG_RUNTIME_DIR when it is ours alone, else "runtime-<user>" in the temporary folder.
std::string RuntimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/' && FolderFault(xdg).empty()) return xdg;
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/runtime-" + UserName();
}

std::string SocketIn(const std::string& folder, const std::string& instanceName) {
  return folder + "/" + instanceName + "-" + std::to_string(ThisUser()) + ".sock";
}

// True when the runtime folder may hold the socket. The listening side makes it when missing,
// private from the start; a missing folder on the sending side only means nobody listens.
bool UsableFolder(const std::string& folder, bool create) {
  if (create && mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    DebugLog("Open requests cannot be received: \"" + folder + "\" cannot be made (" + ErrnoText(errno) +
             ").");
    return false;
  }
  struct stat st {};
  if (!create && lstat(folder.c_str(), &st) != 0 && errno == ENOENT) return false;
  const std::string fault = FolderFault(folder);
  if (fault.empty()) return true;
  DebugLog("Open requests do not go through \"" + folder + "\": " + fault + ".");
  return false;
}

bool Address(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) {
    DebugLog("Open requests do not go through \"" + path + "\": the name is too long for a socket.");
    return false;
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// The user id of the other end of a connected socket (for a listening one: whoever listened).
bool PeerUser(int fd, uid_t& user) {
  ucred cred{};
  socklen_t length = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
  user = cred.uid;
  return true;
}

// Who answers at a socket's path.
enum class Peer {
  kOurs,     // a program of this user listens
  kForeign,  // a program of another user listens
  kNobody,   // no socket, or nobody listens at it: a stale socket may be replaced
  kBusy,     // the connect failed otherwise (its queue is full, say): someone may listen
};

struct Probe {
  Peer peer = Peer::kNobody;
  Fd fd;          // connected, for kOurs
  int error = 0;  // why the connect failed, for kBusy
};

// Connects to the socket at `address`, waiting at most the i/o wait.
Probe ProbeSocket(const std::string& path, const sockaddr_un& address) {
  Probe probe{Peer::kBusy, Fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), 0};
  if (!probe.fd.Valid()) {
    probe.error = errno;
    return probe;
  }
  const int ms = Timings().ioMs;
  const timeval timeout{ms / 1000, (ms % 1000) * 1000};
  setsockopt(probe.fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
  if (connect(probe.fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    probe.error = errno;
    probe.fd.Reset();
    if (probe.error == ECONNREFUSED || probe.error == ENOENT) probe.peer = Peer::kNobody;
    return probe;
  }
  uid_t peer = 0;
  if (!PeerUser(probe.fd.Get(), peer) || peer != ThisUser()) {
    DebugLog("The program listening at \"" + path + "\" does not run as this user: nothing is sent to it.");
    probe.fd.Reset();
    probe.peer = Peer::kForeign;
    return probe;
  }
  probe.peer = Peer::kOurs;
  return probe;
}

// A connection to the program listening under `instanceName`, or an invalid one unless the
// folder is private and the listener runs as this user.
Fd ConnectToOurs(const std::string& instanceName) {
  const std::string folder = RuntimeFolder();
  if (!UsableFolder(folder, false)) return Fd();
  const std::string path = SocketIn(folder, instanceName);
  sockaddr_un address;
  if (!Address(path, address)) return Fd();
  Probe probe = ProbeSocket(path, address);
  return probe.peer == Peer::kOurs ? std::move(probe.fd) : Fd();
}

// An exclusive lock on a file beside the socket, held while a launch looks for a listener,
// removes a stale socket and binds its own. The file stays: removing it would let a later
// launch lock a new file while an earlier one still holds the old.
class StartLock {
 public:
  explicit StartLock(const std::string& socketPath) {
    const std::string path = socketPath + ".lock";
    fd_ = Fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, S_IRUSR | S_IWUSR));
    if (!fd_.Valid()) {
      DebugLog("Open requests are not received: \"" + path + "\" cannot be opened (" + ErrnoText(errno) +
               ").");
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timings().startLockMs);
    for (;;) {
      if (flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
      }
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        DebugLog("Open requests are not received: \"" + path + "\" cannot be locked (" + ErrnoText(errno) +
                 ").");
        return;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        DebugLog("Open requests are not received: another launch has held \"" + path + "\" for " +
                 std::to_string(Timings().startLockMs) + " ms.");
        return;
      }
      std::this_thread::sleep_for(kStartLockPoll);
    }
  }
  bool Held() const { return held_; }

 private:
  Fd fd_;
  bool held_ = false;
};

bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
  if (ec) return path;
  return absolute.lexically_normal().native();
}

struct InstanceChannel::Impl {
  struct Connection {
    Fd fd;
    Notifier notifier;  // declared after fd: switched off before the descriptor closes
    Timer deadline;     // drops the connection when its request is not in by then
    std::string buffer;
  };

  Fd listener;
  Notifier acceptNotifier;
  bool acceptStalled = false;
  std::map<std::uint64_t, Connection> connections;
  std::uint64_t nextConnection = 0;
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  std::function<void(const std::string&)> receiver;

  void AcceptWaiting();
  void Adopt(Fd fd);
  void Read(std::uint64_t id);
  void Expire(std::uint64_t id);
  bool Bind(const std::string& path, const sockaddr_un& address,
            std::function<void(const std::string&)> receiver);
  void Forget(std::map<std::uint64_t, Connection>::iterator connection);
  void ResumeAccepting();
  void Close();
};

void InstanceChannel::Impl::AcceptWaiting() {
  while (listener.Valid()) {
    if (connections.size() >= kMaxConnections) {
      acceptNotifier->setEnabled(false);
      return;
    }
    Fd connection(accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (connection.Valid()) {
      acceptStalled = false;
      Adopt(std::move(connection));
      continue;
    }
    const int error = errno;
    if (error == EAGAIN) return;
    // The connection that failed is gone; the next may be fine.
    if (error == EINTR || error == ECONNABORTED || error == EPROTO) continue;
    if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
      // Out of descriptors or memory for now: the connections wait in the queue.
      if (!acceptStalled) DebugLog("Open requests wait: accepting one failed (" + ErrnoText(error) + ").");
      acceptStalled = true;
      acceptNotifier->setEnabled(false);
      QTimer::singleShot(kAcceptRetryMs, acceptNotifier.get(), [this, stalled = acceptNotifier.get()] {
        if (acceptNotifier.get() != stalled) return;  // stopped meanwhile
        acceptNotifier->setEnabled(true);
        AcceptWaiting();
      });
      return;
    }
    DebugLog("Open requests are no longer received: accepting one failed (" + ErrnoText(error) + ").");
    Close();
    return;
  }
}

void InstanceChannel::Impl::Adopt(Fd fd) {
  uid_t peer = 0;
  if (!PeerUser(fd.Get(), peer) || peer != ThisUser()) {
    DebugLog("An open request from another user was refused.");
    return;
  }
  const std::uint64_t id = nextConnection++;
  Connection& connection = connections[id];
  connection.fd = std::move(fd);
  connection.notifier.reset(new QSocketNotifier(connection.fd.Get(), QSocketNotifier::Read));
  QObject::connect(connection.notifier.get(), &QSocketNotifier::activated, connection.notifier.get(),
                   [this, id] { Read(id); });
  // A client that connects and sends nothing, or a byte now and then, would hold its slot for
  // as long as it likes: the request has a deadline from the accept on.
  connection.deadline.reset(new QTimer);
  connection.deadline->setSingleShot(true);
  QObject::connect(connection.deadline.get(), &QTimer::timeout, connection.deadline.get(),
                   [this, id] { Expire(id); });
  connection.deadline->start(Timings().requestMs);
}

void InstanceChannel::Impl::Expire(std::uint64_t id) {
  const auto it = connections.find(id);
  if (it == connections.end()) return;
  DebugLog("An open request was dropped: it was not sent whole within " +
           std::to_string(Timings().requestMs) + " ms of its connection.");
  Forget(it);
}

void InstanceChannel::Impl::Read(std::uint64_t id) {
  const auto it = connections.find(id);
  if (it == connections.end()) return;
  Connection& connection = it->second;
  char chunk[4096];
  for (;;) {
    const ssize_t n = recv(connection.fd.Get(), chunk, sizeof(chunk), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      if (!connection.buffer.empty()) DebugLog("An unfinished open request was dropped.");
      Forget(it);
      return;
    }
    connection.buffer.append(chunk, static_cast<std::size_t>(n));
    const std::size_t end = connection.buffer.find('\0');
    if (end != std::string::npos) {
      // One request per connection: whatever follows it is dropped with the connection.
      std::string request = connection.buffer.substr(0, end);
      if (end + 1 < connection.buffer.size())
        DebugLog("Further open requests on one connection were dropped.");
      Forget(it);
      if (!request.empty() && receiver) receiver(request);
      return;
    }
    if (connection.buffer.size() > kMaxRequestBytes) {
      DebugLog("An open request longer than " + std::to_string(kMaxRequestBytes) + " bytes was dropped.");
      Forget(it);
      return;
    }
  }
}

void InstanceChannel::Impl::Forget(std::map<std::uint64_t, Connection>::iterator connection) {
  connections.erase(connection);
  ResumeAccepting();
}

void InstanceChannel::Impl::ResumeAccepting() {
  // After a stall, the retry timer resumes.
  if (acceptNotifier && !acceptStalled && connections.size() < kMaxConnections)
    acceptNotifier->setEnabled(true);
}

void InstanceChannel::Impl::Close() {
  connections.clear();
  acceptNotifier.reset();
  if (!listener.Valid()) return;
  // Only our own socket file goes: a later program may have put its own in its place.
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode) unlink(path.c_str());
  listener.Reset();
}

InstanceChannel::InstanceChannel() : impl_(std::make_unique<Impl>()) {}

InstanceChannel::~InstanceChannel() { Stop(); }

std::string InstanceChannel::SocketPath(const std::string& instanceName) {
  return SocketIn(RuntimeFolder(), instanceName);
}

bool InstanceChannel::IsRunning(const std::string& instanceName) {
  return ConnectToOurs(instanceName).Valid();
}

namespace {

// The request that names `document`, ended by its NUL; empty when no request can name it.
std::string RequestFor(const std::string& document) {
  if (document.empty() || document.find('\0') != std::string::npos) return {};
  std::string message = AbsolutePath(document);
  if (message.size() >= kMaxRequestBytes) return {};
  message.push_back('\0');
  return message;
}

}  // namespace

bool InstanceChannel::Forward(const std::string& instanceName, const std::string& path) {
  const std::string message = RequestFor(path);
  if (message.empty()) return false;
  const Fd fd = ConnectToOurs(instanceName);
  return fd.Valid() && SendAll(fd.Get(), message);
}

InstanceChannel::Outcome InstanceChannel::Start(const std::string& instanceName, const std::string& document,
                                                std::function<void(const std::string&)> receiver) {
  Stop();
  const std::string folder = RuntimeFolder();
  if (!UsableFolder(folder, true)) return Outcome::kAlone;
  const std::string path = SocketIn(folder, instanceName);
  sockaddr_un address;
  if (!Address(path, address)) return Outcome::kAlone;
  const StartLock lock(path);
  if (!lock.Held()) return Outcome::kAlone;
  const Probe probe = ProbeSocket(path, address);
  switch (probe.peer) {
    case Peer::kOurs: {
      const std::string message = RequestFor(document);
      if (message.empty()) {
        DebugLog("Open requests go to the program already listening at \"" + path + "\".");
        return Outcome::kAlone;
      }
      return SendAll(probe.fd.Get(), message) ? Outcome::kForwarded : Outcome::kAlone;
    }
    case Peer::kBusy:
      // A full queue times the connect out: the program there is alive, and its socket stays.
      DebugLog("The program at \"" + path + "\" does not answer (" + ErrnoText(probe.error) +
               "): its socket is left as it is.");
      return Outcome::kAlone;
    case Peer::kForeign:
    case Peer::kNobody:
      break;
  }
  return impl_->Bind(path, address, std::move(receiver)) ? Outcome::kListening : Outcome::kAlone;
}

bool InstanceChannel::Listen(const std::string& instanceName,
                             std::function<void(const std::string&)> receiver) {
  return Start(instanceName, std::string(), std::move(receiver)) == Outcome::kListening;
}

// Binds and listens at `path`, in place of a socket nobody listens at. The caller holds the
// start lock.
bool InstanceChannel::Impl::Bind(const std::string& path, const sockaddr_un& address,
                                 std::function<void(const std::string&)> receiver) {
  struct stat st {};
  // Left by a program that ended without removing it; the folder is ours alone.
  if (lstat(path.c_str(), &st) == 0) unlink(path.c_str());
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  const auto fail = [&](const std::string& step) {
    DebugLog("Cannot listen for open requests at \"" + path + "\": " + step + " failed (" + ErrnoText(errno) +
             ").");
    return false;
  };
  if (!fd.Valid()) return fail("socket");
  if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) return fail("bind");
  if (chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || listen(fd.Get(), kBacklog) != 0 ||
      lstat(path.c_str(), &st) != 0) {
    const bool result = fail("listen");
    unlink(path.c_str());
    return result;
  }
  listener = std::move(fd);
  this->path = path;
  device = st.st_dev;
  inode = st.st_ino;
  this->receiver = std::move(receiver);
  acceptStalled = false;
  acceptNotifier.reset(new QSocketNotifier(listener.Get(), QSocketNotifier::Read));
  QObject::connect(acceptNotifier.get(), &QSocketNotifier::activated, acceptNotifier.get(),
                   [this] { AcceptWaiting(); });
  return true;
}

void InstanceChannel::Stop() {
  if (impl_) impl_->Close();
}

bool InstanceChannel::Listening() const { return impl_->listener.Valid(); }

detail::ChannelTimings detail::SetChannelTimings(const ChannelTimings& timings) {
  return std::exchange(Timings(), timings);
}

}  // namespace fw
