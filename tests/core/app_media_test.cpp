// Tests of the picture and sound accessors: fixed numbers, caching, nil and retry.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/media.h"
#include "framework/base/runtime.h"

namespace {

using zw::media::Pictures;
using zw::media::Sounds;

// Checks how the picture and sound accessors ask a loader for a fixed number, keep what they get
// and behave when nothing comes. The loader and the kept media are shared by the whole program, so
// the fixture resets them before and after each test. Several tests install a loader that notes
// the numbers or counts the calls, which shows whether an accessor used its kept object or asked
// again. DataFolderTest installs none and points ZW_DATA_DIR at a temporary folder, so real files
// are read.
class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override { zw::media::ResetToProgramStart(); }
  void TearDown() override { zw::media::ResetToProgramStart(); }
};

TEST_F(MediaTest, PictureTableHasTheThirtyFiveNumbers) {
  std::set<int> numbers;
  for (const auto& e : Pictures()) numbers.insert(e.number);
  // The set would hide a number listed twice, so the size of the table is checked as well. 168 to
  // 206 is 39 numbers, and without the four gaps 35 remain.
  EXPECT_EQ(Pictures().size(), 35u);
  std::set<int> expected;
  for (int n = 168; n <= 206; ++n)
    if (n != 179 && n != 180 && n != 186 && n != 197) expected.insert(n);
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(Sounds().size(), 7u);
}

TEST_F(MediaTest, EachAccessorAsksForItsOwnNumber) {
  struct Case {
    std::shared_ptr<fw::Picture> (*accessor)();
    int number;
  };
  const Case cases[] = {
      {zw::trousr1, 183},     {zw::trousr2, 184},     {zw::trousr3, 185},     {zw::trousr5, 175},
      {zw::trousr6, 182},     {zw::trousr7, 168},     {zw::trousr8, 178},     {zw::trousr9, 172},
      {zw::trousr1mask, 174}, {zw::trousr2mask, 173}, {zw::trousr3mask, 176}, {zw::trousr5mask, 171},
      {zw::trousr6mask, 177}, {zw::trousr7mask, 181}, {zw::trousr8mask, 170}, {zw::trousr9mask, 169},
      {zw::coin11, 194},      {zw::coin21, 199},      {zw::coin31, 198},      {zw::coin41, 196},
      {zw::coin51, 195},      {zw::coin11mask, 187},  {zw::coin22mask, 201},  {zw::coin32mask, 202},
      {zw::coin42mask, 200},  {zw::coin52mask, 188},  {zw::newback, 190},     {zw::cloud1, 192},
      {zw::cloud2, 191},      {zw::cloud1back, 189},  {zw::cloud2back, 193},  {zw::zwickslogo1, 205},
      {zw::zwickslogo2, 203}, {zw::zwickslogo3, 204}, {zw::zwickslogo4, 206},
  };
  std::vector<int> asked;
  zw::media::SetPictureLoader([&](int n) {
    asked.push_back(n);
    return std::make_shared<fw::Picture>(64, 64);
  });
  for (const auto& c : cases) {
    // The list is emptied before each call, so the comparison also fails when an accessor asks
    // twice or asks for a second number. Each accessor is used here for the first time since the
    // reset, so none can answer from a kept picture.
    asked.clear();
    EXPECT_NE(c.accessor(), nullptr);
    EXPECT_EQ(asked, std::vector<int>{c.number});
  }

  const struct {
    std::shared_ptr<fw::Sound> (*accessor)();
    int number;
  } sounds[] = {{zw::scuff, 168}, {zw::bleep, 169},           {zw::Song1, 170}, {zw::deedle, 171},
                {zw::bloop, 172}, {zw::burgertime_dies, 173}, {zw::Foraro, 174}};
  zw::media::SetSoundLoader([&](int n) {
    asked.push_back(n);
    return std::make_shared<fw::Sound>();
  });
  for (const auto& s : sounds) {
    asked.clear();
    s.accessor();
    EXPECT_EQ(asked, std::vector<int>{s.number});
  }
}

TEST_F(MediaTest, FirstLoadIsKeptAndTheResourcesAreNotAskedAgain) {
  int loads = 0;
  zw::media::SetPictureLoader([&](int) {
    ++loads;
    return std::make_shared<fw::Picture>(64, 64);
  });
  auto first = zw::coin11();
  first->Mask();  // what one caller does to it holds for all
  auto second = zw::coin11();
  // This compares the pointers: both calls must share one object, not two equal pictures.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->HasMask());
  EXPECT_EQ(loads, 1);
}

