// zw_assets: draws the game's pictures and icon, synthesises its sounds and writes its help book.
// Usage: zw_assets OUTPUT_FOLDER [ICON_FOLDER]. Writes pictures/<n>.png, sounds/<n>.wav and
// help/index.html, and with ICON_FOLDER the application icon in the hicolor layout.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QTextStream>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Generates the game's assets in one run, from shapes, tones and text held in the code. Main sets
// gOut and creates its subfolders, then runs the pictures, the sounds, the help page and, when
// asked, the icons, stopping at the first group that reports false. Drawing functions return
// images in memory, and the save functions write them under fixed numbers. Those numbers are the
// link between the parts: the help page shows pictures by the same numbers that DrawPictures saves
// them under. The pants outline is shared by the pictures and the icon, and the icon's shape list
// feeds both its PNG and its SVG form.
constexpr double kPi = 3.14159265358979323846;
// Set by main before any writer runs. Save, WriteWav and WriteHelp build their paths from it and
// expect the subfolders to exist already.
QString gOut;

// ---------------------------------------------------------------------------------------------
// Pictures

QImage Blank(int w, int h, QColor fill = Qt::transparent) {
  // The constructor leaves the pixels uninitialised, so the fill is needed even for a transparent
  // ground.
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

bool Save(const QImage& img, int number) {
  const QString path = gOut + "/pictures/" + QString::number(number) + ".png";
  // The file gets no alpha channel. Art with transparency has to go through SaveWithMask, which
  // keeps the alpha in a second picture.
  if (!img.convertToFormat(QImage::Format_RGB32).save(path)) {
    std::fprintf(stderr, "zw_assets: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// Splits a drawing made on a transparent ground into an opaque picture and its grey mask
// (black opaque, white transparent), so that picture-through-mask gives back the drawing.
bool SaveWithMask(const QImage& art, int pictureNumber, int maskNumber) {
  // The art is held premultiplied, where white at alpha 128 is stored as 128, 128, 128. Converting
  // first gives back the full colour, so soft edges are not darkened once by the picture and again
  // by the mask.
  const QImage src = art.convertToFormat(QImage::Format_ARGB32);
  QImage pic(src.size(), QImage::Format_RGB32);
  QImage mask(src.size(), QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = src.pixel(x, y);
      const int a = qAlpha(p);
      // A fully transparent pixel has no colour left after the conversion and would come out
      // black, so it is written as white.
      pic.setPixel(x, y, a == 0 ? qRgb(255, 255, 255) : qRgb(qRed(p), qGreen(p), qBlue(p)));
      // Inverts the alpha: 255 gives grey 0, 100 gives grey 155 and 0 gives white.
      const int g = 255 - a;
      mask.setPixel(x, y, qRgb(g, g, g));
    }
  }
  return Save(pic, pictureNumber) && Save(mask, maskNumber);
}

// A new painter starts without smoothing for shapes and scaled images, so each drawing function
// calls this right after creating its painter. The last hint matters in DrawLogo, which scales the
// 64-pixel coin and pants to other sizes.
QPainter& Prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  return p;
}

const QColor kInk(35, 30, 45);

// ---- Pants ----------------------------------------------------------------------------------

QPainterPath PantsShape() {
  // The outline lies within x 9..55 and y 9..54 of a 64 by 64 cell and mirrors itself about x =
  // 32, with the crotch at (32, 27). Belts, seams, wheels and patterns use fixed coordinates
  // fitted to it, so a change here means moving them too, in DrawPants, PantStyles and IconShapes.
  QPainterPath path;
  path.moveTo(15, 9);
  path.lineTo(49, 9);
  path.cubicTo(52, 24, 54, 40, 55, 53);
  path.lineTo(36, 54);
  path.cubicTo(35, 42, 34, 34, 32, 27);
  path.cubicTo(30, 34, 29, 42, 28, 54);
  path.lineTo(9, 53);
  path.cubicTo(10, 40, 12, 24, 15, 9);
  path.closeSubpath();
  return path;
}

// Either function may be empty; DrawPants tests before it calls. Each one that draws sets its own
// pen and brush, as it cannot count on those left by the step before it.
struct PantStyle {
  QColor base;
  QColor belt;
  std::function<void(QPainter&)> pattern;  // drawn clipped to the pants
  std::function<void(QPainter&)> extra;    // drawn on top, unclipped
};

void Wheels(QPainter& p) {
  p.setPen(QPen(kInk, 1.5));
  // The centres are the middles of the two cuffs: the left leg ends between x 9 and 28, the right
  // between 36 and 55. A wheel reaches from y 51.5 to 62.5, so its top is hidden by the cloth
  // painted later.
  for (double cx : {18.5, 45.5}) {
    p.setBrush(QColor(40, 40, 48));
    p.drawEllipse(QPointF(cx, 57), 5.5, 5.5);
    p.setBrush(QColor(200, 200, 210));
    p.drawEllipse(QPointF(cx, 57), 2.2, 2.2);
  }
}

// Paints from back to front: wheels and exhaust, base colour, the clipped pattern with its light
// and waistband, the outline and seams, then the extras. Moving a step changes what it covers or
// what covers it.
QImage DrawPants(const PantStyle& style) {
  QImage img = Blank(64, 64);
  QPainter p(&img);
  Prepare(p);
  const QPainterPath shape = PantsShape();
  Wheels(p);
  // Exhaust puff behind the right hip: these pants have an engine.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 90, 100));
  p.drawRoundedRect(QRectF(50, 14, 7, 4), 1.5, 1.5);
  p.setBrush(QColor(255, 255, 255, 210));
  p.setPen(QPen(QColor(150, 150, 165), 1));
  p.drawEllipse(QPointF(59.5, 12), 3.2, 3.2);

  p.setPen(Qt::NoPen);
  p.setBrush(style.base);
  p.drawPath(shape);
  // Save and restore limit the clip to the pattern, light and waistband. Without the restore, the
  // outer half of the outline, 1.1 pixels, would be cut off, and extras outside the cloth would
  // vanish.
  p.save();
  p.setClipPath(shape);
  if (style.pattern) style.pattern(p);
  // Soft light from the upper left, shade on the right of each leg.
  QLinearGradient light(0, 0, 64, 0);
  // The gradient spans the whole cell, not each leg: white fades out by x 28.8 and black begins at
  // x 35.2. The two clear stops leave the colour between them untouched.
  light.setColorAt(0.0, QColor(255, 255, 255, 70));
  light.setColorAt(0.45, QColor(255, 255, 255, 0));
  light.setColorAt(0.55, QColor(0, 0, 0, 0));
  light.setColorAt(1.0, QColor(0, 0, 0, 60));
  p.fillRect(QRect(0, 0, 64, 64), light);
  // Waistband.
  p.setBrush(style.belt);
  // Wider than the waist on purpose of the clip: the cloth at this height covers about x 14 to 50,
  // and the clip trims the rectangle to that slanted edge.
  p.drawRect(QRectF(10, 9, 44, 6));
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(shape);
  p.setPen(QPen(kInk, 1.2));
  p.drawLine(QPointF(14.5, 15), QPointF(49.5, 15));
  // Fly seam.
  p.setPen(QPen(kInk.lighter(160), 1.0));
  p.drawLine(QPointF(32, 15.5), QPointF(32, 25));
  if (style.extra) style.extra(p);
  return img;
}

void Stitches(QPainter& p, const QColor& c, const std::vector<QLineF>& lines) {
  QPen pen(c, 1.0, Qt::CustomDashLine);
  // Dash lengths count in pen widths, so at width 1 this is 2 pixels of thread and a gap of 1.5. A
  // wider pen would stretch both.
  pen.setDashPattern({2.0, 1.5});
  p.setPen(pen);
  for (const auto& l : lines) p.drawLine(l);
}

std::vector<PantStyle> PantStyles() {
  // Index is the pant type minus one. DrawPictures pairs these entries by position with its
  // picture numbers, so reordering them puts a drawing under another type's number.
  std::vector<PantStyle> s(8);
  // 1 Basic: plain grey with belt loops.
  s[0] = {QColor(158, 160, 168), QColor(110, 112, 122), nullptr, [](QPainter& p) {
            p.setPen(QPen(kInk, 1.2));
            // The loops run from y 8.5 to 15.5, half a pixel beyond the belt at both ends, which
            // works because extras are drawn unclipped.
            for (double x : {19.0, 27.0, 37.0, 45.0}) p.drawLine(QPointF(x, 8.5), QPointF(x, 15.5));
          }};
  // 2 Jeans: denim with orange stitching, pockets and rivets.
  s[1] = {QColor(52, 96, 178), QColor(38, 72, 140),
          [](QPainter& p) {
            p.setPen(QPen(QColor(70, 120, 200, 120), 1));
            // Each line drops 6 pixels across the cell, giving a slanted weave every third row.
            // The lines span the full width and rely on the clip to end at the cloth.
            for (int y = 16; y < 64; y += 3) p.drawLine(0, y, 64, y + 6);
          },
          [](QPainter& p) {
            Stitches(p, QColor(240, 160, 50),
                     {QLineF(14, 17, 22, 22), QLineF(50, 17, 42, 22), QLineF(12.5, 30, 11, 51),
                      QLineF(51.5, 30, 53, 51), QLineF(30.5, 30, 29.5, 51), QLineF(33.5, 30, 34.5, 51)});
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 190, 90));
            p.drawEllipse(QPointF(22, 18), 1.3, 1.3);
            p.drawEllipse(QPointF(42, 18), 1.3, 1.3);
            p.drawEllipse(QPointF(32, 12), 1.6, 1.6);
          }};
  // 3 Fancy: royal purple with gold trim, cuffs and sparkles.
  s[2] = {QColor(112, 46, 160), QColor(235, 185, 40),
          [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(245, 200, 60));
            p.drawRect(QRectF(0, 48, 64, 6));  // gold cuffs
            p.setBrush(QColor(150, 80, 200));
            // Lays six dots in two rows of three: i % 3 picks x 16, 32 or 48 and i / 3 picks y 24
            // or 36. For i = 5 that is (48, 36).
            for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(16 + (i % 3) * 16, 24 + (i / 3) * 12), 2, 2);
          },
          [](QPainter& p) {
            p.setPen(QPen(QColor(250, 210, 70), 2.0));
            p.drawLine(QPointF(13, 17), QPointF(10.5, 47));  // side stripes
            p.drawLine(QPointF(51, 17), QPointF(53.5, 47));
            p.setPen(QPen(QColor(255, 236, 140), 1.3));
            // Draws a small cross at the current pen. The calls below place the crosses beside the
            // cloth, so they belong in the unclipped extras and not in the pattern.
            auto star = [&p](double x, double y) {
              p.drawLine(QPointF(x - 3, y), QPointF(x + 3, y));
              p.drawLine(QPointF(x, y - 3), QPointF(x, y + 3));
            };
            star(5, 6);
            star(58, 30);
            star(4, 36);
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(255, 220, 80));
            p.drawEllipse(QPointF(32, 12), 2.6, 2.6);  // gold button
          }};
  // 4 Fightin': crimson with white lightning bolts and a black champion's belt.
  s[3] = {QColor(205, 38, 44), QColor(30, 30, 34), nullptr, [](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(255, 255, 255));
            for (double dx : {0.0, 24.0}) {
              QPolygonF bolt;
              bolt << QPointF(19 + dx, 20) << QPointF(14 + dx, 33) << QPointF(19 + dx, 32)
                   << QPointF(15 + dx, 46) << QPointF(24 + dx, 29) << QPointF(19 + dx, 30)
                   << QPointF(23 + dx, 20);
              p.drawPolygon(bolt);
            }
            p.setBrush(QColor(250, 215, 60));
            p.drawRoundedRect(QRectF(27, 9.5, 10, 5), 1.5, 1.5);  // buckle
          }};
  // 5 Fire-Proof: charcoal with flames licking up from the cuffs.
  s[4] = {QColor(58, 58, 74), QColor(170, 170, 180),
          [](QPainter& p) {
            // Fills from a wavy top edge down to the cell's bottom, in eight tongues of 8 pixels,
            // taller and shorter by turns. With top 36 and amp 9, an even tongue peaks at y 28.8
            // and an odd one at y 34.2.
            auto flames = [&p](const QColor& c, double top, double amp) {
              QPainterPath f;
              f.moveTo(0, 64);
              f.lineTo(0, top + amp);
              for (int i = 0; i < 8; ++i) {
                const double x0 = i * 8.0;
                f.quadTo(x0 + 2, top - amp * ((i % 2) ? 0.6 : 1.2), x0 + 4,
                         top - amp * ((i % 2) ? 0.2 : 0.8));
                f.quadTo(x0 + 6, top + amp * 0.6, x0 + 8, top + amp * 0.4);
              }
              f.lineTo(64, 64);
              f.closeSubpath();
              p.setPen(Qt::NoPen);
              p.setBrush(c);
              p.drawPath(f);
            };
            // Painted from the tallest and darkest layer to the lowest and lightest, so each later
            // one leaves a rim of the one before it showing. The reverse order would bury the
            // yellow and orange.
            flames(QColor(220, 40, 20), 36, 9);
            flames(QColor(255, 140, 20), 43, 7);
            flames(QColor(255, 225, 60), 49, 5);
          },
          [](QPainter& p) {
            p.setPen(QPen(QColor(230, 230, 120), 1.6));  // reflective band
            p.drawLine(QPointF(13, 24), QPointF(29.5, 24));
            p.drawLine(QPointF(34.5, 24), QPointF(51, 24));
          }};
  // 6 Army: camouflage blobs.
  s[5] = {QColor(104, 124, 62), QColor(70, 78, 44),
          [](QPainter& p) {
            // The fixed seed gives the same camouflage on each run of a build. The draws share one
            // sequence, so adding or removing a call to rng() moves the blobs that follow.
            std::mt19937 rng(6);
            const QColor blobs[] = {QColor(58, 76, 36), QColor(126, 96, 56), QColor(176, 166, 112),
                                    QColor(40, 48, 30)};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 26; ++i) {
              p.setBrush(blobs[i % 4]);
              const double x = rng() % 60, y = 12 + rng() % 46;
              QPainterPath blob;
              blob.addEllipse(QPointF(x, y), 3.5 + rng() % 4, 2.5 + rng() % 3);
              blob.addEllipse(QPointF(x + 3, y + 2), 2.5 + rng() % 3, 2 + rng() % 2);
              // The two ellipses overlap, and a path fills by the odd-even rule by default, which
              // would leave the overlap empty. Simplifying merges them into one outline.
              p.drawPath(blob.simplified());
            }
          },
          [](QPainter& p) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(90, 100, 56));
            p.drawRect(QRectF(11.5, 32, 9, 8));  // cargo pockets
            p.drawRect(QRectF(43.5, 32, 9, 8));
          }};
  // 7 Plaid: red tartan.
  s[6] = {QColor(190, 30, 42), QColor(30, 50, 40),
          [](QPainter& p) {
            p.setPen(Qt::NoPen);
            // The tartan repeats every 12 pixels. The horizontal bands use the vertical offsets
            // plus one period (2 and 14, 4 and 16, 8.5 and 20.5), so starting at -1 fills the
            // first period near the waist. Translucent fills darken where the bands cross.
            for (int i = -1; i < 6; ++i) {
              p.fillRect(QRectF(i * 12 + 2, 0, 5, 64), QColor(20, 70, 45, 150));
              p.fillRect(QRectF(0, i * 12 + 14, 64, 5), QColor(20, 70, 45, 150));
              p.fillRect(QRectF(i * 12 + 8.5, 0, 1, 64), QColor(25, 35, 90, 170));
              p.fillRect(QRectF(0, i * 12 + 20.5, 64, 1), QColor(25, 35, 90, 170));
              p.fillRect(QRectF(i * 12 + 4, 0, 1, 64), QColor(255, 220, 80, 200));
              p.fillRect(QRectF(0, i * 12 + 16, 64, 1), QColor(255, 220, 80, 200));
            }
          },
          nullptr};
  // 8 Work: brown duck with knee patches, a tool pocket and a hammer loop.
  s[7] = {QColor(146, 98, 52), QColor(96, 62, 32),
          [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(112, 72, 38));
            p.drawRoundedRect(QRectF(10, 34, 20, 10), 2, 2);
            p.drawRoundedRect(QRectF(34, 34, 20, 10), 2, 2);
          },
          [](QPainter& p) {
            Stitches(p, QColor(250, 200, 90), {QLineF(11, 35.5, 29, 35.5), QLineF(35, 35.5, 53, 35.5)});
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(170, 120, 66));
            p.drawRect(QRectF(41, 18, 10, 9));  // tool pocket
            p.setPen(QPen(QColor(250, 200, 90), 1.8));
            p.drawLine(QPointF(46, 16), QPointF(46, 20));  // a pencil in the pocket
            p.setPen(QPen(QColor(200, 200, 210), 2));
            p.drawLine(QPointF(16, 20), QPointF(14, 30));  // hammer in its loop
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(90, 90, 100));
            p.drawRect(QRectF(12, 18, 7, 3));
          }};
  return s;
}

