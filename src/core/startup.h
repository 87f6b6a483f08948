// The program's start-up sequence, step by step, between the run time and the event loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zw {

class App;

// Called with each step's name as the step begins (tests read the order).
using StartUpLog = std::function<void(const std::string& step)>;

// Checks that every picture can be had; otherwise tells the player which numbers are missing
// and returns false (the program then ends with exit code 1).
bool CheckPictures();

// The start-up sequence proper: the plug-in controls, the document type, the App object with
// MenuBar1, the seven menu handlers and the hidden race window. Returns the App; an exception
// leaves it to the caller (the steps not yet run are skipped).
std::unique_ptr<class App> StartUpSequence(const StartUpLog& log = {});

// Runs the start-up sequence through the dispatch boundary and then the event loop; returns the
// program's exit code. When a step fails, its message is shown at once (the loop never runs)
// and the code is kStartUpFailedExitCode.
int StartUpAndRun(const StartUpLog& log = {});

// Registers the seven menu handlers, in their table's order.
void ApplicationAddMenuHandlers(class App& app);

// The exit code a missing picture ends the program with.
inline constexpr int kMissingPicturesExitCode = 1;
// The exit code a failed start-up sequence ends the program with.
inline constexpr int kStartUpFailedExitCode = 2;

}  // namespace zw
