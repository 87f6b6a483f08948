// App's storage side: Save As, Save, Open, Quit, the open-document event and the preferences.
#include <exception>
#include <optional>
#include <string>

#include "board/Window1.h"
#include "core/app.h"
#include "core/league.h"
#include "core/media.h"
#include "core/module1.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "framework/ui/dialogs.h"
#include "hub/infowin.h"
#include "hub/initalwin.h"
#include "hub/lilwin.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "storage/filetypes1.h"
#include "storage/preferences.h"
#include "storage/savedgame.h"

namespace zw {

namespace {

constexpr const char* kUnsavedExplanation = "You haven't saved, and your Pants will be lost!";

// The dialogs' filter: the string form of the saved-game document type.
fw::DialogFileType DocumentFilter() {
  const fw::FileType& type = fw::Deref(FileTypes1::zwick());
  return fw::DialogFileType{type.Name(), type.Extensions()};
}

// The user's documents folder; the first volume when the system names none.
fw::FolderItem InitialFolder() {
  const fw::FolderItem documents = fw::DocumentsFolder();
  return documents.Path().empty() ? fw::Volume(0) : documents;
}

// An exception's text as a sentence for the player: a capital first letter and a full stop.
std::string Sentence(std::string text) {
  if (text.empty()) return text;
  if (text.front() >= 'a' && text.front() <= 'z') text.front() = static_cast<char>(text.front() - 'a' + 'A');
  if (text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
  return text;
}

// A notice with an OK button: what went wrong and why.
void ShowProblem(const std::string& message, const std::string& explanation) {
  fw::MessageDialog d;
  d.SetIcon(fw::DialogIcon::Stop);
  d.SetMessage(message);
  d.SetExplanation(explanation);
  d.ShowModal();
}

// The write step of Save and Save As. The new document goes to a temporary file that replaces
// the old one only when it is complete; a failure is shown and leaves the game unsaved.
bool WriteGameTo(const fw::FolderItem& file) {
  const bool existed = file.Exists();
  try {
    fw::BinaryStream out = fw::BinaryStream::Create(file);
    storage::writegame(out);
    out.Close();
  } catch (const std::exception& e) {
    ShowProblem("The game could not be saved to \"" + fw::ShownName(file.Name()) + "\".",
                Sentence(e.what()) + (existed ? "\nThe file there is as it was before." : ""));
    return false;
  }
  Module1::filesaved = true;
  App().EnableMenuItems();
  App().SetWindowModified(infowin(), false);
  return true;
}

// Save As: asks for a file and writes the game there; true when it was written.
bool SaveGameAs() {
  fw::SaveAsDialog dialog;
  dialog.SetInitialDirectory(InitialFolder());
  dialog.SetPromptText("Save Yer Pants!");
  dialog.SetSuggestedFileName(storage::suggestedfilename(Module1::yername));
  dialog.SetTitle("Zindlewick!");
  dialog.SetFilter(DocumentFilter());
  Module1::zwfilename = dialog.ShowModal();
  if (!Module1::zwfilename) return false;
  return WriteGameTo(*Module1::zwfilename);
}

// Save: writes the game to the current document; false when there is none or it failed.
bool SaveToCurrentDocument() {
  if (!Module1::zwfilename) return false;
  return WriteGameTo(*Module1::zwfilename);
}

// The Save choice of Quit and of the open-document question; true when the game was written.
bool SaveChoice() {
  if (Module1::zwfilename) return SaveToCurrentDocument();
  return SaveGameAs();
}

// Reads and checks the whole document, changing nothing; on failure says why and gives nothing.
std::optional<storage::GameDocument> ReadDocument(const fw::FolderItem& file) {
  storage::ReadResult result;
  try {
    fw::BinaryStream in = fw::BinaryStream::Open(file);
    result = storage::readgame(in);
    in.Close();
  } catch (const std::exception& e) {
    result = storage::ReadResult{};
    result.fault = storage::ReadFault::kDamaged;
    result.message = Sentence(e.what());
  }
  if (!result.ok()) {
    ShowProblem("\"" + fw::ShownName(file.Name()) + "\" could not be opened.",
                result.message + "\nNothing has been changed.");
    return std::nullopt;
  }
  return std::move(result.game);
}

// Puts a checked game on screen: the race and the start window close, the race sheet and the
// shop close (they show the old game's race and cash), the game replaces the one in memory
// and the manager window shows it.
void LoadDocument(const storage::GameDocument& game, const fw::FolderItem& file) {
  if (Window1().Visible()) {
    Window1().Close();
    scorewin().Close();
    Statwin().Close();
    Compwin().Close();
  }
  // Asking the accessor would make a start window; none is made only to be closed.
  if (auto* start = fw::Existing<class initalwin>(); start && start->Visible()) start->Close();
  closehubsheets();
  storage::commitgame(game);
  Module1::zwfilename = std::make_shared<fw::FolderItem>(file);
  infowin().Show();
  infowin().doupdatestuff();
}

// Which button closed a save question.
enum class SaveAnswer { kSave, kCancel, kDontSave };

// The save question of Quit and of the open-document event.
SaveAnswer AskToSave(const std::string& message) {
  fw::MessageDialog d;
  d.SetIcon(fw::DialogIcon::Caution);
  d.ActionButton().SetCaption("Save");
  d.CancelButton().SetVisible(true);
  d.AlternateActionButton().SetVisible(true);
  d.AlternateActionButton().SetCaption("Don't Save");
  d.SetMessage(message);
  d.SetExplanation(kUnsavedExplanation);
  const fw::MessageDialogButton* pressed = d.ShowModal();
  if (pressed == &d.ActionButton()) return SaveAnswer::kSave;
  if (pressed == &d.CancelButton()) return SaveAnswer::kCancel;
  return SaveAnswer::kDontSave;
}

// True once a launch has made the team records, so a game can be read into them.
bool LaunchRecordsExist() { return Module1::compteam.Ubound() >= 1 && Module1::compteam(1) != nullptr; }

}  // namespace

void App::savegame() { SaveGameAs(); }

void App::alreadysavedgame() { SaveToCurrentDocument(); }

void App::openagame() {
  fw::OpenDialog dialog;
  dialog.SetInitialDirectory(InitialFolder());
  dialog.SetTitle("Select a Zindlewick File");
  dialog.SetFilter(DocumentFilter());
  const std::shared_ptr<fw::FolderItem> chosen = dialog.ShowModal();
  if (!chosen) {
    // A cancelled dialog forgets the current document: the next Save asks for a file.
    Module1::zwfilename = nullptr;
    return;
  }
  // The chosen file becomes the current document only once it has been read.
  const std::optional<storage::GameDocument> game = ReadDocument(*chosen);
  if (!game) return;
  LoadDocument(*game, *chosen);
}

bool App::_opengame_Action() {
  openagame();
  return false;
}

bool App::_saveas_Action() {
  savegame();
  return false;
}

bool App::_saveit_Action() {
  if (Module1::zwfilename)
    alreadysavedgame();
  else
    savegame();
  return false;
}

bool App::_FileQuit_Action() {
  if (Module1::filesaved) return false;
  switch (AskToSave("Do You want to save the game before you quit?")) {
    case SaveAnswer::kSave:
      // A cancelled save dialog or a failed write keeps the program running with its game.
      return !SaveChoice();
    case SaveAnswer::kCancel:
      return true;
    case SaveAnswer::kDontSave:
      return false;
  }
  return true;
}

void App::LastWindowClosed() {
  if (RunQuitCommand()) return;
  // The lists are built afresh: the manager window is a new one.
  Module1::changes = false;
  infowin().Show();
}

void App::OpenDocument(const fw::FolderItem& item) {
  const bool launching = !LaunchRecordsExist();
  // The document is checked whole before anything is asked, set up or closed.
  std::optional<storage::GameDocument> game = ReadDocument(item);
  if (!game) {
    // A program launched by a bad document starts as if launched plainly.
    if (launching) NewDocument();
    return;
  }

  // The race sheet stays up when the player closes the manager beside it: its game is still on
  // screen and is not to be replaced unasked.
  const auto* sheet = fw::Existing<class lilwin>();
  const bool gameOnScreen = Window1().Visible() || infowin().Visible() || (sheet && sheet->Visible());
  if (gameOnScreen) {
    switch (AskToSave("Do You want to save your game before opening a new one?")) {
      case SaveAnswer::kSave:
        if (!SaveChoice()) return;
        // The save may have written the very document being opened: read what is there now.
        game = ReadDocument(item);
        if (!game) return;
        break;
      case SaveAnswer::kCancel:
        return;
      case SaveAnswer::kDontSave:
        break;
    }
  } else {
    // The launch set-up without the intro.
    openstuff();
    secopenrecords();
  }
  LoadDocument(*game, item);
}

void App::openprefs() {
  storage::applyprefs(storage::loadprefs());
  setvolume();
}

void App::saveprefs() { storage::saveprefs(storage::currentprefs()); }

void App::setvolume() {
  const Integer v = Module1::volumb;
  fw::Deref(Song1()).SetVolume(v);
  fw::Deref(bleep()).SetVolume(v);
  fw::Deref(burgertime_dies()).SetVolume(v);
  fw::Deref(Foraro()).SetVolume(v);
  fw::Deref(deedle()).SetVolume(storage::scaledvolume(v, 5));
  fw::Deref(bloop()).SetVolume(storage::scaledvolume(v, 80));
  fw::Deref(scuff()).SetVolume(storage::scaledvolume(v, 50));
}

}  // namespace zw
