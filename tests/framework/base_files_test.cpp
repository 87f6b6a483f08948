// Tests of the framework's files: folder items, special folders, binary streams, file types.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "framework/base/files.h"
#include "support/file_bytes.h"

namespace {

using zwtest::Bytes;

using zwtest::ReadAll;
using zwtest::WriteAll;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = fw::FolderItem(dir_.path().toStdString());
  }
  QTemporaryDir dir_;
  fw::FolderItem root_;
};

TEST(BinaryStream, WritesIntegersBigEndianAndStringsWithOneLengthByte) {
  auto out = fw::BinaryStream::InMemory();
  out.WriteInt32(0x01020304);
  out.WriteInt32(-2);
  out.WritePString("Hi");
  out.WritePString("");
  out.WriteBoolean(true);
  out.WriteBoolean(false);
  EXPECT_EQ(out.Bytes(),
            (Bytes{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFE, 0x02, 'H', 'i', 0x00, 0x01, 0x00}));
}

TEST(BinaryStream, RoundTripsEveryEncodingAndReportsTheEnd) {
  const std::string longest(255, 'x');
  const std::string utf8 = "Zo\xC3\xAB";  // bytes are kept as they are
  auto out = fw::BinaryStream::InMemory();
  for (std::int32_t v : {0, 1, -1, INT32_MAX, INT32_MIN, 100}) out.WriteInt32(v);
  out.WritePString(longest);
  out.WritePString(utf8);
  out.WriteBoolean(true);
  out.Close();

  auto in = fw::BinaryStream::FromBytes(out.Bytes());
  for (std::int32_t v : {0, 1, -1, INT32_MAX, INT32_MIN, 100}) EXPECT_EQ(in.ReadInt32(), v);
  EXPECT_EQ(in.ReadPString(), longest);
  EXPECT_EQ(in.ReadPString(), utf8);
  EXPECT_FALSE(in.EndOfFile());
  EXPECT_TRUE(in.ReadBoolean());
  EXPECT_TRUE(in.EndOfFile());
  EXPECT_FALSE(in.ReadPastEnd());
  EXPECT_EQ(in.ReadInt32(), 0);
  EXPECT_TRUE(in.ReadPastEnd());
}

TEST(BinaryStream, AnyNonzeroByteReadsTrue) {
  auto in = fw::BinaryStream::FromBytes({0, 1, 2, 0xFF});
  EXPECT_FALSE(in.ReadBoolean());
  EXPECT_TRUE(in.ReadBoolean());
  EXPECT_TRUE(in.ReadBoolean());
  EXPECT_TRUE(in.ReadBoolean());
}

TEST(BinaryStream, ShortReadsAreDetectedAndGiveZeroValues) {
  struct Case {
    Bytes bytes;
    int what;  // 0 integer, 1 string
  };
  for (const Case& c : {Case{{}, 0}, Case{{1, 2, 3}, 0}, Case{{}, 1}, Case{{5, 'a', 'b'}, 1}}) {
    auto in = fw::BinaryStream::FromBytes(c.bytes);
    if (c.what == 0) {
      EXPECT_EQ(in.ReadInt32(), 0);
    } else {
      EXPECT_EQ(in.ReadPString(), "");
    }
    EXPECT_TRUE(in.ReadPastEnd());
    EXPECT_TRUE(in.EndOfFile());
  }
}

TEST(BinaryStream, RefusesStringsLongerThan255BytesAndWritesNothing) {
  auto out = fw::BinaryStream::InMemory();
  out.WriteInt32(7);
  EXPECT_THROW(out.WritePString(std::string(256, 'a')), fw::IOException);
  EXPECT_EQ(out.Bytes(), (Bytes{0, 0, 0, 7}));
}

TEST(BinaryStream, RemainingCountsTheBytesLeft) {
  auto in = fw::BinaryStream::FromBytes(Bytes(10, 0));
  EXPECT_EQ(in.Length(), 10);
  in.ReadInt32();
  EXPECT_EQ(in.Position(), 4);
  EXPECT_EQ(in.Remaining(), 6);
}

TEST_F(FilesTest, FileRoundTripThroughCreateAndOpen) {
  const fw::FolderItem f = root_.Child("game.pant");
  EXPECT_FALSE(f.Exists());
  auto out = fw::BinaryStream::Create(f);
  out.WritePString("Vers 1.0");
  out.WriteInt32(-5);
  EXPECT_FALSE(f.Exists());  // nothing lands before Close
  out.Close();
  EXPECT_TRUE(f.Exists());
  EXPECT_EQ(ReadAll(f), (Bytes{8, 'V', 'e', 'r', 's', ' ', '1', '.', '0', 0xFF, 0xFF, 0xFF, 0xFB}));

  auto in = fw::BinaryStream::Open(f);
  EXPECT_EQ(in.ReadPString(), "Vers 1.0");
  EXPECT_EQ(in.ReadInt32(), -5);
  EXPECT_TRUE(in.EndOfFile());
  in.Close();
}

