// Tests of the pixel pool: pieces that do not overlap, memory that comes back, and images that
// behave as any other (copies share until written).
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstring>

#include "framework/ui/picture.h"
#include "framework/ui/pixelpool.h"

namespace {

namespace pool = fw::pixelpool;

const uchar* End(const QImage& image) { return image.constBits() + image.sizeInBytes(); }

TEST(PixelPool, LendsPiecesApartAndTakesThemBack) {
  const pool::Usage start = pool::CurrentUsage();
  {
    QImage a = pool::New(300, 200, QImage::Format_ARGB32_Premultiplied);
    QImage b = pool::New(64, 64, QImage::Format_RGB32);
    ASSERT_TRUE(pool::Holds(a));
    ASSERT_TRUE(pool::Holds(b));
    EXPECT_EQ(a.size(), QSize(300, 200));
    EXPECT_EQ(a.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(a.bytesPerLine(), 300 * 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.constBits()) % 64, 0u);
    EXPECT_TRUE(End(a) <= b.constBits() || End(b) <= a.constBits());
    a.fill(Qt::red);
    b.fill(Qt::blue);
    EXPECT_EQ(a.pixel(299, 199), qRgb(255, 0, 0));
    EXPECT_EQ(b.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_GE(pool::CurrentUsage().lent, start.lent + 300 * 200 * 4 + 64 * 64 * 4);

    // Freed memory is lent again.
    const uchar* was = b.constBits();
    b = QImage();
    const QImage again = pool::New(64, 64, QImage::Format_RGB32);
    EXPECT_EQ(again.constBits(), was);
  }
  EXPECT_EQ(pool::CurrentUsage().lent, start.lent);

  // An image larger than a block has blocks of its own, given back once it goes (one block is
  // kept for the next image).
  {
    const QImage big = pool::New(1200, 1000, QImage::Format_ARGB32_Premultiplied);
    ASSERT_TRUE(pool::Holds(big));
    EXPECT_GE(pool::CurrentUsage().reserved, start.reserved + big.sizeInBytes());
  }
  EXPECT_LE(pool::CurrentUsage().reserved, std::max(start.reserved, pool::kBlockBytes));
}

TEST(PixelPool, CopiesKeepThePixelsAndShareUntilWritten) {
  QImage loaded(100, 50, QImage::Format_ARGB32_Premultiplied);
  loaded.fill(qRgba(10, 20, 30, 255));
  loaded.setPixel(7, 9, qRgba(0, 0, 0, 0));
  loaded.setDevicePixelRatio(2);
  const QImage moved = pool::Moved(loaded);
  ASSERT_TRUE(pool::Holds(moved));
  EXPECT_EQ(moved, loaded);
  EXPECT_EQ(moved.devicePixelRatio(), 2);
  // Already in the pool: the same pixels, not a copy.
  EXPECT_EQ(pool::Moved(moved).constBits(), moved.constBits());

  // A copy shares the pool's pixels; writing one leaves the other as it was.
  QImage written = moved;
  EXPECT_EQ(written.constBits(), moved.constBits());
  written.setPixel(0, 0, qRgb(255, 255, 255));
  EXPECT_NE(written.constBits(), moved.constBits());
  EXPECT_EQ(moved.pixel(0, 0), qRgb(10, 20, 30));
  // Written in place where nothing shares it.
  QImage alone = pool::Copied(moved);
  const uchar* bits = alone.constBits();
  alone.setPixel(1, 1, qRgb(1, 2, 3));
  EXPECT_EQ(alone.constBits(), bits);

  // Small images, and those of another depth, are left to Qt.
  const QImage small(8, 8, QImage::Format_ARGB32_Premultiplied);
  const QImage grey(200, 200, QImage::Format_Grayscale8);
  EXPECT_FALSE(pool::Holds(pool::Moved(small)));
  EXPECT_FALSE(pool::Holds(pool::Moved(grey)));
  EXPECT_FALSE(pool::Holds(pool::New(200, 200, QImage::Format_Grayscale8)));
}

TEST(PixelPool, PicturesKeepTheirPixelsThere) {
  auto drawn = fw::NewPicture(200, 100);
  EXPECT_TRUE(pool::Holds(drawn->Image()));
  QImage loaded(120, 80, QImage::Format_RGB32);
  loaded.fill(Qt::green);
  fw::Picture picture(loaded);
  EXPECT_TRUE(pool::Holds(picture.Image()));
  EXPECT_EQ(picture.Image().pixel(5, 5), qRgb(0, 255, 0));
  // A masked picture's composited form too.
  picture.Mask()->Graphics().SetForeColor(fw::RGB(255, 255, 255));
  picture.Mask()->Graphics().FillRect(0, 0, 10, 10);
  const QImage shown = picture.Composited();
  EXPECT_TRUE(pool::Holds(shown));
  EXPECT_EQ(qAlpha(shown.pixel(5, 5)), 0);
  EXPECT_EQ(shown.pixel(50, 50), qRgb(0, 255, 0));
}

}  // namespace
