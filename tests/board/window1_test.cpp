// Tests of the race window: a race played through mouse events, the board's drawing, the
// animation tick, the status panel and the close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/Window1.h"
#include "board/coinart.h"
#include "board_fixture.h"
#include "core/media.h"
#include "framework/ui/picture.h"
#include "framework/ui/plugins.h"
#include "hub/endwin.h"
#include "panels/Compwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "panels/showracewin.h"
#include "support/event_pump.h"
#include "support/paint_watch.h"
#include "support/scripted_random.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

constexpr QRgb kBack = qRgb(40, 90, 160);  // newback, 640 by 400: the backdrop shows below it
constexpr QRgb kCloud1 = qRgb(250, 250, 250);
constexpr QRgb kCloud2 = qRgb(210, 210, 210);
constexpr QRgb kBackdrop = qRgb(50, 50, 50);
constexpr QRgb kPop = qRgb(255, 226, 46);
const std::map<std::string, QRgb> kSolid = {{"coin11", qRgb(230, 180, 30)},
                                            {"coin21", qRgb(200, 20, 20)},
                                            {"coin31", qRgb(20, 200, 20)},
                                            {"coin41", qRgb(20, 20, 200)},
                                            {"coin51", qRgb(200, 20, 200)},
                                            {"cloud1", kCloud1},
                                            {"cloud2", kCloud2}};

// Plain solid pictures by name, so that a pixel tells which picture covers it.
std::shared_ptr<fw::Picture> testpicture(int number) {
  std::string name;
  for (const auto& e : zw::media::Pictures())
    if (e.number == number) name = e.name;
  int w = 64, h = 64;
  QRgb colour = qRgb(128, 128, 128);
  if (name == "newback") {
    w = 640;
    h = 400;
    colour = kBack;
  } else if (name == "cloud1" || name == "cloud2") {
    w = 120;
    h = 60;
  }
  if (auto it = kSolid.find(name); it != kSolid.end()) colour = it->second;
  if (name.find("mask") != std::string::npos) colour = qRgb(0, 0, 0);
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return std::make_shared<fw::Picture>(image);
}

void pump() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// A drag on the board canvas from one point to another, with one drag event on the way.
void drag(class zw::Window1& board, int x0, int y0, int x1, int y1) {
  zwtest::Drag(board.Canvas1.Widget(), x0, y0, x1, y1);
}

class Window1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::PlugInControlsReady()) fw::InitializePlugInControls();
    zwtest::makeleague(3, 30);
    zw::media::SetPictureLoader(testpicture);
    zw::media::SetSoundLoader([](int) { return std::make_shared<fw::Sound>(); });
    Module1::cpics = fw::NewPicture(64, 64);
    Module1::cpics->Graphics().SetForeColor(fw::RGB(150, 100, 50));
    Module1::cpics->Mask()->Graphics().SetForeColor(fw::RGB(50, 50, 50));
    Module1::duh = duh;
  }
  void TearDown() override {
    fw::DiscardAllWindows();
    zw::media::ResetToProgramStart();
    Module1::ResetToProgramStart();
  }

  // The deal of setupvals: the player's coin, then each racer's coin, cell by cell; then the
  // clouds at (100, 20) and (300, 120) with speeds 5 and 6.
  void scriptdeal(Integer player, Integer computer) {
    for (int cell = 0; cell < 70; ++cell) {
      duh->Expect(1, 9, player);
      for (int k = 0; k < 3; ++k) duh->Expect(1, 9, computer);
    }
    duh->Expect(0, 500, 100).Expect(0, 200, 20).Expect(0, 500, 300).Expect(0, 200, 120);
    duh->Expect(3, 10, 5).Expect(3, 10, 6).Strict();
  }

  class zw::Window1& board() {
    return zw::Window1();
  }
  // A race dealt by scriptdeal, its board shown with the panels, the animation timer stopped.
  class zw::Window1& showrace(Integer player, Integer computer) {
    scriptdeal(player, computer);
    class zw::Window1& b = board();
    b.setupvals();
    // Stopped before the show: a real tick during a slow first show would move the clouds.
    b.Timer1.SetMode(fw::TimerMode::Off);
    b.Show();
    pump();
    return b;
  }
  // The board of a race dealt all threes, shown, its timer stopped.
  class zw::Window1& shownboard() {
    class zw::Window1& b = showrace(3, 3);
    return b;
  }
  QRgb at(int x, int y) { return board().Canvas1.Backdrop()->Image().pixel(x, y) | 0xff000000u; }

  std::shared_ptr<zwtest::ScriptedRandom> duh = std::make_shared<zwtest::ScriptedRandom>();
};

