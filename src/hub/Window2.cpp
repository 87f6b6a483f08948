// The intro window: the logo script on its timer, the skip, and the hand-over to the start
// window.
#include "hub/Window2.h"

#include "core/app.h"
#include "core/media.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "framework/ui/system.h"
#include "hub/initalwin.h"

namespace zw {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 200;
constexpr int kSlideStep = 4;  // pixels the first logo moves left per tick
constexpr float kStartOpacity = 0.8f;

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Modal;
  s.title = "Untitled";
  s.width = kWidth;
  s.height = kHeight;
  s.placement = fw::WindowPlacement::MainScreenCentre;
  s.visible = true;
  s.closeBox = false;
  s.menuBarVisible = false;
  return s;
}

}  // namespace

Window2::Window2() : fw::Window(Settings()), Canvas1(*this), Timer1(*this) {
  Canvas1.SetBounds(0, 0, kWidth, kHeight);
  Canvas1.SetAcceptFocus(false);
  Canvas1.SetEraseBackground(true);
  // Presses on the canvas are the window's: they skip the intro.
  Canvas1.MouseDown = [this](int x, int y) { return OnMouseDown(x, y); };
  Timer1.SetPeriod(10);
  Timer1.SetMode(fw::TimerMode::Multiple);
  Timer1.Action = [this] { Timer1_Action(); };
}

class Window2& Window2() {
  return fw::Instance<class Window2>();
}

void Window2::OnOpen() {
  animcount = 0;
  backstuff = fw::NewPicture(kWidth, kHeight, fw::Screen(0).Depth());
  backstuff->Graphics().SetForeColor(fw::RGB(255, 255, 255));
}

void Window2::OnClose() {
  // The logos are shown by the intro alone: a later intro loads them again.
  for (auto logo : {zwickslogo1, zwickslogo2, zwickslogo3, zwickslogo4}) media::ForgetPicture(logo);
}

void Window2::Timer1_Action() {
  animcount = fw::Add(animcount, 1);
  const Integer t = animcount;
  if (t == kSoundTick) fw::Deref(burgertime_dies()).Play();

  if (t >= kEndTick) {
    // The finishing tick draws nothing: the window is gone once it has closed.
    zw::Window2().Close();
    showstartwindow();
    return;
  }

  fw::Picture& buffer = fw::Deref(backstuff);
  if (t < kLogo2Tick) {
    drawfirstanimation(t);
  } else {
    fw::Graphics& g = buffer.Graphics();
    g.FillRect(0, 0, kWidth, kHeight);
    if (t < kLogo3Tick)
      g.DrawPicture(zwickslogo2(), 0, 0);
    else if (t < kLogo4Tick)
      g.DrawPicture(zwickslogo3(), 0, 0);
    else
      g.DrawPicture(zwickslogo4(), 0, 0);
  }
  Canvas1.Graphics().DrawPicture(backstuff, 0, 0);
}

void Window2::drawfirstanimation(Integer x) {
  fw::Graphics& g = fw::Deref(backstuff).Graphics();
  g.FillRect(0, 0, kWidth, kHeight);
  g.DrawPicture(zwickslogo1(), kWidth - kSlideStep * x, 0);
}

bool Window2::OnKeyDown(const std::string& key) {
  (void)key;
  skip();
  return true;
}

bool Window2::OnMouseDown(int x, int y) {
  (void)x;
  (void)y;
  skip();
  return true;
}

void Window2::skip() {
  fw::Sound& sound = fw::Deref(burgertime_dies());
  if (sound.IsPlaying()) sound.Stop();
  zw::Window2().Close();
  showstartwindow();
}

void Window2::showstartwindow() {
  if (Module1::transparansee) App().transpa(initalwin(), kStartOpacity);
  initalwin().Show();
}

}  // namespace zw
