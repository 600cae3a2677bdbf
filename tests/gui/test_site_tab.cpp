// The Site tab in the window: site fields stored at once and recomputing the
// catalogue, the city pick, the clock chains, autodetection against a local
// HTTP server and the time server against a local UDP responder.

#include "app/tabs/satellites_tab.h"
#include "app/tabs/site_tab.h"
#include "app/views/align_dish_panel.h"
#include "app/views/catalogue_model.h"
#include "app/views/status_panel.h"
#include "app/widgets/number_edit.h"
#include "fake_gps.h"
#include "gui_support.h"
#include "platform/http_client.h"
#include "platform/sntp_client.h"

#include <QAction>
#include <QBrush>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeEdit>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
// reply made from it (a good one, bytes of nothing, none at all, or a good
// one after longer than the program waits), until it is destroyed.
class TimeResponder {
public:
  enum class Reply { Good, Garbage, None, Late };
  static constexpr int kLateMs = 3500; // the window waits 3000 ms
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
      if (reply_ == Reply::Late)
        std::this_thread::sleep_for(std::chrono::milliseconds(kLateMs));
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

// The computer's time zone for the life of the object, as TZ names it.
class ComputerZone {
public:
  explicit ComputerZone(const char *zone) : before_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ComputerZone() {
    if (had_)
      qputenv("TZ", before_);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray before_;
  bool had_;
};

// Seconds from one clock time to a later one, across midnight too, in
// -43200 to 43199.
int secondsBetween(const QTime &from, const QTime &to) {
  const int d = from.secsTo(to);
  return ((d + 43200) % 86400 + 86400) % 86400 - 43200;
}

// The output lines of a run of the command-line program of the copy.
QStringList runKorvane(test::WindowFixture &f, const QStringList &arguments) {
  QProcess cli;
  cli.start(QString::fromStdString((f.program.path() / "korvane").string()), arguments);
  if (!cli.waitForFinished(30000) || cli.exitCode() != 0)
    return {};
  return QString(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The value of a "name: value" line of `korvane sun`.
QString sunValue(const QStringList &lines, const QString &name) {
  for (const QString &line : lines)
    if (line.startsWith(name + ": "))
      return line.mid(name.size() + 2);
  return {};
}

// A sunrise or sunset label (HH:mm:ss) against the command line's time
// (HH:mm:ss.s): the same moment to within the second the label drops.
bool sameMoment(const QString &label, const QString &commandLine) {
  const QTime a = QTime::fromString(label, "HH:mm:ss");
  const QTime b = QTime::fromString(commandLine, "HH:mm:ss.z");
  return a.isValid() && b.isValid() && std::abs(a.msecsTo(b)) < 1000;
}

// A sun azimuth label in tenths ("91.1°") against the command line's
// hundredths.
bool sameAzimuth(const QString &label, const QString &commandLine) {
  QString tenths = label;
  tenths.remove(QString::fromUtf8(kDegreeSuffix));
  bool okA = false, okB = false;
  const double a = tenths.toDouble(&okA);
  const double b = commandLine.toDouble(&okB);
  return okA && okB && std::abs(a - b) <= 0.05 + 1e-9;
}

// The directions, in whole degrees of azimuth, in which the compass shows
// yellow (the sun's lines, blended into the dial where they are thin). The
// compass has north down and east to the left; the middle, where every line
// meets, is left out.
QSet<int> yellowDirections(const QImage &compass) {
  QSet<int> directions;
  const QPointF centre(kCompassCentre.x + 0.5, kCompassCentre.y + 0.5);
  for (int y = 0; y < compass.height(); ++y)
    for (int x = 0; x < compass.width(); ++x) {
      const QColor c = compass.pixelColor(x, y);
      const QPointF d = QPointF(x + 0.5, y + 0.5) - centre;
      const bool yellow = c.red() > 180 && c.green() > 180 && c.blue() + 60 < std::min(c.red(), c.green());
      if (yellow && std::hypot(d.x(), d.y()) > 40)
        directions.insert(static_cast<int>(std::lround(std::atan2(-d.x(), d.y()) * 180 / M_PI + 360)) % 360);
    }
  return directions;
}

// True when one of the directions lies within `tolerance` degrees of `azimuth`.
bool drawnNear(const QSet<int> &directions, double azimuth, double tolerance = 4) {
  for (int d : directions)
    if (std::abs(std::remainder(d - azimuth, 360.0)) <= tolerance)
      return true;
  return false;
}

} // namespace

class SiteTabTest : public QObject {
  Q_OBJECT

  static QString cell(test::WindowFixture &f, int id, int cellIndex) {
    return QString::fromStdString(f.window().catalogue().row(id).cell(cellIndex));
  }

private slots:
  void typingALatitudeStoresItAndRecomputesEveryRow() {
    test::WindowFixture f;
    f.show();
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    const QString azimuthBefore = cell(f, 20, kAzimuthCell);
    const QString sunriseBefore = panel->labelText("Label8");
    const QString sunsetBefore = panel->labelText("Label11");
    auto *lat = f.find<NumberEdit>("NxSpinEdit1");
    lat->selectAll();
    QTest::keyClicks(lat, "50");
    QTest::keyClick(lat, Qt::Key_Return);
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(50));
    QVERIFY(cell(f, 20, kAzimuthCell) != azimuthBefore);
    QVERIFY(panel->labelText("Label8") != sunriseBefore);
    QVERIFY(panel->labelText("Label11") != sunsetBefore);
    // Far west positions drop below the horizon and grey out.
    const SatelliteCatalogue &c = f.window().catalogue();
    int below = 0;
    for (const auto &row : c.rows())
      below += row.angles.elevation <= 0;
    QVERIFY(below > 0);
    CatalogueModel *m = f.window().satellitesTab()->model();
    QCOMPARE(m->cellStyle(m->index(m->displayRowOf(179), 0)).text, kSilver);
  }

  // A typed value applies when complete: "95" over 56 never stores the "9"
  // on the way and is refused at Enter; a value in range applies after a
  // pause as well as at Enter.
  void aTypedValueAppliesWhenComplete() {
    test::WindowFixture f;
    f.show();
    auto *lat = f.find<NumberEdit>("NxSpinEdit1");
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    lat->selectAll();
    QTest::keyClicks(lat, "9");
    QVERIFY(lat->editPending());
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(56));
    QTest::keyClicks(lat, "5");
    QTest::keyClick(lat, Qt::Key_Return);
    QCOMPARE(lat->text(), QString("56"));
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(56));
    QCOMPARE(recomputed.count(), 0);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY(QString::fromStdString(f.messages.shown[0].text).contains("from 0 to 90"));