// The window is made hidden at start-up: until a race shows it, it holds no board buffer and
// its tick does not run.
TEST_F(Window1Test, HiddenWindowHoldsNoBufferAndRunsNoTick) {
  class zw::Window1& b = board();
  EXPECT_EQ(b.buffer, nullptr);
  EXPECT_EQ(b.Timer1.Mode(), fw::TimerMode::Multiple);
  EXPECT_FALSE(b.Timer1.Running());
  scriptdeal(9, 1);
  b.setupvals();
  b.Show();
  pump();
  EXPECT_TRUE(b.Timer1.Running());
  ASSERT_NE(b.buffer, nullptr);
  EXPECT_EQ(b.buffer->Width(), 640);
  EXPECT_EQ(b.buffer->Height(), 480);
  b.Hide();
  EXPECT_FALSE(b.Timer1.Running());
}

TEST_F(Window1Test, RaceRunsByMouseToTheEndSheet) {
  class zw::Window1& b = showrace(9, 1);

  // Up from (1, 7): 9 + 9 at factor 1, then the next pair at factor 2 passes the length 30.
  drag(b, 32, 416, 32, 370);
  EXPECT_EQ(Module1::score, 18);
  EXPECT_EQ(zwtest::columnof(0, 1), (std::vector<Integer>{0, 9, 9, 9, 9, 9, 18}));
  EXPECT_FALSE(zw::endwin().Visible());
  drag(b, 32, 352, 32, 300);
  EXPECT_EQ(Module1::score, 30);
  EXPECT_EQ(zw::Statwin().youlen.Text(), "30");
  EXPECT_EQ(b.finishers(1), 4);
  EXPECT_EQ(Module1::money, 500);

  pump();
  EXPECT_TRUE(zw::endwin().Visible());
  EXPECT_EQ(zw::endwin().StaticText7.Text(), "You Finished In First Place!");
  EXPECT_TRUE(b.BlockedByModal());

  // With the sheet attached the board takes no input.
  const auto before = zwtest::columnof(0, 2);
  drag(b, 96, 416, 96, 340);
  EXPECT_EQ(zwtest::columnof(0, 2), before);
  EXPECT_FALSE(b.draggon);
  EXPECT_EQ(Module1::score, 30);
  EXPECT_EQ(duh->Remaining(), 0u);
}

TEST_F(Window1Test, ActivatePlacesThePanelsAroundTheBoard) {
  scriptdeal(1, 1);
  class zw::Window1& b = board();
  b.setupvals();
  b.Show();
  pump();
  EXPECT_EQ(zw::scorewin().Left(), b.Left() + 640);
  EXPECT_EQ(zw::scorewin().Top(), b.Top());
  EXPECT_EQ(zw::Statwin().Left(), b.Left());
  EXPECT_EQ(zw::Statwin().Top(), b.Top() + 448);
  EXPECT_EQ(zw::Compwin().Left(), b.Left() + 640);
  EXPECT_EQ(zw::Compwin().Top(), b.Top() + 218);
  EXPECT_TRUE(zw::scorewin().Visible() && zw::Statwin().Visible() && zw::Compwin().Visible());
  EXPECT_EQ(zw::scorewin().scoretext.Text(), "0");
  // The board was placed with the panels it declares, as one group: wider than the test screen
  // (800 by 800), it starts at the screen's left edge, the status panel's side title bar
  // included, and it is centred from top to bottom.
  QRect group;
  for (fw::Window* w : std::vector<fw::Window*>{&b, &zw::scorewin(), &zw::Statwin(), &zw::Compwin()})
    group |= w->Handle()->frameGeometry();
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(group.left(), area.left());
  EXPECT_NEAR(group.top() - area.top(), area.bottom() - group.bottom(), 1);
}

