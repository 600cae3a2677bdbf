// The Site tab in the window: site fields stored at once and recomputing the
// catalogue, the city pick, the clock chains, autodetection against a local
// HTTP server and the time server against a local UDP responder.

#include "app/tabs/satellites_tab.h"
#include "app/tabs/site_tab.h"
#include "app/views/align_dish_panel.h"
#include "app/views/catalogue_model.h"
#include "app/widgets/number_edit.h"
#include "gui_support.h"
#include "platform/sntp_client.h"

#include <QBrush>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeEdit>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace korvane;

namespace {

// A web server on 127.0.0.1 that answers every GET with one page.
class PageServer : public QTcpServer {
public:
  explicit PageServer(QByteArray status, QByteArray body) : status_(std::move(status)), body_(std::move(body)) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      QTcpSocket *s = nextPendingConnection();
      connect(s, &QTcpSocket::readyRead, s, [this, s] {
        s->readAll();
        s->write("HTTP/1.0 " + status_ + "\r\nContent-Type: text/html\r\nContent-Length: " +
                 QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
        s->disconnectFromHost();
      });
    });
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(serverPort()) + "/"; }

private:
  QByteArray status_, body_;
};

// A time server on 127.0.0.1 on its own thread: answers each request with a
// reply made from it, then ends after `answers` requests or a short time.
class TimeResponder {
public:
  enum class Reply { Good, Garbage, None };
  explicit TimeResponder(Reply reply) : reply_(reply) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n);
    port_ = ntohs(a.sin_port);
    timeval tv{0, 200000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    thread_ = std::thread([this] { run(); });
  }
  ~TimeResponder() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  unsigned short port() const { return port_; }

private:
  void run() {
    while (!stop_) {
      uint8_t in[48];
      sockaddr_in from{};
      socklen_t n = sizeof from;
      if (::recvfrom(fd_, in, sizeof in, 0, reinterpret_cast<sockaddr *>(&from), &n) != 48)
        continue;
      uint8_t out[48] = {};
      if (reply_ == Reply::None)
        continue;
      if (reply_ == Reply::Garbage) {
        std::memset(out, 0x5A, sizeof out);
      } else {
        out[0] = (4 << 3) | 4;
        out[1] = 1;
        std::memcpy(out + 24, in + 40, 8); // echo of the request's stamp
        // 2009-03-17 22:30:00 UTC, received and sent at once.
        const uint64_t seconds = 3446282610ULL + (22 * 3600 + 30 * 60) - (12 * 3600 + 43 * 60 + 30);
        for (int i = 0; i < 4; ++i)
          out[32 + i] = out[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
      }
      ::sendto(fd_, out, sizeof out, 0, reinterpret_cast<sockaddr *>(&from), n);
    }
  }
  Reply reply_;
  int fd_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A computer clock the test may not change, like an ordinary user's.
class RefusingClock final : public SystemClock {
public:
  bool adjust(double) override {
    ++asked;
    return false;
  }
  int asked = 0;
};

const char *kGeolocationPage = "<html>\n<script>\n    var point = new GPoint(37.6156, 55.7522); \n</script>\n</html>\n";

} // namespace

class SiteTabTest : public QObject {
  Q_OBJECT

