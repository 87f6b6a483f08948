// The race window: its stored form, the panels around it, the drag, the board's drawing and
// its animation tick.
#include "board/Window1.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "board/coinart.h"
#include "core/app.h"
#include "core/media.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "hub/endwin.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "platform/nsanimationeffect.h"

namespace zw {
namespace {

constexpr int kBoardWidth = 640;
constexpr int kBoardHeight = 448;
constexpr int kBufferHeight = 480;
constexpr float kPanelOpacity = 0.8f;
constexpr float kSheetOpacity = 0.6f;
constexpr int kCompPanelGap = 30;

fw::WindowSettings storedsettings() {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Document;
  s.title = "Zindlewick!";
  s.width = kBoardWidth;
  s.height = kBoardHeight;
  s.placement = fw::WindowPlacement::MainScreenCentre;
  // Where Activate hangs the panels: the score panel and the board viewer to the right, the
  // status panel (with its side title bar) below.
  s.hungPanels = {{kBoardWidth, 0, scorewin::kWidth, scorewin::kHeight, false},
                  {0, kBoardHeight, Statwin::kWidth, Statwin::kHeight, true},
                  {kBoardWidth, scorewin::kHeight + kCompPanelGap, Compwin::kWidth, Compwin::kHeight, false}};
  s.visible = false;
  s.closeBox = true;
  s.minimizeBox = true;
  s.maximizeBox = false;
  s.resizable = false;
  s.hasBackColor = false;
  s.menuBarVisible = true;
  return s;
}

// The spin frame 1..5 of the dragged coin; nil for any other count.
std::shared_ptr<fw::Picture> spinframe(Integer n) {
  switch (n) {
    case 1:
      return coin11();
    case 2:
      return coin21();
    case 3:
      return coin31();
    case 4:
      return coin41();
    case 5:
      return coin51();
    default:
      return nullptr;
  }
}

// Moves one cloud by its speed; past the right edge it re-enters at the left, at a new height
// and speed.
void driftcloud(fw::Array<Integer>& clod, Integer x, Integer y, Integer speed, fw::Random& duh) {
  clod(x) = fw::Add(clod(x), clod(speed));
  if (clod(x) <= kBoardWidth) return;
  clod(x) = duh.InRange(-400, -300);
  clod(y) = duh.InRange(0, 200);
  clod(speed) = duh.InRange(3, 10);
}

}  // namespace

Window1::Window1() : fw::Window(storedsettings()) {
  Canvas1.SetBounds(0, 0, kBoardWidth, kBoardHeight);
  Canvas1.SetEraseBackground(true);
  Canvas1.SetAcceptFocus(false);
  Canvas1.Paint = [this](fw::Graphics& g) { Canvas1_Paint(g); };
  // Its Paint draws the whole board: a hidden race window keeps no pixels for it.
  Canvas1.SetReleasedWhileHidden(true);
  Canvas1.MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
  Canvas1.MouseDrag = [this](int x, int y) { Canvas1_MouseDrag(x, y); };
  Canvas1.MouseUp = [this](int x, int y) { Canvas1_MouseUp(x, y); };
  Timer1.SetPeriod(100);
  Timer1.SetMode(fw::TimerMode::Multiple);
  Timer1.Action = [this] { Timer1_Action(); };
  // Made hidden at start-up, the window does nothing on its ticks until a race shows it.
  Timer1.SetOnlyWhileShown(true);
}

class Window1& Window1() {
  return fw::Instance<class Window1>();
}

// --- Window events ------------------------------------------------------------------------------

void Window1::OnOpen() { setcoinfont(); }

void Window1::OnActivate() {
  class scorewin& score = zw::scorewin();
  score.scoretext.SetText(fw::Str(Module1::score));
  if (Module1::transparansee) App().transpa(score, kPanelOpacity);
  score.SetLeft(Left() + Width());
  score.SetTop(Top());
  score.Show();

  if (Module1::transparansee) App().transpa(zw::Statwin(), kPanelOpacity);
  zw::Statwin().SetLeft(Left());
  zw::Statwin().SetTop(Top() + Height());
  updatestatwin();
  zw::Statwin().Show();

  if (Module1::transparansee) App().transpa(zw::Compwin(), kPanelOpacity);
  zw::Compwin().SetLeft(zw::scorewin().Left());
  zw::Compwin().SetTop(zw::scorewin().Top() + zw::scorewin().Height() + kCompPanelGap);
  zw::Compwin().Show();
}

void Window1::OnClose() {
  buffer.reset();
  dropcoins();
}

fw::Picture& Window1::boardbuffer() {
  if (!buffer) buffer = newboardbuffer(kBoardWidth, kBufferHeight);
  return *buffer;
}

// The canvas covers the whole content, and the canvas's own paint redraws the board; drawing
// here as well would schedule another canvas paint from every paint, without end.
void Window1::OnPaint(fw::Graphics& g) { (void)g; }

bool Window1::CancelClose() { return racing; }

// --- The drag -------------------------------------------------------------------------------------

bool Window1::Canvas1_MouseDown(Integer x, Integer y) {
  // Once the end-of-race sheet hangs on the board, the board takes no input.
  if (BlockedByModal()) return false;
  return gesturepress(*this, x, y);
}

void Window1::Canvas1_MouseDrag(Integer x, Integer y) { gesturedrag(*this, x, y); }

void Window1::Canvas1_MouseUp(Integer x, Integer y) { gesturerelease(*this, *this, x, y); }

// --- Drawing and animation ----------------------------------------------------------------------

void Window1::Canvas1_Paint(fw::Graphics& g) {
  (void)g;
  drawgameboard();
}

namespace {

// The pictures whose stamps the shown board keeps.
fw::Picture::Stamp stampof(const std::shared_ptr<fw::Picture>& p) {
  return p ? p->CurrentStamp() : fw::Picture::Stamp{};
}

// The size of a picture, 0 by 0 for nil.
int widthof(const std::shared_ptr<fw::Picture>& p) { return p ? p->Width() : 0; }
int heightof(const std::shared_ptr<fw::Picture>& p) { return p ? p->Height() : 0; }

}  // namespace

void Window1::drawboardlayers(fw::Graphics& g, const std::vector<fw::PixelRect>& parts) {
  if (parts.empty()) return;
  int x0 = parts[0].x, y0 = parts[0].y, x1 = x0, y1 = y0;
  for (const fw::PixelRect& r : parts) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.w);
    y1 = std::max(y1, r.y + r.h);
  }
  g.SetForeColor(fw::RGB(50, 50, 50));
  // An opaque background that covers the area hides the fill beneath it.
  const std::shared_ptr<fw::Picture> back = newback();
  const bool covered =
      back && back->Opaque() && x0 >= 0 && y0 >= 0 && x1 <= back->Width() && y1 <= back->Height();
  if (!covered)
    for (const fw::PixelRect& r : parts) g.FillRect(r.x, r.y, r.w, r.h);
  std::vector<fw::Graphics::Placed> layers{
      {back, 0, 0}, {cloud1(), clodanim(1), clodanim(2)}, {cloud2(), clodanim(3), clodanim(4)}};

  Integer leftc = 0, leftr = 0;
  if (draggon) {
    leftc = cellofpoint(ecks);
    leftr = cellofpoint(why);
  }
  // Only the coins that some part reaches: a drifting cloud's parts are narrow bands about its
  // edges, and most coins under it lie between them.
  auto reached = [&](int x, int y) {
    return std::any_of(parts.begin(), parts.end(), [&](const fw::PixelRect& p) {
      return x < p.x + p.w && p.x < x + kCell && y < p.y + p.h && p.y < y + kCell;
    });
  };
  // The coins' pictures are fetched together once their places are known.
  std::vector<Integer> values;
  std::vector<std::pair<int, int>> places;
  for (Integer c = 1; c <= kColumns; ++c) {
    const int x = kCell * (c - 1);
    if (x >= x1 || x + kCell <= x0) continue;
    for (Integer r = 1; r <= kRows; ++r) {
      const int y = kCell * (r - 1);
      if (y >= y1 || y + kCell <= y0 || !reached(x, y)) continue;
      const Integer v = Module1::blobval(c, r);
      if (v <= 0 || (draggon && c == leftc && r == leftr)) continue;
      values.push_back(v);
      places.emplace_back(x, y);
    }
  }
  const std::vector<std::shared_ptr<fw::Picture>> coins = coinpictures(values);
  for (std::size_t i = 0; i < coins.size(); ++i)
    layers.push_back({coins[i], places[i].first, places[i].second});
  g.DrawPicturesWithin(layers, parts);
}

