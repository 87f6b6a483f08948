// What the framework tells about the system: fonts from Qt's font database, screens from Qt.
#include "framework/ui/system.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include "framework/base/runtime.h"

namespace fw {
namespace {

// Read once, so that indices stay stable for the whole run.
const QStringList& Families() {
  static const QStringList families = QFontDatabase::families();
  return families;
}

}  // namespace

int FontCount() { return static_cast<int>(Families().size()); }

std::string Font(int i) {
  if (i < 0 || i >= FontCount()) throw OutOfBoundsException("font " + std::to_string(i));
  return Families()[i].toStdString();
}

bool FontInstalled(const std::string& name) {
  return Families().contains(QString::fromStdString(name), Qt::CaseInsensitive);
}

int ScreenCount() { return static_cast<int>(QGuiApplication::screens().size()); }

ScreenInfo Screen(int index) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* screen = nullptr;
  if (index == 0)
    screen = QGuiApplication::primaryScreen();
  else if (index > 0 && index < screens.size())
    screen = screens[index];
  if (!screen) throw OutOfBoundsException("screen " + std::to_string(index));
  const QRect g = screen->geometry();
  return ScreenInfo(screen->depth(), g.x(), g.y(), g.width(), g.height());
}

}  // namespace fw
