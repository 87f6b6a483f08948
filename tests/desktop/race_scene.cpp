// The race layout on a real display, for the desktop tests: the game's own start-up, a new
// game, then the first race of the week on the board with its panels, as "Race!" shows it.
// It reports the board's gestures on standard output, one line each, and with "--captions"
// first the captions that the Preferences dialog's bounds cut off.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>

#include "board/Window1.h"
#include "core/app.h"
#include "core/league.h"
#include "core/module1.h"
#include "core/startup.h"
#include "framework/base/runtime.h"
#include "framework/ui/application.h"
#include "storage/filetypes1.h"
#include "storage/prefwin.h"
#include "support/captions.h"

int main(int argc, char** argv) {
  fw::RunTime runtime(argc, argv, "Zindlewick");
  runtime.SetDesktopEntry(zw::kReverseDomainId);
  zw::Module1::InitArrays();
  if (!zw::CheckPictures()) return 1;
  std::unique_ptr<class zw::App> app;
  fw::Dispatch([&] {
    app = zw::StartUpSequence();
    app->SetInstanceName("");
    app->openstuff();
    zw::secopenrecords();
    app->newteams();
    app->newgamestuff();
    zw::Module1::yername = "Tester";
    zw::Module1::currace = 1;
    zw::Window1().setupvals();
    zw::Window1().Show();
  });
  if (!app) return 1;
  if (argc > 1 && std::string(argv[1]) == "--captions") {
    fw::Dispatch([] {
      for (const std::string& c : zwtest::ClippedCaptions(zw::prefwin()))
        std::printf("clipped %s\n", c.c_str());
      zw::prefwin().Close();
    });
    std::printf("captions checked\n");
    std::fflush(stdout);
  }
  // The gesture as the board sees it: a drag that starts, and the cell and direction of its
  // release.
  bool dragging = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* board = fw::Existing<class zw::Window1>();
    if (!board) return;
    if (board->draggon && !dragging) std::printf("drag\n");
    if (!board->draggon && dragging)
      std::printf("release column=%d row=%d direction=%d\n", static_cast<int>(board->ecks),
                  static_cast<int>(board->why), static_cast<int>(board->direction));
    dragging = board->draggon;
    std::fflush(stdout);
  });
  watch.start(5);
  return QApplication::exec();
}