void Window1::showscores() {
  class scorewin& panel = zw::scorewin();
  panel.scoretext.SetText(fw::Str(Module1::score));
  panel.factortext.SetText(dubscore > 1 ? "X " + fw::Str(dubscore) : "X 1");
  panel.maxfactext.SetText("X " + fw::Str(mackfact));
}

void Window1::drawgameboard() {
  fw::Graphics& g = boardbuffer().Graphics();
  {
    // The board's draws share one painter.
    fw::Graphics::Batch batch(g);
    drawboardlayers(g, {{0, 0, kBoardWidth, kBufferHeight}});

    if (draggon) g.DrawPicture(spinframe(animcount), curx - kCell / 2, cury - kCell / 2);

    if (scoring) {
      g.SetForeColor(fw::RGB(255, 226, 46));
      const std::string pop =
          dubscore > 1 ? fw::Str(dubscore) + " X " + fw::Str(addscore) : fw::Str(addscore);
      g.DrawString(pop, scored(1), scored(2));
    }
  }

  showscores();

  Canvas1.Graphics().DrawPicture(buffer, 0, 0);

  shown_.plain = !draggon && !scoring;
  for (Integer c = 1; c <= kColumns; ++c)
    for (Integer r = 1; r <= kRows; ++r) shown_.coins[(c - 1) * kRows + (r - 1)] = Module1::blobval(c, r);
  shown_.back = stampof(newback());
  shown_.cloud1 = stampof(cloud1());
  shown_.cloud2 = stampof(cloud2());
  for (int k = 0; k < 2; ++k) {
    shown_.cloudx[k] = clodanim(1 + 2 * k);
    shown_.cloudy[k] = clodanim(2 + 2 * k);
  }
}

