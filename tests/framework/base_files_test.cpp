// Tests of the framework's files: folder items, special folders, binary streams, file types.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <stdexcept>

#include "framework/base/files.h"
#include "support/file_bytes.h"
#include "support/other_user.h"

namespace {

using zwtest::Bytes;

using zwtest::kOtherUser;
using zwtest::ReadAll;
using zwtest::WriteAll;

class FilesTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so no test works on a root_
  // without a real directory behind it. QTemporaryDir deletes the directory with its contents when
  // the fixture goes, which means each test starts with an empty folder and may count the entries
  // in root_.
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
  // In order: 0x01020304 with its highest byte first, -2 in two's complement, the length 2 with
  // its two letters, the lone length 0 of the empty string, and one byte for each boolean.
  EXPECT_EQ(out.Bytes(),
            (Bytes{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFE, 0x02, 'H', 'i', 0x00, 0x01, 0x00}));
}

TEST(BinaryStream, RoundTripsEveryEncodingAndReportsTheEnd) {
  // 255 is the largest length that the single length byte can hold.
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
  // The boolean's one byte is still unread here, so the end must not be reported yet.
  EXPECT_FALSE(in.EndOfFile());
  EXPECT_TRUE(in.ReadBoolean());
  EXPECT_TRUE(in.EndOfFile());
  // Standing exactly at the end is not an error. Only the next ReadInt32, which finds no bytes,
  // may set the flag, and it gives 0 instead of throwing.
  EXPECT_FALSE(in.ReadPastEnd());
  EXPECT_EQ(in.ReadInt32(), 0);
  EXPECT_TRUE(in.ReadPastEnd());
}

TEST(BinaryStream, AnyNonzeroByteReadsTrue) {
  // WriteBoolean puts 1 for true, so a reader that compared with 1 would pass a round trip and
  // fail here on 2 and 0xFF.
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
  // The cases are an integer with no bytes, an integer with three of its four, a string without
  // even a length byte, and a string whose length byte says 5 while two letters follow.
  for (const Case& c : {Case{{}, 0}, Case{{1, 2, 3}, 0}, Case{{}, 1}, Case{{5, 'a', 'b'}, 1}}) {
    auto in = fw::BinaryStream::FromBytes(c.bytes);
    if (c.what == 0) {
      EXPECT_EQ(in.ReadInt32(), 0);
    } else {
      EXPECT_EQ(in.ReadPString(), "");
    }
    EXPECT_TRUE(in.ReadPastEnd());
    // A short read also uses up what was left. The two letters after the length 5 are neither
    // returned as a partial string nor left for the next read.
    EXPECT_TRUE(in.EndOfFile());
  }
}

TEST(BinaryStream, RefusesStringsLongerThan255BytesAndWritesNothing) {
  auto out = fw::BinaryStream::InMemory();
  out.WriteInt32(7);
  // A length of 256 cut to one byte would be 0, so the reader would take the text for an empty
  // string followed by stray data.
  EXPECT_THROW(out.WritePString(std::string(256, 'a')), fw::IOException);
  // The refusal has to come before the length byte is written. Only the integer 7 from the earlier
  // call may be in the stream.
  EXPECT_EQ(out.Bytes(), (Bytes{0, 0, 0, 7}));
}

TEST(BinaryStream, RemainingCountsTheBytesLeft) {
  auto in = fw::BinaryStream::FromBytes(Bytes(10, 0));
  EXPECT_EQ(in.Length(), 10);
  // The value does not matter; the read moves the position by 4, which leaves 10 - 4 = 6 bytes.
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
  // The leading 8 is the length of "Vers 1.0", and the last four bytes are -5 in two's complement,
  // highest byte first.
  EXPECT_EQ(ReadAll(f), (Bytes{8, 'V', 'e', 'r', 's', ' ', '1', '.', '0', 0xFF, 0xFF, 0xFF, 0xFB}));

  auto in = fw::BinaryStream::Open(f);
  EXPECT_EQ(in.ReadPString(), "Vers 1.0");
  EXPECT_EQ(in.ReadInt32(), -5);
  EXPECT_TRUE(in.EndOfFile());
  in.Close();
}

