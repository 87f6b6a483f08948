// The framework's files over std::filesystem and Qt's file devices (QSaveFile for writing).
#include "framework/base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>

namespace fw {

namespace {

QString ToQString(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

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

struct BinaryStream::Impl {
  std::unique_ptr<QIODevice> device;
  QSaveFile* saveFile = nullptr;  // set when writing a file
  QBuffer* buffer = nullptr;      // set for in-memory streams
  bool writing = false;
  bool pastEnd = false;
  bool closed = false;
  std::string name;  // for messages
};

BinaryStream::BinaryStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
BinaryStream::BinaryStream(BinaryStream&&) noexcept = default;
BinaryStream& BinaryStream::operator=(BinaryStream&&) noexcept = default;
// A QSaveFile destroyed without commit removes its temporary file: the target stays as it was.
BinaryStream::~BinaryStream() = default;

BinaryStream BinaryStream::Open(const FolderItem& file) {
  if (file.IsFolder()) throw IOException("cannot read \"" + file.NativePath() + "\": it is a folder");
  auto impl = std::make_unique<Impl>();
  impl->name = file.NativePath();
  // Opened by the name's own bytes: a name that is not UTF-8 does not survive a QString.
  const int fd = ::open(file.Path().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw IOException("cannot read \"" + impl->name + "\": " + std::strerror(errno));
  auto qfile = std::make_unique<QFile>();
  if (!qfile->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw IOException("cannot read \"" + impl->name + "\": " + Describe(*qfile));
  }
  impl->device = std::move(qfile);
  return BinaryStream(std::move(impl));
}

BinaryStream BinaryStream::Create(const FolderItem& file) {
  if (file.IsFolder()) throw IOException("cannot write \"" + file.NativePath() + "\": it is a folder");
  auto impl = std::make_unique<Impl>();
  impl->name = file.NativePath();
  impl->writing = true;
  auto save = std::make_unique<QSaveFile>(ToQString(file.Path()));
  if (!save->open(QIODevice::WriteOnly))
    throw IOException("cannot write \"" + impl->name + "\": " + Describe(*save));
  impl->saveFile = save.get();
  impl->device = std::move(save);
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

bool BinaryStream::EndOfFile() const {
  return impl_->pastEnd || impl_->closed || impl_->writing || impl_->device->atEnd();
}

bool BinaryStream::ReadPastEnd() const { return impl_->pastEnd; }

std::int64_t BinaryStream::Position() const { return impl_->device->pos(); }

std::int64_t BinaryStream::Length() const { return impl_->device->size(); }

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
  if (impl_->saveFile != nullptr) {
    if (!impl_->saveFile->commit())
      throw IOException("cannot write \"" + impl_->name + "\": " + Describe(*impl_->saveFile));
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
