// Window translucency (looked up by name at every call) and the modified mark (linked).
#include "platform/window_services.h"

#include "framework/base/runtime.h"
#include "framework/ui/window.h"
#include "os/carbon.h"
#include "os/registry.h"

namespace zw {

void transpa(fw::Window& window, float alpha) {
  if (!(alpha >= 0.0f && alpha <= 1.0f)) return;
  try {
    auto* setWindowAlpha = os::Lookup<decltype(os::SetWindowAlpha)>("Carbon.Framework", "SetWindowAlpha");
    setWindowAlpha(window.Handle(), alpha);
    // The framework applies its remembered opacity when it shows the window: keep them equal.
    window.SetOpacity(alpha);
  } catch (const std::exception& e) {
    // Translucency is decoration: the window stays opaque and is still shown. Said once a run.
    static bool said = false;
    if (!said) {
      said = true;
      fw::DebugLog(std::string("Window translucency is not available: ") + e.what());
    }
  }
}

void SetWindowModified(fw::Window& window, bool modified) {
  os::SetWindowModified(window.Handle(), modified ? 1 : 0);
}

}  // namespace zw
