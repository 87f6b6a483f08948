// Drawing on pictures and on painters lent by paint events.
#include "framework/ui/graphics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "framework/ui/blend.h"
#include "framework/ui/picture.h"

namespace fw {

Color RGB(int r, int g, int b) {
  auto c = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  return Color{c(r), c(g), c(b)};
}

QFont MakeFont(const std::string& name, int pixelSize, bool bold, bool italic, bool underline) {
  QFont font = QGuiApplication::font();
  if (!name.empty() && name != "System") font.setFamily(QString::fromStdString(name));
  if (pixelSize > 0) font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

Graphics::Graphics(Picture* picture) : picture_(picture) {}

Graphics::Graphics(QPainter& painter, int width, int height)
    : painter_(&painter), width_(width), height_(height) {}

Graphics::~Graphics() = default;

Graphics::Batch::Batch(Graphics& g) : g_(g) { ++g_.batches_; }

Graphics::Batch::~Batch() {
  if (--g_.batches_ > 0) return;
  g_.EndPainter();
  // Taken first: the hook may draw, and start another batch.
  const std::vector<Area> changed = std::exchange(g_.batchChanged_, {});
  if (!g_.changed_) return;
  for (const Area& a : changed) g_.changed_(a.x, a.y, a.w, a.h);
}

namespace {

QRect ToRect(const PixelRect& r) { return QRect(r.x, r.y, r.w, r.h); }
PixelRect ToArea(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Whether a picture's draw, of its composited pixels `shown`, covers its rectangle whole: known
// from its draws, or found by looking.
bool DrawsOpaque(const Picture& picture, const QImage& shown) {
  return picture.OpaqueWithin(0, 0, shown.width(), shown.height()) || picture.Opaque();
}

}  // namespace

void Graphics::AddBatchChange(const Area& a) {
  // A rectangle joins one kept where the rectangle around the two holds few more pixels than
  // they do: a repaint of its own costs about as much as showing kJoinSlack pixels more. The
  // joined one may then join others.
  constexpr std::int64_t kJoinSlack = 8192;
  auto area = [](const QRect& r) { return static_cast<std::int64_t>(r.width()) * r.height(); };
  QRect all = ToRect(a);
  for (std::size_t i = 0; i < batchChanged_.size();) {
    const QRect kept = ToRect(batchChanged_[i]);
    if (area(all | kept) > area(all) + area(kept) + kJoinSlack) {
      ++i;
      continue;
    }
    all |= kept;
    batchChanged_[i] = batchChanged_.back();
    batchChanged_.pop_back();
    i = 0;
  }
  if (batchChanged_.size() >= kBatchAreas) {
    for (const Area& kept : batchChanged_) all |= ToRect(kept);
    batchChanged_.clear();
  }
  batchChanged_.push_back(ToArea(all));
}

void Graphics::EndPainter() { open_.reset(); }

int Graphics::Width() const { return picture_ ? picture_->Width() : width_; }
int Graphics::Height() const { return picture_ ? picture_->Height() : height_; }

QFont Graphics::CurrentFont() const { return MakeFont(textFont_, textSize_, bold_, italic_); }

void Graphics::SetClip(int x, int y, int w, int h) {
  clip_ = ToArea(QRect(x, y, std::max(w, 0), std::max(h, 0)) & QRect(0, 0, Width(), Height()));
  clipped_ = true;
}

template <class F>
void Graphics::Paint(Area touched, Leaves leaves, F&& draw) {
  QRect changed = ToRect(touched) & QRect(0, 0, Width(), Height());
  if (clipped_) changed &= ToRect(clip_);
  // A draw wholly outside a picture (or its clip) changes nothing.
  if (picture_ && changed.isEmpty()) return;
  auto run = [&](QPainter& p) {
    if (clipped_) p.setClipRect(ToRect(clip_), Qt::IntersectClip);
    draw(p);
  };
  // No smooth-transform hint here: it would send even unscaled draws down the generic blend;
  // only the scaling draw sets it.
  auto hint = [](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
  };
  // The pixels' key before the draw (before a painter opens on them), for what the draw leaves
  // opaque.
  const std::int64_t before = picture_ ? picture_->PixelsKey() : 0;
  if (picture_ && batches_ > 0) {
    if (!open_) {
      open_ = std::make_unique<QPainter>(&picture_->Image());
      hint(*open_);
      openClipped_ = false;
    }
    // Each draw starts from the state a fresh painter has, but for a clip that stays the same
    // from draw to draw, which is kept: saving and restoring the state, or setting the same
    // clip again, would cost more than most draws. The draws set their own pen and font; the
    // composition and the smooth transform are put back after them.
    QPainter& p = *open_;
    if (openClipped_ != clipped_ || (clipped_ && openClip_ != clip_)) {
      if (clipped_)
        p.setClipRect(ToRect(clip_), Qt::ReplaceClip);
      else
        p.setClipping(false);
      openClipped_ = clipped_;
      openClip_ = clip_;
    }
    draw(p);
    if (p.compositionMode() != QPainter::CompositionMode_SourceOver)
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (p.testRenderHint(QPainter::SmoothPixmapTransform))
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  } else if (picture_) {
    QPainter p(&picture_->Image());
    hint(p);
    run(p);
  } else if (painter_) {
    painter_->save();
    run(*painter_);
    painter_->restore();
  } else {
    return;
  }
  Drawn(ToArea(changed), before, leaves);
}

void Graphics::Drawn(const Area& changed, std::int64_t before, Leaves leaves) {
  if (picture_) picture_->NoteDrawn(before, leaves == Leaves::Opaque ? ToRect(changed) : QRect());
  if (!changed_) return;
  if (picture_ && batches_ > 0) {
    AddBatchChange(changed);
    return;
  }
  changed_(changed.x, changed.y, changed.w, changed.h);
}

void Graphics::FillRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const QColor c(foreColor_.r, foreColor_.g, foreColor_.b);
  Paint({x, y, w, h}, Leaves::Opaque, [&](QPainter& p) { p.fillRect(x, y, w, h, c); });
}

void Graphics::ClearRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const QColor c(backColor_.r, backColor_.g, backColor_.b);
  Paint({x, y, w, h}, Leaves::Opaque, [&](QPainter& p) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(x, y, w, h, c);
  });
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int x, int y) {
  if (!picture) return;
  const QImage img = picture->Composited();
  const bool opaque = DrawsOpaque(*picture, img);
  Paint({x, y, img.width(), img.height()}, opaque ? Leaves::Opaque : Leaves::Blended, [&](QPainter& p) {
    // Over opaque pixels blending gives the picture's own pixels: Qt then copies them.
    if (opaque) p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x, y, img);
  });
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int dx, int dy, int dw, int dh, int sx,
                           int sy, int sw, int sh) {
  if (!picture || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const QImage img = picture->Composited();
  const QRect target(dx, dy, dw, dh), source(sx, sy, sw, sh);
  if (dw == sw && dh == sh) {
    // Parts are drawn mostly of buffers that change between draws: no opacity scan for them.
    Paint({dx, dy, dw, dh}, Leaves::Blended, [&](QPainter& p) { p.drawImage(target, img, source); });
    return;
  }
  Paint({dx, dy, dw, dh}, Leaves::Blended, [&](QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A scaled draw is filled row by row, and Qt hands a fill of 96 rows or more to its thread
    // pool, whose hand-offs cost more than they save at these sizes: bands of fewer rows stay on
    // this thread, with the same pixels.
    constexpr int kBand = 64;
    for (int y = dy; y < dy + dh; y += kBand) {
      p.save();
      p.setClipRect(QRect(dx, y, dw, std::min(kBand, dy + dh - y)), Qt::IntersectClip);
      p.drawImage(target, img, source);
      p.restore();
    }
  });
}

void Graphics::DrawPicturesWithin(const std::vector<Placed>& pictures, const std::vector<PixelRect>& parts) {
  struct Source {
    QImage image;
    QRect at;
    bool opaque;
  };
  std::vector<Source> sources;
  sources.reserve(pictures.size());
  QRect reach;
  for (const Placed& placed : pictures) {
    if (!placed.picture) continue;
    QImage img = placed.picture->Composited();
    const bool opaque = DrawsOpaque(*placed.picture, img);
    const QRect at(placed.x, placed.y, img.width(), img.height());
    reach |= at;
    sources.push_back({std::move(img), at, opaque});
  }
  // Each rectangle stands for a clip of its own (cut to the surface's clip, if it has one);
  // within it each picture draws the part of it that falls there, so no draw needs a clip.
  QRect bounds = QRect(0, 0, Width(), Height()) & reach;
  if (clipped_) bounds &= ToRect(clip_);
  const bool wasClipped = std::exchange(clipped_, false);
  // On a picture the parts are composed straight into its pixels, with no painter: a painter's
  // draw costs more to set up than most of these parts cost to blend.
  const bool direct =
      picture_ &&
      std::all_of(sources.begin(), sources.end(), [](const Source& s) { return blend::Drawable(s.image); }) &&
      blend::Drawable(picture_->Image());
  for (const PixelRect& part : parts) {
    const QRect r = ToRect(part) & bounds;
    if (r.isEmpty()) continue;
    // An opaque picture that covers the rectangle leaves it opaque.
    const bool covered = std::any_of(sources.begin(), sources.end(),
                                     [&](const Source& s) { return s.opaque && s.at.contains(r); });
    const Leaves leaves = covered ? Leaves::Opaque : Leaves::Blended;
    if (direct) {
      const std::int64_t before = picture_->PixelsKey();
      QImage& pixels = picture_->Image();
      if (blend::WorthPrefetching(r)) {
        blend::Prefetch(pixels, r);
        for (const Source& source : sources) {
          const QRect within = source.at & r;
          if (!within.isEmpty()) blend::Prefetch(source.image, within.translated(-source.at.topLeft()));
        }
      }
      for (const Source& source : sources) {
        const QRect within = source.at & r;
        if (!within.isEmpty())
          blend::Draw(pixels, within.topLeft(), source.image, within.translated(-source.at.topLeft()),
                      source.opaque);
      }
      Drawn(ToArea(r), before, leaves);
      continue;
    }
    Paint(ToArea(r), leaves, [&](QPainter& p) {
      for (const Source& source : sources) {
        const QRect within = source.at & r;
        if (within.isEmpty()) continue;
        p.setCompositionMode(source.opaque ? QPainter::CompositionMode_Source
                                           : QPainter::CompositionMode_SourceOver);
        p.drawImage(within.topLeft(), source.image, within.translated(-source.at.topLeft()));
      }
    });
  }
  clipped_ = wasClipped;
}

void Graphics::DrawPictureUntilSteady(const std::shared_ptr<Picture>& picture, int x, int y, int maxDraws) {
  for (int i = 0; i < maxDraws; ++i) {
    const QImage before = picture_ ? picture_->Image() : QImage();
    DrawPicture(picture, x, y);
    if (!picture_ || picture_->Image() == before) return;
  }
}

void Graphics::DrawString(const std::string& text, int x, int y) {
  if (text.empty()) return;
  const QColor c(foreColor_.r, foreColor_.g, foreColor_.b);
  const QFont font = CurrentFont();
  const QString s = QString::fromStdString(text);
  // Text may reach beyond any box its metrics give (overhangs), so the whole surface counts.
  Paint(Whole(), Leaves::Blended, [&](QPainter& p) {
    p.setFont(font);
    p.setPen(c);
    p.drawText(QPoint(x, y), s);
  });
}

int Graphics::StringWidth(const std::string& text) const {
  return QFontMetrics(CurrentFont()).horizontalAdvance(QString::fromStdString(text));
}

void Graphics::DrawNoteIcon(int x, int y) {
  const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
  const QPixmap pm = icon.pixmap(32, 32);
  Paint({x, y, 32, 32}, Leaves::Blended, [&](QPainter& p) { p.drawPixmap(QRect(x, y, 32, 32), pm); });
}

}  // namespace fw
