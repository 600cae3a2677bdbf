#include "platform/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace korvane {
namespace {

class QtHttpClient final : public HttpClient {
public:
  explicit QtHttpClient(HttpLimits limits) : limits_(limits) {}

  HttpResult get(const std::string &url, const HttpEvents &events) override {
    HttpResult result;
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || address.scheme().isEmpty()) {
      result.error = "The address " + url + " is not valid.";
      return result;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Korvane/" KORVANE_VERSION);
    request.setTransferTimeout(0); // our own stall timer decides

    if (events.status)
      events.status("Connecting to " + address.host().toStdString());
    QNetworkReply *reply = manager_.get(request);
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(limits_.stallMs);
    bool stalled = false, tooLarge = false;
    QByteArray body;

    QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
      stalled = true;
      reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
      body += reply->readAll();
      stall.start();
      if (body.size() > limits_.maxBytes) {
        tooLarge = true;
        reply->abort();
        return;
      }
      if (events.progress)
        events.progress(body.size());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    stall.start();
    loop.exec();
    body += reply->readAll();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (stalled)
      result.error = "The server at " + address.host().toStdString() + " stopped answering.";
    else if (tooLarge)
      result.error = "The page at " + url + " is too large (over " + std::to_string(limits_.maxBytes >> 20) + " MiB).";
    else if (reply->error() != QNetworkReply::NoError)
      result.error = "The page " + url + " could not be downloaded: " + reply->errorString().toStdString();
    else if (result.status >= 400)
      result.error = "The server answered " + std::to_string(result.status) + " for " + url + ".";
    else {
      result.ok = true;
      result.body.assign(body.constData(), static_cast<size_t>(body.size()));
    }
    reply->deleteLater();
    if (events.status)
      events.status(result.ok ? "Done" : "Failed");
    return result;
  }

private:
  HttpLimits limits_;
  QNetworkAccessManager manager_;
};

} // namespace

std::unique_ptr<HttpClient> makeHttpClient(HttpLimits limits) { return std::make_unique<QtHttpClient>(limits); }

} // namespace korvane
