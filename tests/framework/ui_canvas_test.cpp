// Tests of the canvas: drawing from a timer repaints once; painting never schedules a paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <stdexcept>

#include "framework/ui/canvas.h"
#include "framework/ui/graphics.h"
#include "framework/ui/picture.h"
#include "framework/ui/timer.h"
#include "framework/ui/window.h"
#include "support/paint_watch.h"

namespace {

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.width = 256;
  s.height = 200;
  s.visible = false;
  return s;
}

struct Board : fw::Window {
  Board() : fw::Window(Settings()) {
    canvas.SetBounds(0, 0, 256, 180);
    timer.SetPeriod(1);
  }
  fw::Canvas canvas{*this};
  fw::Timer timer{*this};
};

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A drawing's repaint only shows the backing picture: raising Paint there would draw the board
// a second time every tick.
TEST(Canvas, ADrawFromATimerRepaintsOnceWithoutPaintAndPaintingNeverLoops) {
  Board board;
  board.Show();
  Settle();
  auto picture = fw::NewPicture(640, 480);
  int paints = 0;
  // Like a board viewer: its Paint redraws everything onto the canvas's own Graphics.
  board.canvas.Paint = [&](fw::Graphics& g) {
    ++paints;
    g.DrawPicture(picture, 0, 0, 256, 180, 0, 0, 640, 480);
  };
  Settle();
  paints = 0;
  const int shown = board.canvas.PaintCount();
  int ticks = 0;
  board.timer.Action = [&] {
    ++ticks;
    board.canvas.Graphics().SetForeColor(fw::RGB(50, 50, 50));
    board.canvas.Graphics().FillRect(0, 0, 256, 180);
    board.canvas.Graphics().DrawPicture(picture, 0, 0);
  };
  board.timer.SetMode(fw::TimerMode::Single);
  QElapsedTimer clock;
  clock.start();
  while (ticks == 0 && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(ticks, 1);
  Settle();
  EXPECT_EQ(board.canvas.PaintCount(), shown + 1);
  EXPECT_EQ(paints, 0);
  Settle();
  EXPECT_EQ(board.canvas.PaintCount(), shown + 1);  // no paint schedules another
  EXPECT_EQ(board.timer.Mode(), fw::TimerMode::Off);

  // A repaint asked for by code raises Paint, whose drawing schedules nothing more.
  board.canvas.Refresh();
  Settle();
  EXPECT_EQ(paints, 1);
  Settle();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(board.canvas.PaintCount(), shown + 2);
}

// Drawings repaint what they changed, in one paint, and not what lies between them.
TEST(Canvas, DrawingsRepaintJustWhatTheyChanged) {
  Board board;
  board.Show();
  Settle();
  zwtest::PaintWatch watch(board.canvas.Widget());
  board.canvas.Graphics().SetForeColor(fw::RGB(200, 0, 0));
  board.canvas.Graphics().FillRect(10, 10, 5, 5);
  board.canvas.Graphics().FillRect(100, 50, 5, 5);
  Settle();
  ASSERT_EQ(watch.regions.size(), 1u);
  EXPECT_EQ(watch.regions[0], QRegion(10, 10, 5, 5) + QRegion(100, 50, 5, 5));
  // The next drawing starts a new paint.
  board.canvas.Graphics().FillRect(200, 100, 3, 3);
  Settle();
  ASSERT_EQ(watch.regions.size(), 2u);
  EXPECT_EQ(watch.regions[1], QRegion(200, 100, 3, 3));
}

// A backing picture known opaque is copied as it is; pixels made translucent behind its
// Graphics' back show the window's colour beneath them again.
TEST(Canvas, ShowsTheWindowBeneathWhatIsNotOpaque) {
  Board board;
  board.Show();
  Settle();
  fw::Graphics& g = board.canvas.Graphics();
  g.SetForeColor(fw::RGB(200, 30, 30));
  g.FillRect(0, 0, 256, 180);
  EXPECT_EQ(board.canvas.Widget()->grab().toImage().pixel(10, 10), qRgb(200, 30, 30));
  const QRgb window = board.canvas.Widget()->palette().window().color().rgb();
  board.canvas.Backdrop()->Image().fill(Qt::transparent);
  board.canvas.Refresh();
  Settle();
  EXPECT_EQ(board.canvas.Widget()->grab().toImage().pixel(10, 10), window);
}

// An animation's frame is shown as it ends, by one paint of what it drew, with nothing left
// for the event loop; hidden, or left by an error, it is shown by the next pass instead.
TEST(Canvas, AFrameIsShownAsItEnds) {
  Board board;
  board.Show();
  Settle();
  zwtest::PaintWatch watch(board.canvas.Widget());
  fw::Graphics& g = board.canvas.Graphics();
  g.SetForeColor(fw::RGB(200, 0, 0));
  {
    fw::Canvas::Frame frame(board.canvas);
    {
      fw::Canvas::Frame inner(board.canvas);
      fw::Graphics::Batch batch(g);
      g.FillRect(10, 10, 5, 5);
    }
    g.FillRect(100, 50, 5, 5);
    EXPECT_TRUE(watch.regions.empty());  // not before the last frame ends
  }
  ASSERT_EQ(watch.regions.size(), 1u);
  EXPECT_EQ(watch.regions[0], QRegion(10, 10, 5, 5) + QRegion(100, 50, 5, 5));
  Settle();
  EXPECT_EQ(watch.regions.size(), 1u);

  try {
    fw::Canvas::Frame frame(board.canvas);
    g.FillRect(20, 20, 3, 3);
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(watch.regions.size(), 1u);
  Settle();
  ASSERT_EQ(watch.regions.size(), 2u);
  EXPECT_EQ(watch.regions[1], QRegion(20, 20, 3, 3));

  board.Hide();
  Settle();
  {
    fw::Canvas::Frame frame(board.canvas);
    g.FillRect(30, 30, 2, 2);
  }
  EXPECT_EQ(watch.regions.size(), 2u);
  board.Show();
  Settle();
  EXPECT_EQ(board.canvas.Backdrop()->Image().pixel(30, 30), qRgb(200, 0, 0));
}

// What the window shows of a canvas placed away from its corner, read from the window's own
// pixels: opaque strips are copied there straight, at the canvas's place.
TEST(Canvas, CopiesWhatItShowsOntoTheWindowAtItsPlace) {
  Board board;
  board.canvas.SetBounds(12, 7, 200, 150);
  board.Show();
  Settle();
  QWidget* view = board.canvas.Widget();
  const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
  auto shown = [&](int x, int y) {
    const auto* image = dynamic_cast<QImage*>(view->window()->backingStore()->paintDevice());
    return image ? image->pixel(at.x() + x, at.y() + y) : 0u;
  };
  fw::Graphics& g = board.canvas.Graphics();
  g.SetForeColor(fw::RGB(20, 120, 220));
  g.FillRect(0, 0, 200, 150);
  Settle();
  ASSERT_EQ(shown(0, 0), qRgb(20, 120, 220));
  EXPECT_EQ(shown(199, 149), qRgb(20, 120, 220));
  // A strip drawn later shows alone: its neighbours keep what they showed.
  g.SetForeColor(fw::RGB(240, 200, 10));
  g.FillRect(40, 30, 3, 20);
  Settle();
  EXPECT_EQ(shown(40, 30), qRgb(240, 200, 10));
  EXPECT_EQ(shown(42, 49), qRgb(240, 200, 10));
  EXPECT_EQ(shown(39, 30), qRgb(20, 120, 220));
  EXPECT_EQ(shown(43, 49), qRgb(20, 120, 220));
  EXPECT_EQ(shown(42, 50), qRgb(20, 120, 220));
  // Pixels not known opaque still show the window beneath them.
  board.canvas.Backdrop()->Image().fill(Qt::transparent);
  board.canvas.Refresh();
  Settle();
  EXPECT_EQ(shown(40, 30), view->palette().window().color().rgb());
}

TEST(Canvas, AnErasingCanvasIsOpaque) {
  Board board;
  EXPECT_TRUE(board.canvas.Widget()->testAttribute(Qt::WA_OpaquePaintEvent));
  board.canvas.SetEraseBackground(false);  // the window shows through what was not drawn
  EXPECT_FALSE(board.canvas.Widget()->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(Canvas, BackingPictureHoldsWhatWasDrawnOutsidePaint) {
  Board board;
  board.canvas.Graphics().SetForeColor(fw::RGB(10, 20, 30));
  board.canvas.Graphics().FillRect(5, 5, 2, 2);
  EXPECT_EQ(board.canvas.Backdrop()->Image().pixel(5, 5), qRgb(10, 20, 30));
  EXPECT_EQ(board.canvas.Graphics().Width(), 256);
}

// A canvas made larger while its draws share one painter keeps what was drawn, and the draws
// after go to its new pixels.
TEST(Canvas, ResizingDuringABatchOfDrawsKeepsThemAll) {
  Board board;
  fw::Graphics& g = board.canvas.Graphics();
  fw::Graphics::Batch batch(g);
  g.SetForeColor(fw::RGB(10, 20, 30));
  g.FillRect(5, 5, 2, 2);
  board.canvas.SetBounds(0, 0, 300, 190);
  g.FillRect(280, 185, 2, 2);
  const QImage& shown = board.canvas.Backdrop()->Image();
  EXPECT_EQ(shown.size(), QSize(300, 190));
  EXPECT_EQ(shown.pixel(5, 5), qRgb(10, 20, 30));
  EXPECT_EQ(shown.pixel(281, 186), qRgb(10, 20, 30));
}

TEST(Canvas, AHiddenCanvasLetsGoOfItsPixelsAndShowsTheSameAgain) {
  // Guards against a canvas shown again with what its released picture no longer holds, a
  // drawing while hidden lost, or the picture's size forgotten with its pixels.
  Board board;
  const fw::Color fill = fw::RGB(30, 90, 150);
  int paints = 0;
  board.canvas.Paint = [&](fw::Graphics& g) {
    ++paints;
    g.SetForeColor(fill);
    g.FillRect(0, 0, 256, 180);
    g.SetForeColor(fw::RGB(250, 250, 0));
    g.FillRect(40, 30, 7, 9);
  };
  board.canvas.SetReleasedWhileHidden(true);
  EXPECT_FALSE(board.canvas.Backdrop()->HoldsPixels());  // made hidden: nothing shown yet
  board.Show();
  Settle();
  const QImage first = board.canvas.Widget()->grab().toImage();
  const std::shared_ptr<fw::Picture> backing = board.canvas.Backdrop();
  EXPECT_TRUE(backing->HoldsPixels());

  board.Hide();
  Settle();
  EXPECT_FALSE(backing->HoldsPixels());
  EXPECT_EQ(backing->Width(), 256);
  EXPECT_EQ(backing->Height(), 180);
  EXPECT_EQ(board.canvas.Graphics().Width(), 256);
  const int before = paints;
  board.Show();
  Settle();
  EXPECT_GT(paints, before);
  EXPECT_EQ(board.canvas.Widget()->grab().toImage(), first);

  // Drawn while hidden: the pixels come back for the drawing, and the showing paint draws all.
  board.Hide();
  Settle();
  board.canvas.Graphics().SetForeColor(fw::RGB(200, 0, 0));
  board.canvas.Graphics().FillRect(5, 5, 2, 2);
  EXPECT_TRUE(backing->HoldsPixels());
  EXPECT_EQ(backing->Image().pixel(5, 5), qRgb(200, 0, 0));
  EXPECT_EQ(backing->Image().size(), QSize(256, 180));
  board.Show();
  Settle();
  EXPECT_EQ(board.canvas.Widget()->grab().toImage(), first);

  // A canvas that keeps its pixels (the default) holds them while hidden.
  Board other;
  other.canvas.Paint = board.canvas.Paint;
  other.Show();
  Settle();
  other.Hide();
  Settle();
  EXPECT_TRUE(other.canvas.Backdrop()->HoldsPixels());
}

}  // namespace
