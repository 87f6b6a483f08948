// The program entry: the command line, the run time, the game state, the start-up sequence and
// the event loop.
#include "core/module1.h"
#include "core/startup.h"
#include "core/version.h"
#include "framework/ui/application.h"
#include "storage/filetypes1.h"

int main(int argc, char** argv) {
  const fw::CommandLineSyntax syntax{zw::kVersion, "Run a racing team of motorised pants.", "file",
                                     "A saved game (.pant) to open; a game already running opens it."};
  // The run time makes the window system (X11 under a Wayland session: the game places its
  // panels itself), unless the command line asked only for the help or the version.
  fw::RunTime runtime(argc, argv, "Zindlewick", syntax);
  if (const auto answered = runtime.Answered()) return *answered;
  runtime.SetDesktopEntry(zw::kReverseDomainId);
  zw::Module1::InitArrays();
  if (!zw::CheckPictures()) return zw::kMissingPicturesExitCode;
  return zw::StartUpAndRun();
}