    lat->selectAll();
    QTest::keyClicks(lat, "48");
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(56));
    QTRY_COMPARE_WITH_TIMEOUT(f.siteSettings->readInt("lat"), std::optional<int32_t>(48), 5000);
    QCOMPARE(recomputed.count(), 1);
    // The arrows apply at once.
    QTest::keyClick(lat, Qt::Key_Up);
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(49));
  }

  void cityPickStoresAllSixValues() {
    test::WindowFixture f;
    f.show();
    auto *cities = f.find<QComboBox>("NxComboBox3");
    const int berlin = cities->findText("Germany  Berlin");
    QVERIFY(berlin >= 0);
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    f.window().siteTab()->onCityChosen(berlin);
    const std::pair<const char *, int> expected[] = {{"lat", 52}, {"latm", 31}, {"n", 0},
                                                     {"lon", 13}, {"lonm", 25}, {"e", 0}};
    for (const auto &[name, value] : expected)
      QCOMPARE(f.siteSettings->readInt(name), std::optional<int32_t>(value));
    QCOMPARE(recomputed.count(), 1); // six fields and the zone, one recalculation
  }

  // The city's zone on the date field's day, summer time included, from the
  // tz database; local follows as UTC + zone.
  void cityPickSetsTheZoneOfItsDay_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("zone");
    QTest::newRow("Berlin in July") << "Germany  Berlin" << QDate(2009, 7, 15) << "2";
    QTest::newRow("Berlin in January") << "Germany  Berlin" << QDate(2009, 1, 15) << "1";
    QTest::newRow("Sydney in July") << "Australia  Sydney" << QDate(2009, 7, 15) << "10";
    QTest::newRow("Sydney in January") << "Australia  Sydney" << QDate(2009, 1, 15) << "11";
    QTest::newRow("New Delhi") << "India  New Delhi" << QDate(2009, 7, 15) << "5.5";
    QTest::newRow("Kathmandu") << "Nepal  Kathmandu" << QDate(2009, 1, 15) << "5.75";
    QTest::newRow("St. John's in January")
        << "Canada Newfoundland and Labrador St. John's" << QDate(2009, 1, 15) << "-3.5";
  }

  void cityPickSetsTheZoneOfItsDay() {
    QFETCH(QString, city);
    QFETCH(QDate, date);
    QFETCH(QString, zone);
    test::WindowFixture f;
    f.show();
    f.find<QDateEdit>("NxDatePicker1")->setDate(date);
    f.find<NumberEdit>("NxSpinEdit3")->setValue(0);
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(12, 0, 0));
    const int index = f.find<QComboBox>("NxComboBox3")->findText(city);
    QVERIFY(index >= 0);
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    f.window().siteTab()->onCityChosen(index);
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit3")->text(), zone);
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(),
             QTime(12, 0, 0).addSecs(static_cast<int>(zone.toDouble() * 3600)));
    QCOMPARE(recomputed.count(), 1);
    // The user may type another zone afterwards.
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(), QTime(15, 0, 0));
  }

  // "-52" with 30 minutes and "N" is 52 30' S: the field shows 52, the
  // selector turns to S, the stored values and everything computed are
  // those of 52 30' S, as the command line gives them for 52:30S.
  void negativeDegreesTurnTheHemisphere() {
    test::WindowFixture f;
    f.show();
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2009, 3, 17));
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(9, 43, 30));
    auto *lat = f.find<NumberEdit>("NxSpinEdit1");
    auto *minutes = f.find<NumberEdit>("NxSpinEdit2");
    minutes->selectAll();
    QTest::keyClicks(minutes, "30");
    QTest::keyClick(minutes, Qt::Key_Return);
    QCOMPARE(f.find<QComboBox>("NxComboBox1")->currentText(), QString("N"));
    lat->selectAll();
    QTest::keyClicks(lat, "-52");
    QTest::keyClick(lat, Qt::Key_Return);
    // The site moved out to sea: its nautical zone came in; zone 3 again, as
    // the command line below takes it.
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    QCOMPARE(lat->text(), QString("52"));
    QCOMPARE(f.find<QComboBox>("NxComboBox1")->currentText(), QString("S"));
    const std::pair<const char *, int> stored[] = {{"lat", 52}, {"latm", 30}, {"n", 1}};
    for (const auto &[name, value] : stored)
      QCOMPARE(f.siteSettings->readInt(name), std::optional<int32_t>(value));
    QVERIFY(f.messages.shown.empty());

    const QStringList site = {"--lat",      "52:30S", "--lon",    "37:08E", "--date",
                              "2009-03-17", "--time", "12:43:30", "--zone", "3"};
    const QStringList angles = runKorvane(f, QStringList{"angles"} + site);
    QCOMPARE(angles.size(), 181);
    for (int i = 1; i < angles.size(); ++i) {
      const QStringList fields = angles[i].split(',');
      const int id = fields[0].toInt();
      QCOMPARE(fields[fields.size() - 6], cell(f, id, kAzimuthCell));
      QCOMPARE(fields[fields.size() - 5], cell(f, id, kElevationCell));
      QCOMPARE(fields[fields.size() - 3], cell(f, id, kSunTimeCell));
    }
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    const QStringList sun = runKorvane(f, QStringList{"sun"} + site);
    QVERIFY2(sameMoment(panel->labelText("Label8"), sunValue(sun, "sunrise")), qPrintable(sun.join('\n')));
    QVERIFY2(sameMoment(panel->labelText("Label11"), sunValue(sun, "sunset")), qPrintable(sun.join('\n')));
    QCOMPARE(panel->labelText("Label17"), sunValue(sun, "azimuth"));

    // The same in the longitude: "-37" turns E to W.
    auto *lon = f.find<NumberEdit>("NxSpinEdit4");
    lon->selectAll();
    QTest::keyClicks(lon, "-37");
    QTest::keyClick(lon, Qt::Key_Return);
    QCOMPARE(lon->text(), QString("37"));
    QCOMPARE(f.find<QComboBox>("NxComboBox2")->currentText(), QString("W"));
    QCOMPARE(f.siteSettings->readInt("e"), std::optional<int32_t>(1));
  }

  // A value out of range is refused with a message naming the range when
  // the edit is finished; the field shows its last good value and nothing
  // else is stored (the site fields take no prefix on the way).
  void outOfRangeValuesAreRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("latitude degrees") << "NxSpinEdit1"
                                      << "95"
                                      << "56"
                                      << "lat" << 56 << "from 0 to 90";
    QTest::newRow("longitude degrees") << "NxSpinEdit4"
                                       << "190"
                                       << "37"
                                       << "lon" << 37 << "from 0 to 180";
    QTest::newRow("minutes of 60") << "NxSpinEdit2"
                                   << "60"
                                   << "46"
                                   << "latm" << 46 << "from 0 to below 60";
    QTest::newRow("negative minutes") << "NxSpinEdit5"
                                      << "-5"
                                      << "8"
                                      << "lonm" << 8 << "from 0 to below 60";
    // With the 46 minutes already there, 90 degrees come to more than 90.
    QTest::newRow("latitude with its minutes") << "NxSpinEdit1"
                                               << "90"
                                               << "56"
                                               << "lat" << 56 << "from 0 to 90";
    QTest::newRow("zone beyond +14") << "NxSpinEdit3"
                                     << "15"
                                     << "1"
                                     << "" << 0 << "from -12 to +14";
    QTest::newRow("zone beyond -12") << "NxSpinEdit3"
                                     << "-12.5"
                                     << "-12"
                                     << "" << 0 << "from -12 to +14";
  }

  void outOfRangeValuesAreRefused() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QFETCH(int, stored);
    QFETCH(QString, message);
    test::WindowFixture f;
    f.show();
    auto *edit = f.find<NumberEdit>(qPrintable(field));
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), shown);
    if (!key.isEmpty())
      QCOMPARE(f.siteSettings->readInt(key.toStdString()), std::optional<int32_t>(stored));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY2(QString::fromStdString(f.messages.shown[0].text).contains(message), f.messages.shown[0].text.c_str());
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
  }

  // Values stored out of range (by hand, or by an older version that kept a
  // typed "-52") are replaced at start and written back, as the dish sizes are.
  void storedSiteOutOfRangeIsReplacedAtStart() {
    test::WindowFixture f;
    const std::pair<const char *, int> written[] = {{"lat", -52}, {"latm", 75}, {"n", 0},
                                                    {"lon", 200}, {"lonm", 5},  {"e", 3}};
    for (const auto &[name, value] : written)
      f.siteSettings->writeInt(name, value);
    f.show();
    const std::pair<const char *, QString> fields[] = {
        {"NxSpinEdit1", "52"}, {"NxSpinEdit2", "59"}, {"NxSpinEdit4", "180"}, {"NxSpinEdit5", "0"}};
    for (const auto &[name, text] : fields)
      QCOMPARE(f.find<NumberEdit>(name)->text(), text);
    QCOMPARE(f.find<QComboBox>("NxComboBox1")->currentText(), QString("S"));
    QCOMPARE(f.find<QComboBox>("NxComboBox2")->currentText(), QString("E"));
    const std::pair<const char *, int> rewritten[] = {{"lat", 52},  {"latm", 59}, {"n", 1},
                                                      {"lon", 180}, {"lonm", 0},  {"e", 0}};
    for (const auto &[name, value] : rewritten)
      QCOMPARE(f.siteSettings->readInt(name), std::optional<int32_t>(value));
    QVERIFY(f.messages.shown.empty());
  }

  // Ctrl+V anywhere on the tab and "Paste coordinates" read a pair from the
  // clipboard into the six fields, with one recalculation. 0.52 deg = 31.2',
  // 0.405 deg = 24.3', 0.8688 deg = 52.128', 0.2093 deg = 12.558'.
  void pastedCoordinatesFillTheFields_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("fields"); // degrees, minutes, hemisphere; twice
    const QStringList berlin = {"52", "31.2", "N", "13", "24.3", "E"};
    QTest::newRow("decimal pair") << "52.5200, 13.4050"
                                  << "NxSpinEdit2" << berlin;
    QTest::newRow("signed decimal") << "-33.8688 151.2093"
                                    << "NxSpinEdit1" << QStringList{"33", "52.128", "S", "151", "12.558", "E"};
    QTest::newRow("DMS with degree signs")
        << QString::fromUtf8("52\u00b0 31' 12.0\" N 13\u00b0 24' 18.0\" E") << "NxComboBox1" << berlin;
    QTest::newRow("DMS without degree signs") << "52 31' 12.0\" N 13 24' 18.0\" E"
                                              << "tab" << berlin;
    QTest::newRow("hemisphere first") << "N 52 31.200 E 013 24.300"
                                      << "NxSpinEdit5" << berlin;
    QTest::newRow("hemisphere after") << "52.52N 13.405E"
                                      << "entry" << berlin;
    QTest::newRow("south and west") << "-22.9068, -43.1729"
                                    << "button" << QStringList{"22", "54.408", "S", "43", "10.374", "W"};
  }

  void pastedCoordinatesFillTheFields() {
    QFETCH(QString, clipboard);
    QFETCH(QString, where);
    QFETCH(QStringList, fields);
    test::WindowFixture f;
    f.show();
    SiteTab *tab = f.window().siteTab();
    // Start from a site that makes every field change.
    f.find<QComboBox>("NxComboBox2")->setCurrentIndex(fields[5] == "W" ? 0 : 1);
    QGuiApplication::clipboard()->setText(clipboard);
    QSignalSpy recomputed(tab, &SiteTab::siteChanged);
    if (where == "entry") {
      QVERIFY(tab->actions().contains(tab->pasteCoordinatesAction()));
      tab->pasteCoordinatesAction()->trigger();
    } else if (where == "button") {
      f.find<QPushButton>("PasteButton")->click();
    } else {
      QWidget *target = where == "tab" ? static_cast<QWidget *>(tab) : f.find<QWidget>(qPrintable(where));
      f.window().pages()->setCurrentWidget(tab);
      target->setFocus();
      QTest::keySequence(target, QKeySequence::Paste);
    }
    const QStringList shown = {
        f.find<NumberEdit>("NxSpinEdit1")->text(),       f.find<NumberEdit>("NxSpinEdit2")->text(),
        f.find<QComboBox>("NxComboBox1")->currentText(), f.find<NumberEdit>("NxSpinEdit4")->text(),
        f.find<NumberEdit>("NxSpinEdit5")->text(),       f.find<QComboBox>("NxComboBox2")->currentText()};
    QCOMPARE(shown, fields);
    QCOMPARE(recomputed.count(), 1);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(fields[0].toInt()));
    QCOMPARE(f.siteSettings->readInt("lonm"), std::optional<int32_t>(qRound(fields[4].toDouble())));
    QCOMPARE(f.siteSettings->readInt("e"), std::optional<int32_t>(fields[5] == "W" ? 1 : 0));
  }

  void pastedTextThatIsNoPairIsRefused() {
    test::WindowFixture f;
    f.show();
    SiteTab *tab = f.window().siteTab();
    QGuiApplication::clipboard()->setText("Berlin, Germany");
    QSignalSpy recomputed(tab, &SiteTab::siteChanged);
    auto *lat = f.find<NumberEdit>("NxSpinEdit1");
    lat->setFocus();
    QTest::keySequence(lat, QKeySequence::Paste);
    QCOMPARE(lat->text(), QString("56"));
    QCOMPARE(recomputed.count(), 0);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    const QString text = QString::fromStdString(f.messages.shown[0].text);
    QVERIFY2(text.contains("\"Berlin, Germany\"") && text.contains("52.5200, 13.4050") &&
                 text.contains("N 52 31.200 E 013 24.300") && text.contains("52.52N 13.405E"),
             qPrintable(text));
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
    // Zones keep their quarter hours: India's +5:30 and Nepal's +5:45.
    zone->setValue(5.5);
    utc->setTime(QTime(4, 40, 0));
    QCOMPARE(local->time(), QTime(10, 10, 0));
    zone->setValue(5.75);
    QCOMPARE(local->time(), QTime(10, 25, 0));
    zone->setValue(3);
    const QTime before = local->time();
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    zone->setText("3.1"); // the nearest quarter hour stays 3: nothing changes
    QCOMPARE(local->time(), before);
    QCOMPARE(recomputed.count(), 0);
  }

  // At start the zone field takes the site's zone with its minutes, the UTC
  // field the computer's UTC clock, and local is UTC + zone at the site's
  // date, whatever the zone of the computer.
  void startUpTakesTheSitesZoneWhateverTheComputers() {
    // A laptop kept on UTC: Kathmandu picked, then a restart, gives the
    // same sunrise in Kathmandu's time, the zone named beside it.
    const ComputerZone utcClock("UTC");
    test::WindowFixture f;
    f.show();
    const int kathmandu = f.find<QComboBox>("NxComboBox3")->findText("Nepal  Kathmandu");
    QVERIFY(kathmandu >= 0);
    f.window().siteTab()->onCityChosen(kathmandu);
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit3")->text(), QString("5.75"));
    QCOMPARE(f.find<QLabel>("ZoneName")->text(), QString("Asia/Kathmandu UTC+05:45"));
    QCOMPARE(f.siteSettings->readText("zone"), std::optional<std::string>("Asia/Kathmandu"));
    f.window().siteTab()->onLocalTimeClicked();
    const QString sunrise = f.window().satellitesTab()->alignPanel()->labelText("Label8");
    // A stored zone name the tz database does not know gives way to the
    // zone in force at the site, and the settings are mended.
    f.siteSettings->writeText("zone", "Nowhere/Atlantis");
    f.restart();
    f.show();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit3")->text(), QString("5.75"));
    QCOMPARE(f.window().satellitesTab()->alignPanel()->labelText("Label8"), sunrise);
    QVERIFY(f.window().satellitesTab()->alignPanel()->labelText("LabelZone").contains("Asia/Kathmandu"));
    QCOMPARE(f.siteSettings->readText("zone"), std::optional<std::string>("Asia/Kathmandu"));
    const QTime utc = f.find<QTimeEdit>("NxTimeEdit2")->time();
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(), utc.addSecs(5 * 3600 + 45 * 60));
    const QDate date = f.find<QDateEdit>("NxDatePicker1")->date();
    QVERIFY(date == before.addSecs(20700).date() || date == before.addSecs(20700 - 5).date());
  }

  // Coordinates typed or pasted set the zone in force there; a zone typed
  // by hand holds until the site changes again; the instant stays, so the
  // date at the site follows the new zone.
  void theZoneFollowsTheSite() {
    const ComputerZone utcClock("UTC");
    test::WindowFixture f;
    f.show();
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2026, 12, 13));
    f.find<NumberEdit>("NxSpinEdit3")->setValue(0);
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(22, 29, 0));
    QCOMPARE(f.find<QLabel>("ZoneName")->text(), QString("UTC+00:00, set by hand"));
    QGuiApplication::clipboard()->setText("19.076, 72.8777"); // Mumbai
    f.window().siteTab()->pasteCoordinates();
    QCOMPARE(f.find<QLabel>("ZoneName")->text(), QString("Asia/Kolkata UTC+05:30"));
    QCOMPARE(f.find<QDateEdit>("NxDatePicker1")->date(), QDate(2026, 12, 14)); // already the 14th there
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(), QTime(3, 59, 0));
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit2")->time(), QTime(22, 29, 0));
    // Typed by hand: kept, and stored as set by hand.
    f.find<NumberEdit>("NxSpinEdit3")->setValue(4);
    QCOMPARE(f.siteSettings->readText("zone"), std::optional<std::string>(""));
    QCOMPARE(f.siteSettings->readInt("zoneminutes"), std::optional<int32_t>(240));
    // Adelaide typed by hand: its zone again.
    auto type = [&](const char *field, const char *text) {
      auto *edit = f.find<NumberEdit>(field);
      edit->selectAll();
      QTest::keyClicks(edit, text);
      QTest::keyClick(edit, Qt::Key_Return);
    };
    f.find<QComboBox>("NxComboBox1")->setCurrentIndex(1); // S
    type("NxSpinEdit1", "34");
    type("NxSpinEdit2", "56");
    type("NxSpinEdit4", "138");
    type("NxSpinEdit5", "36");
    QCOMPARE(f.find<QLabel>("ZoneName")->text(), QString("Australia/Adelaide UTC+10:30"));
  }

  // "Get local time": UTC from the computer's UTC clock, local = UTC + the
  // zone field, whatever zone the computer keeps.
  void getLocalTimeTakesUtcFromTheComputersUtcClock_data() {
    QTest::addColumn<QByteArray>("computerZone");
    QTest::addColumn<double>("zone");
    QTest::newRow("computer on UTC, zone 1") << QByteArray("UTC") << 1.0;
    QTest::newRow("computer on Kathmandu, zone -3.5") << QByteArray("Asia/Kathmandu") << -3.5;
  }

  void getLocalTimeTakesUtcFromTheComputersUtcClock() {
    QFETCH(QByteArray, computerZone);
    QFETCH(double, zone);
    const ComputerZone computer(computerZone.constData());
    test::WindowFixture f;
    f.show();
    f.find<NumberEdit>("NxSpinEdit3")->setValue(zone);
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(3, 0, 0));
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2001, 1, 1));
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    f.find<QPushButton>("Button3")->click();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    const QTime utc = f.find<QTimeEdit>("NxTimeEdit2")->time();
    QVERIFY2(secondsBetween(before.time(), utc) >= -1 && secondsBetween(utc, after.time()) >= -1,
             qPrintable(utc.toString()));
    const int offset = static_cast<int>(zone * 3600);
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(), utc.addSecs(offset));
    const QDate date = f.find<QDateEdit>("NxDatePicker1")->date();
    QVERIFY(date == before.addSecs(offset).date() || date == after.addSecs(offset).date());
    QCOMPARE(recomputed.count(), 1);
  }

  void autodetectReadsTheSiteFromALocalPage() {
    test::WindowFixture f;
    f.show();
    PageServer server("200 OK", kGeolocationPage);
    f.window().siteTab()->setGeolocationAddress(server.address());
    QSignalSpy status(f.window().siteTab(), &SiteTab::statusPanelText);
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    f.window().siteTab()->onAutodetectClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window().siteTab()->autodetectRunning(), 10000);
    QCOMPARE(recomputed.count(), 1); // three fields changed, one recalculation
    // The status bar: the download announced, its bytes counted, then done.
    QVERIFY(status.count() >= 3);
    QCOMPARE(status.first(), QVariantList({2, QString("Downloading html")}));
    bool counted = false;
    for (const QVariantList &event : status)
      counted =
          counted || (event[0].toInt() == 2 && QRegularExpression("^\\d+ b\\.$").match(event[1].toString()).hasMatch());
    QVERIFY(counted);
    QCOMPARE(f.window().statusPanel(2)->text(), QString("Done"));
    QCOMPARE(f.window().statusPanel(1)->text(), QString(" "));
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
      PageServer server("200 OK", "<html>\nno site here</html>");
      f.window().siteTab()->setGeolocationAddress(server.address());
      f.window().siteTab()->onAutodetectClicked();
      QTRY_VERIFY_WITH_TIMEOUT(!f.window().siteTab()->autodetectRunning(), 10000);
      QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("56"));
      QCOMPARE(f.siteSettings->readInt("lat"), std::optional<int32_t>(56));
      QVERIFY(f.messages.shown.empty());
      // The page is kept all the same, for a look at what the service said.
      QCOMPARE(test::readFile(f.program.path() / "temp.txt"), std::string("<html>\r\nno site here</html>\r\n"));
    }
    // A refused connection: the fields stay, the user is told.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    f.window().siteTab()->setGeolocationAddress(address);
    f.window().siteTab()->onAutodetectClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window().siteTab()->autodetectRunning(), 10000);
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("56"));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].caption, std::string("Error"));
    QVERIFY(!f.messages.shown[0].text.empty());
    QCOMPARE(f.window().statusPanel(2)->text(), QString("Failed"));
    // The message says it whole; the progress text beside it is gone.
    QCOMPARE(f.window().statusPanel(1)->text(), QString(" "));
  }

  // A GPS receiver behind gpsd comes first: the six fields and the zone of
  // the place, as a city pick sets them, in one recalculation.
  void autodetectTakesTheSiteFromGps() {
    if (!test::haveGpsfake())
      QSKIP("gpsfake is not installed (Debian package gpsd-clients, with gpsd)");
    test::WindowFixture f;
    f.show();
    // Sydney by a 2D fix: 33 deg 52.1 min S, 151 deg 12.6 min E (0.868333 and
    // 0.21 of a degree); on 15 January it keeps summer time, UTC+11.
    const test::FakeGps gps(f.program, test::nmeaLog("3352.1000,S", "15112.6000,E", "", true));
    QVERIFY(gps.running());
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2026, 1, 15));
    // A page server that must not be asked.
    PageServer server("200 OK", kGeolocationPage);
    f.window().siteTab()->setGeolocationAddress(server.address());
    f.window().siteTab()->setGpsd("127.0.0.1", gps.port(), 10000);
    QSignalSpy recomputed(f.window().siteTab(), &SiteTab::siteChanged);
    f.window().siteTab()->onAutodetectClicked();
    QTRY_COMPARE_WITH_TIMEOUT(recomputed.count(), 1, 15000);
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("33"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit2")->text(), QString("52.1"));
    QCOMPARE(f.find<QComboBox>("NxComboBox1")->currentText(), QString("S"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit4")->text(), QString("151"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit5")->text(), QString("12.6"));
    QCOMPARE(f.find<QComboBox>("NxComboBox2")->currentText(), QString("E"));
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit3")->text(), QString("11"));
    QCOMPARE(f.window().statusPanel(1)->text(), QString("Site from GPS (2D fix); time zone Australia/Sydney UTC+11:00"));
    QVERIFY(!std::filesystem::exists(f.program.path() / "temp.txt"));
    QVERIFY(f.messages.shown.empty());
  }

  // Without gpsd the page gives the site, and the status bar says why.
  void autodetectSaysWhyItTookTheInternetAddress() {
    test::WindowFixture f;
    f.show();
    PageServer server("200 OK", kGeolocationPage);
    f.window().siteTab()->setGeolocationAddress(server.address());
    const unsigned short nobody = test::freePort();
    f.window().siteTab()->setGpsd("127.0.0.1", nobody, 10000);
    f.window().siteTab()->onAutodetectClicked();
    QTRY_COMPARE_WITH_TIMEOUT(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("55"), 15000);
    QCOMPARE(f.window().statusPanel(1)->text(),
             QString("Site from the internet address; no GPS: no connection to gpsd at 127.0.0.1:%1: Connection "
                     "refused (is gpsd running?)")
                 .arg(nobody));
    QVERIFY(f.messages.shown.empty());
  }

  // Autodetection waits on a server that never answers: the button says it
  // is busy and takes no second press, the window stays live, and Esc or
  // closing the window ends the download at once, long before its own limit:
  // no message, no field changed, no page kept.
  void autodetectIsBusyUntilEscOrCloseEndsIt_data() {
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Esc") << false;
    QTest::newRow("close") << true;
  }
  void autodetectIsBusyUntilEscOrCloseEndsIt() {
    QFETCH(bool, closeWindow);
    test::WindowFixture f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    QTcpServer silent; // takes the connection and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    SiteTab *site = f.window().siteTab();
    site->setHttpClient(makeHttpClient({60000, 1024 * 1024}));
    site->setGeolocationAddress("http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/");
    auto *button = f.find<QPushButton>("Button2");
    const QString idle = button->text();
    button->click();
    QVERIFY(site->autodetectRunning());
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QString("Detecting..."));
    site->onAutodetectClicked(); // a second press starts nothing
    QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 5000);
    if (closeWindow)
      f.window().close();
    else
      QTest::keyClick(f.window().windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!site->autodetectRunning(), 5000);
    QCOMPARE(button->text(), idle);
    QVERIFY(button->isEnabled());
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("56"));
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown[0].text.c_str());
    QVERIFY(!std::filesystem::exists(f.program.path() / "temp.txt"));
    QVERIFY(silent.nextPendingConnection() != nullptr);
    QVERIFY(!silent.hasPendingConnections()); // one request, the second press made none
  }

  // The kept page is saved as every file is: through a link into the file it
  // names, never over a named pipe in its place; the site is read either way.
  void autodetectKeepsThePageAsEveryFileIsSaved_data() {
    QTest::addColumn<bool>("pipe");
    QTest::newRow("link to a file") << false;
    QTest::newRow("named pipe") << true;
  }
  void autodetectKeepsThePageAsEveryFileIsSaved() {
    QFETCH(bool, pipe);
    test::WindowFixture f;
    f.show();
    const std::filesystem::path kept = f.program.path() / "temp.txt", linked = f.program.path() / "pages.txt";
    if (pipe)
      QCOMPARE(::mkfifo(kept.c_str(), 0644), 0);
    else {
      test::writeFile(linked, "an earlier page");
      std::filesystem::create_symlink("pages.txt", kept);
    }
    PageServer server("200 OK", kGeolocationPage);
    f.window().siteTab()->setGeolocationAddress(server.address());
    f.window().siteTab()->onAutodetectClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window().siteTab()->autodetectRunning(), 10000);
    QCOMPARE(f.find<NumberEdit>("NxSpinEdit1")->text(), QString("55"));
    QVERIFY(f.messages.shown.empty());
    if (pipe) {
      QVERIFY(std::filesystem::is_fifo(std::filesystem::symlink_status(kept)));
      // The panel cuts the text; its tip holds it whole.
      QCOMPARE(f.window().statusPanel(1)->text(), QString("temp.txt not kept: it is a named pipe, not a file"));
      QCOMPARE(f.window().statusPanel(1)->toolTip(), f.window().statusPanel(1)->text());
    } else {
      QVERIFY(std::filesystem::is_symlink(kept));
      QCOMPARE(QString::fromStdString(test::readFile(linked)), QString(kGeolocationPage).replace("\n", "\r\n"));
      QCOMPARE(f.window().statusPanel(1)->text(), QString(" "));
    }
  }

  void timeServerSetsTheFieldsAndSaysWhenTheClockStays() {
    // The computer keeps New York time; the site's zone is +3. The UTC
    // field comes from the answer alone.
    const ComputerZone newYork("America/New_York");
    test::WindowFixture f;
    f.show();
    RefusingClock clock;
    f.window().siteTab()->setSystemClock(&clock);
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    TimeResponder good(TimeResponder::Reply::Good);
    f.window().siteTab()->setTimeServer("127.0.0.1", good.port());
    f.window().siteTab()->onSntpTimeClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window().siteTab()->timeQueryRunning(), 10000);
    QCOMPARE(clock.asked, 1);
    QVERIFY(f.window().statusPanel(1)->text().contains("left unchanged"));
    // It holds until the clock fields are changed otherwise.
    f.find<NumberEdit>("NxSpinEdit3")->setValue(2);
    QCOMPARE(f.window().statusPanel(1)->text(), QString(" "));
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    // The answer, 22:30:00 UTC on 17 March, is 01:30:00 on 18 March at +3.
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit2")->time(), QTime(22, 30, 0));
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(), QTime(1, 30, 0));
    QCOMPARE(f.find<QDateEdit>("NxDatePicker1")->date(), QDate(2009, 3, 18));

    // No usable answer in time: the user is told, and the date, the time
    // fields and the computer's clock stay as they were.
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2011, 5, 6));
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(1, 2, 3));
    for (auto reply : {TimeResponder::Reply::Garbage, TimeResponder::Reply::None, TimeResponder::Reply::Late}) {
      TimeResponder bad(reply);
      f.window().siteTab()->setTimeServer("127.0.0.1", bad.port());
      f.window().statusPanel(1)->clear();
      f.window().siteTab()->onSntpTimeClicked();
      QTRY_VERIFY_WITH_TIMEOUT(!f.window().siteTab()->timeQueryRunning(), 10000);
      QCOMPARE(f.find<QDateEdit>("NxDatePicker1")->date(), QDate(2011, 5, 6));
      QCOMPARE(f.find<QTimeEdit>("NxTimeEdit2")->time(), QTime(1, 2, 3));
      QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(), QTime(4, 2, 3));
      QCOMPARE(clock.asked, 1);
      QVERIFY2(f.window().statusPanel(1)->text().startsWith("No time from 127.0.0.1: "),
               qPrintable(f.window().statusPanel(1)->text()));
    }
    // Too long for its panel: drawn cut with "…", whole in the tooltip (the
    // text before: "... the time serve", clipped).
    auto *panel = static_cast<StatusPanel *>(f.window().statusPanel(1));
    const QString failure = panel->text();
    QCOMPARE(panel->toolTip(), failure);
    QVERIFY2(panel->fontMetrics().horizontalAdvance(failure) > panel->contentsRect().width(), qPrintable(failure));
    QVERIFY2(panel->shownText().endsWith(QChar(0x2026)), qPrintable(panel->shownText()));
    QVERIFY(panel->fontMetrics().horizontalAdvance(panel->shownText()) <= panel->contentsRect().width());
    QVERIFY(failure.startsWith(panel->shownText().chopped(1)));
    // Until the time is taken otherwise: then it no longer holds.
    f.find<QPushButton>("Button3")->click();
    QCOMPARE(panel->text(), QString(" "));
    QCOMPARE(panel->toolTip(), QString());
  }

  // The command line gives the same numbers as the window for the same inputs.
  void commandLineMatchesTheWindow() {
    test::WindowFixture f;
    f.show();
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2009, 3, 17));
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    f.find<QTimeEdit>("NxTimeEdit2")->setTime(QTime(9, 43, 30));
    QCOMPARE(f.find<QTimeEdit>("NxTimeEdit1")->time(), QTime(12, 43, 30));
    const QStringList site = {"--lat",      "56:46N", "--lon",    "37:08E", "--date",
                              "2009-03-17", "--time", "12:43:30", "--zone", "3"};

    const QStringList lines = runKorvane(f, QStringList{"angles"} + site);
    QCOMPARE(lines.size(), 181);
    QSet<int> rows;
    for (int i = 1; i < lines.size(); ++i) {
      // row,name,position,code,azimuth,elevation,rotation,sun_at,declination,
      // magnetic_azimuth; names may be quoted, so the cells are read from the end.
      const QStringList fields = lines[i].split(',');
      const int id = fields[0].toInt();
      rows.insert(id);
      QCOMPARE(fields[fields.size() - 6], cell(f, id, kAzimuthCell));
      QCOMPARE(fields[fields.size() - 5], cell(f, id, kElevationCell));
      QCOMPARE(fields[fields.size() - 4], cell(f, id, kRotationCell));
      QCOMPARE(fields[fields.size() - 3], cell(f, id, kSunTimeCell));
    }
    QCOMPARE(rows.size(), 180);

    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    const QStringList sun = runKorvane(f, QStringList{"sun"} + site);
    QCOMPARE(sunValue(sun, "azimuth"), panel->labelText("Label17"));
    QVERIFY2(sameMoment(panel->labelText("Label8"), sunValue(sun, "sunrise")), qPrintable(sun.join('\n')));
    QVERIFY2(sameMoment(panel->labelText("Label11"), sunValue(sun, "sunset")), qPrintable(sun.join('\n')));
    QVERIFY(sameAzimuth(panel->labelText("Label7"), sunValue(sun, "azimuth_at_sunrise")));
    QVERIFY(sameAzimuth(panel->labelText("Label10"), sunValue(sun, "azimuth_at_sunset")));
  }

  // Sunrise and sunset follow the zone field, never the computer's zone: on
  // a date when the computer's zone kept summer time they are not an hour off.
  void sunTimesFollowTheZoneFieldAcrossSummerTime() {
    // Moscow today keeps UTC+3 all year; in June 2009 it kept summer time, UTC+4.
    const ComputerZone moscow("Europe/Moscow");
    test::WindowFixture f;
    f.show();
    f.find<NumberEdit>("NxSpinEdit3")->setValue(3);
    f.find<QDateEdit>("NxDatePicker1")->setDate(QDate(2009, 6, 17));
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    const QStringList sun = runKorvane(
        f, {"sun", "--lat", "56:46N", "--lon", "37:08E", "--date", "2009-06-17", "--time", "12:00:00", "--zone", "3"});
    QVERIFY2(sameMoment(panel->labelText("Label8"), sunValue(sun, "sunrise")), qPrintable(panel->labelText("Label8")));
    QVERIFY2(sameMoment(panel->labelText("Label11"), sunValue(sun, "sunset")), qPrintable(panel->labelText("Label11")));
  }

  // Where the sun neither rises nor sets, the labels say which way in place
  // of the times and the compass shows the sun's present direction alone.
  void polarSiteHasNoSunriseOrSunset_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shown");
    QTest::newRow("polar day") << QDate(2009, 6, 21) << "polar day";
    QTest::newRow("polar night") << QDate(2009, 12, 21) << "polar night";
  }

  void polarSiteHasNoSunriseOrSunset() {
    QFETCH(QDate, date);
    QFETCH(QString, shown);
    test::WindowFixture f;
    f.show();
    AlignDishPanel *panel = f.window().satellitesTab()->alignPanel();
    // At the default site the sunrise and sunset directions are drawn.
    auto azimuthIn = [&](const char *label) {
      return panel->labelText(label).remove(QString::fromUtf8(kDegreeSuffix)).toDouble();
    };
    QVERIFY(drawnNear(yellowDirections(panel->compass()), azimuthIn("Label7")));
    QVERIFY(drawnNear(yellowDirections(panel->compass()), azimuthIn("Label10")));
    f.find<NumberEdit>("NxSpinEdit1")->setValue(78); // Svalbard
    f.find<QDateEdit>("NxDatePicker1")->setDate(date);
    QCOMPARE(panel->labelText("Label8"), shown);
    QCOMPARE(panel->labelText("Label11"), shown);
    QCOMPARE(panel->labelText("Label7"), QString()); // no azimuth for either
    QCOMPARE(panel->labelText("Label10"), QString());
    // Every yellow pixel lies on the line of the present sun.
    const QSet<int> directions = yellowDirections(panel->compass());
    const double now = panel->labelText("Label17").toDouble();
    QVERIFY(drawnNear(directions, now));
    for (int d : directions)
      QVERIFY2(drawnNear({d}, now), qPrintable(QString::number(d)));
  }
};

QTEST_MAIN(SiteTabTest)
#include "test_site_tab.moc"