// Draws a board with two coins and clouds, then a drag, then a pop, reading the canvas.
TEST_F(Window1Test, BoardDrawsBackdropCloudsCoinsDragAndPop) {
  class zw::Window1& b = board();
  zwtest::clearboard(0);
  Module1::blobval(1, 7) = 5;
  Module1::blobval(2, 7) = 128;
  b.clodanim(1) = 300;
  b.clodanim(2) = 10;
  b.clodanim(3) = 60;
  b.clodanim(4) = 360;
  b.drawgameboard();
  EXPECT_EQ(at(400, 430), kBackdrop);  // below newback, no coin
  EXPECT_EQ(at(400, 200), kBack);
  EXPECT_EQ(at(330, 30), kCloud1);
  EXPECT_EQ(at(65, 362), kCloud2);  // cloud 2 above the coins
  EXPECT_EQ(at(2, 386), kSolid.at("coin11"));
  EXPECT_EQ(at(66, 420), kSolid.at("coin11"));  // the coin covers the cloud
  EXPECT_EQ(Module1::cpics->Graphics().TextSize(), 14);
  EXPECT_EQ(Module1::cpics->Mask()->Graphics().TextSize(), 14);

  // A drag from (2, 7): its cell is left out, frame 3 spins centred on the pointer.
  b.racing = true;
  ASSERT_TRUE(b.Canvas1_MouseDown(96, 416));
  b.Canvas1_MouseDrag(300, 250);
  b.animcount = 3;
  b.drawgameboard();
  EXPECT_EQ(at(100, 440), kBackdrop);
  EXPECT_EQ(at(300, 250), kSolid.at("coin31"));
  EXPECT_EQ(at(269, 219), kSolid.at("coin31"));
  EXPECT_EQ(at(266, 216), kBack);

  // The pop: "3 X 16" in yellow, its baseline's left end at the release point.
  b.draggon = false;
  b.scoring = true;
  b.dubscore = 3;
  b.mackfact = 4;
  b.addscore = 16;
  b.scored(1) = 200;
  b.scored(2) = 300;
  b.buffer->Graphics().SetTextSize(20);
  b.drawgameboard();
  int yellow = 0, misplaced = 0;
  const QImage& img = b.Canvas1.Backdrop()->Image();
  for (int y = 260; y < 320; ++y)
    for (int x = 180; x < 340; ++x)
      if ((img.pixel(x, y) | 0xff000000u) == kPop) (x >= 200 && y <= 302 && y > 280 ? ++yellow : ++misplaced);
  EXPECT_GT(yellow, 20);
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(zw::scorewin().factortext.Text(), "X 3");
  EXPECT_EQ(zw::scorewin().maxfactext.Text(), "X 4");
}

TEST_F(Window1Test, CoinNumbersTakeTheirTextSize) {
  struct Case {
    Integer value;
    int size;
  };
  for (const Case c : {Case{9, 24}, Case{10, 18}, Case{99, 18}, Case{100, 14}, Case{128, 14}}) {
    zwtest::clearboard(0);
    Module1::blobval(1, 7) = c.value;
    board().drawgameboard();
    EXPECT_EQ(Module1::cpics->Graphics().TextSize(), c.size) << c.value;
    EXPECT_EQ(Module1::cpics->Mask()->Graphics().TextSize(), c.size) << c.value;
  }
}

// A kept coin must be recomposed once anything it was composed from changes.
TEST_F(Window1Test, ComposedCoinsAreKeptWhileArtAndStyleHoldAndGoWithTheWindow) {
  board();
  const auto five = zw::coinpicture(5);
  EXPECT_EQ(five->Image(), Module1::cpics->Composited());
  EXPECT_FALSE(five->HasMask());
  EXPECT_EQ(zw::coinpicture(5), five);
  EXPECT_NE(zw::coinpicture(50), five);
  EXPECT_EQ(zw::coinpicture(5), five);

  Module1::cpics->Graphics().SetForeColor(fw::RGB(0, 0, 0));
  const auto black = zw::coinpicture(5);
  EXPECT_NE(black, five);
  Module1::cpics->Mask()->Graphics().SetTextFont("Monospace");
  const auto mono = zw::coinpicture(5);
  EXPECT_NE(mono, black);
  zw::coin11()->Graphics().FillRect(0, 0, 1, 1);
  const auto redrawn = zw::coinpicture(5);
  EXPECT_NE(redrawn, mono);
  EXPECT_EQ(zw::coinpicture(5), redrawn);

  board().Close();
  EXPECT_NE(zw::coinpicture(5), redrawn);
}

