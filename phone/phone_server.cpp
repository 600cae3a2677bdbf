/*
 * Serves the meter's phone page over plain HTTP and streams readings to it over WebSockets. Each
 * TCP connection waits in a pending list, limited per address and overall, until its request head
 * is whole. readRequest then checks the token from the query or a cookie and records wrong ones in
 * the guard. It then answers with a file or a status, or hands the socket to the WebSocket server.
 * Viewers get the recent history, every published reading and their own peaks, and a ping timer
 * cuts silent ones. Each start makes a new token and clears the guard.
 */
#include "phone/phone_server.h"

#include "phone/request_head.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

// The page's files are a resource of this static library: it is registered
// by hand, as nothing else refers to it.
static void registerPageFiles() { Q_INIT_RESOURCE(phone_page); }

namespace korvane::phone {
namespace {

// A path the page may ask for, the Qt resource served for it and its Content-Type.
struct PageFile {
  const char *path;
  const char *resource;
  const char *type;
};
constexpr PageFile kPageFiles[] = {
    {"/", ":/phone/index.html", "text/html; charset=utf-8"},
    {"/meter.js", ":/phone/meter.js", "text/javascript; charset=utf-8"},
    {"/meter.css", ":/phone/meter.css", "text/css; charset=utf-8"},
};

// The page's own check of its token after a lost connection: 204 while the
// token is still the server's, 403 after a restart made a new one.
constexpr char kAlivePath[] = "/alive";
// The socket path also needs the WebSocket upgrade fields; without them it falls through to the
// file lookup and gets 404.
constexpr char kSocketPath[] = "/ws";
// The only message that changes anything; any other text a viewer sends just counts as a sign of
// life.
constexpr char kResetPeakMessage[] = "reset-peak";

// An IPv4 address mapped into IPv6 is shown in its IPv4 form, so one phone keeps one key in the
// pending counts and in the guard.
QString peerText(const QHostAddress &peer) {
  bool isV4 = false;
  const quint32 v4 = peer.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4).toString() : peer.toString();
}

bool isAnyAddress(const QHostAddress &a) {
  return a == QHostAddress::Any || a == QHostAddress::AnyIPv4 || a == QHostAddress::AnyIPv6;
}

QString urlHost(const QHostAddress &a) {
  return a.protocol() == QAbstractSocket::IPv6Protocol ? "[" + a.toString() + "]" : a.toString();
}

// An unreadable resource gives an empty body, which is still served as 200 with that file's type.
QByteArray fileBytes(const char *resource) {
  QFile file(resource);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The ping timer is made here but started only by start.
PhoneServer::PhoneServer(QObject *parent) : QObject(parent) {
  registerPageFiles();
  clock_.start();
  pings_ = new QTimer(this);
  pings_->setInterval(kPingMs);
  connect(pings_, &QTimer::timeout, this, &PhoneServer::pingViewers);
}

PhoneServer::~PhoneServer() { stop(); }

QString PhoneServer::start(const QList<QHostAddress> &addresses, quint16 port) {
  // Any previous run is torn down first, so its viewers and pending connections never meet the new
  // token.
  stop();
  token_ = makeToken();
  guard_.clear();
  addresses_ = addresses.isEmpty() ? QList<QHostAddress>{QHostAddress::Any} : addresses;
  port_ = port;
  for (const QHostAddress &address : addresses_) {
    auto *listener = new QTcpServer(this);
    // One failed listener undoes the whole start: stop closes those already listening, and the
    // reason is returned; an empty string means success.
    if (!listener->listen(address, port_)) {
      const QString reason = tr("Cannot listen on %1 port %2: %3")
                                 .arg(isAnyAddress(address) ? tr("all addresses") : address.toString())
                                 .arg(port_)
                                 .arg(listener->errorString());
      delete listener;
      stop();
      return reason;
    }
    port_ = listener->serverPort(); // port 0 takes a free one, then the same on every address
    connect(listener, &QTcpServer::newConnection, this, [this, listener] { acceptConnections(listener); });
    listeners_.push_back(listener);
  }
  // This server never listens itself; it only takes the sockets that readRequest hands over.
  webSockets_ = new QWebSocketServer(QStringLiteral("Korvane"), QWebSocketServer::NonSecureMode, this);
  webSockets_->setHandshakeTimeout(kHeadMs); // its head is whole when handed over
  connect(webSockets_, &QWebSocketServer::newConnection, this, [this] {
    while (webSockets_->hasPendingConnections())
      openViewer(webSockets_->nextPendingConnection());
  });
  pings_->start();
  emit runningChanged(true);
  return {};
}

// May run while stopped; the signals are emitted only if the server was running.
void PhoneServer::stop() {
  const bool wasRunning = running();
  if (pings_ != nullptr)
    pings_->stop();
  for (Viewer &v : viewers_) {
    // Detaching this object first keeps closeViewer and the pending handlers from running on
    // sockets being removed here.
    v.socket->disconnect(this);
    // The going-away frame is flushed so it has a chance to leave before the abort cuts the
    // connection.
    v.socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("The meter's page was stopped"));
    v.socket->flush();
    v.socket->abort();
    v.socket->deleteLater();
  }
  viewers_.clear();
  for (const Pending &p : pending_) {
    p.socket->disconnect(this);
    p.socket->abort();
    p.socket->deleteLater();
  }
  pending_.clear();
  pendingFrom_.clear();
  for (QTcpServer *l : listeners_)
    delete l;
  listeners_.clear();
  delete webSockets_; // with the handshakes under way
  webSockets_ = nullptr;
  if (wasRunning) {
    emit viewersChanged(0);
    emit runningChanged(false);
  }
}

// Wildcard addresses are shown as each distinct IPv4 address of interfaces that are up, running
// and not loopback. If none is found, localhost is shown.
QStringList PhoneServer::urls() const {
  QList<QHostAddress> shown;
  for (const QHostAddress &a : addresses_) {
    if (!isAnyAddress(a)) {
      shown << a;
      continue;
    }
    for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
      const auto flags = nic.flags();
      if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
          (flags & QNetworkInterface::IsLoopBack))
        continue;
      for (const QNetworkAddressEntry &e : nic.addressEntries())
        if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !shown.contains(e.ip()))
          shown << e.ip();
    }
    if (shown.isEmpty())
      shown << QHostAddress(QHostAddress::LocalHost);
  }
  QStringList out;
  for (const QHostAddress &a : shown)
    out << QStringLiteral("http://%1:%2/?token=%3").arg(urlHost(a)).arg(port_).arg(token());
  return out;
}

