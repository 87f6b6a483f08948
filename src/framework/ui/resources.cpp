// Finding the data folder and loading pictures and sounds from it by number.
#include "framework/ui/resources.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fw {
namespace {

bool IsFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path DataFolder() {
  if (const char* env = std::getenv("ZW_DATA_DIR"); env && *env) return IsFolder(env) ? env : "";
  if (QCoreApplication::instance()) {
    const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
    // Installed: where the install put the data, seen from the program's folder (the layout is
    // the distribution's choice). The build tree: bin/ and share/zindlewick/ side by side.
    for (const auto& folder : {exe / FW_DATA_FROM_EXECUTABLE, exe / ".." / "share" / "zindlewick"})
      if (IsFolder(folder)) return folder.lexically_normal();
  }
  return {};
}

bool HasResources() { return !DataFolder().empty(); }

namespace {

std::filesystem::path PictureFile(int n) {
  const auto folder = DataFolder();
  return folder.empty() ? folder : folder / "pictures" / (std::to_string(n) + ".png");
}

}  // namespace

std::shared_ptr<Picture> GetPicture(int n) {
  const auto file = PictureFile(n);
  if (file.empty()) return nullptr;
  QImage image;
  if (!image.load(QString::fromStdString(file.string()))) return nullptr;
  return std::make_shared<Picture>(image);
}

bool HasPicture(int n) {
  const auto file = PictureFile(n);
  if (file.empty()) return false;
  QImageReader reader(QString::fromStdString(file.string()));
  return reader.canRead();
}

std::shared_ptr<Sound> GetSound(int n) {
  const auto folder = DataFolder();
  if (folder.empty()) return nullptr;
  const auto file = folder / "sounds" / (std::to_string(n) + ".wav");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  return Sound::Load(file.string());
}

std::filesystem::path HelpBookIndex() {
  const auto folder = DataFolder();
  return folder.empty() ? folder : folder / "help" / "index.html";
}

}  // namespace fw
