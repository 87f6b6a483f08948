// What the framework tells an X11 window manager beyond the hints Qt sets itself.
#pragma once

class QWidget;

namespace fw::detail {

// Keeps a window about to be mapped off the task bar and the pager. Qt adds its own states to
// these when it maps the window; the window manager drops them when the window is unmapped, so
// this is done before every show.
void KeepOffTaskBar(QWidget* top);

// Marks the window as starting normal, not iconic. Qt leaves the iconic start state it set for
// a minimise after the window manager has restored the window, and a window manager that is
// restarted reads it again and hides the window.
void ResetIconicStart(QWidget* top);

}  // namespace fw::detail
