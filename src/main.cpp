// The program entry: the run time, the game state, the start-up sequence and the event loop.
#include "core/module1.h"
#include "core/startup.h"
#include "framework/ui/application.h"

int main(int argc, char** argv) {
  // The run time makes the window system (X11 under a Wayland session: the game places its
  // panels itself).
  fw::RunTime runtime(argc, argv, "Zindlewick");
  zw::Module1::InitArrays();
  if (!zw::CheckPictures()) return zw::kMissingPicturesExitCode;
  return zw::StartUpAndRun();
}
