// Off-screen pictures of the framework: an ARGB image with one persistent Graphics and a mask.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "framework/ui/graphics.h"

namespace fw {

// A picture: pixels, its own Graphics (state kept between uses) and an optional grey mask
// (black opaque, white transparent, greys partial) that every draw of the picture honours.
class Picture {
 public:
  // A picture of w by h, white and opaque.
  Picture(int width, int height);
  // A picture holding a loaded image (converted to ARGB).
  explicit Picture(const QImage& image);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  fw::Graphics& Graphics() { return *graphics_; }

  // The mask, made on first use: black (all opaque) at the picture's size.
  std::shared_ptr<Picture> Mask();
  bool HasMask() const { return mask_ != nullptr; }
  // Replaces the mask (for instance with a loaded grey image); nil removes it.
  void SetMask(std::shared_ptr<Picture> mask) { mask_ = std::move(mask); }

  // The pixels, with every draw so far (a painter a batch of draws keeps open is ended first);
  // a released picture's come back here, transparent, at its size.
  QImage& Image() {
    Restore();
    return image_;
  }
  const QImage& Image() const {
    Restore();
    return image_;
  }
  // Lets go of the pixels (the size stays): for a picture that nothing shows for a while and
  // that is drawn again whole before it is shown.
  void Release();
  bool HoldsPixels() const { return !image_.isNull(); }
  // Takes other pixels, and their size.
  void SetImage(const QImage& image);
  // The pixels with the mask applied as alpha (premultiplied ARGB), as a draw uses them. The
  // composited form of a masked picture is kept until the picture or its mask changes.
  QImage Composited() const;
  // True when every pixel a draw shows is opaque, so that a draw covers its rectangle whole.
  // A picture is looked at once it is asked about twice unchanged (one whose pixels change
  // between draws is never scanned, and reads as not opaque); the answer is kept with its stamp.
  bool Opaque() const;
  // True when the draws of the picture's own Graphics, since its pixels last changed any other
  // way, have left every pixel of the rectangle opaque, and there is no mask: known without
  // looking at the pixels.
  bool OpaqueWithin(int x, int y, int w, int h) const;
  // Where a draw of the picture changes when it moves dx pixels to the right (0 < dx < width):
  // rectangles, relative to its old place, holding every pixel that the draw at the new place
  // shows otherwise than the draw at the old one did, a band of rows at a time. The answer is
  // kept for the picture's pixels, one for each dx asked.
  const std::vector<PixelRect>& MovedRight(int dx) const;
  // A picture without a mask that draws as this one draws now.
  std::shared_ptr<Picture> Flattened() const;

  // What a draw of the picture shows: the stamp changes whenever the pixels, the mask or the
  // mask's pixels change.
  struct Stamp {
    const Picture* picture = nullptr;
    std::int64_t pixels = 0;
    const Picture* mask = nullptr;
    std::int64_t maskPixels = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  Stamp CurrentStamp() const;

 private:
  friend class fw::Graphics;
  // The pixels' key, read without ending a batch's painter.
  std::int64_t PixelsKey() const { return image_.cacheKey(); }
  // Called by the Graphics after a draw: `before` is the pixels' key before it, `covered` what
  // it left opaque (empty for a draw that blends over what is there, which keeps opaque pixels
  // opaque).
  void NoteDrawn(std::int64_t before, const QRect& covered);
  void Restore() const;
  // Mutable: a released picture's pixels come back on a read.
  mutable QImage image_;
  int width_ = 1;
  int height_ = 1;
  std::unique_ptr<fw::Graphics> graphics_;
  std::shared_ptr<Picture> mask_;
  // The composited form and the stamp it was made from.
  mutable QImage composited_;
  mutable Stamp compositedFrom_;
  mutable bool opaque_ = false;
  mutable std::optional<Stamp> opaqueFrom_;
  mutable std::optional<Stamp> askedAt_;
  // MovedRight's answers by dx, for the pixels of movedFrom_.
  mutable std::map<int, std::vector<PixelRect>> moved_;
  mutable std::optional<Stamp> movedFrom_;
  // The rectangle the draws left opaque, valid while the pixels' key is opaqueKey_.
  QRect opaqueArea_;
  std::int64_t opaqueKey_ = 0;
};

// The framework's NewPicture: the depth is ignored (pictures are always 32-bit ARGB).
std::shared_ptr<Picture> NewPicture(int width, int height, int depth = 32);

}  // namespace fw
