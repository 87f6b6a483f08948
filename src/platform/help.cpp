// Help registration: main bundle, its URL, the file reference, then the help book.
#include "platform/help.h"

#include <string>

#include "framework/base/runtime.h"
#include "os/carbon.h"

namespace zw {

void registerhelp() {
  os::CFBundleRef bundle = os::CFBundleGetMainBundle();
  if (bundle == nullptr) {
    fw::DebugLog("Help was not successfully registered. (-1)");
    return;
  }
  os::CFURLRef url = os::CFBundleCopyBundleURL(bundle);
  if (url == nullptr) {
    fw::DebugLog("Help was not successfully registered. (-2)");
    return;
  }
  os::FSRef ref{};
  if (os::CFURLGetFSRef(url, &ref) == 0) {
    fw::DebugLog("Help was not successfully registered. (-3)");
  } else {
    const os::OSStatus status = os::AHRegisterHelpBook(&ref);
    if (status != os::noErr)
      fw::DebugLog("Help was not successfully registered. (OS error " + std::to_string(status) + ").");
  }
  // The URL was copied for this call; the main bundle is not ours to release.
  os::CFRelease(url);
}

}  // namespace zw
