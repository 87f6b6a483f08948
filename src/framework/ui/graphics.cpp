// Drawing on pictures and on painters lent by paint events.
#include "framework/ui/graphics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <algorithm>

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

Graphics::Graphics(QImage* image) : image_(image) {}

Graphics::Graphics(QPainter& painter, int width, int height)
    : painter_(&painter), width_(width), height_(height) {}

Graphics::~Graphics() = default;

int Graphics::Width() const { return image_ ? image_->width() : width_; }
int Graphics::Height() const { return image_ ? image_->height() : height_; }

QFont Graphics::CurrentFont() const { return MakeFont(textFont_, textSize_, bold_, italic_); }

template <class F>
void Graphics::Paint(F&& draw) {
  if (image_) {
    QPainter p(image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    draw(p);
  } else if (painter_) {
    painter_->save();
    draw(*painter_);
    painter_->restore();
  }
  if (changed_) changed_();
}

void Graphics::FillRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const QColor c(foreColor_.r, foreColor_.g, foreColor_.b);
  Paint([&](QPainter& p) { p.fillRect(x, y, w, h, c); });
}

void Graphics::ClearRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const QColor c(backColor_.r, backColor_.g, backColor_.b);
  Paint([&](QPainter& p) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(x, y, w, h, c);
  });
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int x, int y) {
  if (!picture) return;
  const QImage img = picture->Composited();
  Paint([&](QPainter& p) { p.drawImage(x, y, img); });
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int dx, int dy, int dw, int dh, int sx,
                           int sy, int sw, int sh) {
  if (!picture || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const QImage img = picture->Composited();
  Paint([&](QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(dx, dy, dw, dh), img, QRect(sx, sy, sw, sh));
  });
}

void Graphics::DrawString(const std::string& text, int x, int y) {
  if (text.empty()) return;
  const QColor c(foreColor_.r, foreColor_.g, foreColor_.b);
  const QFont font = CurrentFont();
  const QString s = QString::fromStdString(text);
  Paint([&](QPainter& p) {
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
  Paint([&](QPainter& p) { p.drawPixmap(QRect(x, y, 32, 32), pm); });
}

}  // namespace fw
