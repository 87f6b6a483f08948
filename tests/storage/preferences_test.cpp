// Tests of the preferences file: its bytes, where it lies, defaults for missing or damaged files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>

#include "core/module1.h"
#include "storage/filetypes1.h"
#include "storage/preferences.h"
#include "support/file_bytes.h"

namespace {

using namespace zw;
using storage::Preferences;
using zwtest::Bytes;

// The length byte 8 followed by the eight ASCII characters "Vers 1.0". These 9 bytes, three flag
// bytes and a four-byte integer make up the 16-byte record that the tests below count on.
const Bytes kTag{0x08, 0x56, 0x65, 0x72, 0x73, 0x20, 0x31, 0x2E, 0x30};

// Takes both parts by reference and copies the first, so constants such as kTag can be reused as a
// prefix.
Bytes Join(const Bytes& a, const Bytes& b) {
  Bytes r = a;
  r.insert(r.end(), b.begin(), b.end());
  return r;
}

using zwtest::ReadAll;
using zwtest::WriteAll;

// Points the preferences folder at a fresh temporary folder for one test.
class PreferencesTest : public ::testing::Test {
 protected:
  // The old value is saved before setenv replaces it, since TearDown has no other source for it.
  // The folder "Trezzilont" is deliberately not made here: the first-launch test needs it absent,
  // and the other tests make it themselves.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.path().toStdString().c_str(), 1);
    config_ = fw::FolderItem(dir_.path().toStdString());
  }
  // The environment belongs to the whole process, so a later test would otherwise look in a folder
  // that is already gone. A variable that was unset is removed again rather than set to an empty
  // text, because getenv tells the two apart.
  void TearDown() override {
    if (old_) {
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  fw::FolderItem Folder() const { return config_.Child("Trezzilont"); }
  fw::FolderItem File() const { return Folder().Child(kReverseDomainId); }

  // Deletes the folder and its contents when the fixture is destroyed, which is after TearDown has
  // run.
  QTemporaryDir dir_;
  fw::FolderItem config_;
  // Empty when the variable was not set at all.
  std::optional<std::string> old_;
};

// Uses the product's own encoder, so expectations built with it cannot notice a changed layout.
// The literal bytes in WritesSixteenBytesBigEndian are what pin it.
Bytes Encode(const Preferences& p) {
  auto out = fw::BinaryStream::InMemory();
  storage::encodeprefs(out, p);
  return out.Bytes();
}

TEST(PreferencesCodec, WritesSixteenBytesBigEndian) {
  // The defaults are three true flags and volume 100, which is 0x64 in the last of four big-endian
  // bytes.
  EXPECT_EQ(Encode(Preferences{}), Join(kTag, {0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x64}));
  EXPECT_EQ(Encode(Preferences{false, true, false, 37}),
            Join(kTag, {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x25}));
}

TEST(PreferencesCodec, ReadsBackAndTakesAnyNonzeroByteAsTrue) {
  for (const Preferences& p :
       {Preferences{}, Preferences{false, true, false, 37}, Preferences{true, false, true, 0}}) {
    auto in = fw::BinaryStream::FromBytes(Encode(p));
    EXPECT_EQ(storage::decodeprefs(in), p);
  }
  // 0x02 and 0xFF both count as true. The volume 0x96 is 150 and comes back as 150, so decoding
  // does not limit it to 100.
  auto in = fw::BinaryStream::FromBytes(Join(kTag, {0x02, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x96}));
  EXPECT_EQ(storage::decodeprefs(in), (Preferences{true, false, true, 150}));
}

TEST_F(PreferencesTest, TheFileLiesInTrezzilontUnderTheSharedIdentifier) {
  EXPECT_EQ(storage::prefsfile(), File());
  EXPECT_EQ(storage::prefsfile().Name(), "net.zindlewick.Zindlewick");
}

TEST_F(PreferencesTest, AFirstLaunchMakesTheFolderAndAFileOfDefaults) {
  ASSERT_FALSE(Folder().Exists());
  EXPECT_EQ(storage::loadprefs(), Preferences{});
  EXPECT_TRUE(Folder().IsFolder());
  EXPECT_EQ(ReadAll(File()), Encode(Preferences{}));
}

// The neighbouring file shows that making the preferences leaves the folder's other contents
// alone.
TEST_F(PreferencesTest, AMissingFileInAnExistingFolderIsMadeWithDefaults) {
  ASSERT_TRUE(Folder().CreateAsFolder());
  WriteAll(Folder().Child("other"), {1, 2});
  EXPECT_EQ(storage::loadprefs(), Preferences{});
  EXPECT_EQ(ReadAll(File()), Encode(Preferences{}));
  EXPECT_EQ(ReadAll(Folder().Child("other")), (Bytes{1, 2}));
}

TEST_F(PreferencesTest, AGoodFileIsReadAndLeftAsItWas) {
  ASSERT_TRUE(Folder().CreateAsFolder());
  // 18 bytes in all. Loading must neither cut the two extra bytes nor write the record again.
  const Bytes bytes = Join(Encode(Preferences{false, true, false, 37}), {0xEE, 0xEE});  // a tail is ignored
  WriteAll(File(), bytes);
  EXPECT_EQ(storage::loadprefs(), (Preferences{false, true, false, 37}));
  EXPECT_EQ(ReadAll(File()), bytes);
}

TEST_F(PreferencesTest, ADamagedFileGivesTheDefaultsAndIsLeftUntouched) {
  // Every setting differs from its default, so a decoder that kept part of a damaged record would
  // be noticed. The "other tag" case is a full 16 bytes long, which leaves the tag as the sole
  // reason to refuse it.
  const Bytes good = Encode(Preferences{false, false, false, 5});
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"other tag", Join({0x08, 'V', 'e', 'r', 's', ' ', '2', '.', '0'}, {0, 0, 0, 0, 0, 0, 5})},
      {"tag only", kTag},
      {"one byte short", Bytes(good.begin(), good.end() - 1)},
      {"length byte past the end", {0xFF, 'V'}},
      {"junk", {0x13, 0x37, 0x00, 0x42}},
  };
  for (const auto& c : cases) {
    // Asserted on each pass, so CreateAsFolder must also succeed when the folder is already there.
    ASSERT_TRUE(Folder().CreateAsFolder());
    WriteAll(File(), c.bytes);
    EXPECT_EQ(storage::loadprefs(), Preferences{}) << c.what;
    EXPECT_EQ(ReadAll(File()), c.bytes) << c.what;
  }
}