void PhoneServer::acceptConnections(QTcpServer *listener) {
  while (listener->hasPendingConnections())
    admit(listener->nextPendingConnection());
}

// Room is made before a connection joins the pending list. If its address already holds the
// per-address maximum, that address's oldest pending connection is dropped. If the whole list is
// full, the oldest one from the address with the most pending goes. With the list full, A holding
// 5 and B 3, A's oldest is dropped.
void PhoneServer::admit(QTcpSocket *socket) {
  const QString peer = peerText(socket->peerAddress());
  QString crowded; // whose oldest waiting connection gives way
  if (pendingFrom_.value(peer) >= kMaxPendingPerAddress) {
    crowded = peer;
  } else if (static_cast<int>(pending_.size()) >= kMaxPending) {
    int most = 0;
    for (auto it = pendingFrom_.cbegin(); it != pendingFrom_.cend(); ++it)
      if (it.value() > most) {
        most = it.value();
        crowded = it.key();
      }
  }
  if (!crowded.isEmpty()) {
    const auto oldest =
        std::find_if(pending_.begin(), pending_.end(), [&crowded](const Pending &p) { return p.peer == crowded; });
    if (oldest != pending_.end())
      drop(oldest->socket);
  }

  pending_.push_back({socket, peer});
  ++pendingFrom_[peer];
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
  // forget returning false here means answer or the WebSocket handover already took the socket.
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
    if (forget(socket))
      socket->deleteLater();
  });
  // The head must be whole in time from the connection on, not from its
  // last byte, so a connection that dribbles is dropped as a silent one is.
  QTimer::singleShot(kHeadMs, socket, [this, socket] {
    // The timer's context is the socket, so it cannot fire after the socket is deleted. forget
    // returning false means the socket was already answered or handed over.
    if (forget(socket)) {
      socket->disconnect(this);
      socket->abort();
      socket->deleteLater();
    }
  });
}

// Removes a pending socket and decrements its address count, dropping the key at zero; returns
// true only if the socket was pending.
bool PhoneServer::forget(QTcpSocket *socket) {
  const auto it =
      std::find_if(pending_.begin(), pending_.end(), [socket](const Pending &p) { return p.socket == socket; });
  if (it == pending_.end())
    return false;
  if (--pendingFrom_[it->peer] <= 0)
    pendingFrom_.remove(it->peer);
  pending_.erase(it);
  return true;
}