TEST_F(Window1Test, FactorTextsBelowTwo) {
  class zw::Window1& b = board();
  for (Integer f : {1, 0, -2}) {
    b.dubscore = f;
    b.drawgameboard();
    EXPECT_EQ(zw::scorewin().factortext.Text(), "X 1") << f;
  }
  EXPECT_EQ(zw::scorewin().maxfactext.Text(), "X 0");
}

TEST_F(Window1Test, TickMovesCloudsAndSpinButNoCell) {
  class zw::Window1& b = showrace(4, 2);
  b.clodanim(1) = 635;  // 641 after its step: re-enters
  b.clodanim(3) = 634;  // 640: stays
  b.clodanim(5) = 6;
  b.clodanim(6) = 6;
  b.animcount = 5;
  duh->Expect(-400, -300, -350).Expect(0, 200, 50).Expect(3, 10, 4);
  const auto player = zwtest::columnof(0, 4);
  const auto racer = zwtest::columnof(2, 4);
  b.Timer1_Action();
  EXPECT_EQ(b.clodanim(1), -350);
  EXPECT_EQ(b.clodanim(2), 50);
  EXPECT_EQ(b.clodanim(5), 4);
  EXPECT_EQ(b.clodanim(3), 640);
  EXPECT_EQ(b.animcount, 1);
  b.clodanim(6) = 0;
  for (int i = 0; i < 30; ++i) b.Timer1_Action();  // cloud 1 reaches -230, cloud 2 stands: no draw
  EXPECT_EQ(zwtest::columnof(0, 4), player);
  EXPECT_EQ(zwtest::columnof(2, 4), racer);
  EXPECT_EQ(duh->Remaining(), 0u);
}

TEST_F(Window1Test, HiddenWindowTickChangesNothing) {
  class zw::Window1& b = board();
  b.animcount = 3;
  b.clodanim(1) = 700;
  const int paints = b.Canvas1.PaintCount();
  b.Timer1_Action();
  EXPECT_EQ(b.animcount, 3);
  EXPECT_EQ(b.clodanim(1), 700);
  pump();
  EXPECT_EQ(b.Canvas1.PaintCount(), paints);
}

TEST_F(Window1Test, PopLivesByItsPoints) {
  struct Case {
    Integer points;
    int endtick;
  };
  class zw::Window1& b = board();
  b.Show();
  b.Timer1.SetMode(fw::TimerMode::Off);
  b.clodanim(5) = 0;
  b.clodanim(6) = 0;
  for (const Case c : {Case{31, 11}, Case{32, 16}, Case{85, 16}, Case{86, 21}}) {
    b.scoring = true;
    b.ancounttwo = 0;
    b.addscore = c.points;
    int tick = 0;
    while (b.scoring && tick < 30) {
      b.Timer1_Action();
      ++tick;
      if (tick == 1) {
        EXPECT_EQ(b.buffer->Graphics().TextSize(), 17);
      }
    }
    EXPECT_EQ(tick, c.endtick) << c.points;
    EXPECT_EQ(b.buffer->Graphics().TextSize(), 16 + c.endtick) << c.points;
  }
}

// Guards against a paint that schedules the next paint (a busy repaint loop).
TEST_F(Window1Test, CanvasRepaintsOncePerTick) {
  class zw::Window1& b = shownboard();
  const int idle = b.Canvas1.PaintCount();
  pump();
  EXPECT_EQ(b.Canvas1.PaintCount(), idle);
  for (int i = 1; i <= 3; ++i) {
    b.Timer1_Action();
    pump();
    EXPECT_EQ(b.Canvas1.PaintCount(), idle + i);
  }
}

