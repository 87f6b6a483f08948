// Rectangles of premultiplied ARGB pixels drawn over one another without a painter.
#pragma once

#include <cstdint>
#include <vector>

class QImage;
class QPoint;
class QRect;

namespace fw::blend {

// Draws `count` pixels of `src` over as many of `dst` (source over, premultiplied), rounding as
// Qt's raster painter does, so the pixels are the ones a painter's draw leaves; `step` pixels at
// a time, one of RowSteps(). Draw steps by the widest.
void OverRowStepping(int step, std::uint32_t* dst, const std::uint32_t* src, int count);
// The widths a row can be stepped by on this processor: 1, and 4 and 8 where it has them.
std::vector<int> RowSteps();

// Whether Draw takes the image as it is: premultiplied ARGB at one pixel per unit.
bool Drawable(const QImage& image);

// Asks the processor to start fetching the rows of the rectangle `r` of a Drawable image, for a
// Draw that reads or writes them soon: the rows of a narrow rectangle lie far apart, and
// fetched one after the other from memory they cost more than drawing them.
void Prefetch(const QImage& image, const QRect& r);
// Whether the rows of the pictures drawn within `r` are few enough to fetch ahead: those of a
// large rectangle would not all stay in the cache until drawn, and drawing it streams them.
bool WorthPrefetching(const QRect& r);

// Draws the rectangle `from` of `src` onto `dst` with its top-left at `to`, over what is there
// or, with `copy`, in place of it (for a source known opaque there). Both images are Drawable
// (for a copy, 32-bit ones of any kind will do), and the rectangle lies within both. `dst` is
// written through its bits, which detaches it.
void Draw(QImage& dst, const QPoint& to, const QImage& src, const QRect& from, bool copy);

}  // namespace fw::blend