TEST_F(MediaTest, MissingPictureIsNilAndAskedForAgain) {
  int loads = 0;
  bool present = false;
  zw::media::SetPictureLoader([&](int) -> std::shared_ptr<fw::Picture> {
    ++loads;
    return present ? std::make_shared<fw::Picture>(64, 64) : nullptr;
  });
  EXPECT_EQ(zw::newback(), nullptr);
  EXPECT_EQ(zw::newback(), nullptr);
  EXPECT_EQ(loads, 2);
  present = true;
  auto found = zw::newback();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(zw::newback(), found);
  // Two loads gave null and were not kept, the third found the picture, and the fourth call was
  // answered without a load, so the count is 3 and not 4.
  EXPECT_EQ(loads, 3);
}

TEST_F(MediaTest, MissingSoundIsASilentStandInAskedForAgain) {
  int loads = 0;
  zw::media::SetSoundLoader([&](int) -> std::shared_ptr<fw::Sound> {
    ++loads;
    return nullptr;
  });
  auto a = zw::deedle();
  ASSERT_NE(a, nullptr);
  // A missing picture is null, but a missing sound is an object that stays silent, so callers can
  // set its volume and play it without a null check.
  EXPECT_TRUE(a->IsSilent());
  a->SetVolume(5);
  a->Play();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_NE(zw::deedle(), nullptr);
  // The silent sound is not kept either: both calls of deedle asked the loader.
  EXPECT_EQ(loads, 2);
}

TEST_F(MediaTest, NoResourcesAtAllRaisesNilObject) {
  const char* old = std::getenv("ZW_DATA_DIR");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("ZW_DATA_DIR", "no-such-data-folder-here", 1);
  // A data folder that does not exist raises an exception, while a single missing picture only
  // gives null. MissingPictures does not throw even here and lists all 35.
  EXPECT_THROW(zw::coin11(), fw::NilObjectException);
  EXPECT_EQ(zw::media::MissingPictures().size(), 35u);
  if (old)
    setenv("ZW_DATA_DIR", saved.c_str(), 1);
  else
    unsetenv("ZW_DATA_DIR");
}

TEST_F(MediaTest, MissingPicturesAreNamedByNumber) {
  zw::media::SetPictureLoader([](int n) -> std::shared_ptr<fw::Picture> {
    return (n == 187 || n == 194) ? nullptr : std::make_shared<fw::Picture>(64, 64);
  });
  const auto missing = zw::media::MissingPictures();
  // The list follows the order of the table, with coin11 (194) before its mask (187), while the
  // message sorts the numbers.
  EXPECT_EQ(missing, (std::vector<int>{194, 187}));
  EXPECT_EQ(zw::media::MissingPicturesMessage(missing),
            "Zindlewick cannot start: pictures 187, 194 are missing from its data folder.");
  EXPECT_EQ(zw::media::MissingPicturesMessage({190}),
            "Zindlewick cannot start: picture 190 is missing from its data folder.");
}

// Points the data folder at a folder of the test's own for the test's length.
class DataFolderTest : public MediaTest {
 protected:
  // The base reset comes first, so no picture from an earlier folder is kept. hadOld_ tells an
  // unset variable from an empty one, and TearDown needs that to put back exactly what was there.
  void SetUp() override {
    MediaTest::SetUp();
    const char* old = std::getenv("ZW_DATA_DIR");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath("pictures");
    setenv("ZW_DATA_DIR", dir_.path().toUtf8().constData(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("ZW_DATA_DIR", old_.c_str(), 1);
    else
      unsetenv("ZW_DATA_DIR");
    MediaTest::TearDown();
  }
  QString PictureFile(int n) const { return dir_.filePath(QString("pictures/%1.png").arg(n)); }
  void WritePicture(int n, QColor colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    // An ASSERT needs a function returning void, and it ends this helper only, not the test that
    // called it.
    ASSERT_TRUE(image.save(PictureFile(n), "PNG"));
  }

  QTemporaryDir dir_;
  bool hadOld_ = false;
  std::string old_;
};

TEST_F(DataFolderTest, PicturesAreCheckedByTheirFilesAndDecodedAtFirstUse) {
  for (const auto& e : Pictures())
    if (e.number != 190 && e.number != 205) WritePicture(e.number, Qt::red);
  // Picture 192 exists as a file but cannot be decoded, so it must be reported along with the two
  // that have no file. Closing the file writes the text out before the check reads it.
  QFile junk(PictureFile(192));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  EXPECT_EQ(zw::media::MissingPictures(), (std::vector<int>{190, 192, 205}));

  // The check kept nothing: a picture replaced after it is the one first drawn.
  WritePicture(194, Qt::blue);
  auto coin = zw::coin11();
  ASSERT_NE(coin, nullptr);
  // PNG is lossless, so the colour can be compared exactly.
  EXPECT_EQ(coin->Image().pixel(0, 0), QColor(Qt::blue).rgb());
  EXPECT_EQ(zw::coin11(), coin);
}

}  // namespace