// A tick that moves only the clouds redraws where they changed the board; the board must come
// out as a whole redraw would draw it, and the canvas repaints about those parts alone.
TEST_F(Window1Test, CloudTicksRedrawTheSweptStripsAsAWholeDrawWould) {
  class zw::Window1& b = shownboard();
  zwtest::PaintWatch watch(b.Canvas1.Widget());
  auto whole = [&] {
    const QImage partial = b.Canvas1.Backdrop()->Image().copy();
    b.drawgameboard();
    return partial == b.Canvas1.Backdrop()->Image();
  };
  // Clouds of 120 by 60 at (100, 20) and (300, 120), speeds 5 and 6. A cloud of one colour
  // changes the board only at its two ends, the columns it leaves and the columns it reaches;
  // ends that near are shown in one repaint, the clouds apart.
  b.Timer1_Action();
  pump();
  ASSERT_EQ(watch.regions.size(), 1u);
  EXPECT_EQ(watch.regions[0], QRegion(100, 20, 125, 60) + QRegion(300, 120, 126, 60));
  EXPECT_TRUE(whole());

  // Cloud 1 leaves at the right and re-enters left of the board: its old place is redrawn, and
  // the ends of cloud 2 at (306, 120).
  b.clodanim(1) = 636;
  b.drawgameboard();
  duh->Expect(-400, -300, -350).Expect(0, 200, 50).Expect(3, 10, 4);
  pump();
  watch.regions.clear();
  b.Timer1_Action();
  pump();
  ASSERT_EQ(watch.regions.size(), 1u);
  EXPECT_EQ(watch.regions[0], QRegion(636, 20, 4, 60) + QRegion(306, 120, 126, 60));
  EXPECT_TRUE(whole());

  // A coin taken behind the board's back: the tick draws the board whole.
  Module1::blobval(4, 7) = 0;
  const QImage before = b.Canvas1.Backdrop()->Image().copy();
  b.Timer1_Action();
  EXPECT_NE(b.Canvas1.Backdrop()->Image().pixel(3 * 64 + 32, 6 * 64 + 8),
            before.pixel(3 * 64 + 32, 6 * 64 + 8));
  EXPECT_TRUE(whole());
}

TEST_F(Window1Test, StatusPanelShowsDistancesNegativeToo) {
  Module1::score = -10;
  const Integer dist[] = {12, -3, 30, 7, 99};
  for (Integer k = 1; k <= 5; ++k) Module1::compscore(k) = dist[k - 1];
  board().numcomps = 5;
  board().updatestatwin();
  class zw::Statwin& s = zw::Statwin();
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(s.racetext.Text(), "Trouser Dash 30");
  EXPECT_EQ(s.youlen.Text(), "-10");
  EXPECT_EQ(s.ProgressBar1.Value(), -10);
  fw::StaticText* texts[] = {&s.melen1, &s.melen2, &s.melen3, &s.melen4, &s.melen5};
  fw::ProgressBar* bars[] = {&s.ProgressBar2, &s.ProgressBar3, &s.ProgressBar4, &s.ProgressBar5,
                             &s.ProgressBar6};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(texts[k]->Text(), std::to_string(dist[k]));
    EXPECT_EQ(bars[k]->Value(), dist[k]);
  }
}

