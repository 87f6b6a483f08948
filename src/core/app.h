// The application object App: launch events, menu commands and the services windows call.
#pragma once

#include <string>

#include "core/module1.h"
#include "framework/base/files.h"
#include "framework/ui/application.h"
#include "framework/ui/window.h"

namespace zw {

// The one application object. Windows reach the league, storage and platform operations
// through it; the framework raises the launch events and menu commands on it.
class App : public fw::Application {
 public:
  App();

  // Launch events. OpenDocument also arrives while the program runs.
  void OpenDocument(const fw::FolderItem& item) override;
  void NewDocument() override;

  // The last window went away by code: the quit command runs with its question; a player who
  // cancels it is back at the manager window with the game.
  void LastWindowClosed() override;

  // Menu commands, registered by item name; true from the quit handler keeps the program running.
  virtual bool _FilePreferences_Action();
  virtual bool _newgame_Action();
  virtual bool _opengame_Action();
  virtual bool _saveas_Action();
  virtual bool _saveit_Action();
  virtual bool _FileQuit_Action();
  virtual bool _FileAboutZindlewick_Action();

  // Platform helpers: opacity 0..1 (other values ignored), the modified mark, the help book.
  virtual void transpa(fw::Window& w, float alpha);
  virtual void SetWindowModified(fw::Window& w, bool modified);
  virtual void registerhelp();

  // League operations over Module1, drawing from Module1.duh.
  virtual void newteams();
  virtual std::string definenames();
  virtual std::string definelastname();
  virtual std::string defineteamnames();
  virtual void newrace();
  virtual std::string defineracename();
  virtual void endraces();
  virtual void diffpayout(Integer r);
  virtual void randomwinners(Integer r);
  virtual void buysomebetterpants(Integer i);
  virtual void newgamestuff();

  // Saved games and preferences.
  virtual void openprefs();
  virtual void saveprefs();
  virtual void setvolume();
  virtual void savegame();
  virtual void openagame();
  virtual void alreadysavedgame();

  // The launch set-up: shared objects and settings, then the records and the intro.
  virtual void openstuff();
  virtual void secopen();
};

// The registered application object; never creates one (nil-object exception when none).
class App& App();

}  // namespace zw
