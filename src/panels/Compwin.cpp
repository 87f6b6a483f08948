// The computer-board viewer: one computer racer's coin board, reduced, picked by a scroll bar.
#include "panels/Compwin.h"

#include <algorithm>

#include "board/coinart.h"
#include "core/media.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "panels/scorewin.h"

namespace zw {
namespace {

fw::WindowSettings storedsettings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Floating;
  s.title = "Computer Board";
  s.width = Compwin::kWidth;
  s.height = Compwin::kHeight;
  s.visible = false;
  s.closeBox = true;
  s.menuBarVisible = true;
  return s;
}

// The computer racers of the race being run (Module1.currace), at most the viewer's five; 0
// when no race is picked.
Integer racersnow() {
  if (Module1::currace < 1 || Module1::currace > Module1::someraces.Ubound()) return 0;
  const std::shared_ptr<races>& r = Module1::someraces(Module1::currace);
  return r ? std::clamp<Integer>(r->numcontests, 0, 5) : 0;
}

}  // namespace

Compwin::Compwin() : fw::Window(storedsettings()) {
  Canvas1.SetBounds(0, 0, 256, 180);
  Canvas1.SetEraseBackground(true);
  Canvas1.SetAcceptFocus(false);
  ScrollBar1.SetBounds(0, 180, 256, 20);
  ScrollBar1.SetMinimum(1);
  ScrollBar1.SetMaximum(5);
  ScrollBar1.SetValue(1);
  ScrollBar1.SetLineStep(1);
  ScrollBar1.SetPageStep(1);
  ScrollBar1.SetLiveScroll(false);
  Canvas1.Paint = [this](fw::Graphics& g) { Canvas1_Paint(g); };
  ScrollBar1.ValueChanged = [this] { ScrollBar1_ValueChanged(); };
}

void Compwin::OnOpen() {
  buffera = newboardbuffer(640, 480);
  // A viewer opened again during a race reaches that race's racers only, and its thumb stands
  // at the racer it shows.
  if (const Integer n = racersnow(); n > 0) {
    ScrollBar1.SetMaximum(n);
    if (Module1::viewin >= 1 && Module1::viewin <= n)
      ScrollBar1.SetValue(Module1::viewin);
    else
      Module1::viewin = ScrollBar1.Value();
  }
  drawcompboard(Module1::viewin);
}

void Compwin::OnClose() {
  zw::scorewin().boardbut.SetValue(false);
  buffera = nullptr;
}

void Compwin::drawcompboard(Integer N) {
  // Racer numbers outside the boards are refused before anything is drawn.
  if (N < 0 || N > Module1::compval.Ubound(3)) throw fw::OutOfBoundsException();
  fw::Graphics& g = fw::Deref(buffera).Graphics();
  g.SetForeColor(fw::RGB(50, 50, 50));
  g.FillRect(0, 0, 640, 480);
  g.DrawPicture(newback(), 0, 0);
  for (Integer c = 1; c <= 10; ++c) {
    for (Integer r = 1; r <= 7; ++r) {
      const Integer v = Module1::compval(c, r, N);
      if (v <= 0) continue;
      g.DrawPicture(coinpicture(v), 64 * (c - 1), 64 * (r - 1));
    }
  }
  Canvas1.Graphics().DrawPicture(buffera, 0, 0, 256, 180, 0, 0, 640, 480);
}

void Compwin::Canvas1_Paint(fw::Graphics& g) {
  (void)g;
  drawcompboard(Module1::viewin);
}

void Compwin::ScrollBar1_ValueChanged() {
  Module1::viewin = ScrollBar1.Value();
  drawcompboard(Module1::viewin);
}

class Compwin& Compwin() {
  return fw::Instance<class Compwin>();
}

}  // namespace zw