// Used to make room: the socket is cut at once with its handlers detached, so its disconnection
// triggers nothing more here.
void PhoneServer::drop(QTcpSocket *socket) {
  forget(socket);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

void PhoneServer::readRequest(QTcpSocket *socket) {
  // The head is only looked at, not taken: a WebSocket handshake is read
  // again by the WebSocket server.
  const HeadParse parse = parseRequestHead(socket->peek(kMaxHeadBytes + 1));
  // An incomplete head waits for more bytes on the next readyRead; the head timer set in admit
  // bounds that wait.
  if (parse.state == HeadState::Incomplete)
    return;
  if (parse.state == HeadState::TooLarge)
    return answer(socket, "431 Request Header Fields Too Large");
  if (parse.state == HeadState::Malformed)
    return answer(socket, "400 Bad Request");
  const RequestHead &head = parse.head;
  const std::string peer = peerText(socket->peerAddress()).toStdString();
  // The lock-out is checked before the token, so a locked address is refused even with the right
  // token until its lock ends.
  if (guard_.lockedOut(peer, now()))
    return answer(socket, "429 Too Many Requests", {}, {}, {"Retry-After: 60"});
  if (head.method != "GET")
    return answer(socket, "405 Method Not Allowed", {}, {}, {"Allow: GET"});

  // The port is in the cookie's name because browsers share cookies across ports; servers on
  // different ports thus keep separate tokens.
  const QByteArray cookieName = "korvane_token_" + QByteArray::number(port_);
  const std::optional<QByteArray> fromQuery = head.queryValue("token");
  // A query token wins over the cookie, so a fresh link works even when an old cookie lingers.
  const std::optional<QByteArray> given = fromQuery ? fromQuery : head.cookie(cookieName);
  if (!given || !tokensEqual(given->toStdString(), token_)) {
    // Only a wrong token is a guess. A request with none may come from any
    // page open in the phone's own browser (its pictures, say), and must
    // not lock the phone out.
    if (given)
      guard_.recordFailure(peer, now());
    return answer(socket, "403 Forbidden");
  }

  if (head.path == kSocketPath && head.wantsWebSocket()) {
    // Only the page itself may open the socket: its Origin is the address
    // it was loaded from.
    if (head.field("origin") != "http://" + head.field("host"))
      return answer(socket, "403 Forbidden");
    // The socket leaves this server's bookkeeping before the handover, so neither the head timer
    // nor the disconnection handler touches it again.
    socket->disconnect(this);
    forget(socket);
    webSockets_->handleConnection(socket);
    return;
  }
  if (head.path == kAlivePath)
    return answer(socket, "204 No Content");
  for (const PageFile &file : kPageFiles) {
    if (head.path != file.path)
      continue;
    QList<QByteArray> fields;
    if (fromQuery) // the page's later requests and its socket carry the token in a cookie
      fields << "Set-Cookie: " + cookieName + "=" + QByteArray::fromStdString(token_) +
                    "; Path=/; HttpOnly; SameSite=Strict";
    return answer(socket, "200 OK", file.type, fileBytes(file.resource), fields);
  }
  answer(socket, "404 Not Found");
}

// Writes one whole HTTP/1.1 answer and then closes, since every answer says Connection: close.
void PhoneServer::answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &type, const QByteArray &body,
                         const QList<QByteArray> &extraFields) {
  QByteArray text = "HTTP/1.1 " + status + "\r\n";
  // An empty error body becomes the status line's text, e.g. "403 Forbidden" plus a newline; an
  // empty 2xx body stays empty.
  const QByteArray shownBody = body.isEmpty() && !status.startsWith("2") ? status + "\n" : body;
  text += "Content-Type: " + (type.isEmpty() ? QByteArray("text/plain; charset=utf-8") : type) + "\r\n";
  if (!status.startsWith("204"))
    text += "Content-Length: " + QByteArray::number(shownBody.size()) + "\r\n";
  text += "Cache-Control: no-store\r\n"
          "X-Content-Type-Options: nosniff\r\n"
          "X-Frame-Options: DENY\r\n"
          "Referrer-Policy: no-referrer\r\n"
          "Content-Security-Policy: default-src 'self'; connect-src 'self'; frame-ancestors 'none'\r\n"
          "Connection: close\r\n";
  for (const QByteArray &field : extraFields)
    text += field + "\r\n";
  text += "\r\n";
  if (!status.startsWith("204"))
    text += shownBody;
  // Detached first, so further bytes from the peer cannot start another readRequest.
  forget(socket);
  socket->disconnect(this);
  socket->write(text);
  socket->disconnectFromHost();
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  // An already unconnected socket will emit no disconnected signal, so it is deleted here instead.
  if (socket->state() == QAbstractSocket::UnconnectedState)
    socket->deleteLater();
}

