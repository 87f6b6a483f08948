// Tests of pictures, masks and Graphics state.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/ui/graphics.h"
#include "framework/ui/picture.h"

namespace {

QRgb PixelAt(const std::shared_ptr<fw::Picture>& p, int x, int y) {
  return p->Image().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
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
  auto sprite = fw::NewPicture(40, 30);
  sprite->Graphics().SetForeColor(fw::RGB(200, 40, 90));
  sprite->Graphics().FillRect(0, 0, 40, 30);
  sprite->Mask()->Graphics().SetForeColor(fw::RGB(128, 128, 128));
  sprite->Mask()->Graphics().FillRect(10, 0, 30, 30);
  auto opaque = fw::NewPicture(20, 20);
  opaque->Graphics().SetForeColor(fw::RGB(5, 150, 60));
  opaque->Graphics().FillRect(0, 0, 20, 20);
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

  // The change hook hears of a batch's draws once, at its end, as one rectangle around them.
  std::vector<QRect> reported;
  batched->Graphics().SetChangeHook([&](int x, int y, int w, int h) { reported.emplace_back(x, y, w, h); });
  {
    fw::Graphics::Batch batch(batched->Graphics());
    batched->Graphics().FillRect(10, 10, 5, 5);
    batched->Graphics().FillRect(30, 20, 5, 5);
    EXPECT_TRUE(reported.empty());
  }
  EXPECT_EQ(reported, std::vector<QRect>{QRect(10, 10, 25, 15)});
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
  auto green = fw::NewPicture(8, 8);
  green->Graphics().SetForeColor(fw::RGB(0, 200, 0));
  green->Graphics().FillRect(0, 0, 8, 8);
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