// ---- Coins ----------------------------------------------------------------------------------

// One view of the coin turning about its upright axis; squeeze 1 is the face, near 0 edge-on.
QImage DrawCoin(double squeeze, bool back) {
  // Paints the ground shadow, the edge, the rim, the face, the dots, the star and the shine, in
  // that order. Only horizontal measures depend on squeeze; the coin keeps its full height while
  // it turns.
  QImage img = Blank(64, 64);
  QPainter p(&img);
  Prepare(p);
  // Centred where the game writes the coin's number (left of and above the cell's middle).
  const QPointF c(30.5, 27.5);
  const double r = 26.5;
  // A squeeze of 0.31 gives a half width of about 8.2. The floor of 2.5 keeps a visible sliver
  // when the coin is nearly edge-on.
  const double rx = std::max(r * squeeze, 2.5);
  // Soft shadow on the ground below the coin.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 55));
  p.drawEllipse(QPointF(31, 58.5), std::max(rx * 0.8, 6.0), 3);
  // Edge thickness, seen when the coin turns.
  if (squeeze < 0.98) {
    // Taking squeeze as the cosine of the turn, the root is its sine, so the edge grows from
    // nothing at the face to 4 pixels edge-on. At 0.31 it is about 3.8, at 0.81 about 2.3.
    const double t = 4.0 * std::sqrt(1.0 - squeeze * squeeze);
    p.setBrush(QColor(176, 120, 18));
    p.setPen(QPen(QColor(110, 70, 10), 1.2));
    // A second ellipse shifted by the thickness is the coin's far side, to the left when the back
    // shows and to the right otherwise. The rectangle after it fills the gap between the two
    // ellipses at top and bottom.
    p.drawEllipse(QPointF(c.x() + t * (back ? -1 : 1), c.y()), rx, r);
    p.drawRect(QRectF(c.x() - (back ? t : 0), c.y() - r, t, 2 * r));
  }
  // Rim.
  QLinearGradient rim(c.x() - rx, c.y() - r, c.x() + rx, c.y() + r);
  rim.setColorAt(0, QColor(255, 214, 92));
  rim.setColorAt(1, QColor(196, 128, 16));
  p.setBrush(rim);
  p.setPen(QPen(QColor(120, 76, 8), 1.6));
  p.drawEllipse(c, rx, r);
  // Face, a step inside the rim.
  const double inset = 4.5;
  // The inset shrinks with squeeze across the width but stays 4.5 in height, so the rim narrows as
  // the coin turns. The floor of 1 keeps the ellipse from collapsing or turning negative.
  const double fx = std::max(rx - inset * squeeze, 1.0), fy = r - inset;
  QRadialGradient face(QPointF(c.x() - fx * 0.35, c.y() - fy * 0.4), r * 1.3);
  face.setColorAt(0, back ? QColor(255, 236, 150) : QColor(255, 246, 190));
  face.setColorAt(0.6, back ? QColor(246, 200, 72) : QColor(252, 220, 104));
  face.setColorAt(1, QColor(232, 172, 40));
  p.setBrush(face);
  p.setPen(QPen(QColor(190, 128, 20), 1.2));
  p.drawEllipse(c, fx, fy);
  // Milled dots around the rim.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(160, 104, 12, 140));
  for (int i = 0; i < 24; ++i) {
    const double a = i * 2 * kPi / 24;
    const double cx = std::cos(a), sy = std::sin(a);
    // On a narrow coin the side dots would run together. With dots 15 degrees apart, a limit of
    // 0.2 on the cosine leaves just the top and bottom ones: at 75 degrees it is already 0.26.
    if (squeeze < 0.5 && std::abs(cx) > 0.2) continue;
    p.drawEllipse(QPointF(c.x() + cx * (rx - 2.2 * squeeze), c.y() + sy * (r - 2.2)), 0.8 * squeeze + 0.3,
                  0.8);
  }
  if (back && squeeze > 0.3) {
    // The back shows a star.
    QPolygonF star;
    // Ten corners 36 degrees apart alternate between the outer radius 14 and the inner 6.5, which
    // makes five points. Y grows downwards, so starting at minus 90 degrees puts the first point
    // at the top.
    for (int i = 0; i < 10; ++i) {
      const double a = -kPi / 2 + i * kPi / 5;
      const double rr = (i % 2) ? 6.5 : 14;
      star << QPointF(c.x() + std::cos(a) * rr * squeeze, c.y() + std::sin(a) * rr);
    }
    p.setBrush(QColor(236, 170, 34));
    p.setPen(QPen(QColor(176, 112, 14), 1.2));
    p.drawPolygon(star);
  }
  // Shine.
  p.setPen(QPen(QColor(255, 255, 255, 170), 2.2, Qt::SolidLine, Qt::RoundCap));
  // Angles count in sixteenths of a degree, anticlockwise from three o'clock: this arc runs from
  // 100 to 150 degrees, at the upper left where the face gradient is brightest.
  p.drawArc(QRectF(c.x() - fx + 3 * squeeze, c.y() - fy + 3, 2 * fx - 6 * squeeze, 2 * fy - 6), 100 * 16,
            50 * 16);
  return img;
}