bool Window1::drawcloudstrips() {
  if (!shown_.plain || draggon || scoring || !buffer) return false;
  for (Integer c = 1; c <= kColumns; ++c)
    for (Integer r = 1; r <= kRows; ++r)
      if (shown_.coins[(c - 1) * kRows + (r - 1)] != Module1::blobval(c, r)) return false;
  const std::shared_ptr<fw::Picture> clouds[2] = {cloud1(), cloud2()};
  if (!(shown_.back == stampof(newback()) && shown_.cloud1 == stampof(clouds[0]) &&
        shown_.cloud2 == stampof(clouds[1])))
    return false;

  // A cloud that drifted along its row changes the board only where its own pixels, moved,
  // differ from what it showed there: about its edges. One that re-entered at the left leaves
  // its old box and its new one.
  // The boxes cut to the board.
  auto within = [](const fw::PixelRect& r) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, kBoardWidth), y1 = std::min(r.y + r.h, kBufferHeight);
    return fw::PixelRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  };
  std::vector<std::vector<fw::PixelRect>> sweeps;
  for (int k = 0; k < 2; ++k) {
    const int w = widthof(clouds[k]), h = heightof(clouds[k]);
    const fw::PixelRect was{shown_.cloudx[k], shown_.cloudy[k], w, h};
    const fw::PixelRect now{clodanim(1 + 2 * k), clodanim(2 + 2 * k), w, h};
    shown_.cloudx[k] = now.x;
    shown_.cloudy[k] = now.y;
    if (was.x == now.x && was.y == now.y) continue;
    std::vector<fw::PixelRect> boxes;
    if (clouds[k] && now.y == was.y && now.x > was.x && now.x - was.x < w) {
      for (const fw::PixelRect& part : clouds[k]->MovedRight(now.x - was.x))
        boxes.push_back({was.x + part.x, was.y + part.y, part.w, part.h});
    } else {
      boxes = {was, now};
    }
    std::vector<fw::PixelRect> parts;
    for (const fw::PixelRect& r : boxes)
      if (const fw::PixelRect in = within(r); in.w > 0 && in.h > 0) parts.push_back(in);
    if (!parts.empty()) sweeps.push_back(std::move(parts));
  }

  // The parts are drawn straight onto the canvas, all in one batch, and shown as the tick ends,
  // a frame of the drift. Within the board the
  // canvas shows what the buffer held when it was drawn whole, and the layers of a part cover
  // what lay beneath it, so they draw the same pixels there; the buffer, drawn whole again before
  // it is shown next, need not hold them.
  fw::Canvas::Frame frame(Canvas1);
  fw::Graphics& g = Canvas1.Graphics();
  fw::Graphics::Batch batch(g);
  for (const std::vector<fw::PixelRect>& parts : sweeps) drawboardlayers(g, parts);
  showscores();
  return true;
}