TEST_F(PreferencesTest, SavingWritesTheSettingsAndSavingTwiceGivesTheSameBytes) {
  const Preferences p{false, true, false, 37};
  ASSERT_TRUE(storage::saveprefs(p));  // makes the folder too
  const Bytes first = ReadAll(File());
  EXPECT_EQ(first, Encode(p));
  ASSERT_TRUE(storage::saveprefs(p));
  EXPECT_EQ(ReadAll(File()), first);
  EXPECT_EQ(storage::loadprefs(), p);
}

TEST_F(PreferencesTest, SavingOverADamagedFileMakesItGood) {
  ASSERT_TRUE(Folder().CreateAsFolder());
  // 18 bytes under a foreign tag: the save replaces the first 16, and the load then ignores the
  // two that remain.
  WriteAll(File(), {0x08, 'V', 'e', 'r', 's', ' ', '2', '.', '0', 9, 9, 9, 9, 9, 9, 9, 9, 9});
  ASSERT_TRUE(storage::saveprefs(Preferences{true, false, true, 64}));
  EXPECT_EQ(storage::loadprefs(), (Preferences{true, false, true, 64}));
}

// Guards the fault where saving the preferences cut off what a longer file held after them.
TEST_F(PreferencesTest, SavingKeepsTheBytesBeyondTheSixteenth) {
  ASSERT_TRUE(Folder().CreateAsFolder());
  const Bytes tail{0xEE, 1, 2, 3, 4, 5, 6, 7, 0xEF};
  // Over a good record and over one with another tag: the tail stays behind the new 16 bytes.
  for (const Bytes& head : {Encode(Preferences{true, true, true, 9}),
                            Join({0x08, 'V', 'e', 'r', 's', ' ', '2', '.', '0'}, {0, 0, 0, 0, 0, 0, 5})}) {
    WriteAll(File(), Join(head, tail));
    ASSERT_TRUE(storage::saveprefs(Preferences{false, true, false, 37}));
    EXPECT_EQ(ReadAll(File()), Join(Encode(Preferences{false, true, false, 37}), tail));
  }
  // A file shorter than the record has no tail.
  WriteAll(File(), {1, 2, 3});
  // Three old bytes lie wholly within the new 16-byte record, so nothing of them may survive.
  ASSERT_TRUE(storage::saveprefs(Preferences{}));
  EXPECT_EQ(ReadAll(File()), Encode(Preferences{}));
}

