// Tests of the asset tool's output and of finding resources by number in the data folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdlib>

#include "framework/ui/resources.h"

namespace {

// Checks generated pictures, icons and help on disk, then looks up pictures and sounds through the
// framework by number. The fixture prepares one data folder for the whole suite, either by running
// the asset tool into a temporary directory or by pointing at the folder named in ZW_DATA_DIR. The
// tests share its static paths and each first asserts that this preparation succeeded. The table
// of numbers and sizes drives the picture test.
struct Size {
  int number;
  int width;
  int height;
};

// Every picture number with its size: pants and their masks, coins and theirs, the board
// background, the clouds and their masks, the four logos.
const Size kPictures[] = {
    {183, 64, 64},   {184, 64, 64},   {185, 64, 64},   {175, 64, 64},   {182, 64, 64},   {168, 64, 64},
    {178, 64, 64},   {172, 64, 64},   {174, 64, 64},   {173, 64, 64},   {176, 64, 64},   {171, 64, 64},
    {177, 64, 64},   {181, 64, 64},   {170, 64, 64},   {169, 64, 64},   {194, 64, 64},   {199, 64, 64},
    {198, 64, 64},   {196, 64, 64},   {195, 64, 64},   {187, 64, 64},   {201, 64, 64},   {202, 64, 64},
    {200, 64, 64},   {188, 64, 64},   {190, 640, 448}, {192, 260, 120}, {189, 260, 120}, {191, 200, 100},
    {193, 200, 100}, {205, 640, 200}, {203, 640, 200}, {204, 640, 200}, {206, 640, 200}};

class Assets : public ::testing::Test {
 protected:
  // Runs once before the first test. A tool beside the test program takes precedence over
  // ZW_DATA_DIR; with neither, ran_ stays false and every test fails at its first assertion
  // instead of reading from an empty path.
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    const QString tool = QCoreApplication::applicationDirPath() + "/zw_assets";
    if (QFileInfo::exists(tool)) {
      // execute blocks until the tool exits and returns a negative value if it cannot start or
      // crashes, so comparing with 0 covers those cases as well as an error exit.
      ran_ = QProcess::execute(tool, {dir_->path(), dir_->path() + "/icons"}) == 0;
      folder_ = dir_->path().toStdString();
      icons_ = folder_ + "/icons";
    } else if (const char* data = std::getenv("ZW_DATA_DIR")) {
      ran_ = true;  // the build's own output
      folder_ = data;
      icons_ = folder_ + "/../icons/hicolor";
    }
  }
  // Deleting the QTemporaryDir also removes the generated files, so this must wait until the last
  // test has read them.
  static void TearDownTestSuite() { delete dir_; }
  static inline QTemporaryDir* dir_ = nullptr;
  static inline bool ran_ = false;
  static inline std::string folder_;
  static inline std::string icons_;
};

TEST_F(Assets, EveryPictureHasItsNumberAndSize) {
  ASSERT_TRUE(ran_);
  // Pins the table's length, so a row dropped by accident fails here instead of leaving its
  // picture unchecked.
  EXPECT_EQ(std::size(kPictures), 35u);
  for (const auto& s : kPictures) {
    QImage img(QString::fromStdString(folder_ + "/pictures/" + std::to_string(s.number) + ".png"));
    ASSERT_FALSE(img.isNull()) << s.number;
    EXPECT_EQ(img.width(), s.width) << s.number;
    EXPECT_EQ(img.height(), s.height) << s.number;
  }
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder_ + "/help/index.html")));
}

TEST_F(Assets, MasksAreGreyWithAnOpaqueMiddleAndATransparentCorner) {
  ASSERT_TRUE(ran_);
  for (int mask : {174, 173, 176, 171, 177, 181, 170, 169, 187, 201, 202, 200, 188}) {
    QImage img(QString::fromStdString(folder_ + "/pictures/" + std::to_string(mask) + ".png"));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255)) << mask;
    EXPECT_EQ(img.pixel(32, 30), qRgb(0, 0, 0)) << mask;
  }
}

TEST_F(Assets, TheIconComesInEveryHicolorSizeAndAsSvg) {
  ASSERT_TRUE(ran_);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string name = icons_ + "/" + std::to_string(size) + "x" + std::to_string(size) +
                             "/apps/net.zindlewick.Zindlewick.png";
    QImage img(QString::fromStdString(name));
    ASSERT_FALSE(img.isNull()) << name;
    EXPECT_EQ(img.size(), QSize(size, size)) << size;
    EXPECT_TRUE(img.hasAlphaChannel()) << size;
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << size;                  // round: the corners are clear
    EXPECT_EQ(qAlpha(img.pixel(size / 2, size / 2)), 255) << size;  // the jeans in the middle
    // The sampled row scales with the icon: y is 2 at size 16 and 17 at size 256.
    const QRgb rim = img.pixel(size / 2, size / 16 + 1);            // the coin's gold rim at the top
    EXPECT_GT(qRed(rim), qBlue(rim) + 60) << size;
  }
  QFile svg(QString::fromStdString(icons_ + "/scalable/apps/net.zindlewick.Zindlewick.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&svg);
  int paths = 0;
  QString viewBox;
  // A parse error also makes atEnd true, so malformed XML ends the loop and is reported by
  // hasError below.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("svg")) viewBox = xml.attributes().value("viewBox").toString();
    if (xml.name() == QLatin1String("path")) ++paths;
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(viewBox, "0 0 64 64");
  EXPECT_GT(paths, 10);
}

TEST_F(Assets, ResourcesAreFoundByNumberAndMissingOnesAreNil) {
  ASSERT_TRUE(ran_);
  // Points the lookups at the folder the fixture chose; the variable stays set for the rest of the
  // process.
  setenv("ZW_DATA_DIR", folder_.c_str(), 1);
  auto coin = fw::GetPicture(194);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->Width(), 64);
  EXPECT_EQ(fw::GetPicture(179), nullptr);
  // 175 is a picture's number, so this shows that sounds and pictures are numbered separately.
  EXPECT_EQ(fw::GetSound(175), nullptr);
  for (int n = 168; n <= 174; ++n) {
    auto sound = fw::GetSound(n);
    ASSERT_NE(sound, nullptr) << n;
    EXPECT_GT(sound->Duration(), 0.05) << n;
    EXPECT_LT(sound->Duration(), 3.0) << n;
  }
  EXPECT_TRUE(fw::HasResources());
}

}  // namespace
