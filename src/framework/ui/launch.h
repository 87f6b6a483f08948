// The per-user channel through which a second launch hands its document to the running program.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fw {

// A local socket in the user's runtime folder, reachable by the same user only. The running
// program listens; a later launch connects, sends the document's path and ends.
class InstanceChannel {
 public:
  InstanceChannel();
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The socket's full path for an instance name.
  static std::string SocketPath(const std::string& instanceName);
  // True when a program is listening under this name.
  static bool IsRunning(const std::string& instanceName);
  // Sends one path (made absolute) to the running program; true when it was handed over.
  static bool Forward(const std::string& instanceName, const std::string& path);

  // Starts listening (replacing a stale socket); every path received goes to `receiver`,
  // from the event loop. False when the socket cannot be made.
  bool Listen(const std::string& instanceName, std::function<void(const std::string&)> receiver);
  void Stop();
  bool Listening() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
