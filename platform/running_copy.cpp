/*
 * Lets a second start bring the running copy forward over a local socket. The running copy's
 * ShowRequests reads one line of at most 64 bytes per connection. On exactly kShow it emits
 * showRequested(), writes kDone and closes; any other line, or more than 64 bytes without a
 * newline, is closed unanswered. askRunningCopyToShow is the second copy's side, using plain POSIX
 * sockets so it needs no application object. It sends kShow and reads until a newline, the peer's
 * close or a silent poll ends the reply. Both sides use the same two constants, so changing either
 * one changes the protocol for both.
 */
#include "platform/running_copy.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvane {
namespace {

// The request and its answer, one line each.
constexpr char kShow[] = "show\n";
constexpr char kDone[] = "ok\n";

} // namespace

ShowRequests::ShowRequests(QObject *parent) : QObject(parent), server_(new QLocalServer(this)) {
  // Only processes of the same user may connect to this socket.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
          if (socket->bytesAvailable() > 64)
            socket->disconnectFromServer(); // not ours: no line this long
          return;
        }
        if (socket->readLine(64) == kShow) {
          emit showRequested();
          socket->write(kDone);
        }
        socket->disconnectFromServer();
      });
    }
  });
}

ShowRequests::~ShowRequests() = default;

bool ShowRequests::listen(const std::string &path) {
  const QString name = QString::fromStdString(path);
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

bool askRunningCopyToShow(const std::string &path, int waitMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit in sun_path together with its terminating zero, which the memcpy below
  // copies.
  if (path.empty() || path.size() >= sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  bool answered = false;
  if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
      ::send(fd, kShow, sizeof kShow - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kShow - 1)) {
    std::string reply;
    char buffer[16];
    pollfd ready{fd, POLLIN, 0};
    // Each poll waits up to waitMs afresh, so a reply arriving in pieces can take longer than
    // waitMs in all.
    while (reply.find('\n') == std::string::npos && ::poll(&ready, 1, waitMs) > 0) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0)
        break;
      reply.append(buffer, static_cast<size_t>(n));
    }
    answered = reply == kDone;
  }
  ::close(fd);
  return answered;
}

} // namespace korvane
