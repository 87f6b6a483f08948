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

  // What a launch did with the channel.
  enum class Outcome {
    kForwarded,  // its document went to the running program
    kListening,  // no program listened: this one does now
    kAlone,      // neither: another program listens, does not answer, or the folder is unsafe
  };
  // A launch's one step, under a lock that other launches of this user wait for (a few
  // seconds at most): hands `document` (when not empty) to a running program, or else starts
  // listening as Listen does. Two launches at once after a crash thus never both listen.
  Outcome Start(const std::string& instanceName, const std::string& document,
                std::function<void(const std::string&)> receiver);
  // Starts listening, replacing a socket only when nobody listens there (never one that is
  // busy); every path received goes to `receiver`, from the event loop. False when the socket
  // cannot be made or the folder is not private. Transient failures to accept (no descriptors
  // or memory left) are waited out; a connection that has not sent a whole request within the
  // request wait of its accept is dropped.
  bool Listen(const std::string& instanceName, std::function<void(const std::string&)> receiver);
  void Stop();
  bool Listening() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace detail {

// The channel's waits in milliseconds; tests shorten them.
struct ChannelTimings {
  int ioMs = 2000;         // a launch's connect and send
  int requestMs = 2000;    // from a connection's accept until its whole request is in
  int startLockMs = 5000;  // a launch waiting for another launch's start
};
// Sets the waits of later connections and launches; gives the ones before.
ChannelTimings SetChannelTimings(const ChannelTimings& timings);

}  // namespace detail

// A file name made absolute against the working folder and cleaned of "." and "..", kept as
// the system's bytes (a name need not be UTF-8).
std::string AbsolutePath(const std::string& path);

}  // namespace fw
