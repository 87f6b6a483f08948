// Window translucency and the modified mark, through the platform's window calls.
#pragma once

namespace fw {
class Window;
}

namespace zw {

// Sets the window's opacity (0 transparent .. 1 opaque) just before it is shown; other values,
// NaN included, are ignored. A platform failure leaves the window opaque and never stops the
// caller from showing it.
void transpa(fw::Window& window, float alpha);

// Sets (true) or clears (false) the modified mark in the window's title bar.
void SetWindowModified(fw::Window& window, bool modified);

}  // namespace zw
