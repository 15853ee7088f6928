// The local socket between the first copy and a later start.
#include "app/first_instance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "app/single_instance.h"

namespace rideridu {

namespace {

// What a later start says: "show", or "open " and a percent-encoded path;
// anything else is ignored.
constexpr char kShowRequest[] = "show\n";
constexpr char kOpenRequest[] = "open ";
constexpr qint64 kMaxRequest = 16384;

}  // namespace

QString FirstInstanceSocketName() {
#ifdef _WIN32
  return QString(kSingleInstanceName);
#else
  return QFile::decodeName(QByteArray::fromStdString(
      SingleInstanceLockFolder() + "/" + kSingleInstanceName + ".socket"));
#endif
}

FirstInstanceListener::FirstInstanceListener(QWidget* window, QObject* parent)
    : QObject(parent), window_(window), server_(new QLocalServer(this)) {
  // Only this user may connect, on top of the private folder.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket,
              &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
          if (socket->bytesAvailable() > kMaxRequest) socket->abort();
          return;
        }
        const QByteArray request = socket->readLine(kMaxRequest);
        if (request == QByteArray(kShowRequest)) {
          ShowWindow();
        } else if (request.startsWith(kOpenRequest) && request.endsWith('\n')) {
          ShowWindow();
          emit OpenRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(
              request.mid(sizeof(kOpenRequest) - 1).chopped(1))));
        }
        socket->disconnectFromServer();
      });
    }
  });
}

bool FirstInstanceListener::Listen(const QString& name) {
  // The lock is ours, so a socket left by a copy that crashed is stale.
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

void FirstInstanceListener::ShowWindow() { BringToFront(window_); }

void BringToFront(QWidget* window) {
  window->setWindowState((window->windowState() & ~Qt::WindowMinimized) |
                         Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

bool KnockOnFirstInstance(const QString& name, int timeout_ms,
                          const QString& path) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeout_ms)) return false;
  if (path.isEmpty()) {
    socket.write(kShowRequest);
  } else {
    socket.write(kOpenRequest + path.toUtf8().toPercentEncoding() + "\n");
  }
  const bool sent = socket.waitForBytesWritten(timeout_ms);
  socket.disconnectFromServer();
  return sent;
}

}  // namespace rideridu
