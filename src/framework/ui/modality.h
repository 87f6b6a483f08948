// Inside the framework: the count of running modal loops and the hooks that run around them.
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

}  // namespace fw::detail