// A viewer over the limit gets a full message and a policy close and is never added.
void PhoneServer::openViewer(QWebSocket *socket) {
  if (static_cast<int>(viewers_.size()) >= kMaxViewers) {
    QJsonObject full{{"type", "full"}, {"limit", kMaxViewers}};
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(full).toJson(QJsonDocument::Compact)));
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                  QStringLiteral("%1 phones are watching already").arg(kMaxViewers));
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    return;
  }
  // Incoming text is capped at 256 bytes, which is ample for the reset message.
  socket->setMaxAllowedIncomingMessageSize(256);
  socket->setMaxAllowedIncomingFrameSize(256);
  Viewer viewer{socket};
  viewer.lastHeard = now();
  QJsonArray history;
  // The history is sent as [time, level, quality] triples, and a new viewer's peaks start at the
  // history's maxima.
  for (const MeterReading &r : history_) {
    history.append(QJsonArray{r.seconds, r.level, r.quality});
    viewer.peakLevel = std::max(viewer.peakLevel, r.level);
    viewer.peakQuality = std::max(viewer.peakQuality, r.quality);
  }
  viewers_.push_back(viewer);
  QJsonObject hello{{"type", "hello"}, {"limit", kMaxViewers}, {"history", history}};
  socket->sendTextMessage(QString::fromUtf8(QJsonDocument(hello).toJson(QJsonDocument::Compact)));
  // The latest reading follows the hello at once, so the gauges fill before the next publish.
  if (!history_.empty())
    socket->sendTextMessage(QString::fromUtf8(readingMessage(history_.back(), viewer.peakLevel, viewer.peakQuality)));
  // The one thing a page may ask: its own peaks cleared.
  connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &message) {
    for (Viewer &v : viewers_)
      if (v.socket == socket)
        v.lastHeard = now();
    if (message != QLatin1String(kResetPeakMessage))
      return;
    for (Viewer &v : viewers_)
      if (v.socket == socket) {
        // Reset peaks restart from the latest reading, or from zero while there is no history.
        v.peakLevel = history_.empty() ? 0 : history_.back().level;
        v.peakQuality = history_.empty() ? 0 : history_.back().quality;
      }
  });
  connect(socket, &QWebSocket::pong, this, [this, socket] {
    for (Viewer &v : viewers_)
      if (v.socket == socket)
        v.lastHeard = now();
  });
  connect(socket, &QWebSocket::disconnected, this, [this, socket] { closeViewer(socket); });
  emit viewersChanged(viewerCount());
}

// Each tick pings the viewers heard within the silent limit and cuts the rest; any message or pong
// refreshes lastHeard.
void PhoneServer::pingViewers() {
  // Silent sockets are gathered first, because closeViewer erases from viewers_ and would break
  // this loop.
  std::vector<QWebSocket *> silent;
  for (const Viewer &v : viewers_) {
    if (now() - v.lastHeard > kSilentMs / 1000.0)
      silent.push_back(v.socket);
    else
      v.socket->ping();
  }
  for (QWebSocket *socket : silent) {
    socket->abort();
    closeViewer(socket); // also when the abort did not report the disconnection
  }
}

void PhoneServer::closeViewer(QWebSocket *socket) {
  const auto it =
      std::find_if(viewers_.begin(), viewers_.end(), [socket](const Viewer &v) { return v.socket == socket; });
  if (it == viewers_.end())
    return;
  // An unknown socket is ignored, e.g. one pingViewers already closed; erasing before the signal
  // makes the count leave this viewer out.
  viewers_.erase(it);
  socket->deleteLater();
  emit viewersChanged(viewerCount());
}

// Appends the reading and trims readings older than the history span behind it. Each viewer then
// gets the reading with its own peaks raised to include it.
void PhoneServer::publish(const MeterReading &reading) {
  history_.push_back(reading);
  while (history_.front().seconds < reading.seconds - kHistorySeconds)
    history_.pop_front();
  for (Viewer &v : viewers_) {
    v.peakLevel = std::max(v.peakLevel, reading.level);
    v.peakQuality = std::max(v.peakQuality, reading.quality);
    v.socket->sendTextMessage(QString::fromUtf8(readingMessage(reading, v.peakLevel, v.peakQuality)));
  }
}

} // namespace korvane::phone
