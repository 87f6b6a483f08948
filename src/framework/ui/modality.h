// Inside the framework: the count of running modal loops, the hooks that run around them, and
// what windows tell the application.
#pragma once

class QEventLoop;

namespace fw::detail {

// Called around every nested loop the framework runs (modal windows, dialogs). When the last
// one ends, held open requests are delivered.
void EnterModalLoop(QEventLoop* loop);
void LeaveModalLoop(QEventLoop* loop);
int ModalDepth();
// Ends every modal loop (quitting).
void ExitAllModalLoops();
// True once the application has begun to quit; modal shows return at once.
bool QuitRequested();
// A shown window (not a floating panel) has closed or hidden: the application checks at the
// next turn of the event loop whether any window is left.
void WindowWentAway();

}  // namespace fw::detail