  static QString cell(test::WindowFixture &f, int id, int cellIndex) {
    return QString::fromStdString(f.window().catalogue().row(id).cells[static_cast<size_t>(cellIndex)]);
  }

private slots:
  void typingALatitudeStoresItAndRecomputesEveryRow() {
    test::WindowFixture f;
    f.show();
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    const QString azimuthBefore = cell(f, 20, kAzimuthCell);
    const QString sunriseBefore = panel->labelText("Label8");
    auto *lat = f.find<NumberEdit>("NxSpinEdit1");
    lat->selectAll();
    QTest::keyClicks(lat, "50");
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(50));
    QVERIFY(cell(f, 20, kAzimuthCell) != azimuthBefore);
    QVERIFY(panel->labelText("Label8") != sunriseBefore);
    // Far west positions drop below the horizon and grey out.
    const SatelliteCatalogue &c = f.window().catalogue();
    int below = 0;
    for (const auto &row : c.rows())
      below += std::stod(row.cells[kElevationCell]) <= 0;
    QVERIFY(below > 0);
    QCOMPARE(f.window().satellitesTab()->model()->data(
                 f.window().satellitesTab()->model()->index(f.window().satellitesTab()->model()->displayRowOf(179), 0),
                 Qt::ForegroundRole).value<QBrush>().color(),
             QColor(192, 192, 192));
  }

  void cityPickStoresAllSixValues() {
    test::WindowFixture f;
    f.show();
    auto *cities = f.find<QComboBox>("NxComboBox3");
    const int berlin = cities->findText("Germany  Berlin");
    QVERIFY(berlin >= 0);
    f.window().siteTab()->NxComboBox3Change(berlin);
    const std::pair<const char *, int> expected[] = {{"lat", 52}, {"latm", 31}, {"n", 0},
                                                     {"lon", 13}, {"lonm", 25}, {"e", 0}};
    for (const auto &[name, value] : expected)
      QCOMPARE(f.siteSettings->readInt(name), std::optional<int32_t>(value));
  }

  void clockChains() {
    test::WindowFixture f;
    f.show();
    auto *zone = f.find<NumberEdit>("NxSpinEdit3");
    auto *utc = f.find<QTimeEdit>("NxTimeEdit2");
    auto *local = f.find<QTimeEdit>("NxTimeEdit1");
    zone->setValue(3);
    utc->setTime(QTime(22, 30, 0));
    QCOMPARE(local->time(), QTime(1, 30, 0));
    zone->setValue(-8);
    utc->setTime(QTime(2, 0, 0));
    QCOMPARE(local->time(), QTime(18, 0, 0));
    zone->setValue(3);
    const QTime before = local->time();
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    zone->setText("3.4"); // the whole zone stays 3: nothing changes
    QCOMPARE(local->time(), before);
    QCOMPARE(recomputed.count(), 0);
  }

  void autodetectReadsTheSiteFromALocalPage() {
    test::WindowFixture f;
    f.show();
    PageServer server("200 OK", kGeolocationPage);
    f.window().siteTab()->setGeolocationAddress(server.address());
    f.window().siteTab()->Button2Click();
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit4")->text(), QString("37"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit5")->text(), QString("37"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("55"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit2")->text(), QString("45"));
    QCOMPARE(f.siteSettings->readInt("latm"), std::optional<int32_t>(45));
    QCOMPARE(QString::fromStdString(test::readFile(f.program.path() / "temp.txt")),
             QString(kGeolocationPage).replace("\n", "\r\n"));
    QVERIFY(f.messages.shown.empty());
  }

  void autodetectWithoutTheMarkerOrTheServerChangesNothing() {
    test::WindowFixture f;
    f.show();
    {
      PageServer server("200 OK", "<html>no site here</html>");
      f.window().siteTab()->setGeolocationAddress(server.address());
      f.window().siteTab()->Button2Click();
      QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("56"));
      QVERIFY(f.messages.shown.empty());
    }
    // A refused connection: the fields stay, the user is told.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    f.window().siteTab()->setGeolocationAddress(address);
    f.window().siteTab()->Button2Click();
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("56"));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
    QVERIFY(!f.messages.shown[0].text.empty());
  }

  void timeServerSetsTheFieldsAndSaysWhenTheClockStays() {
    test::WindowFixture f;
    f.show();
    RefusingClock clock;
    f.window().siteTab()->setSystemClock(&clock);
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    TimeResponder good(TimeResponder::Reply::Good);
    f.window().siteTab()->setTimeServer("127.0.0.1", good.port());
    f.window().siteTab()->Button5Click();
    QCOMPARE(clock.asked, 1);
    // The answer, as the computer's local time, less the zone.
    QVERIFY(f.window().statusPanel(1)->text().contains("left unchanged"));
    const QTime utc = f.find<QTimeEdit>("NxTimeEdit2")->time();
    QVERIFY(utc.isValid());

    for (auto reply : {TimeResponder::Reply::Garbage, TimeResponder::Reply::None}) {
      TimeResponder bad(reply);
      f.window().siteTab()->setTimeServer("127.0.0.1", bad.port());
      f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(1, 2, 3));
      f.window().siteTab()->Button5Click();
      QCOMPARE(f.find<QTimeEdit>("NxTimeEdit2")->time(), QTime(1, 2, 3));
      QVERIFY(f.window().statusPanel(1)->text().startsWith("No time from"));
    }
  }

  // The command line gives the same numbers as the window for the same inputs.
  void commandLineMatchesTheWindow() {
    test::WindowFixture f;
    f.show();
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2009, 3, 17));
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(9, 43, 30));
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(), QTime(12, 43, 30));

    QProcess cli;
    cli.start(QString::fromStdString((f.program.path() / "korvane").string()),
              {"angles", "--lat", "56:46N", "--lon", "37:08E", "--date", "2009-03-17", "--time", "12:43:30", "--zone",
               "3"});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    const QStringList lines = QString(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 181);
    for (int i = 1; i < lines.size(); i += 17) {
      // row,name,position,code,azimuth,elevation,rotation,sun_at,... (names may be quoted)
      QStringList fields = lines[i].split(',');
      const int id = fields[0].toInt();
      const QString sunAt = fields[fields.size() - 3];
      const QString rotation = fields[fields.size() - 4];
      const QString elevation = fields[fields.size() - 5];
      const QString azimuth = fields[fields.size() - 6];
      QCOMPARE(azimuth, cell(f, id, kAzimuthCell));
      QCOMPARE(elevation, cell(f, id, kElevationCell));
      QCOMPARE(rotation, cell(f, id, kRotationCell));
      QCOMPARE(sunAt, cell(f, id, kSunTimeCell));
    }
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    QProcess sun;
    sun.start(QString::fromStdString((f.program.path() / "korvane").string()),
              {"sun", "--lat", "56:46N", "--lon", "37:08E", "--date", "2009-03-17", "--time", "12:43:30", "--zone", "3"});
    QVERIFY(sun.waitForFinished(30000));
    const QString out = sun.readAllStandardOutput();
    QVERIFY2(out.contains("azimuth: " + panel->labelText("Label17") + "\n"), qPrintable(out));
    QVERIFY2(out.contains("sunrise: " + panel->labelText("Label8")), qPrintable(out));
  }
};

QTEST_MAIN(SiteTabTest)
#include "test_site_tab.moc"