// ---- Board background and clouds -----------------------------------------------------------

QImage DrawBoardBackground() {
  // The size is 10 columns by 7 rows of 64-pixel cells, the size of the coin drawings. The picture
  // is opaque and is saved without a mask.
  QImage img = Blank(640, 448, Qt::white);
  QPainter p(&img);
  Prepare(p);
  QLinearGradient sky(0, 0, 0, 448);
  sky.setColorAt(0, QColor(86, 160, 236));
  sky.setColorAt(0.6, QColor(168, 214, 250));
  sky.setColorAt(1, QColor(206, 236, 255));
  p.fillRect(img.rect(), sky);
  // Sun with rays.
  p.setPen(Qt::NoPen);
  QRadialGradient glow(QPointF(560, 70), 90);
  glow.setColorAt(0, QColor(255, 250, 200, 200));
  // The outer stop keeps the inner colour and drops its alpha to zero, so the glow fades into the
  // sky without a darker ring.
  glow.setColorAt(1, QColor(255, 250, 200, 0));
  p.setBrush(glow);
  p.drawEllipse(QPointF(560, 70), 90, 90);
  p.setBrush(QColor(255, 224, 90));
  p.drawEllipse(QPointF(560, 70), 36, 36);
  p.setPen(QPen(QColor(255, 220, 90, 180), 5, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    p.drawLine(QPointF(560 + std::cos(a) * 46, 70 + std::sin(a) * 46),
               QPointF(560 + std::cos(a) * 62, 70 + std::sin(a) * 62));
  }
  // Rolling hills.
  auto hill = [&p](const QColor& c, double base, double amp, double phase) {
    QPainterPath h;
    h.moveTo(0, 448);
    // Steps of 8 end exactly at x 640, so the ridge meets the right edge. The long sine makes 1.3
    // waves across the board, and the shorter one at 0.4 of its height breaks the regularity. With
    // base 300 and amp 26 the ridge stays within about 36 pixels of the base.
    for (int x = 0; x <= 640; x += 8)
      h.lineTo(x, base - amp * std::sin(x / 640.0 * 2.6 * kPi + phase) - amp * 0.4 * std::sin(x / 90.0));
    h.lineTo(640, 448);
    h.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(h);
  };
  // The higher, paler hill goes first, so the nearer one overlaps it. The track painted next
  // covers the feet of both.
  hill(QColor(140, 200, 120), 300, 26, 0.4);
  hill(QColor(104, 180, 88), 338, 20, 2.0);
  // The race track along the bottom, with a chequered finish line.
  p.fillRect(QRectF(0, 372, 640, 76), QColor(96, 92, 104));
  p.fillRect(QRectF(0, 368, 640, 5), QColor(240, 240, 240));
  p.fillRect(QRectF(0, 442, 640, 6), QColor(240, 240, 240));
  p.setPen(QPen(QColor(250, 220, 80), 4, Qt::CustomDashLine));
  QPen dash(QColor(250, 220, 80), 4);
  // In pen widths of 4, this gives lane marks 24 pixels long with gaps of 20.
  dash.setDashPattern({6, 5});
  p.setPen(dash);
  p.drawLine(0, 408, 640, 408);
  p.setPen(Qt::NoPen);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 3; ++x)
      p.fillRect(QRectF(590 + x * 8, 373 + y * 8, 8, 8), ((x + y) % 2) ? Qt::black : Qt::white);
  // Fence posts on the hill.
  p.setPen(QPen(QColor(250, 250, 250), 3));
  p.drawLine(0, 352, 640, 352);
  for (int x = 12; x < 640; x += 40) p.drawLine(x, 344, x, 366);
  // Coin slots: a faint rounded square per cell so the board reads as a grid.
  p.setPen(QPen(QColor(255, 255, 255, 60), 1.5));
  // Each slot is 56 pixels wide with a margin of 4 in its cell, leaving 8 between neighbours.
  // Column 2, row 1 starts at (132, 68). Drawn last, the faint slots lie over the whole landscape.
  p.setBrush(QColor(255, 255, 255, 28));
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 7; ++r) p.drawRoundedRect(QRectF(c * 64 + 4, r * 64 + 4, 56, 56), 10, 10);
  return img;
}