// Guards the fault where a 2 GB sparse tail was copied whole on each save, dense on disk.
TEST_F(PreferencesTest, ATailBeyond64KiBIsDroppedAndLogged) {
  ASSERT_TRUE(Folder().CreateAsFolder());
  const Bytes record = Encode(Preferences{false, true, false, 37});
  // The limit itself is still kept: a tail of 65536 bytes gives a file of 65552 bytes, while 65537
  // leaves just the 16 of the record.
  const struct {
    std::int64_t tail;
    bool kept;
  } cases[] = {{64 * 1024, true}, {64 * 1024 + 1, false}, {std::int64_t{2} << 30, false}};
  for (const auto& c : cases) {
    WriteAll(File(), Encode(Preferences{}));
    std::filesystem::resize_file(File().Path(), 16 + c.tail);  // sparse: the tail takes no disk
    testing::internal::CaptureStderr();
    ASSERT_TRUE(storage::saveprefs(Preferences{false, true, false, 37}));
    const std::string log = testing::internal::GetCapturedStderr();
    const std::uintmax_t size = std::filesystem::file_size(File().Path());
    EXPECT_EQ(size, static_cast<std::uintmax_t>(c.kept ? 16 + c.tail : 16)) << c.tail;
    // Both expected sizes pass this test. It stops a failing run from reading a 2 GB file into
    // memory; the size check above has then already reported the failure.
    if (size <= 16 + 64 * 1024) {
      const Bytes bytes = ReadAll(File());
      EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), record) << c.tail;
    }
    EXPECT_EQ(log.find("Preferences: the bytes after the settings were dropped") != std::string::npos,
              !c.kept)
        << c.tail;
  }
}

// Guards the fault where a full disk replaced the preferences with an empty file.
TEST_F(PreferencesTest, ASaveThatFailsOnAFullDiskKeepsTheOldFile) {
  ASSERT_TRUE(Folder().CreateAsFolder());
  const Bytes old = Join(Encode(Preferences{true, false, true, 12}), {0xAB});
  WriteAll(File(), old);
  // Only the write call is replaced, so the save gets as far as writing and then sees a full disk.
  fw::FileWriteCalls calls;
  calls.write = [](int, const void*, std::size_t) -> std::ptrdiff_t {
    errno = ENOSPC;
    return -1;
  };
  const fw::FileWriteCalls system = fw::SetFileWriteCalls(calls);
  const bool saved = storage::saveprefs(Preferences{false, false, false, 1});
  // Put back before the checks, because the replaced call would otherwise stay in force for later
  // tests.
  fw::SetFileWriteCalls(system);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadAll(File()), old);
  int entries = 0;
  // The folder held one file before the save, so a second entry can only come from the failed
  // attempt.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Folder().Path())) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left";
}

