// The HTTP client against servers on 127.0.0.1 that fail in the ways a chart
// or geolocation site can: an error status, an answer that is not a page, a
// connection that breaks off (packed or not), a page or header lines without
// end, a server that never answers or drips, redirects without end. Each
// download must fail with a message and no body, within the limits the test
// gives the client; redirects within the limit are followed with one request
// per address.

#include "http_wait.h"
#include "loopback_server.h"
#include "packed_text.h"
#include "platform/http_client.h"

#include <QTimer>
#include <QtTest>

#include <string>
#include <vector>

using namespace korvane;
using test::httpAnswer;
using test::LoopbackServer;

namespace {

constexpr long long kHundredMegabytes = 100LL * 1024 * 1024;
// The limits of the failing downloads: short, so that the tests are quick.
const HttpLimits kTestLimits{300, 1024 * 1024, 1500};

// 100 MB of page in 64 KiB pieces, with or without its length announced,
// until the client hangs up.
void endlessPage(LoopbackServer::Connection &c, bool announced) {
  // HTTP/1.0 lets a page without a Content-Length end only when the connection closes, so with
  // `announced` false the client cannot know the size in advance and must stop at its own limit.
  std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n";
  if (announced)
    head += "Content-Length: " + std::to_string(kHundredMegabytes) + "\r\n";
  // send returns false once the client has hung up, which ends the handler; no further bytes go
  // out after that.
  if (!c.send(head + "\r\n"))
    return;
  const std::string piece(64 * 1024, 'x');
  // 100 MiB in 64 KiB pieces is 1600 sends at most (104857600 / 65536); the loop normally ends far
  // earlier, when a send fails.
  for (long long sent = 0; sent < kHundredMegabytes; sent += static_cast<long long>(piece.size()))
    if (!c.send(piece))
      return;
}

// Header lines without end, 64 KiB at a time, until the client hangs up.
void endlessHeaderLines(LoopbackServer::Connection &c) {
  if (!c.send("HTTP/1.0 200 OK\r\n"))
    return;
  std::string lines;
  // Each line is 62 bytes ("X-Filler: ", 50 f's and CRLF), so the block grows to 1058 lines, 65596
  // bytes. No empty line ever follows, so the header section never ends.
  while (lines.size() < 64 * 1024)
    lines += "X-Filler: " + std::string(50, 'f') + "\r\n";
  for (long long sent = 0; sent < kHundredMegabytes; sent += static_cast<long long>(lines.size()))
    if (!c.send(lines))
      return;
}

// Three transponder rows of a chart page.
std::string chartPage() {
  std::string page = "<html>\r\n";
  // These are the same three rows that the gzip, redirect and cancel tests compare byte for byte
  // with the downloaded body.
  for (const char *freq : {"11727 V", "11747 H", "11766 V"})
    page += std::string("<td align=\"center\"><font face=\"Verdana\" size=2><b>") + freq +
            "</b><br>tp 1</font></td>\r\n<td>name</td>\r\n<td>beam</td>\r\n<td>Europe</td>\r\n<td>DVB-S</td>\r\n"
            "<td colspan=2><font face=\"Verdana\" size=1>27500-3/4</font></td>\r\n";
  return page + "</html>\r\n";
}

// Redirects from /r0 onwards, one hop each, to the page at /r<hops>.
LoopbackServer::Handler redirectChain(int hops) {
  return [hops](LoopbackServer::Connection &c) {
    const std::string path = c.path();
    // The hop number is read from the path, so "/r3" gives 3. Any path not starting with "/r"
    // gives -1, and the handler then sends nothing.
    const int at = path.rfind("/r", 0) == 0 ? std::stoi(path.substr(2)) : -1;
    // Only the last hop serves the page; each earlier hop sends a 302 to the next number. With 6
    // hops, /r0 to /r5 redirect and /r6 would be the page.
    if (at == hops)
      c.send(httpAnswer("200 OK", chartPage()));
    else if (at >= 0)
      c.send("HTTP/1.0 302 Found\r\nLocation: /r" + std::to_string(at + 1) + "\r\nContent-Length: 0\r\n\r\n");
  };
}

enum class Misbehaviour {
  NotFound,
  ServerError,
  BreaksOff,
  GzipBreaksOff,
  NoContent,
  NotModified,
  EmptyPage,
  BinaryType,
  NulBytes,
  EndlessPage,
  AnnouncedHugePage,
  EndlessHeaderLines,
  NeverAnswers,
  DripsPastTheDeadline,
  DripsHeaderLinesPastTheDeadline,
  RedirectsToItself,
  SixRedirects,
  RedirectsToFtp,
};

// Each handler answers one connection; the server calls it once per request, and the paths it was
// asked for are checked against the row's `asked` list.
LoopbackServer::Handler handlerFor(Misbehaviour m) {
  using C = LoopbackServer::Connection;
  switch (m) {
  case Misbehaviour::NotFound:
    return [](C &c) { c.send(httpAnswer("404 Not Found", "<html>no such page</html>")); };
  case Misbehaviour::ServerError:
    return [](C &c) { c.send(httpAnswer("500 Internal Server Error", "<html>try later</html>")); };
  case Misbehaviour::BreaksOff:
    return [](C &c) {
      // The header announces 10000 bytes but only 1000 follow before the handler returns, which
      // the row expects as "broke off after 1000 of 10000 bytes".
      c.send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 10000\r\n\r\n" + std::string(1000, 'x'));
    };
  case Misbehaviour::GzipBreaksOff:
    return [](C &c) {
      const std::string packed = test::packed(chartPage());
      // The announced length is that of the whole gzip stream, but only its first half is sent, so
      // the cut comes inside the packed data.
      c.send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: gzip\r\nContent-Length: " +
             std::to_string(packed.size()) + "\r\n\r\n" + packed.substr(0, packed.size() / 2));
    };
  case Misbehaviour::NoContent:
    return [](C &c) { c.send("HTTP/1.0 204 No Content\r\n\r\n"); };
  case Misbehaviour::NotModified:
    return [](C &c) { c.send("HTTP/1.0 304 Not Modified\r\n\r\n"); };
  case Misbehaviour::EmptyPage:
    return [](C &c) { c.send(httpAnswer("200 OK", "")); };
  case Misbehaviour::BinaryType:
    // The explicit length of 16 keeps the embedded NUL bytes, which a plain C-string constructor
    // would cut off.
    return [](C &c) { c.send(httpAnswer("200 OK", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "image/png")); };
  case Misbehaviour::NulBytes:
    // "<html>" (6) plus four NULs plus "</html>" (7) is 17 bytes, all of them declared as an HTML
    // page.
    return [](C &c) { c.send(httpAnswer("200 OK", std::string("<html>\0\0\0\0</html>", 17))); };
  case Misbehaviour::EndlessPage:
    return [](C &c) { endlessPage(c, false); };
  case Misbehaviour::AnnouncedHugePage:
    return [](C &c) { endlessPage(c, true); };
  case Misbehaviour::EndlessHeaderLines:
    return [](C &c) { endlessHeaderLines(c); };
  case Misbehaviour::NeverAnswers:
    return [](C &c) { c.hold(); };
  case Misbehaviour::DripsPastTheDeadline: // well within the stall limit, byte by byte
    return [](C &c) {
      // 10000 bytes at 50 ms each would take about 500 s. Each 50 ms gap is under the 300 ms stall
      // limit, so only the 1500 ms deadline can stop it.
      if (c.send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 10000\r\n\r\n"))
        c.drip(std::string(10000, 'x'), std::chrono::milliseconds(50));
    };
  case Misbehaviour::DripsHeaderLinesPastTheDeadline:
    // The 10000 h's never reach a line end, so the first header line is still unfinished when the
    // deadline passes.
    return [](C &c) { c.drip("HTTP/1.0 200 OK\r\n" + std::string(10000, 'h'), std::chrono::milliseconds(50)); };
  case Misbehaviour::RedirectsToItself:
    // The Location is the requested path itself. The row expects a single request, so the client
    // must refuse the loop without asking for /chart.html again.
    return [](C &c) { c.send("HTTP/1.0 301 Moved Permanently\r\nLocation: /chart.html\r\n\r\n"); };
  case Misbehaviour::SixRedirects:
    return redirectChain(6);
  case Misbehaviour::RedirectsToFtp:
    // The ftp scheme gives the client an address that is not http, and the row expects it not to
    // be followed.
    return [](C &c) { c.send("HTTP/1.0 302 Found\r\nLocation: ftp://127.0.0.1/chart.html\r\n\r\n"); };
  }
  // This is reached only for a value outside the enum and gives an empty handler.
  return {};
}

// Warnings and worse are collected across a test function, then checked to be empty; debug and
// info messages are ignored.
QStringList warnings;
void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text) {
  if (type != QtDebugMsg && type != QtInfoMsg)
    warnings << text;
}

} // namespace