QImage DrawCloud(int w, int h, const std::vector<QRectF>& puffs) {
  QImage img = Blank(w, h);
  QPainter p(&img);
  Prepare(p);
  QPainterPath shape;
  for (const auto& r : puffs) {
    QPainterPath puff;
    puff.addEllipse(r);
    // Uniting the puffs leaves a single outer contour. Drawn as separate ellipses they would show
    // their outlines inside the cloud, and overlapping translucent shadows would darken.
    shape = shape.united(puff);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(140, 170, 210, 90));  // a soft shadow under the cloud
  // The shadow is painted before the body and reaches 3 pixels further right and 5 further down,
  // so the puffs need that much room inside the image. The larger cloud's lowest puff ends at 110
  // and its shadow at 115, of 120.
  p.drawPath(shape.translated(3, 5));
  QLinearGradient fill(0, 0, 0, h);
  fill.setColorAt(0, QColor(255, 255, 255));
  fill.setColorAt(0.7, QColor(246, 250, 255));
  fill.setColorAt(1, QColor(214, 228, 246));
  p.setBrush(fill);
  p.setPen(QPen(QColor(190, 206, 230), 2));
  p.drawPath(shape);
  return img;
}

// ---- Logos ----------------------------------------------------------------------------------

QFont LogoFont(int px) {
  QFont f("DejaVu Sans");
  // Sizing in pixels and not points keeps the lettering independent of the screen's resolution
  // setting.
  f.setPixelSize(px);
  f.setBold(true);
  return f;
}

// DrawWord indexes this by letter position without a check, so the word may have at most 11
// letters; it has 10.
const QColor kLetterColours[] = {QColor(236, 64, 52),  QColor(250, 150, 30), QColor(240, 200, 30),
                                 QColor(90, 180, 60),  QColor(40, 160, 200), QColor(70, 100, 220),
                                 QColor(150, 80, 200), QColor(220, 70, 150), QColor(236, 64, 52),
                                 QColor(250, 150, 30), QColor(240, 200, 30)};

// Draws "Zindlewick" (and the "!" when asked) with each letter in its own colour, outlined;
// returns the x where the word ends.
double DrawWord(QPainter& p, double x, double baseline, int px, bool bang, double bangLift) {
  const QString word = "Zindlewick";
  const QFont f = LogoFont(px);
  QFontMetricsF fm(f);
  double cx = x;
  // Draws one glyph at cx and then moves cx past it, so the letters must be drawn in reading
  // order. A positive lift raises the glyph above the baseline.
  auto letter = [&](const QString& s, const QColor& c, double lift) {
    QPainterPath path;
    path.addText(QPointF(cx, baseline - lift), f, s);
    // The pen is centred on the outline, so about half its width falls outside the letter. The
    // shifted dark copy and the outline come first, and the fill drawn last covers their inner
    // halves.
    p.setPen(QPen(kInk, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path.translated(3, 4));
    p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, baseline - fm.ascent() - lift, 0, baseline - lift);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawPath(path);
    // Tightens the spacing by 2% of the font size, 1.6 pixels at 80. DrawLogo subtracts the same
    // amount per letter when it measures the word, so the two must change together.
    cx += fm.horizontalAdvance(s) - px * 0.02;
  };
  for (int i = 0; i < word.size(); ++i) {
    // Letters sit 3 pixels below and above the baseline by turns, starting below.
    const double bounce = (i % 2) ? 3 : -3;
    letter(word.mid(i, 1), kLetterColours[i], bounce);
  }
  if (bang) letter("!", QColor(250, 204, 40), bangLift);
  return cx;
}

void SpeedLines(QPainter& p, double x, double y) {
  p.setPen(QPen(QColor(120, 160, 220), 4, Qt::SolidLine, Qt::RoundCap));
  // Each line starts 6 pixels further right than the one above and ends 14 further, so the lengths
  // grow from 60 through 68 and 76 to 84.
  for (int i = 0; i < 4; ++i)
    p.drawLine(QPointF(x + i * 6, y + i * 14), QPointF(x + 60 + i * 14, y + i * 14));
}

