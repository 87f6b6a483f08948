// Stand-ins for the Cocoa functions the poof needs: start-up, the animation effect, and a
// minimal message send for autorelease pools.
#pragma once

#include <cstdint>

#include "os/corefoundation.h"

namespace os {

struct NSPoint {
  float x;
  float y;
};
struct NSSize {
  float width;
  float height;
};

using id = void*;
using Class = void*;
using SEL = void*;

inline constexpr std::uint32_t NSAnimationEffectDisappearingItemDefault = 0;
inline constexpr std::uint32_t NSAnimationEffectPoof = 10;

// Prepares the animation; true when it is ready.
Boolean NSApplicationLoad();
// Plays an effect centred on `centre`, in screen coordinates with the origin at the bottom left
// of the main screen; a zero size means the effect's own size. Returns at once.
void NSShowAnimationEffect(std::uint32_t effect, NSPoint centre, NSSize size, id delegate, SEL didEndSelector,
                           void* contextInfo);
// Sends a message without arguments: "alloc" to the NSAutoreleasePool class, "init" and
// "release" to a pool. Messages to null, and unknown messages, give null.
id objc_msgSend(id receiver, SEL selector);
Class NSClassFromString(CFStringRef name);
SEL NSSelectorFromString(CFStringRef name);

// What the stand-ins did, for tests.
struct CocoaCounters {
  int applicationLoads = 0;
  int effects = 0;    // NSShowAnimationEffect calls
  int livePools = 0;  // pools made and not released
  std::uint32_t lastEffect = 0;
  NSPoint lastCentre{0, 0};
  NSSize lastSize{0, 0};
};
CocoaCounters CocoaCount();

// The height of the main screen in pixels, the base of the bottom-left coordinates.
int MainScreenHeight();

}  // namespace os
