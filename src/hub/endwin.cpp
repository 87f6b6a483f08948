// The end-of-race sheet: its layout and "View Races", which runs the week's other races and
// ends the week.
#include "hub/endwin.h"

#include "board/Window1.h"
#include "core/app.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "framework/ui/dialogs.h"
#include "hub/infowin.h"
#include "hub/season.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "panels/showracewin.h"

namespace zw {

namespace {

// Lays out the end-of-race sheet and carries out the end of the week from its one button.
// PushButton2_Action shows each of the other races modally, then calls the rollover and, after the
// last week, the season change. All of it works on the shared Module1 state, so the order counts:
// the races must be run before endsimples replaces them.
constexpr float kPanelOpacity = 0.8f;

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Sheet;
  s.title = "Untitled";
  s.width = 414;
  s.height = 244;
  s.visible = false;
  s.closeBox = false;
  return s;
}

// The season's message: a note with the one button "Hooray!".
void showseasonmessage(const seasonnotice& notice) {
  fw::MessageDialog d;
  d.SetIcon(fw::DialogIcon::Note);
  d.ActionButton().SetCaption("Hooray!");
  d.CancelButton().SetVisible(false);
  d.AlternateActionButton().SetVisible(false);
  d.SetMessage(notice.message);
  d.SetExplanation(notice.explanation);
  d.ShowModal();
}

}  // namespace

endwin::endwin()
    : fw::Window(Settings()), StaticText7(*this), StaticText1(*this), StaticText2(*this), PushButton2(*this) {
  StaticText7.SetBounds(0, 14, 414, 36);
  StaticText7.SetText("Untitled");
  StaticText7.SetTextSize(22);
  StaticText7.SetBold(true);
  StaticText7.SetAlign(fw::TextAlign::Center);
  StaticText1.SetBounds(20, 62, 374, 54);
  StaticText1.SetText("Untitled");
  StaticText1.SetTextFont("System");
  StaticText1.SetBold(true);
  StaticText1.SetItalic(true);
  StaticText1.SetMultiline(true);
  StaticText2.SetBounds(20, 128, 374, 64);
  StaticText2.SetText("Untitled");
  StaticText2.SetTextFont("System");
  StaticText2.SetTextSize(12);
  StaticText2.SetItalic(true);
  StaticText2.SetMultiline(true);
  PushButton2.SetBounds(297, 204, 97, 20);
  PushButton2.SetCaption("View Races");
  PushButton2.SetTextFont("System");
  PushButton2.Action = [this] { PushButton2_Action(); };
}

class endwin& endwin() {
  return fw::Instance<class endwin>();
}

void endwin::PushButton2_Action() {
  // The week's other races, each in a fresh watched-race window, modally, in index order.
  for (Integer i = 1; i <= Module1::someraces.Ubound(); ++i) {
    // With four races and currace 2, the loop runs races 1, 3 and 4.
    if (i == Module1::currace) continue;
    Module1::horace = i;
    races& race = fw::Deref(Module1::someraces(i));
    // Only the contestants pay here, before the race is shown; unlike payentry, this leaves
    // Module1::money alone.
    for (Integer j = 1; j <= race.numcontests; ++j) {
      teams& team = fw::Deref(Module1::compteam(race.contestants(j)));
      team.cash = fw::Sub(team.cash, race.cost);
    }
    showracewin().setupvals();
    showracewin().updateshowracewin();
    if (Module1::transparansee) App().transpa(showracewin(), kPanelOpacity);
    showracewin().ShowModal();
  }

  // The season test below reads week after this call, so it sees the value the rollover left.
  endsimples();
  Module1::filesaved = false;

  if (Module1::week > kWeeksPerSeason) {
    // The message is dismissed before startnextseason runs.
    showseasonmessage(closeseason());
    startnextseason();
  }

  // Shown only after the rollover, because the manager rereads Module1 when it is activated.
  infowin().Show();
  Window1().Close();
  scorewin().Close();
  // The two panels are closed only when showing; asking a missing one makes none.
  if (auto* boards = fw::Existing<class Compwin>(); boards && boards->Visible()) boards->Close();
  if (auto* status = fw::Existing<class Statwin>(); status && status->Visible()) status->Close();
  Close();
}

// The bare name would find this member, which takes no argument.
void endwin::endsimples() { zw::endsimples(fw::Deref(Module1::duh)); }

// Without zw:: this would call itself without end.
Integer endwin::determineranking() { return zw::determineranking(); }

}  // namespace zw
