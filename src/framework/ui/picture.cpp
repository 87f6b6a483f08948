// Pictures and their masks.
#include "framework/ui/picture.h"

#include <algorithm>

#include "framework/ui/pixelpool.h"

namespace fw {

// A picture's pixels lie in the pixel pool: a draw of a narrow band of them then stays within
// a few pages.
Picture::Picture(int width, int height)
    : image_(pixelpool::New(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied)) {
  image_.fill(Qt::white);
  width_ = image_.width();
  height_ = image_.height();
  graphics_ = std::make_unique<fw::Graphics>(this);
  opaqueArea_ = image_.rect();
  opaqueKey_ = image_.cacheKey();
}

Picture::Picture(const QImage& image)
    : image_(pixelpool::Moved(image.convertToFormat(QImage::Format_ARGB32_Premultiplied))) {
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
  image_ = pixelpool::New(width_, height_, QImage::Format_ARGB32_Premultiplied);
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
  QImage out = pixelpool::Copied(Image());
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

// What one rectangle more costs to draw, counted in pixels drawn: a draw's own cost, against
// what its pixels cost, measured on the race board's clouds.
constexpr std::int64_t kMovedRectCost = 100;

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

namespace {

// Column runs [first, second) of one row, in order and apart.
using Runs = std::vector<std::pair<int, int>>;

// Runs of both lists, overlapping or touching runs made one.
void MergeInto(Runs& band, const Runs& row, Runs& scratch) {
  scratch.clear();
  auto a = band.cbegin();
  auto b = row.cbegin();
  while (a != band.cend() || b != row.cend()) {
    const auto next = (b == row.cend() || (a != band.cend() && a->first <= b->first)) ? *a++ : *b++;
    if (!scratch.empty() && next.first <= scratch.back().second)
      scratch.back().second = std::max(scratch.back().second, next.second);
    else
      scratch.push_back(next);
  }
  band.swap(scratch);
}

// Calls use(from, to) for the rectangles of a band of runs `rows` high: runs are joined across
// a gap wherever a rectangle more would cost more than drawing the gap.
template <class F>
void ForJoined(const Runs& runs, int rows, F&& use) {
  std::size_t i = 0;
  while (i < runs.size()) {
    const int from = runs[i].first;
    int to = runs[i].second;
    while (++i < runs.size() && (runs[i].first - to) * std::int64_t{rows} < kMovedRectCost)
      to = runs[i].second;
    use(from, to);
  }
}

}  // namespace

const std::vector<PixelRect>& Picture::MovedRight(int dx) const {
  const Stamp now = CurrentStamp();
  if (movedFrom_ != now) {
    moved_.clear();
    movedFrom_ = now;
  }
  if (auto kept = moved_.find(dx); kept != moved_.end()) return kept->second;
  std::vector<PixelRect>& out = moved_[dx];
  const QImage shown = Composited();
  const int w = shown.width(), h = shown.height();
  if (dx <= 0 || dx >= w) {
    out.push_back({0, 0, w + std::max(dx, 0), h});
    return out;
  }
  // The changed columns of each row.
  const int span = w + dx;
  std::vector<Runs> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    Runs& runs = rows[static_cast<std::size_t>(y)];
    const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    for (int x = 0; x < span; ++x) {
      // Column x of the moved box shows row[x] before the move and row[x - dx] after it.
      const QRgb was = x < w ? row[x] : 0;
      const QRgb moved = x >= dx ? row[x - dx] : 0;
      if (was == moved) continue;
      if (!runs.empty() && runs.back().second == x)
        runs.back().second = x + 1;
      else
        runs.emplace_back(x, x + 1);
    }
  }
  // The rows are cut into bands, each a row of rectangles, that cost least in all to draw (a
  // band at most kMaxBand rows high).
  constexpr int kMaxBand = 64;
  auto cost = [](const Runs& runs, int height) {
    std::int64_t c = 0;
    ForJoined(runs, height,
              [&](int from, int to) { c += (to - from) * std::int64_t{height} + kMovedRectCost; });
    return c;
  };
  std::vector<std::int64_t> least(static_cast<std::size_t>(h) + 1, -1);
  std::vector<int> top(static_cast<std::size_t>(h) + 1, 0);
  least[0] = 0;
  Runs band, scratch;
  for (int i = 0; i < h; ++i) {
    band.clear();
    for (int j = i + 1; j <= std::min(h, i + kMaxBand); ++j) {
      MergeInto(band, rows[static_cast<std::size_t>(j - 1)], scratch);
      const std::int64_t c = least[static_cast<std::size_t>(i)] + cost(band, j - i);
      std::int64_t& best = least[static_cast<std::size_t>(j)];
      if (best < 0 || c < best) {
        best = c;
        top[static_cast<std::size_t>(j)] = i;
      }
    }
  }
  for (int j = h; j > 0;) {
    const int i = top[static_cast<std::size_t>(j)];
    band.clear();
    for (int y = i; y < j; ++y) MergeInto(band, rows[static_cast<std::size_t>(y)], scratch);
    ForJoined(band, j - i, [&](int from, int to) { out.push_back({from, i, to - from, j - i}); });
    j = i;
  }
  std::sort(out.begin(), out.end(),
            [](const PixelRect& a, const PixelRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return out;
}

std::shared_ptr<Picture> Picture::Flattened() const { return std::make_shared<Picture>(Composited()); }

std::shared_ptr<Picture> NewPicture(int width, int height, int depth) {
  (void)depth;
  return std::make_shared<Picture>(width, height);
}

}  // namespace fw
