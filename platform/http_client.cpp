#include "platform/http_client.h"

#include "common/http_answer.h"

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QSet>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

#include <algorithm>
#include <utility>
#include <vector>

namespace korvane {
namespace {

// The chart and geolocation pages are laid out for a desktop browser; they
// are asked for as one.
constexpr const char *kUserAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";
// What the socket may hold before we take it: the answer is taken as it
// comes, so a large one never piles up beyond the size limit.
constexpr qint64 kReadBufferBytes = 64 * 1024;
// Redirects followed for one page; one more fails the download.
constexpr int kMaxRedirects = 5;

// A size limit for a message: "16 MiB", "512 KiB" or "1000 bytes".
std::string sizeText(long long bytes) {
  if (bytes >= (1LL << 20) && bytes % (1LL << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0)
    return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string durationText(int ms) {
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

bool isWebScheme(const QUrl &url) { return url.scheme() == "http" || url.scheme() == "https"; }

// A redirect is followed within the same server whatever the scheme (a site
// that moved its pages to plain HTTP still serves them), and to another
// server unless it leaves an encrypted address for an unencrypted one.
bool redirectAllowed(const QUrl &from, const QUrl &to) {
  if (!isWebScheme(to) || to.host().isEmpty())
    return false;
  if (to.host().compare(from.host(), Qt::CaseInsensitive) == 0)
    return true;
  return !(from.scheme() == "https" && to.scheme() != "https");
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// An address as the redirect check compares it: without the fragment, which
// never reaches the server.
QString addressKey(const QUrl &url) {
  return url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded);
}

// Whether a body of this Content-Type may be a page. A missing type is
// judged by the bytes alone.
bool isTextType(const std::string &contentType) {
  QString type = QString::fromStdString(contentType).section(';', 0, 0).trimmed().toLower();
  return type.isEmpty() || type.startsWith("text/") || type.endsWith("+xml") || type == "application/xml" ||
         type == "application/json" || type == "application/javascript";
}

// The request for one address: HTTP/1.0, the connection closed after the
// answer, the cookies the client holds for the address.
QByteArray requestFor(const QUrl &url, QNetworkCookieJar &cookies) {
  QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
  if (!target.startsWith('/'))
    target.prepend('/');
  QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
  if (host.contains(':'))
    host = '[' + host + ']';
  if (url.port() != -1 && url.port() != (url.scheme() == "https" ? 443 : 80))
    host += ':' + QByteArray::number(url.port());
  QByteArray request = "GET " + target + " HTTP/1.0\r\nHost: " + host +
                       "\r\nAccept: text/html, */*\r\nContent-Type: text/html\r\nUser-Agent: " + kUserAgent +
                       "\r\nAccept-Encoding: gzip, deflate\r\n";
  const QList<QNetworkCookie> held = cookies.cookiesForUrl(url);
  if (!held.isEmpty()) {
    QByteArrayList pairs;
    for (const QNetworkCookie &c : held)
      pairs << c.toRawForm(QNetworkCookie::NameAndValueOnly);
    request += "Cookie: " + pairs.join("; ") + "\r\n";
  }
  return request + "Connection: close\r\n\r\n";
}

// One get: a request per address, one socket each, until a page, a failure,
// the deadline or a cancel ends it. Driven by its sockets' and timers'
// signals; its end is handed on from the event loop.
class Fetch final : public QObject {
public:
  enum class End {
    None,
    Page,
    Cancelled,
    Stalled,
    Overdue,
    SocketError,
    NoTls,
    Answer, // the answer reader's fault
    HeadFlood,
    Status,
    NotText,
    Binary,
    Empty,
    RefusedRedirect,
    NoLocation,
    TooManyRedirects,
    RedirectLoop,
  };

  Fetch(const HttpLimits &limits, HttpEvents events, QNetworkCookieJar &cookies, std::string url,
        std::function<void(HttpResult)> ended)
      : limits_(limits), events_(std::move(events)), cookies_(cookies), url_(std::move(url)), ended_(std::move(ended)) {
    stall_.setSingleShot(true);
    stall_.setInterval(limits_.stallMs);
    QObject::connect(&stall_, &QTimer::timeout, this, [this] { end(End::Stalled); });
    deadline_.setSingleShot(true);
    deadline_.setInterval(limits_.deadlineMs);
    QObject::connect(&deadline_, &QTimer::timeout, this, [this] { end(End::Overdue); });
  }
  ~Fetch() override { retireSocket(); }

  // Asks for the first address; the end comes through `ended`.
  void begin(const QUrl &address) {
    deadline_.start();
    start(address);
  }
  void cancel() { end(End::Cancelled); }

private:
  void start(const QUrl &url) {
    current_ = url;
    asked_.insert(addressKey(url));
    reader_ = std::make_unique<HttpAnswerReader>(limits_.maxBytes);
    headJudged_ = false;
    const bool encrypted = url.scheme() == "https";
#if QT_CONFIG(ssl)
    if (encrypted && QSslSocket::supportsSsl())
      socket_ = std::make_unique<QSslSocket>();
#endif
    if (encrypted && !socket_) {
      end(End::NoTls);
      return;
    }
    if (!socket_)
      socket_ = std::make_unique<QTcpSocket>();
    QTcpSocket *s = socket_.get();
    s->setProxy(QNetworkProxy::NoProxy);
    s->setReadBufferSize(kReadBufferBytes);
    const QByteArray request = requestFor(url, cookies_);
    auto send = [s, request] { s->write(request); };
    QObject::connect(s, &QTcpSocket::readyRead, this, [this] { readAvailable(); });
    QObject::connect(s, &QTcpSocket::disconnected, this, [this] { closed(); });
    QObject::connect(s, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
      if (e == QAbstractSocket::RemoteHostClosedError)
        closed();
      else {
        socketError_ = socket_->errorString().toStdString();
        end(End::SocketError);
      }
    });
    if (events_.status)
      events_.status("Connecting to " + url.host().toStdString());
    stall_.start();
    const quint16 port = static_cast<quint16>(url.port(encrypted ? 443 : 80));
#if QT_CONFIG(ssl)
    if (auto *tls = qobject_cast<QSslSocket *>(s)) {
      QObject::connect(tls, &QSslSocket::encrypted, this, send);
      tls->connectToHostEncrypted(url.host(), port);
      return;
    }
#endif
    QObject::connect(s, &QTcpSocket::connected, this, send);
    s->connectToHost(url.host(), port);
  }

  // Stops listening to the current socket and closes it; it is deleted with
  // the fetch, outside its own signals.
  void retireSocket() {
    if (!socket_)
      return;
    QObject::disconnect(socket_.get(), nullptr, this, nullptr);
    socket_->abort();
    retired_.push_back(std::move(socket_));
  }

  void readAvailable() {
    while (end_ == End::None && socket_ && socket_->bytesAvailable() > 0) {
      const QByteArray bytes = socket_->read(kReadBufferBytes);
      if (bytes.isEmpty())
        break;
      stall_.start(); // any byte is progress, the header lines' too
      reader_->feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
      if (events_.progress && reader_->fault() != HttpAnswerReader::Fault::TooLarge)
        events_.progress(reader_->bytesIn());
      judge();
    }
  }

  void closed() {
    if (end_ != End::None || !socket_)
      return;
    readAvailable();
    if (end_ != End::None)
      return;
    reader_->close();
    judge();
  }

  // Decides after every piece of the answer whether the fetch is over.
  void judge() {
    if (end_ != End::None)
      return;
    const HttpAnswerReader &a = *reader_;
    if (!a.headRead()) {
      if (a.fault() == HttpAnswerReader::Fault::TooLarge)
        end(End::HeadFlood);
      else if (a.fault() != HttpAnswerReader::Fault::None)
        end(End::Answer);
      return;
    }
    if (!headJudged_) {
      headJudged_ = true;
      status_ = a.status();
      reason_ = a.reason();
      for (const std::string &value : a.fields("Set-Cookie"))
        cookies_.setCookiesFromUrl(QNetworkCookie::parseCookies(QByteArray::fromStdString(value)), current_);
      if (isRedirect(status_)) {
        followRedirect();
        return;
      }
      if (status_ != 200) {
        end(End::Status);
        return;
      }
      if (!isTextType(a.field("Content-Type").value_or(""))) {
        contentType_ = a.field("Content-Type").value_or("");
        end(End::NotText);
        return;
      }
    }
    if (a.fault() != HttpAnswerReader::Fault::None) {
      end(End::Answer);
      return;
    }
    if (!a.done())
      return;
    page_ = reader_->takePage();
    if (page_.empty())
      end(End::Empty);
    else if (page_.find('\0') != std::string::npos)
      end(End::Binary);
    else
      end(End::Page);
  }

  void followRedirect() {
    const std::string location = reader_->field("Location").value_or("");
    if (location.empty()) {
      end(End::NoLocation);
      return;
    }
    const QUrl to = current_.resolved(QUrl(QString::fromStdString(location)));
    redirectTarget_ = to;
    if (!redirectAllowed(current_, to))
      end(End::RefusedRedirect);
    else if (asked_.contains(addressKey(to)))
      end(End::RedirectLoop); // asking again would only go round
    else if (redirects_ == kMaxRedirects)
      end(End::TooManyRedirects);
    else {
      ++redirects_;
      retireSocket();
      start(to);
    }
  }

  // Over: the sockets are closed now, and the result is handed on once the
  // signal handler that ended it has returned.
  void end(End why) {
    if (end_ != End::None)
      return;
    end_ = why;
    stall_.stop();
    deadline_.stop();
    retireSocket();
    QTimer::singleShot(0, this, [this] { ended_(result()); });
  }

  std::string answerFaultText() const {
    const HttpAnswerReader &a = *reader_;
    const std::string host = current_.host().toStdString();
    using F = HttpAnswerReader::Fault;
    switch (a.fault()) {
    case F::TooLarge:
      return "The page at " + url_ + " is larger than " + sizeText(limits_.maxBytes) + ".";
    case F::NoAnswer:
      return "The server at " + host + " closed the connection without an answer.";
    case F::NotHttp:
      return "The server at " + host + " did not answer in HTTP.";
    case F::BrokeOff:
      if (a.announcedLength() && a.bodyBytesIn() < *a.announcedLength())
        return "The download of " + url_ + " broke off after " + std::to_string(a.bodyBytesIn()) + " of " +
               std::to_string(*a.announcedLength()) + " bytes.";
      if (!a.packing().empty())
        return "The download of " + url_ + " broke off: its packed (" + a.packing() + ") page ends early, after " +
               std::to_string(a.bodyBytesIn()) + " bytes.";
      return "The download of " + url_ + " broke off after " + std::to_string(a.bodyBytesIn()) + " bytes.";
    case F::BadChunks:
      return "The page at " + url_ + " came in damaged pieces (chunked transfer).";
    case F::BadPacking:
      return "The page at " + url_ + " could not be unpacked: its " + a.packing() + " data is damaged.";
    case F::UnknownPacking:
      return "The page at " + url_ + " is packed as \"" + a.packing() + "\", which cannot be unpacked here.";
    case F::None:
      break;
    }
    return "The download of " + url_ + " failed.";
  }

  std::string statusText() const { return std::to_string(status_) + (reason_.empty() ? "" : " " + reason_); }

  HttpResult result() {
    HttpResult r;
    r.status = status_;
    const std::string host = current_.host().toStdString();
    switch (end_) {
    case End::Page:
      r.ok = true;
      r.body = std::move(page_);
      break;
    case End::Cancelled:
      r.cancelled = true;
      r.error = "The download of " + url_ + " was cancelled.";
      break;
    case End::Stalled:
      r.error =
          "The server at " + host + " stopped answering (nothing came for " + durationText(limits_.stallMs) + ").";
      break;
    case End::Overdue:
      r.error =
          "The download of " + url_ + " took longer than " + durationText(limits_.deadlineMs) + " and was stopped.";
      break;
    case End::SocketError:
      r.error = "The page " + url_ + " could not be downloaded: " + socketError_;
      break;
    case End::NoTls:
      r.error = "The page " + url_ + " could not be downloaded: encrypted (https) addresses cannot be reached here.";
      break;
    case End::Answer:
      r.error = answerFaultText();
      break;
    case End::HeadFlood:
      r.error = "The server at " + host + " sent more than " + sizeText(limits_.maxBytes) + " of header lines.";
      break;
    case End::Status:
      r.error =
          "The server answered " + statusText() + " for " + url_ + (status_ >= 400 ? "." : ", which is not a page.");
      break;
    case End::NotText:
      r.error = "The page at " + url_ + " is not text but " + contentType_ + ".";
      break;
    case End::Binary:
      r.error = "The page at " + url_ + " is not text: it holds binary data.";
      break;
    case End::Empty:
      r.error = "The server sent an empty page for " + url_ + ".";
      break;
    case End::RefusedRedirect:
      r.error = "The page at " + url_ + " was moved to " + redirectTarget_.toString().toStdString() +
                ", which was not followed: " +
                (isWebScheme(redirectTarget_) && !redirectTarget_.host().isEmpty()
                     ? "it leaves an encrypted address for an unencrypted one on another server."
                     : "it is not a web address.");
      break;
    case End::NoLocation:
      r.error = "The server answered " + statusText() + " for " + url_ + " without saying where the page went.";
      break;
    case End::TooManyRedirects:
      r.error = "The page at " + url_ + " could not be downloaded: too many redirects (more than " +
                std::to_string(kMaxRedirects) + ").";
      break;
    case End::RedirectLoop:
      r.error = "The page at " + url_ + " could not be downloaded: too many redirects (they lead back to " +
                redirectTarget_.toString().toStdString() + ").";
      break;
    case End::None:
      r.error = "The download of " + url_ + " failed.";
      break;
    }
    return r;
  }

  const HttpLimits &limits_;
  const HttpEvents events_;
  QNetworkCookieJar &cookies_;
  const std::string url_; // as the caller gave it, for the messages
  const std::function<void(HttpResult)> ended_;

  QTimer stall_, deadline_;
  std::unique_ptr<QTcpSocket> socket_;
  std::vector<std::unique_ptr<QTcpSocket>> retired_;
  std::unique_ptr<HttpAnswerReader> reader_;
  QUrl current_, redirectTarget_;
  QSet<QString> asked_;
  int redirects_ = 0;
  bool headJudged_ = false;

  End end_ = End::None;
  int status_ = 0;
  std::string reason_, contentType_, socketError_, page_;
};

class QtHttpClient final : public HttpClient {
public:
  explicit QtHttpClient(HttpLimits limits) : limits_(limits) {}
  ~QtHttpClient() override { delete running_; }

  void cancel() override {
    if (running_ != nullptr)
      running_->cancel();
  }

  bool busy() const override { return running_ != nullptr || failing_ > 0; }

  void get(const std::string &url, const HttpEvents &events, HttpDone done) override {
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || !isWebScheme(address) || address.host().isEmpty()) {
      failLater("The address " + url + " is not valid.", events, std::move(done));
      return;
    }
    if (running_ != nullptr) {
      failLater("The download of " + url + " was not started: another download is running.", events, std::move(done));
      return;
    }
    running_ = new Fetch(limits_, events, cookies_, url, [this, events, done = std::move(done)](HttpResult result) {
      // The fetch is deleted once the event loop is back, outside its own
      // signals; a get started from `done` begins afresh.
      running_->deleteLater();
      running_ = nullptr;
      finish(result, events, done);
    });
    running_->begin(address);
  }

private:
  static void finish(const HttpResult &result, const HttpEvents &events, const HttpDone &done) {
    if (events.status)
      events.status(result.ok ? "Done" : result.cancelled ? "Cancelled" : "Failed");
    if (done)
      done(result);
  }

  // A get that cannot start ends all the same, from the event loop.
  void failLater(std::string error, const HttpEvents &events, HttpDone done) {
    ++failing_;
    QTimer::singleShot(0, &context_, [this, error = std::move(error), events, done = std::move(done)] {
      --failing_;
      HttpResult r;
      r.error = error;
      finish(r, events, done);
    });
  }

  HttpLimits limits_;
  QNetworkCookieJar cookies_; // kept for the life of the client, as a browser keeps them
  QObject context_;           // the gets that could not start end through it
  Fetch *running_ = nullptr;
  int failing_ = 0;
};

} // namespace

std::unique_ptr<HttpClient> makeHttpClient(HttpLimits limits) { return std::make_unique<QtHttpClient>(limits); }

} // namespace korvane
