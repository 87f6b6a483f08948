// The framework's files: folder items, the special folders, binary streams and file types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/runtime.h"

namespace fw {

// Raised when a file cannot be opened, created, written or committed, and when a string does
// not fit the stream's one-byte length.
class IOException : public RuntimeException {
 public:
  explicit IOException(const std::string& what) : RuntimeException(what) {}
  std::string Kind() const override { return "IOException"; }
};

// A file or folder named by its path; it need not exist.
class FolderItem {
 public:
  FolderItem() = default;
  explicit FolderItem(std::filesystem::path path) : path_(std::move(path)) {}

  // The item called `name` inside this folder.
  FolderItem Child(const std::string& name) const { return FolderItem(path_ / name); }
  FolderItem Parent() const { return FolderItem(path_.parent_path()); }

  bool Exists() const;
  bool IsFolder() const;
  // Creates this folder (and any missing parents); true when it exists as a folder afterwards.
  bool CreateAsFolder() const;
  // Removes this file or empty folder; true when it is gone afterwards.
  bool Delete() const;

  // The last component of the path.
  std::string Name() const { return path_.filename().string(); }
  const std::filesystem::path& Path() const { return path_; }
  std::string NativePath() const { return path_.string(); }

  bool operator==(const FolderItem& other) const { return path_ == other.path_; }

 private:
  std::filesystem::path path_;
};

// The user's preferences folder: $XDG_CONFIG_HOME when set to an absolute path, else ~/.config.
FolderItem PreferencesFolder();
// The user's documents folder (the XDG documents folder) when it exists, else the home folder.
FolderItem DocumentsFolder();
// The user's home folder.
FolderItem HomeFolder();
// The volume with index i; this system has one, the root folder.
FolderItem Volume(int i);

// The system calls through which a file's new content reaches the disk. Tests replace them to
// make a write, the sync or the close fail as a full disk does, which no test can arrange
// with a real file system. Each returns what the system call returns and sets errno.
struct FileWriteCalls {
  std::function<std::ptrdiff_t(int fd, const void* data, std::size_t n)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
};
// Installs the calls (an empty member stands for the system's own); returns the earlier set.
FileWriteCalls SetFileWriteCalls(FileWriteCalls calls);

// The temporary files of a save of `target` are named "." + its name + kTempMarker + six
// characters, in the target's folder (the name is shortened when the whole would not fit).
inline constexpr const char* kTempMarker = ".zwtmp-";

// A stream of bytes read from or written to a file (or memory). Integers are 32-bit
// big-endian, strings one length byte then their bytes, Booleans one byte. A read past the end
// returns 0, "" or false and is remembered (ReadPastEnd). Writing to a file goes to a
// temporary file beside it that Close syncs and renames over the target: until then the old
// file is untouched, and a stream dropped without Close, or one whose write failed, leaves it
// as it was and removes the temporary file.
class BinaryStream {
 public:
  // Opens an existing regular file for reading from its first byte; raises IOException for
  // anything else (a folder, a named pipe, a device) without blocking, and on failure.
  static BinaryStream Open(const FolderItem& file);
  // Starts a new content for `file`; raises IOException when it cannot be written there or
  // when something other than a regular file stands there.
  static BinaryStream Create(const FolderItem& file);
  // A stream reading the given bytes.
  static BinaryStream FromBytes(std::vector<std::uint8_t> bytes);
  // An empty stream writing into memory; Bytes() gives what was written.
  static BinaryStream InMemory();

  BinaryStream(BinaryStream&&) noexcept;
  BinaryStream& operator=(BinaryStream&&) noexcept;
  ~BinaryStream();

  std::int32_t ReadInt32();
  std::uint8_t ReadByte();
  // Any nonzero byte reads as true.
  bool ReadBoolean();
  // One length byte, then that many bytes, taken as they are.
  std::string ReadPString();

  // Writing raises IOException when the bytes cannot be written.
  void WriteInt32(std::int32_t value);
  void WriteByte(std::uint8_t value);
  void WriteBoolean(bool value);
  // Raises IOException, writing nothing, for a string longer than 255 bytes.
  void WritePString(const std::string& value);
  // Writes the bytes of `source` from offset `from` to its end; nothing when it is missing or
  // no longer. False, writing nothing, when they are more than `most`. Raises IOException when
  // it cannot be read or the bytes cannot be written.
  bool WriteTailOf(const FolderItem& source, std::int64_t from,
                   std::int64_t most = std::numeric_limits<std::int64_t>::max());

  // True when no byte is left to read (or a read already ran past the end).
  bool EndOfFile() const;
  // True once a read wanted more bytes than were left.
  bool ReadPastEnd() const;
  std::int64_t Position() const;
  std::int64_t Length() const;
  // Bytes left to read.
  std::int64_t Remaining() const;

  // The bytes of an in-memory stream.
  std::vector<std::uint8_t> Bytes() const;

  // Ends the stream. For a file being written: writes what is buffered, syncs the file,
  // renames it over the target and syncs the folder; raises IOException when any step up to
  // the rename fails or a write failed before (the old file then stays as it was and the
  // temporary file is removed). After a good rename, temporary files that earlier saves of
  // the same target left behind are removed. A second Close does nothing.
  void Close();

 private:
  struct Impl;
  explicit BinaryStream(std::unique_ptr<Impl> impl);
  void ReadRaw(char* data, std::int64_t n);
  void WriteRaw(const char* data, std::int64_t n);
  std::unique_ptr<Impl> impl_;
};

// A document type: its name, file-name extensions (";" between several), Mac type and creator.
class FileType {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Extensions() const { return extensions_; }
  void SetExtensions(std::string extensions) { extensions_ = std::move(extensions); }
  const std::string& MacType() const { return macType_; }
  void SetMacType(std::string macType) { macType_ = std::move(macType); }
  const std::string& MacCreator() const { return macCreator_; }
  void SetMacCreator(std::string macCreator) { macCreator_ = std::move(macCreator); }

  // The string form that dialogs take as their filter: "Name (*.ext1 *.ext2)".
  std::string FilterString() const;

 private:
  std::string name_;
  std::string extensions_;
  std::string macType_;
  std::string macCreator_;
};

}  // namespace fw
