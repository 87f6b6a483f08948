// Another user, for the tests that need permissions to bind: as root, a test acts as this user.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace zwtest {

// A user (and group) id that is not ours.
inline constexpr uid_t kOtherUser = 4242;

inline bool IsRoot() { return geteuid() == 0; }

// While it lives, a process running as root acts as kOtherUser (its effective user and group);
// otherwise it changes nothing. Failing to become root again would leave the tests as someone
// else: that ends the run.
class ActingAsOtherUser {
 public:
  ActingAsOtherUser() : root_(IsRoot()) {
    acting_ = root_ && setegid(kOtherUser) == 0 && seteuid(kOtherUser) == 0;
  }
  ~ActingAsOtherUser() {
    if (root_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  }
  ActingAsOtherUser(const ActingAsOtherUser&) = delete;
  ActingAsOtherUser& operator=(const ActingAsOtherUser&) = delete;
  // True when permissions now bind: not root, or acting as the other user.
  bool Bound() const { return !root_ || acting_; }

 private:
  bool root_;
  bool acting_ = false;
};

}  // namespace zwtest
