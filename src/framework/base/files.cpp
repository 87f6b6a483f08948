// The framework's files over std::filesystem, POSIX calls for writing and Qt's file devices.
#include "framework/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <system_error>

#include "framework/base/text.h"

namespace fw {

namespace {

std::filesystem::path FromQString(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::string Describe(const QIODevice& device) { return device.errorString().toStdString(); }

}  // namespace

bool FolderItem::Exists() const {
  std::error_code ec;
  return !path_.empty() && std::filesystem::exists(path_, ec);
}

bool FolderItem::IsFolder() const {
  std::error_code ec;
  return !path_.empty() && std::filesystem::is_directory(path_, ec);
}

bool FolderItem::CreateAsFolder() const {
  if (path_.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path_, ec);
  return IsFolder();
}

bool FolderItem::Delete() const {
  if (path_.empty()) return false;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
  return !Exists();
}

FolderItem HomeFolder() { return FolderItem(FromQString(QDir::homePath())); }

FolderItem PreferencesFolder() {
  // The XDG rule: a relative or empty XDG_CONFIG_HOME is ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    std::filesystem::path path(xdg);
    if (path.is_absolute()) return FolderItem(path);
  }
  return HomeFolder().Child(".config");
}

FolderItem DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty()) {
    FolderItem item(FromQString(documents));
    if (item.IsFolder()) return item;
  }
  return HomeFolder();
}

FolderItem Volume(int) { return FolderItem(std::filesystem::path("/")); }

// ---------------------------------------------------------------------------------------------

namespace {

FileWriteCalls& Calls() {
  static FileWriteCalls calls;
  return calls;
}

std::ptrdiff_t CallWrite(int fd, const void* data, std::size_t n) {
  return Calls().write ? Calls().write(fd, data, n) : ::write(fd, data, n);
}
int CallFsync(int fd) { return Calls().fsync ? Calls().fsync(fd) : ::fsync(fd); }
int CallClose(int fd) { return Calls().close ? Calls().close(fd) : ::close(fd); }

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

IOException ReadError(const std::string& name, const std::string& why) {
  return IOException("cannot read \"" + ShownName(name) + "\": " + why);
}
IOException WriteError(const std::string& name, const std::string& why) {
  return IOException("cannot write \"" + ShownName(name) + "\": " + why);
}

// Opens a regular file for reading without blocking on whatever else may stand there (a
// named pipe blocks open() until a writer comes); the descriptor it gives blocks again.
int OpenRegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw ReadError(path, ErrnoText(errno));
  if (S_ISDIR(st.st_mode)) throw ReadError(path, "it is a folder");
  if (!S_ISREG(st.st_mode)) throw ReadError(path, "it is not a regular file");
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw ReadError(path, ErrnoText(errno));
  // The path may have been replaced between the two looks.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw ReadError(path, "it is not a regular file");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// The file a save replaces: a symbolic link's final target, so that the link stays a link.
std::filesystem::path SaveTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (!ec) return real;
  }
  return path;
}

// "." + name + kTempMarker: the start of every temporary file name for this target, the name
// shortened so that the six characters after it still fit into a file name.
std::string TempPrefix(const std::filesystem::path& target) {
  constexpr std::size_t kNameMax = 255;
  constexpr std::size_t kUnique = 6;
  const std::string marker = kTempMarker;
  std::string name = target.filename().string();
  const std::size_t room = kNameMax - 1 - marker.size() - kUnique;
  if (name.size() > room) name.resize(room);
  return "." + name + marker;
}

constexpr char kUniqueChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kUniqueLength = 6;

bool IsUniquePart(const std::string& s) {
  if (s.size() != kUniqueLength) return false;
  for (char c : s)
    if (std::strchr(kUniqueChars, c) == nullptr || c == '\0') return false;
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// Creates a new temporary file beside the target; its mode comes from the umask like any
// new file's.
int CreateTempFile(const std::filesystem::path& target, std::filesystem::path& temp) {
  static std::mt19937_64 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kUniqueChars) - 2);
  const std::filesystem::path folder = FolderOf(target);
  const std::string prefix = TempPrefix(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (std::size_t i = 0; i < kUniqueLength; ++i) name += kUniqueChars[pick(engine)];
    temp = folder / name;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Removes the temporary files that earlier saves of the target left (a killed save): ours,
// regular files, named after this very target.
void RemoveStaleTemps(const std::filesystem::path& target) {
  const std::string prefix = TempPrefix(target);
  std::error_code ec;
  std::filesystem::directory_iterator it(FolderOf(target), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!IsUniquePart(name.substr(prefix.size()))) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlink(it->path().c_str());
  }
}

// Makes a rename in the folder durable; a failure is only logged, as the new content is in
// place by then.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (CallFsync(fd) != 0 && errno != EINVAL)
    DebugLog("Cannot sync the folder \"" + folder.string() + "\": " + ErrnoText(errno));
  ::close(fd);
}