QImage DrawLogo(int stage, const QImage& pants, const QImage& coin) {
  // The ground is white and not transparent because the logos are saved without a mask.
  QImage img = Blank(640, 200, Qt::white);
  QPainter p(&img);
  Prepare(p);
  const int px = 80;
  const QFont f = LogoFont(px);
  QFontMetricsF fm(f);
  // Ten letters, each drawn with an advance shortened as in DrawWord, so the measured width
  // matches what is painted and the word can be centred together with the mark and the pants.
  const double wordWidth = fm.horizontalAdvance("Zindlewick") - 10 * px * 0.02;
  const double bangWidth = fm.horizontalAdvance("!");
  const double pantSize = 68;
  // Every stage lays the word out at the same place, so the stages follow on smoothly.
  const double x0 = std::floor((640 - (wordWidth + bangWidth + 8 + pantSize)) / 2);
  // The last stage moves the word up by 14 pixels and shrinks and raises the coins to end at y
  // 160, which frees the strip from 166 for the line of text.
  const double baseline = stage == 4 ? 104 : 118;
  if (stage >= 3) {
    const double size = stage == 4 ? 42 : 48;
    const double top = stage == 4 ? 118 : 132;
    // Nine coins are spaced by their size plus 6, starting 4.5 spacings left of the centre: x 77
    // for size 48 and x 104 for size 42.
    for (int i = 0; i < 9; ++i)
      p.drawImage(QRectF(320 - 4.5 * (size + 6) + i * (size + 6), top, size, size), coin);
  }
  // In stage 2 the exclamation mark hangs 16 pixels above its place, and from stage 3 it stands on
  // the baseline. The returned x is where the speed lines or the pants continue.
  const double end = DrawWord(p, x0, baseline, px, stage >= 2, stage == 2 ? 16 : 0);
  if (stage == 1) SpeedLines(p, end + 12, baseline - 64);  // the word rushes in from the right
  if (stage >= 2) p.drawImage(QRectF(end + 8, baseline - 76, pantSize, pantSize), pants);
  if (stage == 4) {
    p.setFont(LogoFont(22));
    p.setPen(QColor(70, 70, 90));
    p.drawText(QRectF(0, 166, 640, 30), Qt::AlignHCenter | Qt::AlignVCenter,
               "The Motorised Pants Racing League");
    p.setPen(QPen(QColor(250, 200, 40), 3, Qt::SolidLine, Qt::RoundCap));
    for (auto pt : {QPointF(24, 24), QPointF(616, 150), QPointF(612, 22), QPointF(30, 150)}) {
      p.drawLine(pt + QPointF(-8, 0), pt + QPointF(8, 0));
      p.drawLine(pt + QPointF(0, -8), pt + QPointF(0, 8));
    }
  }
  return img;
}

bool DrawPictures() {
  // Results are gathered with &=, which still makes the call after a failure, so one unwritable
  // picture does not stop the others and each failed save prints its own path.
  bool ok = true;
  // Pants: picture and mask numbers, in pant-type order 1..8.
  const int pantNumbers[8][2] = {{183, 174}, {184, 173}, {185, 176}, {175, 171},
                                 {182, 177}, {168, 181}, {178, 170}, {172, 169}};
  // The drawings match the number pairs above by position. The first number of each pair is also
  // the one WriteHelp shows beside that type's rule, so a renumbering has to be made in both
  // places.
  const auto styles = PantStyles();
  QImage firstPants;
  for (int i = 0; i < 8; ++i) {
    const QImage art = DrawPants(styles[i]);
    if (i == 0) firstPants = art;
    ok &= SaveWithMask(art, pantNumbers[i][0], pantNumbers[i][1]);
  }
  // Coins: the face, then the spin frames (72-degree steps), each with its mask.
  const double spin[5] = {1.0, 0.31, 0.81, 0.81, 0.31};
  // The spin values are the sizes of the cosines at 0, 72, 144, 216 and 288 degrees. Where the
  // cosine is negative, about -0.81 at 144 and 216, the back faces the viewer, and these flags
  // carry that lost sign.
  const bool back[5] = {false, false, true, true, false};
  const int coinNumbers[5][2] = {{194, 187}, {199, 201}, {198, 202}, {196, 200}, {195, 188}};
  QImage face;
  for (int i = 0; i < 5; ++i) {
    const QImage art = DrawCoin(spin[i], back[i]);
    if (i == 0) face = art;
    ok &= SaveWithMask(art, coinNumbers[i][0], coinNumbers[i][1]);
  }
  ok &= Save(DrawBoardBackground(), 190);
  ok &= SaveWithMask(DrawCloud(260, 120,
                               {QRectF(10, 50, 90, 60), QRectF(60, 20, 100, 90), QRectF(130, 34, 80, 72),
                                QRectF(180, 58, 70, 52), QRectF(40, 62, 180, 48)}),
                     192, 189);
  ok &= SaveWithMask(DrawCloud(200, 100,
                               {QRectF(8, 44, 70, 48), QRectF(46, 14, 84, 78), QRectF(110, 36, 78, 56),
                                QRectF(30, 56, 140, 38)}),
                     191, 193);
  // Logos: stage 1..4 carry the numbers 205, 203, 204, 206.
  const int logoNumbers[4] = {205, 203, 204, 206};
  // The logos come last because they reuse the coin face and the first pair of pants drawn above.
  // Stages count from 1, the table from 0.
  for (int stage = 1; stage <= 4; ++stage)
    ok &= Save(DrawLogo(stage, firstPants, face), logoNumbers[stage - 1]);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Application icon: a pair of racing jeans on a gold coin. One vector drawing, in a 64 by 64
// space, painted into each hicolor size and written out as SVG for the scalable one.

struct IconPaint {
  // The kind decides which other fields are read. The default None means no fill, which Stroked
  // relies on. Paints are built by listing values in field order, so swapping two fields of one
  // type, such as from and to, would compile and draw wrongly.
  enum class Kind { None, Flat, Linear, Radial } kind = Kind::None;
  QColor colour;                                 // flat
  QPointF from, to;                              // linear: the axis; radial: `from` is the centre
  double radius = 0;                             // radial
  std::vector<std::pair<double, QColor>> stops;  // gradients
};

// Paths, gradient axes and widths are already in the icon's 64 by 64 space: there is no transform
// or clip to carry along, so both output forms can use a shape as it stands.
struct IconShape {
  QPainterPath path;
  IconPaint fill;
  QColor stroke;  // invalid: no outline
  double width = 0;
};

IconPaint Flat(const QColor& c) { return {IconPaint::Kind::Flat, c, {}, {}, 0, {}}; }

// The default outline colour is an invalid QColor, which DrawIcon and DrawIconSvg both take as no
// outline; the width is then unused.
IconShape Filled(const QPainterPath& path, const IconPaint& fill, const QColor& stroke = QColor(),
                 double width = 0) {
  return {path, fill, stroke, width};
}

IconShape Stroked(const QPainterPath& path, const QColor& stroke, double width) {
  return {path, IconPaint{}, stroke, width};
}

QPainterPath Circle(QPointF c, double r) {
  QPainterPath path;
  path.addEllipse(c, r, r);
  return path;
}

QPainterPath Line(QPointF a, QPointF b) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  return path;
}

