// Memory for pictures' pixels, in large blocks that the system is asked to back with huge pages.
// A drawing of a narrow band reads a few pixels from each of many rows, every row on a page of
// its own; with small pages each row then costs a miss in the processor's address cache, which
// an idle board pays on every tick. Within a huge page all of a picture's rows share one entry.
#pragma once

#include <QImage>
#include <cstddef>

namespace fw::pixelpool {

// An image of w by h in the pool, its pixels not set; a plain image where the pool has no room
// (or for an image too small to be worth it). It behaves as any image: a copy shares its pixels
// until one of them is written, and the memory returns to the pool with the last of them.
QImage New(int width, int height, QImage::Format format);
// A copy of the image, in the pool where New would put it.
QImage Copied(const QImage& image);
// The image's pixels in the pool: the image itself where they lie there already, or where it
// is null or too small; a copy otherwise.
QImage Moved(const QImage& image);
// Whether the image's pixels lie in the pool.
bool Holds(const QImage& image);

// What the pool holds (for tests): its blocks' bytes, and the bytes lent out of them.
struct Usage {
  std::size_t reserved = 0;
  std::size_t lent = 0;
};
Usage CurrentUsage();

// The size of one block: the size of a huge page.
constexpr std::size_t kBlockBytes = std::size_t{2} << 20;

}  // namespace fw::pixelpool
