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

std::shared_ptr<Picture> Picture::Flattened() const { return std::make_shared<Picture>(Composited()); }

std::shared_ptr<Picture> NewPicture(int width, int height, int depth) {
  (void)depth;
  return std::make_shared<Picture>(width, height);
}

}  // namespace fw
