// Tests of pictures, masks and Graphics state.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/ui/graphics.h"
#include "framework/ui/picture.h"

namespace {

QRgb PixelAt(const std::shared_ptr<fw::Picture>& p, int x, int y) {
  return p->Image().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// A new picture filled with one colour.
std::shared_ptr<fw::Picture> Filled(int width, int height, fw::Color c) {
  auto p = fw::NewPicture(width, height);
  p->Graphics().SetForeColor(c);
  p->Graphics().FillRect(0, 0, width, height);
  return p;
}

TEST(Picture, DrawingHonoursTheMaskPixelByPixel) {
  // A red picture whose mask is black (opaque) in column 0, white (transparent) in column 1
  // and mid-grey (half) in column 2, drawn over blue.
  auto red = fw::NewPicture(3, 1, 32);
  red->Graphics().SetForeColor(fw::RGB(255, 0, 0));
  red->Graphics().FillRect(0, 0, 3, 1);
  auto mask = red->Mask();
  mask->Graphics().SetForeColor(fw::RGB(0, 0, 0));
  mask->Graphics().FillRect(0, 0, 1, 1);
  mask->Graphics().ClearRect(1, 0, 1, 1);
  mask->Graphics().SetForeColor(fw::RGB(128, 128, 128));
  mask->Graphics().FillRect(2, 0, 1, 1);

  auto target = fw::NewPicture(3, 1, 32);
  target->Graphics().SetForeColor(fw::RGB(0, 0, 255));
  target->Graphics().FillRect(0, 0, 3, 1);
  target->Graphics().DrawPicture(red, 0, 0);

  EXPECT_EQ(PixelAt(target, 0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(PixelAt(target, 1, 0), qRgb(0, 0, 255));
  const QRgb half = PixelAt(target, 2, 0);
  EXPECT_NEAR(qRed(half), 127, 2);
  EXPECT_NEAR(qBlue(half), 128, 2);
}

TEST(Picture, NewMaskIsOpaqueAndSetMaskReplacesIt) {
  auto p = fw::NewPicture(2, 2, 8);
  EXPECT_EQ(p->Width(), 2);
  EXPECT_FALSE(p->HasMask());
  EXPECT_EQ(p->Mask()->Image().pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(p->Mask(), p->Mask());  // made once
  auto white = fw::NewPicture(2, 2);
  p->SetMask(white);
  EXPECT_EQ(qAlpha(p->Composited().pixel(0, 0)), 0);
}

// The composited form is kept between draws: a change of the picture or of its mask, by drawing
// or by replacing the mask, must show at the next draw.
TEST(Picture, KeptCompositionFollowsChangesOfPictureAndMask) {
  auto red = fw::NewPicture(2, 1);
  red->Graphics().SetForeColor(fw::RGB(255, 0, 0));
  red->Graphics().FillRect(0, 0, 2, 1);
  red->Mask()->Graphics().ClearRect(1, 0, 1, 1);  // column 1 transparent
  auto target = fw::NewPicture(2, 1);
  auto drawn = [&] {
    target->Graphics().SetForeColor(fw::RGB(0, 0, 255));
    target->Graphics().FillRect(0, 0, 2, 1);
    target->Graphics().DrawPicture(red, 0, 0);
    return std::pair(PixelAt(target, 0, 0), PixelAt(target, 1, 0));
  };
  EXPECT_EQ(drawn(), std::pair(qRgb(255, 0, 0), qRgb(0, 0, 255)));
  const fw::Picture::Stamp first = red->CurrentStamp();
  EXPECT_EQ(red->CurrentStamp(), first);  // drawing the picture does not change it

  red->Graphics().SetForeColor(fw::RGB(0, 255, 0));
  red->Graphics().FillRect(0, 0, 1, 1);
  EXPECT_NE(red->CurrentStamp(), first);
  EXPECT_EQ(drawn(), std::pair(qRgb(0, 255, 0), qRgb(0, 0, 255)));

  red->Mask()->Graphics().SetForeColor(fw::RGB(0, 0, 0));
  red->Mask()->Graphics().FillRect(1, 0, 1, 1);
  EXPECT_EQ(drawn(), std::pair(qRgb(0, 255, 0), qRgb(255, 0, 0)));

  red->Mask()->Image().fill(Qt::white);  // written through the image itself
  EXPECT_EQ(drawn(), std::pair(qRgb(0, 0, 255), qRgb(0, 0, 255)));

  red->SetMask(nullptr);
  EXPECT_EQ(drawn(), std::pair(qRgb(0, 255, 0), qRgb(255, 0, 0)));

  auto flat = red->Flattened();
  EXPECT_FALSE(flat->HasMask());
  red->Graphics().FillRect(0, 0, 2, 1);
  EXPECT_EQ(PixelAt(flat, 1, 0), qRgb(255, 0, 0));  // a copy, not a view
}

TEST(Graphics, ClipLimitsDrawingAndTheChangeReported) {
  auto p = fw::NewPicture(20, 10);
  std::vector<QRect> changes;
  p->Graphics().SetChangeHook([&](int x, int y, int w, int h) { changes.emplace_back(x, y, w, h); });
  p->Graphics().SetForeColor(fw::RGB(0, 0, 0));
  p->Graphics().SetClip(5, 2, 100, 3);  // cut to the picture
  p->Graphics().FillRect(0, 0, 20, 10);
  p->Graphics().FillRect(0, 6, 20, 2);  // outside the clip: nothing happens
  EXPECT_EQ(PixelAt(p, 5, 2), qRgb(0, 0, 0));
  EXPECT_EQ(PixelAt(p, 19, 4), qRgb(0, 0, 0));
  EXPECT_EQ(PixelAt(p, 4, 2), qRgb(255, 255, 255));
  EXPECT_EQ(PixelAt(p, 5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(changes, std::vector<QRect>{QRect(5, 2, 15, 3)});
  p->Graphics().ClearClip();
  p->Graphics().FillRect(0, 9, 1, 1);
  EXPECT_EQ(PixelAt(p, 0, 9), qRgb(0, 0, 0));
  EXPECT_EQ(changes.back(), QRect(0, 9, 1, 1));
}

// A half-transparent picture drawn over white again and again ends at its own colour.
TEST(Graphics, DrawingUntilSteadyReachesWhatRepeatedDrawsLeave) {
  auto shade = fw::NewPicture(1, 1);
  shade->Graphics().SetForeColor(fw::RGB(0, 0, 0));
  shade->Graphics().FillRect(0, 0, 1, 1);
  shade->Mask()->Graphics().SetForeColor(fw::RGB(128, 128, 128));
  shade->Mask()->Graphics().FillRect(0, 0, 1, 1);
  auto once = fw::NewPicture(1, 1);
  once->Graphics().DrawPicture(shade, 0, 0);
  auto repeated = fw::NewPicture(1, 1);
  for (int i = 0; i < 300; ++i) repeated->Graphics().DrawPicture(shade, 0, 0);
  auto steady = fw::NewPicture(1, 1);
  steady->Graphics().DrawPictureUntilSteady(shade, 0, 0);
  EXPECT_NEAR(qRed(PixelAt(once, 0, 0)), 128, 2);
  EXPECT_EQ(PixelAt(steady, 0, 0), PixelAt(repeated, 0, 0));
  EXPECT_LT(qRed(PixelAt(steady, 0, 0)), 3);
}

// A scaled draw is made in bands of rows: it must give the pixels of one smooth draw, and keep
// within a clip.
TEST(Graphics, ScaledDrawsMatchOneSmoothDrawAndKeepTheClip) {
  auto source = fw::NewPicture(640, 480);
  QImage& pixels = source->Image();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels.setPixel(x, y, qRgb(x % 251, y % 241, (x * y) % 239));
  auto expect = [&](QRect clip) {
    QImage want(256, 180, QImage::Format_ARGB32_Premultiplied);
    want.fill(Qt::white);
    QPainter p(&want);
    p.setClipRect(clip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(0, 0, 256, 180), source->Image(), QRect(0, 0, 640, 480));
    return want;
  };
  auto target = fw::NewPicture(256, 180);
  target->Graphics().DrawPicture(source, 0, 0, 256, 180, 0, 0, 640, 480);
  EXPECT_EQ(target->Image(), expect(QRect(0, 0, 256, 180)));
  auto clipped = fw::NewPicture(256, 180);
  clipped->Graphics().SetClip(10, 50, 100, 100);
  clipped->Graphics().DrawPicture(source, 0, 0, 256, 180, 0, 0, 640, 480);
  EXPECT_EQ(clipped->Image(), expect(QRect(10, 50, 100, 100)));
}

// Draws sharing one painter must give each draw's pixels, and whatever reads or copies the
// pixels meanwhile must see every draw so far and keep what it saw: a copy still sharing its
// pixels with the open painter would change with the draws after it.
TEST(Graphics, BatchedDrawsMatchSingleDrawsAndReadsMeanwhileSeeEveryDrawSoFar) {
  auto sprite = Filled(40, 30, fw::RGB(200, 40, 90));
  sprite->Mask()->Graphics().SetForeColor(fw::RGB(128, 128, 128));
  sprite->Mask()->Graphics().FillRect(10, 0, 30, 30);
  auto opaque = Filled(20, 20, fw::RGB(5, 150, 60));
  using Step =
      void (*)(fw::Graphics&, const std::shared_ptr<fw::Picture>&, const std::shared_ptr<fw::Picture>&);
  const std::vector<Step> steps = {
      [](fw::Graphics& g, auto&, auto&) {
        g.SetForeColor(fw::RGB(30, 60, 90));
        g.FillRect(5, 5, 100, 60);
      },
      [](fw::Graphics& g, auto& s, auto&) {
        g.SetClip(20, 10, 50, 40);
        g.DrawPicture(s, 0, 0);
        g.ClearClip();
      },
      [](fw::Graphics& g, auto& s, auto&) { g.DrawPicture(s, 30, 20); },
      [](fw::Graphics& g, auto&, auto& o) {
        g.DrawPicture(o, 50, 40);
        g.DrawPicture(o, 55, 45);  // asked twice unchanged: drawn as opaque
      },
      [](fw::Graphics& g, auto&, auto&) { g.ClearRect(0, 0, 12, 12); },
      [](fw::Graphics& g, auto& s, auto&) { g.DrawPicture(s, 60, 0, 80, 60, 0, 0, 40, 30); },
      [](fw::Graphics& g, auto&, auto&) {
        g.SetForeColor(fw::RGB(250, 250, 250));
        g.SetTextSize(14);
        g.DrawString("Zq 42", 8, 70);
      },
      // A clip kept over two draws, another, then a draw without one.
      [](fw::Graphics& g, auto& s, auto& o) {
        g.SetClip(0, 0, 30, 20);
        g.DrawPicture(o, 10, 5);
        g.DrawPicture(s, 0, 0);
        g.SetClip(90, 40, 40, 30);
        g.DrawPicture(s, 95, 45);
        g.ClearClip();
        g.DrawPicture(s, 120, 60);
      },
      [](fw::Graphics& g, auto& s, auto& o) {
        g.DrawPicturesWithin({{o, 100, 10}, {s, 90, 0}}, {{95, 5, 30, 20}, {110, 25, 40, 10}});
      },
  };
  auto single = fw::NewPicture(160, 90);
  std::vector<QImage> want;
  for (Step step : steps) {
    step(single->Graphics(), sprite, opaque);
    want.push_back(single->Image().copy());
  }

  auto batched = fw::NewPicture(160, 90);
  std::vector<QImage> seen;
  std::vector<std::int64_t> keys;
  {
    fw::Graphics::Batch batch(batched->Graphics());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // Every other step reads in between: draws go on both after a read and without one.
      steps[i](batched->Graphics(), sprite, opaque);
      if (i % 2 == 0 || i + 1 == steps.size()) {
        seen.push_back(batched->Image());
        keys.push_back(batched->CurrentStamp().pixels);
        EXPECT_EQ(seen.back(), want[i]) << "step " << i;
      }
    }
  }
  EXPECT_EQ(batched->Image(), want.back());
  for (std::size_t k = 0, i = 0; i < steps.size(); ++i) {
    if (i % 2 != 0 && i + 1 != steps.size()) continue;
    EXPECT_EQ(seen[k], want[i]) << "copy kept from step " << i;
    if (k > 0) {
      EXPECT_NE(keys[k], keys[k - 1]) << "the stamp follows the draws of step " << i;
    }
    ++k;
  }

  // The change hook hears of a batch's draws at its end: draws near one another as the
  // rectangle around them, draws far apart each on its own.
  std::vector<QRect> reported;
  batched->Graphics().SetChangeHook([&](int x, int y, int w, int h) { reported.emplace_back(x, y, w, h); });
  {
    fw::Graphics::Batch batch(batched->Graphics());
    batched->Graphics().FillRect(10, 10, 5, 5);
    batched->Graphics().FillRect(150, 80, 5, 5);
    batched->Graphics().FillRect(12, 12, 20, 20);
    EXPECT_TRUE(reported.empty());
  }
  std::sort(reported.begin(), reported.end(), [](QRect a, QRect b) { return a.x() < b.x(); });
  EXPECT_EQ(reported, (std::vector<QRect>{QRect(10, 10, 22, 22), QRect(150, 80, 5, 5)}));
  // Past 64 rectangles far apart, they are all reported as one.
  for (int n : {64, 65}) {
    auto wide = fw::NewPicture(13000, 100);
    std::vector<QRect> heard;
    wide->Graphics().SetChangeHook([&](int x, int y, int w, int h) { heard.emplace_back(x, y, w, h); });
    {
      fw::Graphics::Batch batch(wide->Graphics());
      for (int i = 0; i < n; ++i) wide->Graphics().FillRect(200 * i, 0, 100, 100);
    }
    if (n == 64) {
      EXPECT_EQ(heard.size(), 64u);
    } else {
      EXPECT_EQ(heard, std::vector<QRect>{QRect(0, 0, 12900, 100)});
    }
  }
  batched->Graphics().SetChangeHook(nullptr);

  // Pixels replaced or let go of during a batch: the draws after go to the new pixels.
  fw::Graphics::Batch batch(batched->Graphics());
  batched->Graphics().SetForeColor(fw::RGB(1, 2, 3));
  batched->Graphics().FillRect(0, 0, 4, 4);
  QImage other(30, 20, QImage::Format_ARGB32_Premultiplied);
  other.fill(Qt::white);
  const QImage kept = other.copy();
  batched->SetImage(other);
  batched->Graphics().FillRect(0, 0, 4, 4);
  EXPECT_EQ(other, kept);
  EXPECT_EQ(PixelAt(batched, 3, 3), qRgb(1, 2, 3));
  EXPECT_EQ(PixelAt(batched, 4, 4), qRgb(255, 255, 255));
  batched->Release();
  batched->Graphics().FillRect(0, 0, 4, 4);
  EXPECT_EQ(PixelAt(batched, 0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(qAlpha(PixelAt(batched, 5, 5)), 0);
}

TEST(Graphics, KeepsColourFontAndSizeBetweenUses) {
  auto p = fw::NewPicture(64, 64);
  p->Graphics().SetForeColor(fw::RGB(150, 100, 50));
  p->Graphics().SetTextSize(24);
  p->Graphics().SetBold(true);
  p->Graphics().DrawString("7", 23, 33);
  p->Graphics().FillRect(0, 0, 1, 1);
  fw::Graphics& again = p->Graphics();
  EXPECT_EQ(&again, &p->Graphics());
  EXPECT_EQ(again.ForeColor(), fw::RGB(150, 100, 50));
  EXPECT_EQ(again.TextSize(), 24);
  EXPECT_TRUE(again.Bold());
  EXPECT_EQ(PixelAt(p, 0, 0), qRgb(150, 100, 50));
  EXPECT_EQ(again.CurrentFont().pixelSize(), 24);  // sizes are pixels
}

TEST(Graphics, NilPictureDrawsNothingAndScaledDrawsFillTheTarget) {
  auto target = fw::NewPicture(4, 4);
  target->Graphics().DrawPicture(nullptr, 0, 0);
  target->Graphics().DrawPicture(nullptr, 0, 0, 4, 4, 0, 0, 1, 1);
  EXPECT_EQ(PixelAt(target, 2, 2), qRgb(255, 255, 255));
  auto green = Filled(8, 8, fw::RGB(0, 200, 0));
  target->Graphics().DrawPicture(green, 0, 0, 2, 2, 0, 0, 8, 8);
  EXPECT_EQ(PixelAt(target, 1, 1), qRgb(0, 200, 0));
  EXPECT_EQ(PixelAt(target, 3, 3), qRgb(255, 255, 255));
}

// An opaque picture is copied rather than blended; a picture that stops being opaque (new
// pixels, or a mask) must blend again, with the pixels of a plain draw.
TEST(Picture, DrawsOfAPictureThatStopsBeingOpaqueBlendAgain) {
  struct Case {
    const char* what;
    void (*change)(const std::shared_ptr<fw::Picture>&);
  };
  const Case cases[] = {
      {"translucent pixels",
       [](const std::shared_ptr<fw::Picture>& p) { p->Image().setPixel(1, 0, qRgba(0, 0, 64, 128)); }},
      {"a mask",
       [](const std::shared_ptr<fw::Picture>& p) {
         auto mask = p->Mask();
         mask->Graphics().SetForeColor(fw::RGB(255, 255, 255));
         mask->Graphics().FillRect(0, 0, 1, 1);
       }},
  };
  for (const Case& c : cases) {
    auto picture = fw::NewPicture(2, 1, 32);
    // Asked once, a picture is not looked at; asked again unchanged, a white one is found opaque.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(picture->Opaque(), i > 0) << c.what << ", asked " << i + 1;
    c.change(picture);
    auto target = fw::NewPicture(2, 1, 32);
    for (int i = 0; i < 3; ++i) {
      target->Graphics().SetForeColor(fw::RGB(255, 0, 0));
      target->Graphics().FillRect(0, 0, 2, 1);
      target->Graphics().DrawPicture(picture, 0, 0);
      EXPECT_FALSE(picture->Opaque()) << c.what;
    }
    // What QPainter's own blend gives.
    QImage expected(2, 1, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::red);
    QPainter(&expected).drawImage(0, 0, picture->Composited());
    EXPECT_EQ(target->Image(), expected) << c.what;
  }
}

}  // namespace

namespace opacity {

// What the draws of a picture's own Graphics leave opaque is known without looking at the
// pixels; anything else that changes the pixels, or a mask, forgets it.
TEST(Picture, KnowsWhatItsDrawsLeftOpaqueAndForgetsItOnAnyOtherChange) {
  auto sprite = fw::NewPicture(8, 8);
  sprite->Mask()->Graphics().SetForeColor(fw::RGB(128, 128, 128));
  sprite->Mask()->Graphics().FillRect(0, 0, 8, 8);  // half transparent

  auto p = fw::NewPicture(20, 10);
  EXPECT_TRUE(p->OpaqueWithin(0, 0, 20, 10)) << "a new picture is white";
  p->Graphics().DrawPicture(sprite, 3, 2);
  p->Graphics().DrawString("Zq", 0, 9);
  p->Graphics().ClearRect(0, 0, 4, 4);
  EXPECT_TRUE(p->OpaqueWithin(0, 0, 20, 10)) << "blending over opaque pixels leaves them opaque";
  p->Image().setPixel(5, 5, qRgba(0, 0, 0, 0));
  EXPECT_FALSE(p->OpaqueWithin(0, 0, 1, 1)) << "pixels written outside the Graphics";

  p->Graphics().FillRect(0, 0, 10, 10);
  EXPECT_TRUE(p->OpaqueWithin(0, 0, 10, 10));
  EXPECT_FALSE(p->OpaqueWithin(0, 0, 11, 10));
  p->Graphics().FillRect(10, 0, 10, 10);  // beside it: the two join
  EXPECT_TRUE(p->OpaqueWithin(0, 0, 20, 10));
  {
    fw::Graphics::Batch batch(p->Graphics());
    p->Graphics().DrawPicture(sprite, 0, 0);
    EXPECT_TRUE(p->OpaqueWithin(0, 0, 20, 10)) << "within a batch";
  }
  p->Graphics().SetClip(0, 0, 5, 5);
  p->Graphics().FillRect(0, 0, 20, 10);
  p->Graphics().ClearClip();

  auto replaced = fw::NewPicture(20, 10);
  replaced->SetImage(QImage(20, 10, QImage::Format_ARGB32_Premultiplied));
  EXPECT_FALSE(replaced->OpaqueWithin(0, 0, 1, 1)) << "new pixels";
  auto released = fw::NewPicture(20, 10);
  released->Release();
  released->Graphics().FillRect(0, 0, 5, 5);
  EXPECT_TRUE(released->OpaqueWithin(0, 0, 5, 5));
  EXPECT_FALSE(released->OpaqueWithin(5, 5, 1, 1)) << "pixels come back transparent";
  auto masked = fw::NewPicture(20, 10);
  masked->Mask();
  EXPECT_FALSE(masked->OpaqueWithin(0, 0, 1, 1)) << "a mask";
  auto loaded = std::make_shared<fw::Picture>(QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
  EXPECT_FALSE(loaded->OpaqueWithin(0, 0, 1, 1)) << "loaded pixels are not looked at";
}

// Where a moved picture changes what it shows: every pixel that differs between the draws at
// the old and the new place lies within the rectangles.
TEST(Picture, MovedRightHoldsEveryPixelTheMoveChanges) {
  // A solid picture changes only in the columns it leaves and the columns it reaches.
  auto solid = fw::NewPicture(40, 20);
  EXPECT_EQ(solid->MovedRight(5), (std::vector<fw::PixelRect>{{0, 0, 5, 20}, {40, 0, 5, 20}}));
  EXPECT_EQ(solid->MovedRight(40), (std::vector<fw::PixelRect>{{0, 0, 80, 20}}));

  // A soft shape with a gradient, as a cloud is drawn.
  QImage shape(200, 60, QImage::Format_ARGB32_Premultiplied);
  shape.fill(Qt::transparent);
  {
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 60);
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, QColor(200, 210, 240, 200));
    p.setBrush(fill);
    p.setPen(QPen(QColor(180, 190, 220), 2));
    p.drawEllipse(QRectF(4, 8, 110, 46));
    p.drawEllipse(QRectF(86, 2, 110, 54));
  }
  auto cloud = std::make_shared<fw::Picture>(shape);
  for (int dx : {1, 4, 9, 30}) {
    auto at = [&](int x) {
      QImage board(320, 70, QImage::Format_ARGB32_Premultiplied);
      board.fill(qRgb(40, 90, 160));
      QPainter(&board).drawImage(x, 5, cloud->Composited());
      return board;
    };
    const QImage before = at(20), after = at(20 + dx);
    QRegion within;
    for (const fw::PixelRect& r : cloud->MovedRight(dx)) within += QRect(20 + r.x, 5 + r.y, r.w, r.h);
    int changed = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 320; ++x)
        if (before.pixel(x, y) != after.pixel(x, y)) {
          ++changed;
          EXPECT_TRUE(within.contains(QPoint(x, y))) << "moved " << dx << ", pixel " << x << ", " << y;
        }
    EXPECT_GT(changed, 0);
    // A short move leaves much of the shape, alike along its rows, alone.
    if (dx < 10) {
      int area = 0;
      for (const QRect& r : within) area += r.width() * r.height();
      EXPECT_LT(area, (200 + dx) * 60 * 2 / 3) << "moved " << dx;
    }
  }
}

// Drawing pictures within rectangles gives what clipping to each rectangle and drawing them all
// gives, also with a clip already set and rectangles that overlap or leave the surface.
TEST(Graphics, DrawingWithinRectanglesMatchesClippedDraws) {
  auto sprite = Filled(30, 20, fw::RGB(200, 40, 90));
  sprite->Mask()->Graphics().SetForeColor(fw::RGB(100, 100, 100));
  sprite->Mask()->Graphics().FillRect(5, 0, 25, 20);
  auto back = Filled(60, 40, fw::RGB(10, 120, 60));
  const std::vector<fw::Graphics::Placed> layers{
      {back, 0, 0}, {sprite, 10, 5}, {sprite, 25, 15}, {nullptr, 0, 0}};
  const std::vector<fw::PixelRect> parts{{0, 0, 20, 12}, {15, 8, 20, 20}, {50, 30, 30, 30}, {70, 0, 5, 5}};
  for (bool clipped : {false, true}) {
    auto want = fw::NewPicture(64, 48);
    for (const fw::PixelRect& r : parts) {
      if (clipped) {
        QRect in = QRect(r.x, r.y, r.w, r.h) & QRect(12, 4, 40, 40);
        want->Graphics().SetClip(in.x(), in.y(), in.width(), in.height());
      } else {
        want->Graphics().SetClip(r.x, r.y, r.w, r.h);
      }
      for (const auto& l : layers) want->Graphics().DrawPicture(l.picture, l.x, l.y);
    }
    auto got = fw::NewPicture(64, 48);
    if (clipped) got->Graphics().SetClip(12, 4, 40, 40);
    got->Graphics().DrawPicturesWithin(layers, parts);
    EXPECT_EQ(got->Image(), want->Image()) << (clipped ? "with a clip" : "without a clip");
  }
}

}  // namespace opacity
