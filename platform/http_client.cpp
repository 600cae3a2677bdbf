#include "platform/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace korvane {
namespace {

// The chart and geolocation pages are laid out for a desktop browser; they
// are asked for as one.
constexpr const char *kUserAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";
// What the network layer may hold before we take it: the page is taken as it
// comes, so a large page never piles up beyond the size limit.
constexpr qint64 kReadBufferBytes = 64 * 1024;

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
  if (!isWebScheme(to))
    return false;
  if (to.host().compare(from.host(), Qt::CaseInsensitive) == 0)
    return true;
  return !(from.scheme() == "https" && to.scheme() != "https");
}

class QtHttpClient final : public HttpClient {
public:
  explicit QtHttpClient(HttpLimits limits) : limits_(limits) {}

  void cancel() override {
    if (cancelRunning_)
      cancelRunning_();
  }

  HttpResult get(const std::string &url, const HttpEvents &events) override {
    HttpResult result;
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || !isWebScheme(address) || address.host().isEmpty()) {
      result.error = "The address " + url + " is not valid.";
      return result;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("Content-Type", "text/html");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
    request.setTransferTimeout(0); // our own stall timer decides

    if (events.status)
      events.status("Connecting to " + address.host().toStdString());
    QNetworkReply *reply = manager_.get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(limits_.stallMs);

    enum class Stop { None, Stalled, TooLarge, Cancelled, RefusedRedirect };
    Stop stop = Stop::None;
    QUrl current = address, refusedTarget;
    QByteArray body;
    // An aborted reply is closed: nothing more is read from it.
    auto stopWith = [&](Stop why) {
      if (stop != Stop::None)
        return;
      stop = why;
      stall.stop();
      reply->abort();
    };

    QObject::connect(&stall, &QTimer::timeout, &loop, [&] { stopWith(Stop::Stalled); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
      // A page announced as larger than the limit is refused before its body.
      bool known = false;
      const qlonglong announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
      if (known && announced > limits_.maxBytes)
        stopWith(Stop::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl &target) {
      const QUrl to = current.resolved(target);
      if (!redirectAllowed(current, to)) {
        refusedTarget = to;
        stopWith(Stop::RefusedRedirect);
        return;
      }
      current = to;
      stall.start();
      emit reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
      if (stop != Stop::None)
        return;
      body += reply->readAll();
      stall.start();
      if (body.size() > limits_.maxBytes) {
        stopWith(Stop::TooLarge);
        return;
      }
      if (events.progress)
        events.progress(body.size());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    auto outerCancel = std::exchange(cancelRunning_, [&] { stopWith(Stop::Cancelled); });
    stall.start();
    if (!reply->isFinished())
      loop.exec();
    cancelRunning_ = std::move(outerCancel);
    stall.stop();
    if (stop == Stop::None && reply->isOpen())
      body += reply->readAll();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const std::string reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    bool lengthKnown = false;
    const qlonglong announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthKnown);
    // The announced length counts the bytes on the wire; a compressed page
    // arrives unpacked and is not compared with it.
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const bool cutOff = lengthKnown && (encoding.isEmpty() || encoding == "identity") && body.size() < announced;

    if (stop == Stop::Cancelled) {
      result.cancelled = true;
      result.error = "The download of " + url + " was cancelled.";
    } else if (stop == Stop::Stalled)
      result.error = "The server at " + current.host().toStdString() + " stopped answering (nothing came for " +
                     durationText(limits_.stallMs) + ").";
    else if (stop == Stop::TooLarge)
      result.error = "The page at " + url + " is larger than " + sizeText(limits_.maxBytes) + ".";
    else if (stop == Stop::RefusedRedirect)
      result.error =
          "The page at " + url + " was moved to " + refusedTarget.toString().toStdString() +
          ", which was not followed: " +
          (isWebScheme(refusedTarget) ? "it leaves an encrypted address for an unencrypted one on another server."
                                      : "it is not a web address.");
    else if (result.status >= 400)
      result.error = "The server answered " + std::to_string(result.status) + (reason.empty() ? "" : " " + reason) +
                     " for " + url + ".";
    else if (cutOff)
      result.error = "The download of " + url + " broke off after " + std::to_string(body.size()) + " of " +
                     std::to_string(announced) + " bytes.";
    else if (reply->error() != QNetworkReply::NoError)
      result.error = "The page " + url + " could not be downloaded: " + reply->errorString().toStdString();
    else {
      result.ok = true;
      result.body.assign(body.constData(), static_cast<size_t>(body.size()));
    }
    reply->deleteLater();
    if (events.status)
      events.status(result.ok ? "Done" : result.cancelled ? "Cancelled" : "Failed");
    return result;
  }

private:
  HttpLimits limits_;
  QNetworkAccessManager manager_;
  std::function<void()> cancelRunning_; // stops the running get, if any
};

} // namespace

std::unique_ptr<HttpClient> makeHttpClient(HttpLimits limits) { return std::make_unique<QtHttpClient>(limits); }

} // namespace korvane
