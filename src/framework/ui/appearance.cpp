// The game's one look: Fusion's light palette and style, fixed pixel fonts, the application icon.
#include "framework/ui/appearance.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

namespace fw::detail {
namespace {

// The family the stored bounds were measured with; installed with the game.
constexpr const char* kSystemFamily = "DejaVu Sans";

}  // namespace

void ApplyAppearance() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  // A desktop's dark scheme would otherwise darken the backgrounds behind the Parts' black texts.
  if (QStyle* fusion = QStyleFactory::create("Fusion")) {
    QApplication::setStyle(fusion);
    QApplication::setPalette(fusion->standardPalette());
  }
  // Pixels, not points: a larger desktop font or DPI would clip captions in their stored bounds.
  QFont font = QApplication::font();
  if (QFontDatabase::hasFamily(kSystemFamily)) font.setFamily(kSystemFamily);
  font.setPixelSize(kSystemFontPixels);
  QApplication::setFont(font);
}

void SetApplicationIcon(const QString& name) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QIcon icon = QIcon::fromTheme(name);
  if (icon.isNull()) {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../share/icons");
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QDir::cleanPath(beside));
    icon = QIcon::fromTheme(name);
  }
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

}  // namespace fw::detail
