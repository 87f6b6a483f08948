// Tests of the canvas: drawing from a timer repaints once; painting never schedules a paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "framework/ui/canvas.h"
#include "framework/ui/graphics.h"
#include "framework/ui/picture.h"
#include "framework/ui/timer.h"
#include "framework/ui/window.h"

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

TEST(Canvas, ADrawFromATimerRepaintsOnceAndPaintingNeverLoops) {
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
  EXPECT_EQ(paints, 1);
  Settle();
  EXPECT_EQ(paints, 1);  // no paint schedules another
  EXPECT_EQ(board.timer.Mode(), fw::TimerMode::Off);
}

TEST(Canvas, BackingPictureHoldsWhatWasDrawnOutsidePaint) {
  Board board;
  board.canvas.Graphics().SetForeColor(fw::RGB(10, 20, 30));
  board.canvas.Graphics().FillRect(5, 5, 2, 2);
  EXPECT_EQ(board.canvas.Backdrop()->Image().pixel(5, 5), qRgb(10, 20, 30));
  EXPECT_EQ(board.canvas.Graphics().Width(), 256);
}

}  // namespace
