// The program entry: the run time, the game state, the start-up sequence and the event loop.
#include <memory>

#include "core/app.h"
#include "core/module1.h"
#include "core/startup.h"
#include "framework/base/runtime.h"
#include "framework/ui/application.h"

int main(int argc, char** argv) {
  // The run time makes the window system (X11 under a Wayland session: the game places its
  // panels itself).
  fw::RunTime runtime(argc, argv, "Zindlewick");
  zw::Module1::InitArrays();
  if (!zw::CheckPictures()) return zw::kMissingPicturesExitCode;

  std::unique_ptr<class zw::App> app;
  bool started = false;
  fw::Dispatch([&] {
    app = zw::StartUpSequence();
    started = true;
  });
  // An exception in the sequence skips the rest; the program ends as after a quit.
  if (!started) return 0;
  return app->Run();
}