// The one description of the icon, listed from back to front. DrawIcon paints it and DrawIconSvg
// writes it out, so a change here reaches both, and a new feature in a shape has to be handled by
// both.
std::vector<IconShape> IconShapes() {
  std::vector<IconShape> shapes;
  const QPointF c(32, 32);
  // The coin: rim, face, milled dots and a shine, as on the board's coins.
  IconPaint rim{IconPaint::Kind::Linear, {}, QPointF(4, 4),
                QPointF(60, 60),         0,  {{0, QColor(255, 214, 92)}, {1, QColor(196, 128, 16)}}};
  shapes.push_back(Filled(Circle(c, 29.5), rim, QColor(120, 76, 8), 2));
  IconPaint face{IconPaint::Kind::Radial,
                 {},
                 QPointF(c.x() - 8.6, c.y() - 9.8),
                 {},
                 32,
                 {{0, QColor(255, 246, 190)}, {0.6, QColor(252, 220, 104)}, {1, QColor(232, 172, 40)}}};
  shapes.push_back(Filled(Circle(c, 24.5), face, QColor(190, 128, 20), 1.4));
  QPainterPath dots;
  for (int i = 0; i < 24; ++i) {
    const double a = i * 2 * kPi / 24;
    // The dots sit on radius 27, halfway between the face at 24.5 and the rim at 29.5. They are
    // about 7 units apart and do not overlap, so they can share one path without odd-even holes.
    dots.addEllipse(QPointF(c.x() + std::cos(a) * 27, c.y() + std::sin(a) * 27), 0.9, 0.9);
  }
  shapes.push_back(Filled(dots, Flat(QColor(160, 104, 12, 150))));
  QPainterPath shine;
  // Moves to the arc's start first; otherwise arcTo would join it with a line from the path's
  // origin. Angles here are whole degrees, unlike the sixteenths that drawArc takes.
  shine.arcMoveTo(QRectF(c.x() - 21, c.y() - 21, 42, 42), 100);
  shine.arcTo(QRectF(c.x() - 21, c.y() - 21, 42, 42), 100, 55);
  shapes.push_back(Stroked(shine, QColor(255, 255, 255, 180), 2.6));

  // The jeans with their wheels, the board's pants drawing reduced onto the coin's middle.
  const double k = 0.7;
  // The calls act on a point in reverse order: shift, scale, then move into place. The centre (32,
  // 35.75) is the middle of the drawing from waist 9 to wheel bottom 62.5, and it lands at (32,
  // 33), so the jeans span about y 14.3 to 51.7.
  QTransform t;
  t.translate(c.x(), c.y() + 1);
  t.scale(k, k);
  t.translate(-32, -35.75);
  const QPainterPath pants = t.map(PantsShape());
  for (double x : {18.5, 45.5}) {
    // The transform moves points but knows nothing of pen widths, so each width is multiplied by
    // the scale by hand; a 1.5 outline becomes 1.05.
    shapes.push_back(Filled(t.map(Circle(QPointF(x, 57), 5.5)), Flat(QColor(40, 40, 48)), kInk, 1.5 * k));
    shapes.push_back(Filled(t.map(Circle(QPointF(x, 57), 2.2)), Flat(QColor(200, 200, 210))));
  }
  shapes.push_back(Filled(pants, Flat(QColor(52, 96, 178))));
  IconPaint light{IconPaint::Kind::Linear,
                  {},
                  t.map(QPointF(0, 0)),
                  t.map(QPointF(64, 0)),
                  0,
                  {{0, QColor(255, 255, 255, 70)},
                   {0.45, QColor(255, 255, 255, 0)},
                   {0.55, QColor(0, 0, 0, 0)},
                   {1, QColor(0, 0, 0, 60)}}};
  // The same cloth shape is filled a second time with the translucent light. Its axis went through
  // the transform as well, from x 9.6 to 54.4, so the shading falls on the jeans as it does in
  // DrawPants.
  shapes.push_back(Filled(pants, light));
  QPainterPath band;
  band.addRect(QRectF(10, 9, 44, 6));
  // A shape has no clip, so the waistband is cut to the cloth by intersecting the two paths. The
  // result works for the SVG as well.
  shapes.push_back(Filled(pants.intersected(t.map(band)), Flat(QColor(38, 72, 140))));
  const QColor stitch(240, 160, 50);
  for (const QLineF& l : {QLineF(12.5, 30, 11, 51), QLineF(51.5, 30, 53, 51), QLineF(30.5, 30, 29.5, 51),
                          QLineF(33.5, 30, 34.5, 51)})
    shapes.push_back(Stroked(t.map(Line(l.p1(), l.p2())), stitch, 1.2 * k));
  // The outline follows the fills and stitches so that none of them covers its inner half.
  shapes.push_back(Stroked(pants, kInk, 2.4 * k));
  shapes.push_back(Stroked(t.map(Line(QPointF(14.5, 15), QPointF(49.5, 15))), kInk, 1.2 * k));
  shapes.push_back(Stroked(t.map(Line(QPointF(32, 15.5), QPointF(32, 25))), kInk.lighter(160), 1.0 * k));
  shapes.push_back(Filled(t.map(Circle(QPointF(32, 12), 1.6)), Flat(QColor(230, 190, 90))));
  return shapes;
}

QBrush IconBrush(const IconPaint& paint) {
  switch (paint.kind) {
    case IconPaint::Kind::None:
      return Qt::NoBrush;
    case IconPaint::Kind::Flat:
      return paint.colour;
    case IconPaint::Kind::Linear: {
      QLinearGradient g(paint.from, paint.to);
      for (const auto& [at, colour] : paint.stops) g.setColorAt(at, colour);
      return g;
    }
    case IconPaint::Kind::Radial: {
      // No focal point is given, so it is the centre, which is also the default in SVG; the two
      // forms of the icon shade alike.
      QRadialGradient g(paint.from, paint.radius);
      for (const auto& [at, colour] : paint.stops) g.setColorAt(at, colour);
      return g;
    }
  }
  return Qt::NoBrush;
}

QImage DrawIcon(int size) {
  QImage img = Blank(size, size);
  QPainter p(&img);
  Prepare(p);
  // Scaling the painter scales pen widths along with the paths, so each size is drawn afresh from
  // the vectors. The rim's outline of 2 units is 8 pixels wide at size 256 and half a pixel at 16.
  p.scale(size / 64.0, size / 64.0);
  for (const IconShape& s : IconShapes()) {
    p.setBrush(IconBrush(s.fill));
    p.setPen(s.stroke.isValid() ? QPen(s.stroke, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                : QPen(Qt::NoPen));
    p.drawPath(s.path);
  }
  return img;
}

// Writes three decimals and then strips trailing zeros with the point: 1.500 becomes 1.5 and
// 32.000 becomes 32. The fixed decimals matter, because without a point the pattern would also cut
// the zeros of a whole number such as 100.
QString SvgNumber(double v) { return QString::number(v, 'f', 3).remove(QRegularExpression("\\.?0+$")); }

// The attributes of a colour: `property` (fill, stroke, stop) and its opacity when not opaque.
QString SvgColour(const QColor& c, const QString& property) {
  // A gradient stop names its colour stop-color but its opacity stop-opacity, so the prefix fits
  // the second attribute and not the first. An alpha of 150 is written as 0.588.
  const QString colour = property == "stop" ? "stop-color" : property;
  QString out = colour + "=\"" + c.name(QColor::HexRgb) + "\"";
  if (c.alpha() < 255) out += " " + property + "-opacity=\"" + SvgNumber(c.alphaF()) + "\"";
  return out;
}

QString SvgPathData(const QPainterPath& path) {
  QString d;
  // A cubic curve is stored as three elements: the first writes the C and the others add their
  // points to it. Closing a subpath is stored as a line back to its start, so no Z is written; the
  // round caps cover the place where an outline meets itself.
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const QString point = SvgNumber(e.x) + " " + SvgNumber(e.y);
    if (e.isMoveTo())
      d += (d.isEmpty() ? "M" : " M") + point;
    else if (e.isLineTo())
      d += " L" + point;
    else if (e.isCurveTo())
      d += " C" + point;
    else
      d += " " + point;  // the curve's further control and end points
  }
  return d;
}