constexpr std::size_t kWriteBufferBytes = 64 * 1024;

}  // namespace

FileWriteCalls SetFileWriteCalls(FileWriteCalls calls) {
  FileWriteCalls old = std::move(Calls());
  Calls() = std::move(calls);
  return old;
}

struct BinaryStream::Impl {
  // Reading a file and in-memory streams go through a device.
  std::unique_ptr<QIODevice> device;
  QBuffer* buffer = nullptr;  // set for in-memory streams
  // Writing a file: the temporary file's descriptor, its path and the target's.
  int fd = -1;
  std::filesystem::path temp;
  std::filesystem::path target;
  std::string pending;  // bytes not yet handed to the system
  std::int64_t written = 0;
  bool failed = false;  // a write failed: the content must never replace the target
  bool writing = false;
  bool pastEnd = false;
  bool closed = false;
  std::string name;  // for messages

  bool WritesFile() const { return !temp.empty(); }

  // Hands the pending bytes to the system; every short write is continued, every error kept.
  void Flush() {
    std::size_t done = 0;
    while (done < pending.size()) {
      const std::ptrdiff_t n = CallWrite(fd, pending.data() + done, pending.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed = true;
        const int error = n < 0 ? errno : ENOSPC;
        pending.clear();
        throw WriteError(name, ErrnoText(error));
      }
      done += static_cast<std::size_t>(n);
    }
    pending.clear();
  }

  // Closes and removes the temporary file of a content that will not replace the target.
  void Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
  }

  void Commit() {
    Flush();
    if (CallFsync(fd) != 0) throw WriteError(name, ErrnoText(errno));
    const int descriptor = fd;
    fd = -1;
    // Some file systems report a full disk only here. An interrupted close has still closed
    // the file, whose content the sync has already put on the disk.
    if (CallClose(descriptor) != 0 && errno != EINTR) throw WriteError(name, ErrnoText(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0) throw WriteError(name, ErrnoText(errno));
    temp.clear();
    SyncFolder(FolderOf(target));
    RemoveStaleTemps(target);
  }

  ~Impl() {
    if (WritesFile()) Discard();
  }
};

BinaryStream::BinaryStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
BinaryStream::BinaryStream(BinaryStream&&) noexcept = default;
BinaryStream& BinaryStream::operator=(BinaryStream&&) noexcept = default;
// A file content dropped without Close removes its temporary file: the target stays as it was.
BinaryStream::~BinaryStream() = default;

BinaryStream BinaryStream::Open(const FolderItem& file) {
  auto impl = std::make_unique<Impl>();
  impl->name = file.NativePath();
  const int fd = OpenRegularFile(impl->name);
  auto qfile = std::make_unique<QFile>();
  if (!qfile->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw ReadError(impl->name, Describe(*qfile));
  }
  impl->device = std::move(qfile);
  return BinaryStream(std::move(impl));
}