void Window1::Timer1_Action() {
  if (!Visible()) return;
  fw::Random& duh = fw::Deref(Module1::duh);
  animcount = fw::Add(animcount, 1);
  driftcloud(clodanim, 1, 2, 5, duh);
  driftcloud(clodanim, 3, 4, 6, duh);
  if (animcount > 5) animcount = 1;
  if (scoring) {
    ancounttwo = fw::Add(ancounttwo, 1);
    boardbuffer().Graphics().SetTextSize(16 + ancounttwo);
    if ((ancounttwo > 10 && addscore < 32) || (ancounttwo > 15 && addscore < 86) || ancounttwo > 20)
      scoring = false;
  }
  if (!drawcloudstrips()) drawgameboard();
}

// --- The race-status panel ------------------------------------------------------------------------

void Window1::updatestatwin() {
  class Statwin& panel = zw::Statwin();
  panel.racetext.SetText(fw::Deref(Module1::someraces(Module1::currace)).name);
  panel.youlen.SetText(fw::Str(Module1::score));
  fw::StaticText* const lengths[] = {&panel.melen1, &panel.melen2, &panel.melen3, &panel.melen4,
                                     &panel.melen5};
  fw::ProgressBar* const bars[] = {&panel.ProgressBar2, &panel.ProgressBar3, &panel.ProgressBar4,
                                   &panel.ProgressBar5, &panel.ProgressBar6};
  panel.ProgressBar1.SetValue(Module1::score);
  // The slots beyond this race's racers hold distances of an earlier race: their rows show none.
  for (Integer k = 1; k <= 5; ++k) {
    const bool racer = k <= numcomps;
    lengths[k - 1]->SetText(racer ? fw::Str(Module1::compscore(k)) : std::string());
    bars[k - 1]->SetValue(racer ? Module1::compscore(k) : 0);
  }
  panel.Refresh(true);
}

// --- The race's operations ------------------------------------------------------------------------

void Window1::setupvals() { zw::setupvals(*this, fw::Deref(Module1::duh), *this); }
void Window1::newgame() { zw::newgame(*this, fw::Deref(Module1::duh), *this); }
void Window1::figureoutcosts() { zw::figureoutcosts(*this, *this); }
void Window1::figurecompmove(Integer k) { zw::figurecompmove(*this, *this, k); }
void Window1::figureplaces(Integer racer) { zw::figureplaces(*this, racer); }
void Window1::lastplaces() { zw::lastplaces(*this); }
void Window1::doplacestuff() { zw::doplacestuff(*this, *this); }
void Window1::payoutandscore() { zw::payoutandscore(*this); }
std::string Window1::tellplace(Integer place) { return zw::tellplace(place); }
void Window1::addresult(Integer place) { zw::addresult(*this, place); }

// --- What the rules ask of the screen ---------------------------------------------------------------

void Window1::playsound(racesound sound) {
  switch (sound) {
    case racesound::deedle:
      fw::Deref(deedle()).Play();
      break;
    case racesound::bloop:
      fw::Deref(bloop()).Play();
      break;
    case racesound::scuff:
      fw::Deref(scuff()).Play();
      break;
  }
}

void Window1::showpoof(Integer x, Integer y) { NSAnimationEffect::ShowPoof(Left() + x, Top() + y, 0, 0); }

bool Window1::statwinvisible() { return zw::Statwin().Visible(); }

bool Window1::compwinvisible() { return zw::Compwin().Visible(); }

void Window1::drawcompboard(Integer racer) { zw::Compwin().drawcompboard(racer); }

void Window1::resetcompviewer(Integer numcomps) {
  zw::Compwin().ScrollBar1.SetMaximum(numcomps);
  zw::Compwin().ScrollBar1.SetValue(1);
}

void Window1::setplacetexts(const std::string& top, const std::string& rest) {
  zw::endwin().StaticText1.SetText(top);
  zw::endwin().StaticText2.SetText(rest);
}

void Window1::setheadline(const std::string& text) { zw::endwin().StaticText7.SetText(text); }

void Window1::showendsheet() {
  if (Module1::transparansee) App().transpa(zw::endwin(), kSheetOpacity);
  zw::endwin().ShowWithin(*this);
}

}  // namespace zw
