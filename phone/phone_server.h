#pragma once
// The phone page's server: a minimal responder for the page's own files over
// QTcpServer, and the WebSocket on which every meter reading is pushed to the
// phones watching. It starts only when asked, with a new token each time;
// every request must carry the token (in the address, then in a cookie), and
// the page can do nothing but reset its own peak.

#include "phone/access_guard.h"
#include "phone/meter_reading.h"

#include <QElapsedTimer>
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
  static constexpr int kIdleMs = 10000;      // a connection that sends no whole request in this time is closed
  static constexpr int kMaxConnections = 64; // plain requests under way at once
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

  void acceptConnections(QTcpServer *listener);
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
  QList<QTcpSocket *> requests_; // plain connections not yet answered
  int upgrading_ = 0;            // handshakes handed to the WebSocket server
  AccessGuard guard_;
  QElapsedTimer clock_;
  QTimer *pings_ = nullptr;
  std::deque<MeterReading> history_;
};

} // namespace korvane::phone
