// The game's one look: Fusion's light palette and style, fixed pixel fonts, the application icon.
#include "framework/ui/appearance.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

#include "framework/ui/resources.h"

namespace fw::detail {
namespace {

// The family the stored bounds were measured with; installed with the game.
constexpr const char* kSystemFamily = "DejaVu Sans";

// The icon the build installs beside the data folder (share/icons/hicolor/<size>/apps/).
QIcon BuiltIcon(const QString& name) {
  QIcon icon;
  const std::filesystem::path data = DataFolder();
  if (data.empty()) return icon;
  const QDir hicolor(QString::fromStdString((data.parent_path() / "icons" / "hicolor").string()));
  for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString file = hicolor.filePath(size + "/apps/" + name + ".png");
    if (QFile::exists(file)) icon.addFile(file);
  }
  return icon;
}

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

  const QString name = QCoreApplication::applicationName().toLower();
  QIcon icon = QIcon::fromTheme(name);
  if (icon.isNull()) icon = BuiltIcon(name);
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

}  // namespace fw::detail