TEST_F(FilesTest, ANewContentReplacesALongerOldFileWhole) {
  const fw::FolderItem f = root_.Child("game.pant");
  // The old content is longer on purpose: writing 4 bytes over it in place, without truncation,
  // would leave 96 bytes of 0xAA behind them.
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
    // This write is accepted, so the stream holds unsaved content when the exception destroys it.
    // Its destructor has run by the time the old file is read again.
    out.WriteInt32(42);
    out.WritePString(std::string(300, 'n'));  // refused: throws before Close
    out.Close();
    FAIL() << "the long string was written";
  } catch (const fw::IOException&) {
  }
  EXPECT_EQ(ReadAll(f), old);
  // No temporary file is left behind beside it.
  int entries = 0;
  // The iterator leaves out the entries for the folder itself and its parent but does list names
  // that begin with a dot, so a hidden temporary file would raise the count to 2.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root_.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, AStreamDroppedWithoutCloseChangesNothing) {
  const fw::FolderItem f = root_.Child("prefs");
  const Bytes old{9, 9, 9};
  WriteAll(f, old);
  {
    // The inner block ends the stream's life before the file is checked, so the destructor is what
    // must not commit.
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
  // The refused Create must not have replaced or removed the folder that stood at the target.
  EXPECT_TRUE(folder.IsFolder());
  EXPECT_THROW(fw::BinaryStream::Open(root_.Child("nothing")), fw::IOException);
  EXPECT_THROW(fw::BinaryStream::Open(folder), fw::IOException);
}

