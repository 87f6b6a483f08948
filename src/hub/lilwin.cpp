// The race sheet: its layout, "Race!" and Cancel.
#include "hub/lilwin.h"

#include "board/Window1.h"
#include "core/module1.h"
#include "hub/endwin.h"
#include "hub/hub_text.h"
#include "hub/infowin.h"
#include "hub/trouserwin.h"

namespace zw {

namespace {

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Sheet;
  s.title = "Untitled";
  s.width = 450;
  s.height = 370;
  s.placement = fw::WindowPlacement::Default;
  s.visible = false;
  s.closeBox = false;
  return s;
}

}  // namespace

lilwin::lilwin()
    : fw::Window(Settings()),
      StaticText1(*this),
      StaticText2(*this),
      StaticText3(*this),
      PushButton1(*this),
      PushButton2(*this) {
  StaticText1.SetBounds(0, 14, 450, 20);
  StaticText1.SetText("Untitled");
  StaticText1.SetTextSize(18);
  StaticText1.SetBold(true);
  StaticText1.SetAlign(fw::TextAlign::Center);
  StaticText2.SetBounds(20, 38, 410, 20);
  StaticText2.SetText("Untitled");
  StaticText2.SetAlign(fw::TextAlign::Center);
  StaticText3.SetBounds(20, 59, 410, 259);
  StaticText3.SetText("Untitled");
  StaticText3.SetTextSize(12);
  StaticText3.SetItalic(true);
  StaticText3.SetMultiline(true);
  PushButton1.SetBounds(350, 330, 80, 20);
  PushButton1.SetCaption("Race!");
  PushButton1.SetTextFont("System");
  PushButton1.SetDefault(true);
  PushButton2.SetBounds(258, 330, 80, 20);
  PushButton2.SetCaption("Cancel");
  PushButton2.SetTextFont("System");
  PushButton2.SetCancel(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
  PushButton2.Action = [this] { PushButton2_Action(); };
}

class lilwin& lilwin() {
  return fw::Instance<class lilwin>();
}

void lilwin::PushButton1_Action() {
  // The shop is a sheet of the manager and waits for its OK or Cancel: "Race!" waits with it,
  // so that a pending purchase is neither made nor lost behind the player's back.
  if (auto* shop = fw::Existing<class trouserwin>(); shop && shop->Visible()) {
    shop->Show();
    return;
  }
  // A sheet left over from an earlier week or game may point at no race of this week.
  const std::shared_ptr<races> race = pickedrace();
  if (!race) {
    Module1::changes = true;
    Close();
    return;
  }
  payentry(*race);
  Window1().setupvals();
  Window1().Show();
  // The shop is a sheet of the manager window and goes with it.
  if (auto* shop = fw::Existing<class trouserwin>()) shop->Close();
  infowin().Close();
  Close();
}

void lilwin::PushButton2_Action() {
  Module1::changes = true;
  Close();
}

void closehubsheets() {
  if (auto* sheet = fw::Existing<class lilwin>()) sheet->Close();
  if (auto* shop = fw::Existing<class trouserwin>()) shop->Close();
  if (auto* end = fw::Existing<class endwin>()) end->Close();
}

}  // namespace zw
