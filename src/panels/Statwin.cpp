// The race-status panel: one row per racer of the player's race, with its distance as a bar.
#include "panels/Statwin.h"

#include <initializer_list>

#include "core/module1.h"
#include "framework/base/runtime.h"
#include "os/carbon.h"
#include "os/registry.h"
#include "panels/panelstyle.h"
#include "panels/panticons.h"
#include "panels/scorewin.h"

namespace zw {
namespace {

fw::WindowSettings storedsettings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Floating;
  s.title = "Race Status";
  s.width = Statwin::kWidth;
  s.height = Statwin::kHeight;
  s.visible = false;
  s.closeBox = true;
  s.hasBackColor = false;
  s.backColor = fw::RGB(255, 255, 255);
  return s;
}

// Row r (1..6) has its text line at 38 + 32 (r - 1).
int rowtop(int r) { return 38 + 32 * (r - 1); }

}  // namespace

Statwin::Statwin() : fw::Window(storedsettings()) {
  paneltext(racetext, 0, 0, 727, 28, 16, true, true, fw::TextAlign::Center);
  paneltext(younametext, 64, rowtop(1), 151, 20, 0, false, false, fw::TextAlign::Right);
  paneltext(comptext1, 64, rowtop(2), 151, 20, 0, false, false, fw::TextAlign::Right);
  paneltext(youlen, 227, rowtop(1), 68, 20, 0, true, false, fw::TextAlign::Left);
  fw::StaticText* melens[] = {&melen1, &melen2, &melen3, &melen4, &melen5};
  for (int k = 0; k < 5; ++k)
    paneltext(*melens[k], 227, rowtop(k + 2), 68, 20, 0, true, false, fw::TextAlign::Left);
  fw::StaticText* comps[] = {&comptext2, &comptext3, &comptext4, &comptext5};
  for (int k = 0; k < 4; ++k)
    paneltext(*comps[k], 64, rowtop(k + 3), 151, 20, 12, false, false, fw::TextAlign::Right);
  fw::ProgressBar* bars[] = {&ProgressBar1, &ProgressBar2, &ProgressBar3,
                             &ProgressBar4, &ProgressBar5, &ProgressBar6};
  for (int k = 0; k < 6; ++k) {
    bars[k]->SetBounds(307, rowtop(k + 1), 400, 10);
    bars[k]->SetMaximum(100);
    bars[k]->SetValue(0);
  }
  fw::ImageWell* wells[] = {&ImageWell1, &ImageWell2, &ImageWell3, &ImageWell4, &ImageWell5, &ImageWell6};
  for (int k = 0; k < 6; ++k) wells[k]->SetBounds(20, rowtop(k + 1) - 12, 32, 32);
  fw::StaticText* infos[] = {&infotext2, &infotext3, &infotext4, &infotext5, &infotext6};
  const int heights[] = {17, 20, 19, 21, 19};
  for (int k = 0; k < 5; ++k)
    paneltext(*infos[k], 227, 85 + 32 * k, 480, heights[k], 10, false, true, fw::TextAlign::Left);
}

void Statwin::OnOpen() {
  SetBackColor(fw::RGB(255, 255, 255));
  setside();
  makepanticons(plop);
}

void Statwin::setside() {
  using change = decltype(os::ChangeWindowAttributes);
  // Where the call is missing the panel keeps its title bar above its content.
  if (change* fn = os::Platform().Find<change>(os::kCarbonFramework, "ChangeWindowAttributes"))
    fn(Handle(), os::kWindowSideTitlebarAttribute, 0);
  Refresh(true);
}

void Statwin::OnActivate() {
  fw::ProgressBar* bars[] = {&ProgressBar1, &ProgressBar2, &ProgressBar3,
                             &ProgressBar4, &ProgressBar5, &ProgressBar6};
  for (fw::ProgressBar* b : bars) b->SetMaximum(fw::Deref(Module1::someraces(Module1::currace)).length);
  ImageWell1.SetImage(panticon(plop, Module1::panttype));
  younametext.SetText(Module1::yername);
  fw::StaticText* names[] = {&comptext1, &comptext2, &comptext3, &comptext4, &comptext5};
  fw::StaticText* lengths[] = {&melen1, &melen2, &melen3, &melen4, &melen5};
  fw::StaticText* pants[] = {&infotext2, &infotext3, &infotext4, &infotext5, &infotext6};
  fw::ImageWell* icons[] = {&ImageWell2, &ImageWell3, &ImageWell4, &ImageWell5, &ImageWell6};
  for (Integer k = 1; k <= fw::Deref(Module1::someraces(Module1::currace)).numcontests; ++k) {
    if (k > 5) continue;  // the panel has five contestant rows
    const races& r = fw::Deref(Module1::someraces(Module1::currace));
    const teams& t = fw::Deref(Module1::compteam(r.contestants(k)));
    const auto i = static_cast<std::size_t>(k - 1);
    names[i]->SetText(t.names);
    pants[i]->SetText(pantstext(t.pantstype));
    icons[i]->SetImage(panticon(plop, t.pantstype));
  }
  // A race without contestants (no race picked) leaves every row as it is. Otherwise the rows
  // of the race's contestants show, also in a panel left over from a race with fewer, and the
  // rows beyond them show nothing: texts hidden, the bar empty and disabled, no icon.
  const Integer n = fw::Deref(Module1::someraces(Module1::currace)).numcontests;
  if (n > 0) {
    for (Integer k = 1; k <= 5; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      const bool present = k <= n;
      for (fw::Control* c : std::initializer_list<fw::Control*>{names[i], lengths[i], pants[i]})
        c->SetVisible(present);
      bars[i + 1]->SetEnabled(present);
      icons[i]->SetEnabled(present);
      if (present) continue;
      bars[i + 1]->SetValue(0);
      icons[i]->SetImage(nullptr);
    }
  }
  Refresh(true);
}

void Statwin::OnClose() { zw::scorewin().statbutt.SetValue(false); }

class Statwin& Statwin() {
  return fw::Instance<class Statwin>();
}

}  // namespace zw