// Registering the enum with Qt's meta-type system lets it be used as a QTest data column and read
// back with QFETCH.
Q_DECLARE_METATYPE(Misbehaviour)

class HttpClientTest : public QObject {
  Q_OBJECT
  QtMessageHandler previousHandler_ = nullptr;

private slots:
  // QtTest runs init before each test function and each data row, so every row starts with an
  // empty list and the recording handler installed.
  void init() {
    warnings.clear();
    previousHandler_ = qInstallMessageHandler(recordWarning);
  }
  // The handler in place before init is put back, so messages outside the tests reach it again.
  void cleanup() { qInstallMessageHandler(previousHandler_); }

  void aFailedDownloadHasAMessageAndNoBody_data() {
    QTest::addColumn<Misbehaviour>("server");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("asked"); // every path the server was asked for
    const QStringList once{"/chart.html"};
    QTest::newRow("404") << Misbehaviour::NotFound << "/chart.html"
                         << "The server answered 404 Not Found for http://127.0.0.1:" << once;
    QTest::newRow("500") << Misbehaviour::ServerError << "/chart.html"
                         << "The server answered 500 Internal Server Error for http://127.0.0.1:" << once;
    QTest::newRow("connection closed mid-page") << Misbehaviour::BreaksOff << "/chart.html"
                                                << "broke off after 1000 of 10000 bytes" << once;
    QTest::newRow("gzip closed mid-page") << Misbehaviour::GzipBreaksOff << "/chart.html"
                                          << "broke off after" << once;
    QTest::newRow("204") << Misbehaviour::NoContent << "/chart.html"
                         << "The server answered 204 No Content for http://127.0.0.1:" << once;
    QTest::newRow("304") << Misbehaviour::NotModified << "/chart.html"
                         << "The server answered 304 Not Modified for http://127.0.0.1:" << once;
    QTest::newRow("empty 200") << Misbehaviour::EmptyPage << "/chart.html"
                               << "The server sent an empty page for http://127.0.0.1:" << once;
    QTest::newRow("binary 200") << Misbehaviour::BinaryType << "/chart.html"
                                << "is not text but image/png." << once;
    QTest::newRow("NUL bytes in a text 200") << Misbehaviour::NulBytes << "/chart.html"
                                             << "is not text: it holds binary data." << once;
    QTest::newRow("100 MB page") << Misbehaviour::EndlessPage << "/chart.html"
                                 << "is larger than 1 MiB." << once;
    QTest::newRow("100 MB page announced") << Misbehaviour::AnnouncedHugePage << "/chart.html"
                                           << "is larger than 1 MiB." << once;
    QTest::newRow("header lines without end")
        << Misbehaviour::EndlessHeaderLines << "/chart.html"
        << "The server at 127.0.0.1 sent more than 1 MiB of header lines." << once;
    QTest::newRow("never answers") << Misbehaviour::NeverAnswers << "/chart.html"
                                   << "The server at 127.0.0.1 stopped answering (nothing came for 300 ms)." << once;
    // A byte every 50 ms never stalls, header bytes included; the deadline
    // ends it.
    QTest::newRow("drips past the deadline") << Misbehaviour::DripsPastTheDeadline << "/chart.html"
                                             << "took longer than 1500 ms and was stopped." << once;
    QTest::newRow("drips header lines past the deadline")
        << Misbehaviour::DripsHeaderLinesPastTheDeadline << "/chart.html"
        << "took longer than 1500 ms and was stopped." << once;
    QTest::newRow("redirect to itself") << Misbehaviour::RedirectsToItself << "/chart.html"
                                        << "could not be downloaded: too many redirects" << once;
    // Six hops against a limit of five: /r0 to /r5 are each requested once, and the sixth
    // redirect, to /r6, is refused.
    QTest::newRow("six redirects") << Misbehaviour::SixRedirects << "/r0"
                                   << "could not be downloaded: too many redirects (more than 5)."
                                   << QStringList{"/r0", "/r1", "/r2", "/r3", "/r4", "/r5"};
    QTest::newRow("redirect to ftp") << Misbehaviour::RedirectsToFtp << "/chart.html"
                                     << "which was not followed: it is not a web address." << once;
  }
  void aFailedDownloadHasAMessageAndNoBody() {
    QFETCH(Misbehaviour, server);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QStringList, asked);
    // Each row gets its own server, so the recorded paths and byte counts belong to that row
    // alone.
    LoopbackServer site(handlerFor(server));
    const auto client = makeHttpClient(kTestLimits);
    long long largestProgress = 0;
    HttpEvents events;
    // Only the largest progress value is kept, and it must stay within the 1 MiB limit in
    // kTestLimits.
    events.progress = [&](long long bytes) { largestProgress = std::max(largestProgress, bytes); };
    const HttpResult result = test::fetchPage(*client, site.url(path.toStdString()), events);
    // The server is stopped before its counters and paths are read, so they are final.
    site.stop();

    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QVERIFY(result.body.empty());
    QVERIFY2(QString::fromStdString(result.error).contains(message), result.error.c_str());
    // The answer is given up at the limit: what was taken in stays near it,
    // and the server was cut off long before its 100 MB.
    QVERIFY(largestProgress <= 1024 * 1024);
    // The bound is a quarter of 100 MiB, 26214400 bytes; the endless-page rows must have been cut
    // off well before it.
    QVERIFY2(site.bytesSent() < kHundredMegabytes / 4, std::to_string(site.bytesSent()).c_str());
    QStringList paths;
    for (const std::string &p : site.paths())
      paths << QString::fromStdString(p);
    QCOMPARE(paths, asked);
    // An ended answer is not read from again.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
  }

  // Up to five redirects reach the page, each address asked for once, with
  // the cookie the first one set.
  void redirectsAreFollowedWithOneRequestEach_data() {
    QTest::addColumn<int>("hops");
    // 5 is the largest count the client still follows; the six-redirect row covers the count just
    // over it.
    for (int hops : {1, 2, 3, 5})
      QTest::addRow("%d", hops) << hops;
  }
  void redirectsAreFollowedWithOneRequestEach() {
    QFETCH(int, hops);
    // This starts true and is only ever ANDed, so one request after /r0 without the cookie makes
    // it false for good.
    bool cookieCame = true;
    const auto chain = redirectChain(hops);
    LoopbackServer site([&](LoopbackServer::Connection &c) {
      if (c.path() == "/r0") {
        // /r0 is answered here rather than by the chain, so it can set the cookie together with
        // the first redirect.
        c.send("HTTP/1.0 302 Found\r\nSet-Cookie: visit=1; Path=/\r\nLocation: /r1\r\n\r\n");
        return;
      }
      cookieCame = cookieCame && c.request().find("\r\nCookie: visit=1\r\n") != std::string::npos;
      // For hops 1, this call already serves the page at /r1; larger hop counts pass through the
      // further redirects first.
      chain(c);
    });
    const HttpResult result = test::fetchPage(*makeHttpClient(kTestLimits), site.url("/r0"));
    site.stop();
    QVERIFY2(result.ok, result.error.c_str());
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body, chartPage());
    QStringList expected;
    // A chain of n hops means n+1 requests, /r0 to /r<n>, each exactly once.
    for (int k = 0; k <= hops; ++k)
      expected << "/r" + QString::number(k);
    QStringList paths;
    for (const std::string &p : site.paths())
      paths << QString::fromStdString(p);
    QCOMPARE(paths, expected);
    QVERIFY(cookieCame);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
  }

  void aPackedPageArrivesUnpacked() {
    LoopbackServer site([](LoopbackServer::Connection &c) {
      // The page is packed only when the request offers exactly "gzip, deflate". Any other request
      // gets a 400, which makes the download fail.
      const bool asked = c.request().find("\r\nAccept-Encoding: gzip, deflate\r\n") != std::string::npos;
      c.send(asked ? httpAnswer("200 OK", test::packed(chartPage()), "text/html", "Content-Encoding: gzip\r\n")
                   : httpAnswer("400 Bad Request", "no packing asked for"));
    });
    const HttpResult result = test::fetchPage(*makeHttpClient(kTestLimits), site.url("/chart.html"));
    QVERIFY2(result.ok, result.error.c_str());
    QCOMPARE(result.body, chartPage());
  }

  void aRunningDownloadIsCancelled() {
    LoopbackServer site([](LoopbackServer::Connection &c) { c.hold(); });
    // A stall limit far beyond the test: only the cancel ends the wait.
    const auto client = makeHttpClient({60000, 1024 * 1024});
    // The cancel is set to run 50 ms after the fetch starts, while the server still holds the
    // connection unanswered.
    QTimer::singleShot(50, [&] { client->cancel(); });
    const HttpResult result = test::fetchPage(*client, site.url("/chart.html"));
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    QVERIFY(result.body.empty());
    QVERIFY2(result.error.find("was cancelled") != std::string::npos, result.error.c_str());
    client->cancel(); // none running: nothing happens
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
  }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication for the run, which gives the timer and the
// downloads an event loop without a GUI.
QTEST_GUILESS_MAIN(HttpClientTest)
#include "test_http_client.moc"
