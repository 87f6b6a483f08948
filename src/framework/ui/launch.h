// The per-user channel through which a second launch hands its document to the running program.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fw {

// A local socket in the user's private runtime folder, reachable by the same user only. The
// running program listens; a later launch connects, sends the document's path and ends.
// Wire format: one request per connection, the absolute path's bytes followed by one NUL byte.
//
// The folder is $XDG_RUNTIME_DIR, or "runtime-<user>" in the temporary folder when that is
// unset or unsuitable; it must be a real folder owned by this user with no access for others
// (it is made so when missing), and the socket's name carries the user id. Both ends check the
// other's credentials; when any check fails nothing is sent and the launch opens the document
// itself.
class InstanceChannel {
 public:
  InstanceChannel();
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The socket's full path for an instance name (as bytes; it need not exist).
  static std::string SocketPath(const std::string& instanceName);
  // True when a program of this user is listening under this name.
  static bool IsRunning(const std::string& instanceName);
  // Sends one path (made absolute) to the running program; true when it was handed over.
  static bool Forward(const std::string& instanceName, const std::string& path);

  // Starts listening (replacing a stale socket, never a live one); every path received goes to
  // `receiver`, from the event loop. False when the socket cannot be made or the folder is not
  // private. Transient failures to accept (no descriptors or memory left) are waited out.
  bool Listen(const std::string& instanceName, std::function<void(const std::string&)> receiver);
  void Stop();
  bool Listening() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A file name made absolute against the working folder and cleaned of "." and "..", kept as
// the system's bytes (a name need not be UTF-8).
std::string AbsolutePath(const std::string& path);

}  // namespace fw
