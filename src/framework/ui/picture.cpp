// Pictures and their masks.
#include "framework/ui/picture.h"

#include <algorithm>

namespace fw {

Picture::Picture(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied) {
  image_.fill(Qt::white);
  width_ = image_.width();
  height_ = image_.height();
  graphics_ = std::make_unique<fw::Graphics>(this);
  opaqueArea_ = image_.rect();
  opaqueKey_ = image_.cacheKey();
}

Picture::Picture(const QImage& image) : image_(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
  if (image_.isNull()) {
    image_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::white);
  }
  width_ = image_.width();
  height_ = image_.height();
  graphics_ = std::make_unique<fw::Graphics>(this);
}

void Picture::SetImage(const QImage& image) {
  graphics_->EndPainter();
  image_ = image;
  width_ = image_.width();
  height_ = image_.height();
}

void Picture::Release() {
  graphics_->EndPainter();
  image_ = QImage();
  composited_ = QImage();
}

void Picture::Restore() const {
  // Pixels are read or written outside the batch's painter: it ends first, so that the image is
  // whole and not shared with a painter while it is copied or painted on.
  if (graphics_) graphics_->EndPainter();
  if (!image_.isNull()) return;
  image_ = QImage(width_, height_, QImage::Format_ARGB32_Premultiplied);
  image_.fill(Qt::transparent);
}

std::shared_ptr<Picture> Picture::Mask() {
  if (!mask_) {
    mask_ = std::make_shared<Picture>(Width(), Height());
    mask_->Image().fill(Qt::black);
  }
  return mask_;
}

Picture::Stamp Picture::CurrentStamp() const {
  // A QImage's cache key changes with every change of its pixels (each write detaches it).
  Stamp s{this, Image().cacheKey(), mask_.get(), 0};
  if (mask_) s.maskPixels = mask_->Image().cacheKey();
  return s;
}

QImage Picture::Composited() const {
  if (!mask_) return Image();
  const Stamp now = CurrentStamp();
  if (!composited_.isNull() && compositedFrom_ == now) return composited_;
  QImage out = Image().copy();
  const QImage& m = mask_->Image();
  const int w = std::min(out.width(), m.width());
  const int h = out.height();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* mrow = y < m.height() ? reinterpret_cast<const QRgb*>(m.constScanLine(y)) : nullptr;
    for (int x = 0; x < out.width(); ++x) {
      // Where the mask has no pixel the picture stays opaque, as without a mask.
      const int cover = (mrow && x < w) ? 255 - qGray(mrow[x]) : 255;
      if (cover == 255) continue;
      const QRgb p = row[x];
      auto scale = [cover](int c) { return (c * cover + 127) / 255; };
      row[x] = qRgba(scale(qRed(p)), scale(qGreen(p)), scale(qBlue(p)), scale(qAlpha(p)));
    }
  }
  composited_ = out;
  compositedFrom_ = now;
  return out;
}

bool Picture::Opaque() const {
  const Stamp now = CurrentStamp();
  if (opaqueFrom_ == now) return opaque_;
  if (askedAt_ != now) {
    askedAt_ = now;
    return false;
  }
  const QImage shown = Composited();
  bool opaque = true;
  for (int y = 0; y < shown.height() && opaque; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    opaque = std::all_of(row, row + shown.width(), [](QRgb p) { return qAlpha(p) == 255; });
  }
  opaque_ = opaque;
  opaqueFrom_ = now;
  return opaque;
}

namespace {

// One rectangle known opaque from two: their union where that is a rectangle, else the larger.
QRect Joined(const QRect& a, const QRect& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty() || a.contains(b)) return a;
  if (b.contains(a)) return b;
  const QRect both = a | b;
  const bool sameColumns = a.left() == b.left() && a.right() == b.right() && a.top() <= b.bottom() + 1 &&
                           b.top() <= a.bottom() + 1;
  const bool sameRows = a.top() == b.top() && a.bottom() == b.bottom() && a.left() <= b.right() + 1 &&
                        b.left() <= a.right() + 1;
  if (sameColumns || sameRows) return both;
  const auto area = [](const QRect& r) { return static_cast<std::int64_t>(r.width()) * r.height(); };
  return area(a) >= area(b) ? a : b;
}

}  // namespace

void Picture::NoteDrawn(std::int64_t before, const QRect& covered) {
  // Pixels changed by anything but this picture's Graphics since the last note are not known.
  const bool known = before != 0 && before == opaqueKey_;
  opaqueArea_ = Joined(known ? opaqueArea_ : QRect(), covered & image_.rect());
  opaqueKey_ = image_.cacheKey();
}

bool Picture::OpaqueWithin(int x, int y, int w, int h) const {
  if (mask_ || image_.isNull() || image_.cacheKey() != opaqueKey_) return false;
  return opaqueArea_.contains(QRect(x, y, w, h));
}

const std::vector<PixelRect>& Picture::MovedRight(int dx) const {
  const Stamp now = CurrentStamp();
  if (movedFrom_ == now && movedBy_ == dx) return moved_;
  movedFrom_ = now;
  movedBy_ = dx;
  moved_.clear();
  const QImage shown = Composited();
  const int w = shown.width(), h = shown.height();
  if (dx <= 0 || dx >= w) {
    moved_.push_back({0, 0, w + std::max(dx, 0), h});
    return moved_;
  }
  // Rows are taken in bands: within a band, the columns where any row changes, in runs joined
  // across short gaps (a rectangle more costs more than drawing a few unchanged pixels).
  constexpr int kBand = 16;
  constexpr int kGap = 16;
  const int span = w + dx;
  std::vector<char> changed(static_cast<std::size_t>(span));
  for (int y0 = 0; y0 < h; y0 += kBand) {
    const int rows = std::min(kBand, h - y0);
    std::fill(changed.begin(), changed.end(), 0);
    for (int y = y0; y < y0 + rows; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
      // Column x of the moved box shows row[x] before the move and row[x - dx] after it.
      for (int x = 0; x < span; ++x) {
        const QRgb was = x < w ? row[x] : 0;
        const QRgb now = x >= dx ? row[x - dx] : 0;
        if (was != now) changed[static_cast<std::size_t>(x)] = 1;
      }
    }
    int x = 0;
    while (x < span) {
      if (!changed[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      const int from = x;
      int last = x;
      while (x < span && x - last <= kGap) {
        if (changed[static_cast<std::size_t>(x)]) last = x;
        ++x;
      }
      moved_.push_back({from, y0, last + 1 - from, rows});
    }
  }
  return moved_;
}

std::shared_ptr<Picture> Picture::Flattened() const { return std::make_shared<Picture>(Composited()); }

std::shared_ptr<Picture> NewPicture(int width, int height, int depth) {
  (void)depth;
  return std::make_shared<Picture>(width, height);
}

}  // namespace fw
