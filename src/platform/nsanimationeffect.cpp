// The poof through the Cocoa stand-ins: once-only start-up, a fresh autorelease pool per call.
#include "platform/nsanimationeffect.h"

#include "os/cfstring_value.h"
#include "os/cocoa.h"
#include "os/registry.h"

namespace zw::NSAnimationEffect {
namespace {

struct State {
  bool started = false;
  void* pool = nullptr;
};
State& Module() {
  static State state;
  return state;
}

template <auto& F>
auto* Cocoa(const char* name) {
  return os::Lookup<std::remove_reference_t<decltype(F)>>(os::kCocoaFramework, name);
}

// Sends the message `selector` to receiver through `send`; the selector's name string lives
// until the message has been sent.
void* Send(decltype(&os::objc_msgSend) send, void* receiver, const char* selector) {
  auto* selectorFromString = Cocoa<os::NSSelectorFromString>("NSSelectorFromString");
  os::CFStringValue name(selector);
  return send(receiver, selectorFromString(name.Get()));
}

}  // namespace

void ShowPoof(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  ShowEffect(os::NSAnimationEffectPoof, x, y, width, height);
}

void ShowEffect(std::int32_t effect, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height) {
  State& state = Module();
  try {
    if (!state.started) {
      state.started = true;
      Cocoa<os::NSApplicationLoad>("NSApplicationLoad")();
    }
    ReleaseNSAutoreleasePool(state.pool);
    state.pool = nullptr;
    state.pool = NewAutoreleasePool();
    auto* show = Cocoa<os::NSShowAnimationEffect>("NSShowAnimationEffect");
    const float screenX = static_cast<float>(x);
    const float screenY = static_cast<float>(static_cast<std::int64_t>(os::MainScreenHeight()) - y);
    show(static_cast<std::uint32_t>(effect), os::NSPoint{screenX, screenY},
         os::NSSize{static_cast<float>(width), static_cast<float>(height)}, nullptr, nullptr, nullptr);
  } catch (const fw::FunctionNotFoundException&) {
    // A missing platform function means no poof, and nothing more.
  } catch (const std::exception& e) {
    // The poof is decoration: nothing it does may stop the move that called it.
    fw::DebugLog(std::string("The poof was not shown: ") + e.what());
  } catch (...) {
    fw::DebugLog("The poof was not shown.");
  }
}

void* NewAutoreleasePool() {
  auto* send = Cocoa<os::objc_msgSend>("objc_msgSend");
  auto* classFromString = Cocoa<os::NSClassFromString>("NSClassFromString");
  void* poolClass = nullptr;
  {
    os::CFStringValue name("NSAutoreleasePool");
    poolClass = classFromString(name.Get());
  }
  void* allocated = Send(send, poolClass, "alloc");
  return Send(Cocoa<os::objc_msgSend>("objc_msgSend"), allocated, "init");
}

void ReleaseNSAutoreleasePool(void* pool) {
  if (pool == nullptr) return;
  Send(Cocoa<os::objc_msgSend>("objc_msgSend"), pool, "release");
}

void ResetState() { Module() = State{}; }

void* CurrentPool() { return Module().pool; }

}  // namespace zw::NSAnimationEffect