// Guards the fault where a named pipe in the preferences' place hung the launch.
TEST_F(PreferencesTest, ANamedPipeInPlaceOfTheFileGivesTheDefaultsWithoutBlocking) {
  ASSERT_TRUE(Folder().CreateAsFolder());
  ASSERT_EQ(::mkfifo(File().NativePath().c_str(), 0600), 0);
  // Runs on its own thread so that a blocked read can be timed out and reported.
  auto loading = std::async(std::launch::async, [] { return storage::loadprefs(); });
  if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Opening a pipe for reading waits for a writer, so opening the other end releases the stuck
    // thread. Without this the future's destructor would wait for it for ever. O_NONBLOCK keeps
    // this open from blocking in turn; it fails if no reader is there, hence the check before
    // close.
    const int writer = ::open(File().NativePath().c_str(), O_WRONLY | O_NONBLOCK);
    loading.wait();
    if (writer >= 0) ::close(writer);
    FAIL() << "reading the preferences blocked";
  }
  EXPECT_EQ(loading.get(), Preferences{});
  EXPECT_FALSE(storage::saveprefs(Preferences{false, false, false, 1}));
  struct stat st {};
  // lstat looks at the entry itself: a save that renamed a new file over the pipe would leave a
  // regular file here.
  ASSERT_EQ(::lstat(File().NativePath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(PreferencesTest, AnUnreachableFolderGivesTheDefaultsWithoutRaising) {
  WriteAll(Folder(), {7});  // "Trezzilont" is a plain file
  EXPECT_EQ(storage::loadprefs(), Preferences{});
  EXPECT_FALSE(storage::saveprefs(Preferences{false, false, false, 1}));
  EXPECT_EQ(ReadAll(Folder()), (Bytes{7}));
}

TEST(PreferencesGlobals, ApplyAndCurrentMeetInModule1) {
  // Module1 holds globals shared by all tests in the process, so they are reset before and after.
  Module1::ResetToProgramStart();
  storage::applyprefs(Preferences{false, true, false, 37});
  EXPECT_FALSE(Module1::soundon);
  EXPECT_TRUE(Module1::transparansee);
  EXPECT_FALSE(Module1::poofanimation);
  EXPECT_EQ(Module1::volumb, 37);
  EXPECT_EQ(storage::currentprefs(), (Preferences{false, true, false, 37}));
  Module1::ResetToProgramStart();
}

TEST(ScaledVolume, DropsTheFractionOfTheDoubleProduct) {
  const struct {
    Integer v, deedle, bloop, scuff;
  } rows[] = {{0, 0, 0, 0},    {1, 0, 0, 0},    {30, 1, 24, 15},
              {37, 1, 29, 18}, {58, 2, 46, 28}, {100, 5, 80, 50}};
  // For volume 37 the products are 1.85, 29.6 and 18.5, which give 1, 29 and 18: the fraction is
  // cut off, never rounded.
  for (const auto& r : rows) {
    EXPECT_EQ(storage::scaledvolume(r.v, 5), r.deedle) << r.v;
    EXPECT_EQ(storage::scaledvolume(r.v, 80), r.bloop) << r.v;
    EXPECT_EQ(storage::scaledvolume(r.v, 50), r.scuff) << r.v;
  }
  // Over 0..100 only 58 for the factor 50 differs from integer arithmetic: 0.58 * 50 < 29.
  for (Integer v = 0; v <= 100; ++v)
    for (Integer f : {5, 80, 50}) {
      // Integer arithmetic gives 58 * 50 / 100 = 29, so this one pair needs its own expected
      // value.
      const Integer expected = (v == 58 && f == 50) ? 28 : v * f / 100;
      EXPECT_EQ(storage::scaledvolume(v, f), expected) << v << " " << f;
    }
}

}  // namespace
