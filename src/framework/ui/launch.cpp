// The per-user local socket that forwards a second launch's document to the running program.
#include "framework/ui/launch.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "framework/base/runtime.h"

namespace fw {
namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 2000;
// No document path is this long; a sender that goes beyond it is cut off.
constexpr qsizetype kMaxRequestBytes = 64 * 1024;

// The peer must be this user: the socket's mode already says so, this makes sure.
bool PeerIsSameUser(QLocalSocket* socket) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  const auto fd = static_cast<int>(socket->socketDescriptor());
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
}

}  // namespace

struct InstanceChannel::Impl {
  QLocalServer server;
  std::function<void(const std::string&)> receiver;
};

InstanceChannel::InstanceChannel() : impl_(std::make_unique<Impl>()) {}

InstanceChannel::~InstanceChannel() { Stop(); }

std::string InstanceChannel::SocketPath(const std::string& instanceName) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(QString::fromStdString(instanceName) + ".sock").toStdString();
}

bool InstanceChannel::IsRunning(const std::string& instanceName) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(SocketPath(instanceName)));
  const bool up = socket.waitForConnected(kConnectTimeoutMs);
  socket.abort();
  return up;
}

bool InstanceChannel::Forward(const std::string& instanceName, const std::string& path) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(SocketPath(instanceName)));
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  QByteArray message = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toUtf8();
  if (message.contains('\n') || message.size() >= kMaxRequestBytes) return false;
  message.append('\n');
  socket.write(message);
  const bool sent = socket.waitForBytesWritten(kWriteTimeoutMs) || socket.bytesToWrite() == 0;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteTimeoutMs);
  return sent;
}

bool InstanceChannel::Listen(const std::string& instanceName,
                             std::function<void(const std::string&)> receiver) {
  Stop();
  impl_->receiver = std::move(receiver);
  QLocalServer& server = impl_->server;
  server.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server.listen(QString::fromStdString(SocketPath(instanceName)))) {
    DebugLog("Cannot listen for open requests: " + server.errorString().toStdString());
    return false;
  }
  QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
    while (QLocalSocket* socket = impl_->server.nextPendingConnection()) {
      if (!PeerIsSameUser(socket)) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      auto buffer = std::make_shared<QByteArray>();
      auto drain = [this, socket, buffer] {
        buffer->append(socket->readAll());
        qsizetype end;
        while ((end = buffer->indexOf('\n')) >= 0) {
          const QByteArray line = buffer->left(end);
          buffer->remove(0, end + 1);
          if (!line.isEmpty() && impl_->receiver) impl_->receiver(line.toStdString());
        }
        if (buffer->size() >= kMaxRequestBytes) {
          buffer->clear();
          socket->abort();
        }
      };
      QObject::connect(socket, &QLocalSocket::readyRead, socket, drain);
      QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, drain] {
        drain();
        socket->deleteLater();
      });
      if (socket->bytesAvailable() > 0) drain();
    }
  });
  return true;
}

void InstanceChannel::Stop() {
  if (impl_ && impl_->server.isListening()) impl_->server.close();
}

bool InstanceChannel::Listening() const { return impl_->server.isListening(); }

}  // namespace fw
