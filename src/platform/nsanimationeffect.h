// The poof: the platform's puff-of-smoke effect at a point of the screen, reached through
// Cocoa functions looked up by name. It never raises into its caller.
#pragma once

#include <cstdint>

namespace zw::NSAnimationEffect {

// Plays the poof centred on (x, y), screen pixels with y measured down from the top of the
// main screen; width and height 0 give the effect's own size.
void ShowPoof(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
// Plays effect number `effect` (10 is the poof) the same way.
void ShowEffect(std::int32_t effect, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
// A new autorelease pool (alloc, then init, through objc_msgSend).
void* NewAutoreleasePool();
// Releases a pool; nothing for null.
void ReleaseNSAutoreleasePool(void* pool);

// Puts the once-per-run start-up flag and the kept pool back to their state at program start
// (the pool is forgotten, not released). For tests.
void ResetState();
// The pool kept from the last call, or null.
void* CurrentPool();

}  // namespace zw::NSAnimationEffect
