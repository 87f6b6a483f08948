// Drawing on pictures and on painters lent by paint events.
#include "framework/ui/graphics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <utility>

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
  const Area changed = std::exchange(g_.batchChanged_, Area{});
  if (changed.w > 0 && g_.changed_) g_.changed_(changed.x, changed.y, changed.w, changed.h);
}

void Graphics::EndPainter() { open_.reset(); }

int Graphics::Width() const { return picture_ ? picture_->Width() : width_; }
int Graphics::Height() const { return picture_ ? picture_->Height() : height_; }

QFont Graphics::CurrentFont() const { return MakeFont(textFont_, textSize_, bold_, italic_); }

void Graphics::SetClip(int x, int y, int w, int h) {
  const QRect r = QRect(x, y, std::max(w, 0), std::max(h, 0)) & QRect(0, 0, Width(), Height());
  clip_ = {r.x(), r.y(), r.width(), r.height()};
  clipped_ = true;
}

template <class F>
void Graphics::Paint(Area touched, F&& draw) {
  QRect changed(touched.x, touched.y, touched.w, touched.h);
  if (clipped_) changed &= QRect(clip_.x, clip_.y, clip_.w, clip_.h);
  changed &= QRect(0, 0, Width(), Height());
  // A draw wholly outside a picture (or its clip) changes nothing.
  if (picture_ && changed.isEmpty()) return;
  auto run = [&](QPainter& p) {
    if (clipped_) p.setClipRect(clip_.x, clip_.y, clip_.w, clip_.h, Qt::IntersectClip);
    draw(p);
  };
  // No smooth-transform hint here: it would send even unscaled draws down the generic blend;
  // only the scaling draw sets it.
  auto hint = [](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
  };
  if (picture_ && batches_ > 0) {
    if (!open_) {
      open_ = std::make_unique<QPainter>(&picture_->Image());
      hint(*open_);
    }
    // Each draw starts from the state a fresh painter has.
    open_->save();
    run(*open_);
    open_->restore();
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
  if (!changed_) return;
  if (picture_ && batches_ > 0) {
    // A batch reports the one rectangle around its draws when it ends.
    QRect all = changed;
    if (batchChanged_.w > 0) all |= QRect(batchChanged_.x, batchChanged_.y, batchChanged_.w, batchChanged_.h);
    batchChanged_ = {all.x(), all.y(), all.width(), all.height()};
    return;
  }
  changed_(changed.x(), changed.y(), changed.width(), changed.height());
}

void Graphics::FillRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const QColor c(foreColor_.r, foreColor_.g, foreColor_.b);
  Paint({x, y, w, h}, [&](QPainter& p) { p.fillRect(x, y, w, h, c); });
}

void Graphics::ClearRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const QColor c(backColor_.r, backColor_.g, backColor_.b);
  Paint({x, y, w, h}, [&](QPainter& p) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(x, y, w, h, c);
  });
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int x, int y) {
  if (!picture) return;
  const QImage img = picture->Composited();
  const bool opaque = picture->Opaque();
  Paint({x, y, img.width(), img.height()}, [&](QPainter& p) {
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
    Paint({dx, dy, dw, dh}, [&](QPainter& p) { p.drawImage(target, img, source); });
    return;
  }
  Paint({dx, dy, dw, dh}, [&](QPainter& p) {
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
  Paint(Whole(), [&](QPainter& p) {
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
  Paint({x, y, 32, 32}, [&](QPainter& p) { p.drawPixmap(QRect(x, y, 32, 32), pm); });
}

}  // namespace fw