QString DrawIconSvg() {
  QString defs, body;
  int gradients = 0;
  for (const IconShape& s : IconShapes()) {
    QString fill = "fill=\"none\"";
    const IconPaint& f = s.fill;
    if (f.kind == IconPaint::Kind::Flat) {
      fill = SvgColour(f.colour, "fill");
    } else if (f.kind != IconPaint::Kind::None) {
      // The counter gives each gradient an id of its own, in the order of the shapes: the rim gets
      // g0, the face g1 and the light g2. The path refers back to it by that id.
      const QString id = "g" + QString::number(gradients++);
      const bool linear = f.kind == IconPaint::Kind::Linear;
      // The gradient coordinates are in the same units as the paths, which userSpaceOnUse states.
      // By default SVG would read them as fractions of each shape's bounding box.
      defs += linear ? "  <linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
                           SvgNumber(f.from.x()) + "\" y1=\"" + SvgNumber(f.from.y()) + "\" x2=\"" +
                           SvgNumber(f.to.x()) + "\" y2=\"" + SvgNumber(f.to.y()) + "\">\n"
                     : "  <radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" +
                           SvgNumber(f.from.x()) + "\" cy=\"" + SvgNumber(f.from.y()) + "\" r=\"" +
                           SvgNumber(f.radius) + "\">\n";
      for (const auto& [at, colour] : f.stops)
        defs += "   <stop offset=\"" + SvgNumber(at) + "\" " + SvgColour(colour, "stop") + "/>\n";
      defs += linear ? "  </linearGradient>\n" : "  </radialGradient>\n";
      fill = "fill=\"url(#" + id + ")\"";
    }
    QString stroke;
    if (s.stroke.isValid())
      stroke = " " + SvgColour(s.stroke, "stroke") + " stroke-width=\"" + SvgNumber(s.width) +
               "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    // Qt fills paths by the odd-even rule unless told otherwise, while SVG defaults to nonzero, so
    // the rule is written out to keep the forms equal.
    body += " <path d=\"" + SvgPathData(s.path) + "\" " + fill + " fill-rule=\"evenodd\"" + stroke + "/>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
         " <title>Zindlewick</title>\n <defs>\n" +
         defs + " </defs>\n" + body + "</svg>\n";
}

// The hicolor sizes, as ICON_FOLDER/<n>x<n>/apps/<id>.png, and scalable/apps/<id>.svg, named
// by the application's id as the desktop entry and the metainfo name the icon.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr const char* kIconName = "net.zindlewick.Zindlewick";

bool DrawIcons(const QString& folder) {
  for (int size : kIconSizes) {
    // One arg call replaces both places marked %1, so size 16 gives /16x16/apps.
    const QString dir = folder + QString("/%1x%1/apps").arg(size);
    // The folder has to exist before the save, and the order of the tests ensures it; creating one
    // that is already there succeeds. The first failure ends the work on the icons.
    if (!QDir().mkpath(dir) || !DrawIcon(size).save(dir + "/" + kIconName + ".png")) {
      std::fprintf(stderr, "zw_assets: cannot write the %d-pixel icon in %s\n", size, qPrintable(dir));
      return false;
    }
  }
  const QString dir = folder + "/scalable/apps";
  QFile svg(dir + "/" + kIconName + ".svg");
  // Naming the file above does not touch the disk, so the folder can still be made here before
  // opening. The flush pushes out buffered bytes, so a write error shows up before success is
  // reported.
  if (!QDir().mkpath(dir) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      svg.write(DrawIconSvg().toUtf8()) < 0 || !svg.flush()) {
    std::fprintf(stderr, "zw_assets: cannot write %s\n", qPrintable(svg.fileName()));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Sounds: 16-bit mono PCM at 22050 Hz, written as plain RIFF WAVE files.

constexpr int kRate = 22050;

// Render divides by the starting frequency and raises the ratio to a power, so both frequencies
// must be above zero. Tones may overlap, in which case their levels add up.
struct Tone {
  double start;      // seconds
  double length;     // seconds
  double freq;       // Hz at the start
  double freqEnd;    // Hz at the end (a glide)
  double level;      // 0..1
  double squareMix;  // 0 sine .. 1 square-ish
};

std::vector<double> Render(const std::vector<Tone>& tones) {
  double total = 0;
  for (const auto& t : tones) total = std::max(total, t.start + t.length);
  // The buffer reaches to the end of the latest tone, plus one sample for the rounding down. An
  // empty list therefore gives one silent sample.
  std::vector<double> out(static_cast<std::size_t>(total * kRate) + 1, 0.0);
  for (const auto& t : tones) {
    const auto n = static_cast<std::size_t>(t.length * kRate);
    const auto first = static_cast<std::size_t>(t.start * kRate);
    double phase = 0;
    // The second test keeps the write inside the buffer however start and length were rounded. A
    // tone too short for one sample skips the loop, so the division by n is not reached with zero.
    for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
      const double u = static_cast<double>(i) / static_cast<double>(n);
      // The glide is geometric, so it covers equal musical intervals in equal times. From 620 to
      // 180 Hz it passes 334 Hz at the middle, not 400.
      const double f = t.freq * std::pow(t.freqEnd / t.freq, u);
      // The phase is summed sample by sample. Computing it from the time and the current frequency
      // would make the wave run at the wrong pitch during a glide.
      phase += 2 * kPi * f / kRate;
      const double s = std::sin(phase);
      // The tanh flattens the peaks of the sine into a rounded square wave that stays within
      // -1..1.
      const double sq = std::tanh(4 * s);
      // Rises over the first 4 ms, about 88 samples, so that a tone does not begin with a click.
      const double attack = std::min(1.0, i / (0.004 * kRate));
      // The decay falls to about a third at the middle of the tone and towards zero at its end, so
      // the tone stops without a jump.
      const double env = attack * std::pow(1.0 - u, 1.6);
      out[first + i] += t.level * env * ((1 - t.squareMix) * s + t.squareMix * sq);
    }
  }
  return out;
}

bool WriteWav(int number, const std::vector<double>& samples) {
  const QString path = gOut + "/sounds/" + QString::number(number) + ".wav";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "zw_assets: cannot write %s\n", qPrintable(path));
    return false;
  }
  std::vector<char> data;
  // Both helpers put the low byte first by shifting, which gives the byte order WAVE needs on any
  // host.
  auto u32 = [&data](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&data](std::uint16_t v) {
    data.push_back(static_cast<char>(v & 0xFF));
    data.push_back(static_cast<char>(v >> 8));
  };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  data.insert(data.end(), {'R', 'I', 'F', 'F'});
  // This size leaves out the first 8 bytes of the file: the other 36 of the 44-byte header plus
  // the samples. One second of sound has 44100 bytes of samples, so 44136 stands here.
  u32(36 + bytes);
  data.insert(data.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second: one channel of 2-byte samples. This, the block size and the bit depth after
  // it all follow from 16-bit mono and must change along with it.
  u32(kRate * 2);
  u16(2);
  u16(16);
  data.insert(data.end(), {'d', 'a', 't', 'a'});
  u32(bytes);
  for (double s : samples) {
    // Overlapping tones can add up beyond 1, so the sum is clamped before the conversion; an
    // oversized value would wrap to the opposite sign. Full level is 32000, a little under the
    // 16-bit limit.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000.0));
    u16(static_cast<std::uint16_t>(v));
  }
  return f.write(data.data(), static_cast<qint64>(data.size())) == static_cast<qint64>(data.size());
}

// Twelve equal steps to the octave: 3 gives about 523 Hz and -12 gives 220 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Sound numbers overlap with picture numbers, such as 168, but the files go to different folders.
// As with the pictures, a failed file does not stop the rest.
bool MakeSounds() {
  bool ok = true;
  // scuff: a rising flourish, a quick run up a major arpeggio.
  std::vector<Tone> scuff;
  const int run[] = {3, 7, 10, 15, 19, 22, 27};
  // Notes start 45 ms apart but last 140 ms, so each rings on under the next ones. The last starts
  // at 0.27 s and the sound ends at 0.41 s.
  for (int i = 0; i < 7; ++i)
    scuff.push_back({i * 0.045, 0.14, Note(run[i]), Note(run[i]) * 1.02, 0.32, 0.3});
  ok &= WriteWav(168, Render(scuff));
  // bleep: one short square beep.
  ok &= WriteWav(169, Render({{0, 0.12, 880, 880, 0.4, 0.8}}));
  // Song1: a short cheerful tune.
  std::vector<Tone> song;
  const int tune[] = {3, 7, 10, 7, 12, 10, 7, 3, 5, 8, 12, 15};
  for (int i = 0; i < 12; ++i) {
    song.push_back({i * 0.16, 0.2, Note(tune[i]), Note(tune[i]), 0.35, 0.4});
    // Every fourth note, at i = 0, 4 and 8, gets a bass note two octaves lower that lasts 0.6 s,
    // almost until the next one 0.64 s later.
    if (i % 4 == 0) song.push_back({i * 0.16, 0.6, Note(tune[i] - 24), Note(tune[i] - 24), 0.25, 0.1});
  }
  ok &= WriteWav(170, Render(song));
  // deedle: a bright rising blip.
  ok &= WriteWav(171, Render({{0, 0.07, 1320, 1760, 0.45, 0.3}, {0.06, 0.09, 1760, 2350, 0.45, 0.3}}));
  // bloop: a soft drop.
  ok &= WriteWav(172, Render({{0, 0.2, 620, 180, 0.6, 0.0}}));
  // burgertime_dies: a falling jingle that slows down.
  std::vector<Tone> dies;
  const int fall[] = {15, 12, 8, 3, 0, -4, -9, -12};
  double at = 0;
  for (int i = 0; i < 8; ++i) {
    // Each note is 30 ms longer than the one before, from 0.12 to 0.33 s, so the starts have to be
    // summed in `at`. The extra 0.05 s of sound joins the notes, and the closing glide begins at
    // 1.8 s.
    const double len = 0.12 + i * 0.03;
    dies.push_back({at, len + 0.05, Note(fall[i]), Note(fall[i]) * 0.985, 0.38, 0.5});
    at += len;
  }
  dies.push_back({at, 0.6, Note(-12), Note(-24), 0.35, 0.3});
  ok &= WriteWav(173, Render(dies));
  // Foraro: a two-chord fanfare.
  std::vector<Tone> fanfare;
  // The three notes of a chord at level 0.22 add up to at most 0.66. The second chord enters 0.05
  // s before the first has ended.
  for (int s : {0, 4, 7}) fanfare.push_back({0, 0.35, Note(s), Note(s), 0.22, 0.5});
  for (int s : {5, 9, 12}) fanfare.push_back({0.3, 0.55, Note(s), Note(s), 0.22, 0.5});
  ok &= WriteWav(174, Render(fanfare));
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Help book

bool WriteHelp() {
  const QString path = gOut + "/help/index.html";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "zw_assets: cannot write %s\n", qPrintable(path));
    return false;
  }
  struct Pant {
    int picture;
    const char* name;
    const char* rule;
  };
  // The order is that of the pant types. The texts go into the page as they stand, without
  // escaping, so a name or rule with & or < has to be written as an HTML entity.
  const Pant pants[] = {
      {183, "Basic", "Plain racing trousers. Every team starts with them. Coins are dealt from 1 to 9."},
      {184, "Jeans",
       "When you merge two different coins you score the larger value instead of the smaller one."},
      {185, "Fancy", "Your board is dealt with higher coins: from 3 to 15 instead of 1 to 9."},
      {175, "Fightin'", "A combo merge whose sum is a multiple of 3 scores double."},
      {182, "Fire-Proof", "Every even sum scores double, in a combo or not."},
      {168, "Army", "Your board is dealt with low coins only: from 1 to 6. Low coins pair up more often."},
      {178, "Plaid", "Your combo multiplier climbs by 2 for each equal merge instead of by 1."},
      {172, "Work",
       "A merge of two different coins only lowers your combo multiplier by one instead of wiping it "
       "out. (It can drop below one, so mind your step.)"},
  };
  QTextStream out(&f);
  // The page is written as two fixed pieces around the generated table rows. Pictures are linked
  // by relative paths, so the help and pictures folders must stay side by side.
  out << R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Zindlewick Help</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em;
       color: #2a2533; background: #fffdf6; line-height: 1.45; }
h1 { color: #d8402f; } h2 { color: #3a6fd8; border-bottom: 2px solid #f5c842; padding-bottom: .15em; }
table { border-collapse: collapse; } td { padding: .3em .6em; vertical-align: middle; }
tr:nth-child(odd) { background: #e7f5ff; } img { image-rendering: auto; }
.tip { background: #fff3c4; border-left: 4px solid #f5c842; padding: .4em .8em; }
</style></head><body>
<h1><img src="../pictures/194.png" width="48" height="48" alt=""> Zindlewick</h1>
<p>You run a racing team of motorised, driverless pants. A season lasts 20 weeks, and you race
against 25 computer teams for prize money, points and wins.</p>

<h2>The week</h2>
<p>Each week the manager window lists five to seven races. Every race has a length in miles,
three to five computer contestants, an entry cost and prizes for first, second and third place.
Pick one race from the list and press <b>Race!</b>: the entry cost is paid and the race starts.</p>
<p>When your race is over, <b>View Races</b> runs the week's other races while you watch. Then the
week ends: new races are dealt, and computer teams with cash to spare may buy better pants. After
week 20 the season is ranked and season prizes are paid out.</p>

<h2>A race</h2>
<p>Your pants travel as far as the points you score on your coin board. Each computer racer plays a
board of its own and makes one move after each of your successful moves. The race ends when you
reach the race's length, or when you are down to a single coin. Places 1, 2 and 3 win the race's
prizes and 3, 2 and 1 season points; the winner also gets a win.</p>

<h2>The board</h2>
<p>The board has 10 columns and 7 rows of numbered gold coins. Drag a coin onto a neighbour above,
below, left or right of it. When a coin leaves its column, the coins above drop down to fill the
gap, and a column that empties completely is closed up from the right.</p>

<h2>Merging</h2>
<p>The two coins merge into one coin holding their sum. Merging two <i>different</i> coins scores
the smaller of the two values. Merging two <i>equal</i> coins scores twice their value, multiplied
by your combo factor.</p>

<h2>Combos</h2>
<p>Each merge of equal coins raises your combo factor by one. A merge of unequal coins resets it.
Chains of equal merges therefore score more and more: plan ahead so that equal coins meet.</p>
<p class="tip">The score panel shows your distance, your current combo factor and the best
factor you have reached in the race.</p>

<h2>Pant types</h2>
<p>Money buys better pants in the pants shop; click your pants in the manager window to open it.
Each type changes the rules of your board from the next race on.</p>
<table>
)";
  for (const auto& p : pants) {
    out << "<tr><td><img src=\"../pictures/" << p.picture
        << ".png\" width=\"48\" height=\"48\" alt=\"\"></td>"
        << "<td><b>" << p.name << "</b></td><td>" << p.rule << "</td></tr>\n";
  }
  out << R"(</table>
<h2>Saving</h2>
<p>Save your game from the File menu; a saved game opens again with File, Open or by opening the
<code>.pant</code> file. Preferences let you turn the sounds, the translucent windows and the merge
puff on or off, and set the volume.</p>
</body></html>
)";
  // The stream buffers its text, so the status would miss a failed write unless it is flushed
  // first.
  out.flush();
  return out.status() == QTextStream::Ok;
}

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen when the application object is created, so it has to be set before
  // that. An unset or empty variable selects offscreen, which needs no display; any other value is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Fonts and text measuring need this object, so it stands before any drawing. It also takes Qt's
  // own options out of argc, which is why the arguments are counted afterwards.
  QGuiApplication app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: zw_assets OUTPUT_FOLDER [ICON_FOLDER]\n");
    return 2;
  }
  gOut = QString::fromLocal8Bit(argv[1]);
  for (const char* sub : {"pictures", "sounds", "help"}) {
    // Creates missing parent folders too and succeeds when the folder is already there, so a
    // second run into the same place works.
    if (!QDir().mkpath(gOut + "/" + sub)) {
      std::fprintf(stderr, "zw_assets: cannot create %s/%s\n", qPrintable(gOut), sub);
      return 1;
    }
  }
  // Each group runs only if those before it succeeded. A failure to produce files exits with 1, a
  // wrong argument count with 2.
  const bool ok = DrawPictures() && MakeSounds() && WriteHelp() &&
                  (argc < 3 || DrawIcons(QString::fromLocal8Bit(argv[2])));
  return ok ? 0 : 1;
}
