// App: the launch set-up, the New Game, Preferences and About commands, and the accessor.
#include "core/app.h"

#include "board/Window1.h"
#include "core/league.h"
#include "core/media.h"
#include "core/version.h"
#include "framework/base/runtime.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/graphics.h"
#include "framework/ui/picture.h"
#include "framework/ui/system.h"
#include "hub/Window2.h"
#include "hub/infowin.h"
#include "hub/initalwin.h"
#include "hub/lilwin.h"
#include "hub/setupplayerwin.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "platform/carbon.h"
#include "storage/prefwin.h"

namespace zw {
namespace {

// The font of the score panel and the boards, when installed.
constexpr const char* kBoardFont = "OCR A Std";

// Draws the mask picture into the picture's mask at (0, 0), at the mask picture's own size.
void ApplyMask(const std::shared_ptr<fw::Picture>& picture, const std::shared_ptr<fw::Picture>& mask) {
  if (!mask) throw fw::NilObjectException("mask picture missing");
  fw::Deref(picture).Mask()->Graphics().DrawPicture(mask, 0, 0);
}

}  // namespace

App::App() = default;

class App& App() {
  return fw::TheApplication<class App>();
}

void App::NewDocument() {
  openstuff();
  secopen();
}

void App::openstuff() {
  registerhelp();
  openprefs();
  Module1::filesaved = false;

  ApplyMask(coin11(), coin11mask());
  ApplyMask(coin21(), coin22mask());
  ApplyMask(coin31(), coin32mask());
  ApplyMask(coin41(), coin42mask());
  ApplyMask(coin51(), coin52mask());

  Module1::cpics = fw::NewPicture(64, 64, fw::Screen(0).Depth());
  auto& mask = Module1::cpics->Mask()->Graphics();
  mask.ClearRect(0, 0, 64, 64);
  mask.SetForeColor(fw::RGB(50, 50, 50));
  mask.SetTextSize(24);
  Module1::cpics->Graphics().SetForeColor(fw::RGB(150, 100, 50));
  Module1::cpics->Graphics().SetTextSize(24);

  Module1::duh = std::make_shared<fw::Random>();

  ApplyMask(cloud1(), cloud1back());
  ApplyMask(cloud2(), cloud2back());

  Module1::blatf = false;
  for (int i = 0; i < fw::FontCount(); ++i)
    if (fw::Font(i) == kBoardFont) Module1::blatf = true;
  if (!Module1::blatf) {
    auto& panel = scorewin();
    panel.StaticText1.SetTextFont("System");
    panel.StaticText2.SetTextFont("System");
    panel.StaticText3.SetTextFont("System");
    panel.scoretext.SetTextFont("System");
    panel.factortext.SetTextFont("System");
    panel.maxfactext.SetTextFont("System");
  }

  ApplyMask(trousr1(), trousr1mask());
  ApplyMask(trousr2(), trousr2mask());
  ApplyMask(trousr3(), trousr3mask());
  ApplyMask(trousr5(), trousr5mask());
  ApplyMask(trousr6(), trousr6mask());
  ApplyMask(trousr7(), trousr7mask());
  ApplyMask(trousr8(), trousr8mask());
  ApplyMask(trousr9(), trousr9mask());
}

void App::secopen() {
  secopenrecords();
  // The intro is translucent whatever the preference says.
  transpa(Window2(), 0.8f);
  Window2().ShowModal();
}

bool App::_FilePreferences_Action() {
  prefwin().ShowModal();
  return false;
}

bool App::_newgame_Action() {
  if (!Module1::filesaved) {
    fw::MessageDialog d;
    d.SetIcon(fw::DialogIcon::Caution);
    d.SetMessage("Are you sure you want to start a new game?");
    d.SetExplanation("You haven't saved, and your Pants will be lost!");
    d.ActionButton().SetVisible(true);
    d.CancelButton().SetVisible(true);
    d.AlternateActionButton().SetVisible(false);
    if (d.ShowModal() != &d.ActionButton()) return false;
  }
  newteams();
  Module1::results.Redim(0);
  if (Window1().Visible()) {
    Window1().Close();
    scorewin().Close();
    Statwin().Close();
    Compwin().Close();
  }
  // The race sheet, the shop and the end-of-race sheet show the old game and would act on the
  // new one.
  closehubsheets();
  if (infowin().Visible()) infowin().Close();
  Module1::filesaved = false;
  // A new game is no longer the remembered document: the first Save asks for a file.
  Module1::zwfilename = nullptr;
  newgamestuff();
  if (Module1::transparansee) transpa(setupplayerwin(), 0.8f);
  setupplayerwin().ShowModal();
  // The start window stays behind the new-player dialog; once the new game is on, its buttons
  // would only block the manager (the start window is modal) and start or load another game.
  auto* start = fw::Existing<class initalwin>();
  auto* manager = fw::Existing<class infowin>();
  if (start && start->Visible() && manager && manager->Visible()) start->Close();
  return false;
}

bool App::_FileAboutZindlewick_Action() {
  Carbon::ShowAboutBox(std::string("Zindlewick! ") + kVersion, "\u00a9 2026 Trezzilont",
                       "https://zindlewick.example", "pants@zindlewick.example");
  return false;
}

}  // namespace zw
