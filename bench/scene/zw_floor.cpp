// The floor of the idle race window's CPU: a bare Qt widget as large as the race board that
// repaints, ten times a second, the strip a drifting cloud sweeps (a picture the size of the
// board's larger cloud, 260 by 120, moving 5 pixels a tick as it does), from a picture of the
// board. Nothing of the game runs. Prints "ready" once shown, then idles until it is killed;
// bench/measure sets the race scene beside it.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCloudWidth = 260;
constexpr int kCloudHeight = 120;
constexpr int kSpeed = 5;

class Floor : public QWidget {
 public:
  Floor()
      : board_(kWidth, kHeight, QImage::Format_RGB32),
        cloud_(kCloudWidth, kCloudHeight, QImage::Format_ARGB32_Premultiplied) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
    board_.fill(QColor(90, 150, 220));
    cloud_.fill(QColor(255, 255, 255, 220));
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      const int was = x_;
      x_ = x_ + kSpeed >= kWidth ? -kCloudWidth : x_ + kSpeed;
      update(QRect(std::min(was, x_), kY, kCloudWidth + kSpeed, kCloudHeight));
    });
    timer_.start(100);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QRect r = e->rect();
    p.drawImage(r, board_, r);
    p.drawImage(x_, kY, cloud_);
  }

 private:
  static constexpr int kY = 40;
  QImage board_, cloud_;
  QTimer timer_;
  int x_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Floor floor;
  floor.show();
  QTimer::singleShot(0, [] {
    std::puts("ready");
    std::fflush(stdout);
  });
  return app.exec();
}