TEST_F(FilesTest, ANewContentReplacesALongerOldFileWhole) {
  const fw::FolderItem f = root_.Child("game.pant");
  WriteAll(f, Bytes(100, 0xAA));
  auto out = fw::BinaryStream::Create(f);
  out.WriteInt32(1);
  out.Close();
  EXPECT_EQ(ReadAll(f), (Bytes{0, 0, 0, 1}));
}

// Guards the fault where a save that stops half-way destroys the previous file.
TEST_F(FilesTest, AnExceptionBeforeCloseLeavesTheOldFileByteForByte) {
  const fw::FolderItem f = root_.Child("game.pant");
  const Bytes old{1, 2, 3, 4, 5, 6, 7, 8, 9};
  WriteAll(f, old);
  try {
    auto out = fw::BinaryStream::Create(f);
    out.WriteInt32(42);
    out.WritePString(std::string(300, 'n'));  // refused: throws before Close
    out.Close();
    FAIL() << "the long string was written";
  } catch (const fw::IOException&) {
  }
  EXPECT_EQ(ReadAll(f), old);
  // No temporary file is left behind beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root_.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, AStreamDroppedWithoutCloseChangesNothing) {
  const fw::FolderItem f = root_.Child("prefs");
  const Bytes old{9, 9, 9};
  WriteAll(f, old);
  {
    auto out = fw::BinaryStream::Create(f);
    out.WriteInt32(0);
  }
  EXPECT_EQ(ReadAll(f), old);
}

TEST_F(FilesTest, CreateInAMissingFolderOrOverAFolderRaises) {
  EXPECT_THROW(fw::BinaryStream::Create(root_.Child("missing").Child("game.pant")), fw::IOException);
  const fw::FolderItem folder = root_.Child("sub");
  ASSERT_TRUE(folder.CreateAsFolder());
  EXPECT_THROW(fw::BinaryStream::Create(folder), fw::IOException);
  EXPECT_TRUE(folder.IsFolder());
  EXPECT_THROW(fw::BinaryStream::Open(root_.Child("nothing")), fw::IOException);
  EXPECT_THROW(fw::BinaryStream::Open(folder), fw::IOException);
}

// Guards the fault where a failed save overwrites the old file; permissions bind only non-root users.
TEST_F(FilesTest, AReadOnlyFolderLeavesTheOldFileByteForByte) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const fw::FolderItem sub = root_.Child("ro");
  ASSERT_TRUE(sub.CreateAsFolder());
  const fw::FolderItem f = sub.Child("game.pant");
  const Bytes old{1, 2, 3};
  WriteAll(f, old);
  std::filesystem::permissions(sub.Path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_THROW(
      {
        auto out = fw::BinaryStream::Create(f);
        out.WriteInt32(5);
        out.Close();
      },
      fw::IOException);
  std::filesystem::permissions(sub.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadAll(f), old);
}

TEST_F(FilesTest, FolderItemsNameCreateAndDelete) {
  const fw::FolderItem sub = root_.Child("Trezzilont");
  EXPECT_EQ(sub.Name(), "Trezzilont");
  EXPECT_EQ(sub.Parent(), root_);
  EXPECT_FALSE(sub.Exists());
  EXPECT_TRUE(sub.CreateAsFolder());
  EXPECT_TRUE(sub.IsFolder());
  EXPECT_TRUE(sub.CreateAsFolder());  // already there
  const fw::FolderItem f = sub.Child("x");
  WriteAll(f, {1});
  EXPECT_TRUE(f.Exists());
  EXPECT_FALSE(f.IsFolder());
  EXPECT_FALSE(f.CreateAsFolder());  // a file stands there
  EXPECT_TRUE(f.Delete());
  EXPECT_FALSE(f.Exists());
  EXPECT_EQ(f.NativePath(), (sub.Path() / "x").string());
}

class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(FilesTest, PreferencesFolderHonoursXdgConfigHome) {
  {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", root_.NativePath().c_str());
    EXPECT_EQ(fw::PreferencesFolder(), root_);
  }
  EnvironmentVariable home("HOME", root_.NativePath().c_str());
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", value);
    EXPECT_EQ(fw::PreferencesFolder(), root_.Child(".config"));
  }
}

TEST_F(FilesTest, DocumentsFolderFallsBackToHome) {
  EnvironmentVariable home("HOME", root_.NativePath().c_str());
  EnvironmentVariable config("XDG_CONFIG_HOME", root_.Child("cfg").NativePath().c_str());
  EXPECT_EQ(fw::DocumentsFolder(), root_);  // no Documents folder yet
  ASSERT_TRUE(root_.Child("Documents").CreateAsFolder());
  EXPECT_EQ(fw::DocumentsFolder(), root_.Child("Documents"));
  EXPECT_EQ(fw::Volume(0).NativePath(), "/");
}

TEST(FileType, FilterStringNamesTheExtensions) {
  fw::FileType t;
  t.SetName("Zindlewick File");
  t.SetExtensions(".pant");
  t.SetMacType("PANT");
  EXPECT_EQ(t.FilterString(), "Zindlewick File (*.pant)");
  t.SetExtensions(".pant;zw");
  EXPECT_EQ(t.FilterString(), "Zindlewick File (*.pant *.zw)");
  EXPECT_EQ(t.MacType(), "PANT");
}

}  // namespace