BinaryStream BinaryStream::Create(const FolderItem& file) {
  if (file.IsFolder()) throw WriteError(file.NativePath(), "it is a folder");
  auto impl = std::make_unique<Impl>();
  impl->name = file.NativePath();
  impl->writing = true;
  impl->target = SaveTarget(file.Path());
  struct stat st {};
  const bool exists = ::stat(impl->target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw WriteError(impl->name, ErrnoText(errno));
  if (exists && !S_ISREG(st.st_mode)) throw WriteError(impl->name, "it is not a regular file");
  std::filesystem::path temp;
  const int fd = CreateTempFile(impl->target, temp);
  if (fd < 0) throw WriteError(impl->name, ErrnoText(errno));
  impl->fd = fd;
  impl->temp = temp;
  // The new content keeps the old file's permissions.
  if (exists) ::fchmod(fd, st.st_mode & 07777);
  return BinaryStream(std::move(impl));
}

BinaryStream BinaryStream::FromBytes(std::vector<std::uint8_t> bytes) {
  auto impl = std::make_unique<Impl>();
  impl->name = "memory";
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  buffer->open(QIODevice::ReadOnly);
  impl->buffer = buffer.get();
  impl->device = std::move(buffer);
  return BinaryStream(std::move(impl));
}

BinaryStream BinaryStream::InMemory() {
  auto impl = std::make_unique<Impl>();
  impl->name = "memory";
  impl->writing = true;
  auto buffer = std::make_unique<QBuffer>();
  buffer->open(QIODevice::WriteOnly);
  impl->buffer = buffer.get();
  impl->device = std::move(buffer);
  return BinaryStream(std::move(impl));
}

void BinaryStream::ReadRaw(char* data, std::int64_t n) {
  std::int64_t got = -1;
  if (!impl_->writing && !impl_->closed && !impl_->pastEnd) got = impl_->device->read(data, n);
  if (got != n) {
    impl_->pastEnd = true;
    std::fill(data, data + n, '\0');
  }
}

std::int32_t BinaryStream::ReadInt32() {
  unsigned char b[4];
  ReadRaw(reinterpret_cast<char*>(b), 4);
  const std::uint32_t u = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                          (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
  return static_cast<std::int32_t>(u);
}

std::uint8_t BinaryStream::ReadByte() {
  char c = 0;
  ReadRaw(&c, 1);
  return static_cast<std::uint8_t>(c);
}

bool BinaryStream::ReadBoolean() { return ReadByte() != 0; }

std::string BinaryStream::ReadPString() {
  const std::uint8_t n = ReadByte();
  if (impl_->pastEnd) return {};
  std::string s(n, '\0');
  ReadRaw(s.data(), n);
  if (impl_->pastEnd) return {};
  return s;
}

void BinaryStream::WriteRaw(const char* data, std::int64_t n) {
  if (!impl_->writing || impl_->closed)
    throw IOException("cannot write \"" + impl_->name + "\": the stream is not open for writing");
  if (impl_->failed) throw WriteError(impl_->name, "an earlier write failed");
  if (impl_->WritesFile()) {
    impl_->pending.append(data, static_cast<std::size_t>(n));
    impl_->written += n;
    if (impl_->pending.size() >= kWriteBufferBytes) impl_->Flush();
    return;
  }
  if (impl_->device->write(data, n) != n)
    throw IOException("cannot write \"" + impl_->name + "\": " + Describe(*impl_->device));
}

void BinaryStream::WriteInt32(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  const char b[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                     static_cast<char>(u)};
  WriteRaw(b, 4);
}

void BinaryStream::WriteByte(std::uint8_t value) {
  const char c = static_cast<char>(value);
  WriteRaw(&c, 1);
}

void BinaryStream::WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }

void BinaryStream::WritePString(const std::string& value) {
  if (value.size() > 255)
    throw IOException("cannot write a text of " + std::to_string(value.size()) +
                      " bytes: at most 255 bytes fit");
  WriteByte(static_cast<std::uint8_t>(value.size()));
  WriteRaw(value.data(), static_cast<std::int64_t>(value.size()));
}

bool BinaryStream::WriteTailOf(const FolderItem& source, std::int64_t from, std::int64_t most) {
  std::error_code ec;
  if (!std::filesystem::exists(source.Path(), ec)) return true;
  const int fd = OpenRegularFile(source.NativePath());
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    throw ReadError(source.NativePath(), ErrnoText(error));
  }
  // The tail as it stands now: bytes that a writer adds meanwhile are not copied.
  const std::int64_t tail = st.st_size > from ? st.st_size - from : 0;
  if (tail > most) {
    ::close(fd);
    return false;
  }
  std::vector<char> chunk(kWriteBufferBytes);
  std::int64_t at = from;
  const std::int64_t end = from + tail;
  try {
    while (at < end) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(end - at, chunk.size()));
      const ssize_t n = ::pread(fd, chunk.data(), want, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw ReadError(source.NativePath(), ErrnoText(errno));
      if (n == 0) break;
      WriteRaw(chunk.data(), n);
      at += n;
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return true;
}

bool BinaryStream::EndOfFile() const {
  return impl_->pastEnd || impl_->closed || impl_->writing || impl_->device->atEnd();
}

bool BinaryStream::ReadPastEnd() const { return impl_->pastEnd; }

std::int64_t BinaryStream::Position() const { return impl_->device ? impl_->device->pos() : impl_->written; }

std::int64_t BinaryStream::Length() const { return impl_->device ? impl_->device->size() : impl_->written; }

std::int64_t BinaryStream::Remaining() const {
  if (impl_->writing || impl_->closed) return 0;
  const std::int64_t left = Length() - Position();
  return left > 0 ? left : 0;
}

std::vector<std::uint8_t> BinaryStream::Bytes() const {
  if (impl_->buffer == nullptr) return {};
  const QByteArray& data = impl_->buffer->data();
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

void BinaryStream::Close() {
  if (impl_->closed) return;
  impl_->closed = true;
  if (impl_->WritesFile()) {
    try {
      if (impl_->failed) throw WriteError(impl_->name, "an earlier write failed");
      impl_->Commit();
    } catch (...) {
      impl_->Discard();
      throw;
    }
    return;
  }
  impl_->device->close();
}

// ---------------------------------------------------------------------------------------------

std::string FileType::FilterString() const {
  std::string patterns;
  std::istringstream parts(extensions_);
  std::string ext;
  while (std::getline(parts, ext, ';')) {
    if (ext.empty()) continue;
    if (!patterns.empty()) patterns += ' ';
    patterns += '*';
    if (ext.front() != '.') patterns += '.';
    patterns += ext;
  }
  return name_ + " (" + patterns + ")";
}

}  // namespace fw
