// The HTTP client against servers on 127.0.0.1 that fail in the ways a chart
// or geolocation site can: an error status, a connection that breaks off, a
// page without end, a server that never answers. Each download must fail
// with a message and no body, within the limits the test gives the client.

#include "platform/http_client.h"

#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace korvane;

namespace {

constexpr long long kHundredMegabytes = 100LL * 1024 * 1024;

// A server on a thread of its own with plain sockets, so it keeps sending
// while the client's event loop runs. Connections are served one after the
// other by the handler; a socket is closed when the handler returns unless
// it asked to hold it open.
class LoopbackServer {
public:
  class Connection {
  public:
    Connection(LoopbackServer &server, int fd, std::string request)
        : server_(server), fd_(fd), request_(std::move(request)) {}
    const std::string &request() const { return request_; }
    // False once the client has gone (or the server stops).
    bool send(const std::string &bytes) {
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
          done += static_cast<size_t>(n);
          server_.sent_ += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
          if (server_.stopping_)
            return false;
        } else
          return false;
      }
      return true;
    }
    // Keeps the socket open, unanswered, until the server stops.
    void hold() { held_ = true; }
    bool held() const { return held_; }

  private:
    LoopbackServer &server_;
    int fd_;
    std::string request_;
    bool held_ = false;
  };
  using Handler = std::function<void(Connection &)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(listen_, 8) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      throw std::runtime_error("no loopback socket");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() { stop(); }

  void stop() {
    stopping_ = true;
    if (thread_.joinable())
      thread_.join();
    for (int fd : held_)
      ::close(fd);
    held_.clear();
    if (listen_ >= 0)
      ::close(listen_);
    listen_ = -1;
  }
  std::string url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  long long bytesSent() const { return sent_; }

private:
  void serve() {
    while (!stopping_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0)
        continue;
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0)
        continue;
      const timeval wait{0, 50 * 1000}; // short waits, so a stop is seen
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
      std::string request;
      char buffer[4096];
      while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0)
          request.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
          break;
      }
      Connection connection(*this, fd, request);
      handler_(connection);
      if (connection.held())
        held_.push_back(fd);
      else
        ::close(fd);
    }
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<long long> sent_{0};
  std::vector<int> held_;
};

std::string response(const std::string &status, const std::string &body) {
  return "HTTP/1.0 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// 100 MB of page in 64 KiB pieces, with or without its length announced,
// until the client hangs up.
void endlessPage(LoopbackServer::Connection &c, bool announced) {
  std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n";
  if (announced)
    head += "Content-Length: " + std::to_string(kHundredMegabytes) + "\r\n";
  if (!c.send(head + "\r\n"))
    return;
  const std::string piece(64 * 1024, 'x');
  for (long long sent = 0; sent < kHundredMegabytes; sent += static_cast<long long>(piece.size()))
    if (!c.send(piece))
      return;
}

enum class Misbehaviour { NotFound, ServerError, BreaksOff, EndlessPage, AnnouncedHugePage, NeverAnswers };

LoopbackServer::Handler handlerFor(Misbehaviour m) {
  switch (m) {
  case Misbehaviour::NotFound:
    return [](auto &c) { c.send(response("404 Not Found", "<html>no such page</html>")); };
  case Misbehaviour::ServerError:
    return [](auto &c) { c.send(response("500 Internal Server Error", "<html>try later</html>")); };
  case Misbehaviour::BreaksOff:
    return [](auto &c) {
      c.send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 10000\r\n\r\n" + std::string(1000, 'x'));
    };
  case Misbehaviour::EndlessPage:
    return [](auto &c) { endlessPage(c, false); };
  case Misbehaviour::AnnouncedHugePage:
    return [](auto &c) { endlessPage(c, true); };
  case Misbehaviour::NeverAnswers:
    return [](auto &c) { c.hold(); };
  }
  return {};
}

QStringList warnings;
void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text) {
  if (type != QtDebugMsg && type != QtInfoMsg)
    warnings << text;
}

} // namespace

Q_DECLARE_METATYPE(Misbehaviour)

class HttpClientTest : public QObject {
  Q_OBJECT
  QtMessageHandler previousHandler_ = nullptr;

private slots:
  void init() {
    warnings.clear();
    previousHandler_ = qInstallMessageHandler(recordWarning);
  }
  void cleanup() { qInstallMessageHandler(previousHandler_); }

  void aFailedDownloadHasAMessageAndNoBody_data() {
    QTest::addColumn<Misbehaviour>("server");
    QTest::addColumn<QString>("message");
    QTest::newRow("404") << Misbehaviour::NotFound << "The server answered 404 Not Found for http://127.0.0.1:";
    QTest::newRow("500") << Misbehaviour::ServerError
                         << "The server answered 500 Internal Server Error for http://127.0.0.1:";
    QTest::newRow("connection closed mid-page") << Misbehaviour::BreaksOff << "broke off after 1000 of 10000 bytes";
    QTest::newRow("100 MB page") << Misbehaviour::EndlessPage << "is larger than 1 MiB.";
    QTest::newRow("100 MB page announced") << Misbehaviour::AnnouncedHugePage << "is larger than 1 MiB.";
    QTest::newRow("never answers") << Misbehaviour::NeverAnswers
                                   << "The server at 127.0.0.1 stopped answering (nothing came for 300 ms).";
  }
  void aFailedDownloadHasAMessageAndNoBody() {
    QFETCH(Misbehaviour, server);
    QFETCH(QString, message);
    LoopbackServer site(handlerFor(server));
    const auto client = makeHttpClient({300, 1024 * 1024});
    long long largestProgress = 0;
    HttpEvents events;
    events.progress = [&](long long bytes) { largestProgress = std::max(largestProgress, bytes); };
    const HttpResult result = client->get(site.url("/chart.html"), events);
    site.stop();

    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QVERIFY(result.body.empty());
    QVERIFY2(QString::fromStdString(result.error).contains(message), result.error.c_str());
    // The page is given up at the limit: what was taken in stays near it,
    // and the server was cut off long before its 100 MB.
    QVERIFY(largestProgress <= 1024 * 1024);
    QVERIFY2(site.bytesSent() < kHundredMegabytes / 4, std::to_string(site.bytesSent()).c_str());
    // An aborted reply is not read from again.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
  }

  void aMovedPageIsFollowedOnItsServer() {
    LoopbackServer site([](LoopbackServer::Connection &c) {
      if (c.request().rfind("GET /old.html ", 0) == 0)
        c.send("HTTP/1.0 302 Found\r\nLocation: /new.html\r\nContent-Length: 0\r\n\r\n");
      else if (c.request().rfind("GET /new.html ", 0) == 0)
        c.send(response("200 OK", "<html>the chart</html>"));
    });
    const HttpResult result = makeHttpClient({2000, 1024 * 1024})->get(site.url("/old.html"));
    QVERIFY2(result.ok, result.error.c_str());
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body, std::string("<html>the chart</html>"));
  }

  void aRunningDownloadIsCancelled() {
    LoopbackServer site([](LoopbackServer::Connection &c) { c.hold(); });
    // A stall limit far beyond the test: only the cancel ends the wait.
    const auto client = makeHttpClient({60000, 1024 * 1024});
    QTimer::singleShot(50, [&] { client->cancel(); });
    const HttpResult result = client->get(site.url("/chart.html"));
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    QVERIFY(result.body.empty());
    QVERIFY2(result.error.find("was cancelled") != std::string::npos, result.error.c_str());
    client->cancel(); // none running: nothing happens
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
  }
};

QTEST_GUILESS_MAIN(HttpClientTest)
#include "test_http_client.moc"