// Guards the fault where a failed save overwrites the old file. Permissions do not bind the
// superuser, so the save runs in a child that has dropped to another user when the tests run as root.
TEST_F(FilesTest, AReadOnlyFolderLeavesTheOldFileByteForByte) {
  const fw::FolderItem sub = root_.Child("ro");
  ASSERT_TRUE(sub.CreateAsFolder());
  const fw::FolderItem f = sub.Child("game.pant");
  const Bytes old{1, 2, 3};
  WriteAll(f, old);
  const bool root = zwtest::IsRoot();
  if (root) {
    // The child gives up root's rights before it saves, so it has to own the whole path. Otherwise
    // the save could fail because the temporary root cannot be entered, and not because of the
    // missing write permission under test.
    for (const fw::FolderItem& item : {root_, sub, f})
      ASSERT_EQ(chown(item.Path().c_str(), kOtherUser, kOtherUser), 0);
  }
  // Without the owner's write bit the entries can be listed and reached, but none can be created,
  // renamed or removed in this folder.
  std::filesystem::permissions(sub.Path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // EXPECT_EXIT runs the block in a child process, so the change of user does not touch the test
  // program. In the child the groups and the group id go first, because after setuid there is no
  // right left to change them.
  EXPECT_EXIT(
      {
        if (root && (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) {
          std::fputs("could not drop to another user\n", stderr);
          // The exit codes keep the outcomes apart: 2 when the change of user failed, 1 when the
          // save went through, and 0 only when Create, the write or Close threw an IOException.
          std::exit(2);
        }
        try {
          auto out = fw::BinaryStream::Create(f);
          out.WriteInt32(5);
          out.Close();
        } catch (const fw::IOException&) {
          std::exit(0);
        }
        std::fputs("the save succeeded\n", stderr);
        std::exit(1);
      },
      testing::ExitedWithCode(0), "");
  // The write permission has to come back, or the temporary directory could not be emptied at the
  // end of the test when it does not run as root.
  std::filesystem::permissions(sub.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadAll(f), old);
}

// The names in a folder.
std::set<std::string> Entries(const fw::FolderItem& folder) {
  std::set<std::string> names;
  // Only the last part of each path is kept, hidden names included, so the sets can be compared
  // with plain file names.
  for (const auto& e : std::filesystem::directory_iterator(folder.Path())) names.insert(e.path().filename());
  return names;
}

// Installs replacement write calls for one test and puts the system's back afterwards.
class ScopedWriteCalls {
 public:
  // SetFileWriteCalls hands back the calls that were in force. They are kept for the destructor,
  // so the replacement also ends when an assertion or an exception leaves the scope early.
  explicit ScopedWriteCalls(fw::FileWriteCalls calls) : old_(fw::SetFileWriteCalls(std::move(calls))) {}
  ~ScopedWriteCalls() { fw::SetFileWriteCalls(std::move(old_)); }

 private:
  fw::FileWriteCalls old_;
};

// Writes a new content of `bytes` bytes to `f` and closes it.
void SaveBytes(const fw::FolderItem& f, std::size_t bytes) {
  auto out = fw::BinaryStream::Create(f);
  // Byte i holds i modulo 256, so a save of 5 bytes gives 0, 1, 2, 3, 4 and tests can state the
  // content they expect.
  for (std::size_t i = 0; i < bytes; ++i) out.WriteByte(static_cast<std::uint8_t>(i));
  out.Close();
}

// Guards the fault where a full disk turned a save into an empty file reported as saved.
TEST_F(FilesTest, AFullDiskAtAnyStepFailsTheSaveAndKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::size_t bytes;  // the size of the new content
    int failingWrite;   // the write call that fails (0: none), after half its bytes
    bool fsyncFails;    // the file's sync reports the full disk
    bool closeFails;    // the close reports it (as on network file systems)
  };
  const Case cases[] = {
      {"the flush at Close", 100, 1, false, false},
      {"a later write of a long content", 300000, 3, false, false},
      {"the sync", 100, 0, true, false},
      {"the close", 100, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fw::FolderItem f = root_.Child("game.pant");
    const Bytes old{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Each case writes the old content afresh, so damage done by one case cannot carry over into
    // the next.
    WriteAll(f, old);
    int writes = 0;
    fw::FileWriteCalls calls;
    calls.write = [&](int fd, const void* data, std::size_t n) -> std::ptrdiff_t {
      // With failingWrite 3, calls 1 and 2 go through, call 3 writes half of its bytes and call 4
      // fails with ENOSPC. The error is therefore seen only by a writer that notices the short
      // count and tries to write the rest.
      if (++writes < c.failingWrite || c.failingWrite == 0) return ::write(fd, data, n);
      if (writes == c.failingWrite && n > 1) return ::write(fd, data, n / 2);  // a short write first
      errno = ENOSPC;
      return -1;
    };
    calls.fsync = [&](int fd) {
      if (!c.fsyncFails) return ::fsync(fd);
      errno = ENOSPC;
      return -1;
    };
    calls.close = [&](int fd) {
      // The descriptor is really closed before the error is reported, so the simulated failure
      // leaks nothing.
      const int r = ::close(fd);
      if (!c.closeFails) return r;
      errno = ENOSPC;
      return -1;
    };
    // The lambdas hold references to writes and c. This guard is declared after them and so is
    // destroyed first, which takes the lambdas out of use while those variables still exist.
    ScopedWriteCalls scoped(calls);
    try {
      SaveBytes(f, c.bytes);
      // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test at the first bad
      // one.
      ADD_FAILURE() << "the save was reported good";
    } catch (const fw::IOException& e) {
      // This is the system's text for ENOSPC. The error number has to be picked up before any
      // cleanup call can change it.
      EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAll(f), old);
    EXPECT_EQ(Entries(root_), (std::set<std::string>{"game.pant"})) << "a temporary file was left";
  }
}

// Guards the fault where a power cut after the rename could leave an empty file.
TEST_F(FilesTest, TheNewContentIsSyncedBeforeTheRenameAndTheFolderAfter) {
  const fw::FolderItem f = root_.Child("game.pant");
  const Bytes old{7, 7};
  WriteAll(f, old);
  std::vector<std::string> steps;
  fw::FileWriteCalls calls;
  calls.fsync = [&](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    // The descriptor's type tells the file's sync from the folder's. The content seen under the
    // target's name tells the time: while it is still the two old bytes, the rename has not
    // happened.
    steps.push_back(std::string(S_ISDIR(st.st_mode) ? "folder" : "file") +
                    (ReadAll(f) == old ? " before rename" : " after rename"));
    return ::fsync(fd);
  };
  ScopedWriteCalls scoped(calls);
  SaveBytes(f, 5);
  // The exact list also rules out a missing or a repeated sync, not only a wrong order.
  EXPECT_EQ(steps, (std::vector<std::string>{"file before rename", "folder after rename"}));
  EXPECT_EQ(ReadAll(f), (Bytes{0, 1, 2, 3, 4}));
}

TEST_F(FilesTest, ACloseAfterAFailedWriteNeverCommits) {
  const fw::FolderItem f = root_.Child("game.pant");
  WriteAll(f, {1});
  fw::FileWriteCalls calls;
  calls.write = [](int, const void*, std::size_t) -> std::ptrdiff_t {
    errno = EIO;
    return -1;
  };
  auto out = fw::BinaryStream::Create(f);
  {
    ScopedWriteCalls scoped(calls);
    // A caller that goes on after the failed write and closes.
    try {
      // The loop offers 400000 bytes, meant to be more than the stream keeps in memory, so that a
      // write fails before Close is reached.
      for (int i = 0; i < 100000; ++i) out.WriteInt32(i);
      ADD_FAILURE() << "no write failed";
    } catch (const fw::IOException&) {
    }
  }
  // The system's write calls are back in place by now. These two calls must throw because the
  // stream remembers its failure, not because writing still fails.
  EXPECT_THROW(out.WriteInt32(0), fw::IOException);
  EXPECT_THROW(out.Close(), fw::IOException);
  EXPECT_EQ(ReadAll(f), (Bytes{1}));
  // The stream object is still alive here, so the temporary file must have been removed by the
  // failed write or the failed Close, not by the destructor.
  EXPECT_EQ(Entries(root_), (std::set<std::string>{"game.pant"}));
}

// Guards the fault where a killed save left an unrecognisable temporary file for good.
TEST_F(FilesTest, TemporaryFilesAreNamedAfterTheTargetAndStaleOnesGoAtTheNextGoodSave) {
  const fw::FolderItem f = root_.Child("cur.pant");
  std::set<std::string> duringWrite;
  {
    auto out = fw::BinaryStream::Create(f);
    // The target does not exist yet, so the single entry seen while the stream is open is the
    // temporary file. It is gone again once the block ends.
    duringWrite = Entries(root_);
  }
  ASSERT_EQ(duringWrite.size(), 1u);
  const std::string temp = *duringWrite.begin();
  // rfind with position 0 can match only at the start, which makes this a prefix test. Six
  // characters must follow the prefix.
  EXPECT_EQ(temp.rfind(".cur.pant.zwtmp-", 0), 0u) << temp;
  EXPECT_EQ(temp.size(), std::string(".cur.pant.zwtmp-").size() + 6);

  // What a killed save leaves, beside files that are not this document's temporaries.
  const std::set<std::string> others{"cur.pant.zwtmp-abcdef", ".other.pant.zwtmp-abcdef",
                                     ".cur.pant.zwtmp-abc", ".cur.pant.zwtmp-abcdefg", "notes.txt"};
  // Each name misses the pattern in one way: no leading dot, another target's name, three
  // characters at the end, seven at the end, or no likeness at all. A good save must leave all of
  // them.
  for (const std::string& name : others) WriteAll(root_.Child(name), {1});
  WriteAll(root_.Child(".cur.pant.zwtmp-Ab3xYz"), {1});
  WriteAll(root_.Child(".cur.pant.zwtmp-000000"), {1});
  // A failed save removes nothing but its own temporary file.
  {
    fw::FileWriteCalls calls;
    calls.fsync = [](int) {
      errno = EIO;
      return -1;
    };
    ScopedWriteCalls scoped(calls);
    EXPECT_THROW(SaveBytes(f, 3), fw::IOException);
  }
  // The two stale files and the five others remain. The target is still missing, because no save
  // of it has succeeded so far.
  EXPECT_EQ(Entries(root_).size(), others.size() + 2);
  SaveBytes(f, 3);
  std::set<std::string> expected = others;
  expected.insert("cur.pant");
  EXPECT_EQ(Entries(root_), expected);
}

TEST_F(FilesTest, ANameOfTheLongestLengthStillSaves) {
  // 255 bytes is the usual limit for one file name on Linux. A temporary name that repeated it
  // whole would need 1 + 255 + 7 + 6 = 269, so the name has to be shortened for it.
  const fw::FolderItem f = root_.Child(std::string(255, 'n'));
  SaveBytes(f, 2);
  EXPECT_EQ(ReadAll(f), (Bytes{0, 1}));
  EXPECT_EQ(Entries(root_).size(), 1u);
}

TEST_F(FilesTest, ASaveKeepsTheFilesPermissionsAndWritesThroughASymbolicLink) {
  const fw::FolderItem real = root_.Child("real.pant");
  WriteAll(real, {1});
  ::chmod(real.NativePath().c_str(), 0640);
  const fw::FolderItem link = root_.Child("link.pant");
  std::filesystem::create_symlink(real.Path(), link.Path());
  // Were the new file renamed onto the link's own name, the link would turn into a regular file
  // and real.pant would keep its old byte.
  SaveBytes(link, 2);
  EXPECT_TRUE(std::filesystem::is_symlink(link.Path()));
  EXPECT_EQ(ReadAll(real), (Bytes{0, 1}));
  struct stat st {};
  ASSERT_EQ(::stat(real.NativePath().c_str(), &st), 0);
  // The mask drops the file type bits. A file that replaces another by rename brings its own mode,
  // so the old mode has to be carried over to it.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Guards the fault where opening a named pipe blocked the program for good.
TEST_F(FilesTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  const fw::FolderItem fifo = root_.Child("pipe.pant");
  ASSERT_EQ(::mkfifo(fifo.NativePath().c_str(), 0600), 0);
  // Opening a pipe for reading normally waits until a writer comes. The attempt runs on its own
  // thread so that this one can stop waiting after five seconds.
  auto opening = std::async(std::launch::async, [&] {
    try {
      fw::BinaryStream::Open(fifo);
      return std::string("opened");
    } catch (const fw::IOException& e) {
      return std::string(e.what());
    }
  });
  if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Free the blocked open() so that the test can end.
    const int writer = ::open(fifo.NativePath().c_str(), O_WRONLY | O_NONBLOCK);
    // The future of std::async waits for its thread when it is destroyed, so leaving the test with
    // open() still blocked would hang. The writer is -1 if no reader was waiting, hence the check
    // before closing it.
    opening.wait();
    if (writer >= 0) ::close(writer);
    FAIL() << "opening a named pipe blocked";
  }
  EXPECT_NE(opening.get().find("not a regular file"), std::string::npos);
  EXPECT_THROW(fw::BinaryStream::Open(fw::FolderItem("/dev/null")), fw::IOException);
  // Writing over one is refused too, and it stays what it was.
  EXPECT_THROW(fw::BinaryStream::Create(fifo), fw::IOException);
  struct stat st {};
  // lstat looks at the entry itself, so a link put in the pipe's place would not pass for it.
  ASSERT_EQ(::lstat(fifo.NativePath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Entries(root_), (std::set<std::string>{"pipe.pant"}));
}

TEST_F(FilesTest, WriteTailOfCopiesTheBytesBeyondAnOffset) {
  const fw::FolderItem source = root_.Child("prefs");
  Bytes old(25);
  // The bytes run from 100 to 124, so each value shows the offset it came from.
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(100 + i);
  WriteAll(source, old);
  // Source and target are the same file. That works because the old content stays in place until
  // Close, while the new one is gathered elsewhere.
  auto out = fw::BinaryStream::Create(source);
  out.WriteInt32(-1);
  out.WriteTailOf(source, 16);
  out.WriteTailOf(root_.Child("missing"), 0);  // nothing
  out.WriteTailOf(source, 40);                 // beyond the end: nothing
  out.Close();
  Bytes expected{0xFF, 0xFF, 0xFF, 0xFF};
  // Offset 16 of 25 leaves 9 bytes, 116 to 124, which follow the four bytes of -1.
  expected.insert(expected.end(), old.begin() + 16, old.end());
  EXPECT_EQ(ReadAll(source), expected);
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

// Sets a variable for one scope, or removes it when the value is null, and restores the earlier
// state at the end. The environment belongs to the whole process, so a value left behind would
// reach later tests.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the pointer from getenv may no longer be valid after setenv
    // or unsetenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    // An empty optional means that the variable was not set at all, which is different from set to
    // an empty text.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(FilesTest, PreferencesFolderHonoursXdgConfigHome) {
  {
    // setenv copies the value, so the temporary string behind c_str() may end with this statement.
    EnvironmentVariable xdg("XDG_CONFIG_HOME", root_.NativePath().c_str());
    EXPECT_EQ(fw::PreferencesFolder(), root_);
  }
  EnvironmentVariable home("HOME", root_.NativePath().c_str());
  // Unset, empty and relative values must all be passed over in favour of .config under HOME.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", value);
    EXPECT_EQ(fw::PreferencesFolder(), root_.Child(".config"));
  }
}

TEST_F(FilesTest, DocumentsFolderFallsBackToHome) {
  EnvironmentVariable home("HOME", root_.NativePath().c_str());
  // This points at a folder that does not exist, so the settings of whoever runs the tests cannot
  // decide where the documents are.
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
  // Extensions are separated by semicolons and may come with or without the leading dot: "zw"
  // becomes *.zw.
  t.SetExtensions(".pant;zw");
  EXPECT_EQ(t.FilterString(), "Zindlewick File (*.pant *.zw)");
  EXPECT_EQ(t.MacType(), "PANT");
}

}  // namespace
