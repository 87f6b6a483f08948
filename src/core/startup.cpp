// The start-up sequence: plug-ins, document type, App and its menu bar, handlers, race window.
#include "core/startup.h"

#include "board/Window1.h"
#include "core/app.h"
#include "core/media.h"
#include "core/menubar1.h"
#include "framework/base/runtime.h"
#include "framework/ui/application.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/plugins.h"
#include "storage/filetypes1.h"

namespace zw {

// An empty list returns at once without a dialog. Otherwise the text is logged before the modal
// dialog opens, so the log has it while the dialog still waits.
bool CheckPictures() {
  const auto missing = media::MissingPictures();
  if (missing.empty()) return true;
  const std::string message = media::MissingPicturesMessage(missing);
  fw::DebugLog(message);
  fw::MessageDialog d;
  d.SetIcon(fw::DialogIcon::Stop);
  d.SetMessage(message);
  d.SetExplanation("Reinstall Zindlewick to restore its pictures.");
  d.ShowModal();
  return false;
}

// The handlers capture the App by reference, so it must outlive them. Handing on the unique_ptr
// that owns it is harmless, as the App itself stays at the same address.
void ApplicationAddMenuHandlers(class App& app) {
  app.AddMenuHandler("FilePreferences", [&app] { return app._FilePreferences_Action(); });
  app.AddMenuHandler("newgame", [&app] { return app._newgame_Action(); });
  app.AddMenuHandler("opengame", [&app] { return app._opengame_Action(); });
  app.AddMenuHandler("saveas", [&app] { return app._saveas_Action(); });
  app.AddMenuHandler("saveit", [&app] { return app._saveit_Action(); });
  app.AddMenuHandler("FileQuit", [&app] { return app._FileQuit_Action(); });
  app.AddMenuHandler("FileAboutZindlewick", [&app] { return app._FileAboutZindlewick_Action(); });
}

std::unique_ptr<class App> StartUpSequence(const StartUpLog& log) {
  auto step = [&](const char* name) {
    // Calling an empty std::function throws, and the default log is empty, hence the test.
    if (log) log(name);
  };
  step("plug-in controls");
  fw::InitializePlugInControls();
  step("_InitFileTypes");
  FileTypes1::Initialize();
  step("_NewAppInstance");
  auto app = std::make_unique<class App>();
  // Unless something asked for it earlier, the menu bar is built by this call.
  app->SetMenuBar(MenuBar1Instance());
  step("_ApplicationAddMenuHandlers");
  ApplicationAddMenuHandlers(*app);
  step("_MakeDefaultView");
  Window1();
  return app;
}

int StartUpAndRun(const StartUpLog& log) {
  std::unique_ptr<class App> app;
  // The assignment happens only if the whole sequence returns. A step that throws leaves app null,
  // which the test below takes as failure.
  fw::Dispatch([&] { app = StartUpSequence(log); });
  if (!app) {
    // The steps after the failed one are skipped, and the program cannot go on without them.
    fw::ShowPendingExceptionMessage();
    return kStartUpFailedExitCode;
  }
  // app still owns the App here, so it is destroyed only after Run has returned.
  return app->Run();
}

}  // namespace zw
