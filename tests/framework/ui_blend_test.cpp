// Tests of drawing premultiplied pixels over one another without a painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>

#include "framework/ui/blend.h"

namespace {

// Every alpha with colours up to it, in runs of one alpha and alone, between runs wholly opaque
// and wholly clear: every branch of each step, and rows of every length against every step.
QImage Source(int width, int height) {
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int n = x + y * width;
      int a = (n * 37) % 256;
      if ((n / 11) % 5 == 1) a = 255;
      if ((n / 13) % 7 == 2) a = 0;
      img.setPixel(x, y, qRgba(a * (n % 3) / 2, a * (n % 5) / 4, a, a));
    }
  return img;
}

// Pixels beneath, some of them translucent.
QImage Beneath(int width, int height) {
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int a = (x * 29 + y * 7) % 3 == 0 ? 255 : (x * 53 + y * 19) % 256;
      img.setPixel(x, y, qRgba(a * x % (a + 1), a * y % (a + 1), a / 2, a));
    }
  return img;
}

TEST(Blend, RowsOverPixelsAreWhatAPainterLeavesAtEveryStep) {
  const QImage src = Source(256, 9);
  const QImage under = Beneath(256, 9);
  QImage want = under.copy();
  {
    QPainter p(&want);
    p.drawImage(0, 0, src);
  }
  for (const int step : fw::blend::RowSteps()) {
    // Every length from 1 to 19 pixels at every start in a row's first 16, the rest whole.
    for (int y = 0; y < src.height(); ++y) {
      for (int start = 0; start < 16; ++start)
        for (int count = 1; count < 20; ++count) {
          QImage got = under.copy();
          auto* d = reinterpret_cast<std::uint32_t*>(got.scanLine(y)) + start;
          const auto* s = reinterpret_cast<const std::uint32_t*>(src.constScanLine(y)) + start;
          fw::blend::OverRowStepping(step, d, s, count);
          for (int x = 0; x < got.width(); ++x) {
            const bool drawn = x >= start && x < start + count;
            ASSERT_EQ(got.pixel(x, y), (drawn ? want : under).pixel(x, y))
                << "step " << step << ", row " << y << ", pixels " << start << " to " << start + count
                << ", at " << x;
          }
        }
      QImage whole = under.copy();
      fw::blend::OverRowStepping(step, reinterpret_cast<std::uint32_t*>(whole.scanLine(y)),
                                 reinterpret_cast<const std::uint32_t*>(src.constScanLine(y)), src.width());
      for (int x = 0; x < src.width(); ++x) ASSERT_EQ(whole.pixel(x, y), want.pixel(x, y)) << "step " << step;
    }
  }
}

TEST(Blend, DrawsARectangleOverOrInPlaceAndNothingElse) {
  const QImage src = Source(40, 30);
  const QImage under = Beneath(50, 40);
  const QRect from(3, 5, 21, 17);
  const QPoint to(17, 9);
  for (const bool copy : {false, true}) {
    QImage want = under.copy();
    {
      QPainter p(&want);
      if (copy) p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(to, src, from);
    }
    QImage got = under.copy();
    ASSERT_TRUE(fw::blend::Drawable(got) && fw::blend::Drawable(src));
    fw::blend::Draw(got, to, src, from, copy);
    EXPECT_EQ(got, want) << (copy ? "in place" : "over");
  }
  // Other formats, and pixels at another scale, are left to the painter.
  EXPECT_FALSE(fw::blend::Drawable(under.convertToFormat(QImage::Format_ARGB32)));
  QImage scaled = under.copy();
  scaled.setDevicePixelRatio(2);
  EXPECT_FALSE(fw::blend::Drawable(scaled));
}

}  // namespace