// Guards against stale, full bars in the rows of racers who are not in the race: a watched race
// of five leaves its distances in slots 4 and 5, which a race of three does not clear.
TEST_F(Window1Test, RowsBeyondTheRacersShowNothingAfterAWatchedRaceOfFive) {
  auto five = std::make_shared<zw::races>();
  five->name = "Long Haul";
  five->length = 200;
  five->numcontests = 5;
  for (Integer k = 1; k <= 5; ++k) five->contestants(k) = k + 5;
  Module1::someraces.Append(five);
  Module1::numraces = 2;
  Module1::horace = 2;
  Module1::duh = std::make_shared<fw::Random>(11u);
  class zw::showracewin& watched = zw::showracewin();
  watched.setupvals();
  watched.updateshowracewin();
  for (int step = 0; step < 400 && !watched.blamp; ++step) watched.figureoutcosts();
  ASSERT_TRUE(watched.blamp);
  watched.Close();
  ASSERT_GT(Module1::compscore(4), 30);  // more than the next race's length: a full bar
  ASSERT_GT(Module1::compscore(5), 30);

  Module1::duh = duh;
  class zw::Window1& b = showrace(9, 1);
  drag(b, 32, 416, 32, 370);
  pump();
  class zw::Statwin& s = zw::Statwin();
  ASSERT_TRUE(s.Visible());
  EXPECT_EQ(s.melen3.Text(), std::to_string(Module1::compscore(3)));  // racers 1 to 3 show
  EXPECT_EQ(s.ProgressBar4.Maximum(), 30);
  for (fw::StaticText* t : {&s.melen4, &s.melen5, &s.comptext4, &s.comptext5, &s.infotext5, &s.infotext6})
    EXPECT_FALSE(t->Visible());
  EXPECT_EQ(s.melen4.Text(), "");
  EXPECT_EQ(s.melen5.Text(), "");
  EXPECT_EQ(s.ProgressBar5.Value(), 0);
  EXPECT_EQ(s.ProgressBar6.Value(), 0);
  EXPECT_EQ(s.ImageWell5.Image(), nullptr);
  EXPECT_EQ(s.ImageWell6.Image(), nullptr);
  // Painted, the bars of rows 5 and 6 are light all along, as an empty bar is (a filled one,
  // disabled, is mid grey).
  const QImage shot = s.Handle()->grab().toImage();
  for (fw::ProgressBar* bar : {&s.ProgressBar5, &s.ProgressBar6}) {
    const int y = bar->Top() + bar->Height() / 2;
    for (int x = bar->Left() + 6; x < bar->Left() + bar->Width() - 6; x += 20)
      EXPECT_GT(qGray(shot.pixel(x, y)), 200) << "bar at " << bar->Top() << ", x " << x;
  }
}

// Guards against a reopened viewer whose scroll bar reaches racers 4 and 5 of an earlier race.
TEST_F(Window1Test, ViewerReopenedDuringTheRaceReachesItsRacersOnly) {
  class zw::Window1& b = showrace(2, 3);
  ASSERT_TRUE(zw::Compwin().Visible());
  EXPECT_EQ(zw::Compwin().ScrollBar1.Maximum(), 3);
  zw::Compwin().ScrollBar1.SetValue(2);

  // Closed and opened again by the score panel's "Boards" toggle.
  class zw::scorewin& score = zw::scorewin();
  score.boardbut.Click();
  ASSERT_EQ(fw::Existing<class zw::Compwin>(), nullptr);
  score.boardbut.Click();
  pump();
  class zw::Compwin& v = zw::Compwin();
  ASSERT_TRUE(v.Visible());
  EXPECT_EQ(v.ScrollBar1.Minimum(), 1);
  EXPECT_EQ(v.ScrollBar1.Maximum(), 3);
  EXPECT_EQ(v.ScrollBar1.Value(), 2);
  v.ScrollBar1.SetValue(5);
  EXPECT_EQ(Module1::viewin, 3);

  // Closed by its close box and shown again when the board window activates.
  v.Handle()->close();
  pump();
  ASSERT_EQ(fw::Existing<class zw::Compwin>(), nullptr);
  b.OnActivate();
  pump();
  ASSERT_TRUE(zw::Compwin().Visible());
  EXPECT_EQ(zw::Compwin().ScrollBar1.Maximum(), 3);
  EXPECT_EQ(zw::Compwin().ScrollBar1.Value(), 3);
}

TEST_F(Window1Test, CloseBoxDoesNothingWhileRacing) {
  scriptdeal(2, 2);
  class zw::Window1& b = board();
  b.setupvals();
  b.Show();
  pump();
  b.Handle()->close();
  pump();
  ASSERT_EQ(fw::Existing<class zw::Window1>(), &b);
  EXPECT_TRUE(b.Visible());
  EXPECT_FALSE(b.Closed());
}

}  // namespace
