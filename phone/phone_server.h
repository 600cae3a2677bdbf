#pragma once
// The phone page's server: a minimal responder for the page's own files over
// QTcpServer, and the WebSocket on which every meter reading is pushed to the
// phones watching. It starts only when asked, with a new token each time;
// every request must carry the token (in the address, then in a cookie), and
// the page can do nothing but reset its own peak.

#include "phone/access_guard.h"
#include "phone/meter_reading.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace korvane::phone {

class PhoneServer : public QObject {
  Q_OBJECT
public:
  static constexpr quint16 kDefaultPort = 8765;
  static constexpr int kMaxViewers = 8;
  // A connection that has not sent a whole request head in this time is
  // dropped, however it dribbles.
  static constexpr int kHeadMs = 2000;
  // Connections whose head has not come yet, in all and from one address. A
  // new connection is never turned away for want of room: it takes the place
  // of the oldest from its own address, or when all are taken of the oldest
  // from the address that holds the most. A phone's request, whose head
  // follows its connection at once, is thus answered whatever silent
  // connections others hold open; once its token is checked it no longer
  // counts here, so pages that watch never take the room of strangers.
  static constexpr int kMaxPending = 64;
  static constexpr int kMaxPendingPerAddress = 8;
  static constexpr double kHistorySeconds = 60;
  // A page is pinged every kPingMs; one that has answered nothing for
  // kSilentMs (a phone gone to sleep or out of the network without closing)
  // is dropped, so that it does not keep a viewer's place.
  static constexpr int kPingMs = 5000;
  static constexpr int kSilentMs = 15000;

  explicit PhoneServer(QObject *parent = nullptr);
  ~PhoneServer() override;

  // Listens on each address (all local addresses when empty) with a new
  // token. Returns the reason when an address cannot be listened on;
  // nothing listens then.
  QString start(const QList<QHostAddress> &addresses, quint16 port);
  // Closes every connection and stops listening.
  void stop();
  bool running() const { return !listeners_.empty(); }

  QString token() const { return QString::fromStdString(token_); }
  quint16 port() const { return port_; }
  // The page's address for each address a phone can reach: those listened
  // on, or with all addresses the machine's network addresses (IPv4, not
  // the loopback; the loopback when there is none).
  QStringList urls() const;
  int viewerCount() const { return static_cast<int>(viewers_.size()); }

  // A new reading for every page; kept for the last minute, which a page
  // that connects gets first.
  void publish(const MeterReading &reading);

signals:
  void viewersChanged(int count);
  void runningChanged(bool running);

private:
  struct Viewer {
    QWebSocket *socket = nullptr;
    int peakLevel = 0;
    int peakQuality = 0;
    double lastHeard = 0; // seconds, when its last pong or message came
  };

  struct Pending {
    QTcpSocket *socket = nullptr;
    QString peer;
  };

  void acceptConnections(QTcpServer *listener);
  void admit(QTcpSocket *socket);
  // Takes a connection off the waiting list; false when it was not on it.
  bool forget(QTcpSocket *socket);
  void drop(QTcpSocket *socket);
  void readRequest(QTcpSocket *socket);
  void answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &type = {}, const QByteArray &body = {},
              const QList<QByteArray> &extraFields = {});
  void openViewer(QWebSocket *socket);
  void closeViewer(QWebSocket *socket);
  void pingViewers();
  double now() const { return clock_.nsecsElapsed() / 1e9; }

  std::string token_;
  quint16 port_ = 0;
  QList<QHostAddress> addresses_;
  std::vector<QTcpServer *> listeners_;
  QWebSocketServer *webSockets_ = nullptr;
  std::vector<Viewer> viewers_;
  std::vector<Pending> pending_;    // connections whose request is not answered yet, oldest first
  QHash<QString, int> pendingFrom_; // how many of them each address holds
  AccessGuard guard_;
  QElapsedTimer clock_;
  QTimer *pings_ = nullptr;
  std::deque<MeterReading> history_;
};

} // namespace korvane::phone
