// The game brought to one screen for measuring: the program's own start-up, then the steps a
// player takes (the intro skipped, a new game, a race) done in code. Prints "ready" once the
// screen is up, then idles in the event loop until it is killed.
//   zw_scene manager   the weekly manager window
//   zw_scene race      the race window of a race just entered, left alone
//   zw_scene watched   watched races of the week, one after another
//   zw_scene settled   one watched race, left open once it is settled
// Every scene deals its game from one fixed seed, so that screenshots of two builds compare.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "board/Window1.h"
#include "core/app.h"
#include "core/module1.h"
#include "core/startup.h"
#include "framework/base/runtime.h"
#include "framework/ui/application.h"
#include "hub/Window2.h"
#include "hub/infowin.h"
#include "hub/initalwin.h"
#include "hub/lilwin.h"
#include "hub/setupplayerwin.h"
#include "panels/showracewin.h"

namespace {

namespace Module1 = zw::Module1;

constexpr int kStepMs = 50;
// A watched race this long runs until a board is spent, its longest course.
constexpr zw::Integer kLongRace = 1000000;

template <class W>
bool Showing() {
  const W* w = fw::Existing<W>();
  return w != nullptr && !w->Closed() && w->Visible();
}

void Ready() {
  std::printf("ready\n");
  std::fflush(stdout);
}

// Runs a step that opens a modal loop from a fresh event, so that the step timer, which Qt does
// not fire inside its own handler, keeps running in that loop.
void Later(std::function<void()> step) {
  QTimer::singleShot(0, [step] { fw::Dispatch(step); });
}

// One step towards the scene, run every kStepMs (also inside modal loops).
void Step(const std::string& scene, QTimer& steps) {
  // A fixed seed, so that two builds deal the same game and show the same screens.
  static bool seeded = false;
  if (!seeded && Module1::duh) {
    seeded = true;
    Module1::duh->Seed(7);
    fw::SeedShuffle(7);
  }
  if (Showing<class zw::Window2>()) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(zw::Window2().Handle(), &key);
    return;
  }
  if (Showing<class zw::setupplayerwin>()) {
    auto& d = zw::setupplayerwin();
    d.EditField1.SetText("Ann Lee");
    d.EditField2.SetText("Lee Racing");
    d.PushButton1.Push();
    return;
  }
  if (Showing<class zw::initalwin>()) {
    Later([] { zw::initalwin().PushButton1.Push(); });
    return;
  }
  // Entering a race closes the manager.
  if (scene == "race" && Showing<class zw::Window1>()) {
    steps.stop();
    Ready();
    return;
  }
  if (!Showing<class zw::infowin>()) return;
  if (scene == "manager") {
    steps.stop();
    Ready();
    return;
  }
  if (scene == "race") {
    if (Showing<class zw::lilwin>()) {
      Later([] { zw::lilwin().PushButton1.Push(); });
      return;
    }
    zw::infowin().ListBox1.CellClick(0, 0, 10, 8);
    return;
  }
  if (scene == "settled") {
    static bool begun = false;
    if (auto* w = fw::Existing<class zw::showracewin>(); w && !w->Closed() && w->blamp) {
      steps.stop();
      Ready();
      return;
    }
    if (begun) return;
    begun = true;
    Module1::currace = 1;
    Module1::horace = 2;
    Later([] {
      zw::showracewin().setupvals();
      zw::showracewin().updateshowracewin();
      zw::showracewin().ShowModal();
    });
    return;
  }
  if (scene == "watched") {
    // Watched races of the week, one after another: each settled one is closed and another
    // begins, so the spell is spent watching.
    static bool first = true, pending = false;
    if (auto* w = fw::Existing<class zw::showracewin>(); w && !w->Closed()) {
      pending = false;
      if (w->blamp) w->Close();
      return;
    }
    if (pending) return;
    pending = true;
    if (first) QTimer::singleShot(500, [] { Ready(); });
    first = false;
    Module1::currace = 1;
    Module1::horace = 2;
    fw::Deref(Module1::someraces(Module1::horace)).length = kLongRace;
    Later([] {
      zw::showracewin().setupvals();
      zw::showracewin().updateshowracewin();
      zw::showracewin().ShowModal();
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scene = argc > 1 ? argv[1] : "manager";
  if (scene != "manager" && scene != "race" && scene != "watched" && scene != "settled") {
    std::fprintf(stderr, "usage: zw_scene manager|race|watched|settled\n");
    return 2;
  }
  int qtArgc = 1;
  fw::RunTime runtime(qtArgc, argv, "Zindlewick");
  Module1::InitArrays();
  if (!zw::CheckPictures()) return zw::kMissingPicturesExitCode;
  std::unique_ptr<class zw::App> app;
  fw::Dispatch([&] { app = zw::StartUpSequence(); });
  if (!app) return 1;
  QTimer steps;
  QObject::connect(&steps, &QTimer::timeout, [&] { fw::Dispatch([&] { Step(scene, steps); }); });
  steps.start(kStepMs);
  return app->Run();
}
