#pragma once
// The Site tab: latitude and longitude with their hemispheres, the city list,
// autodetection and a pasted pair of coordinates; the date, the local time,
// UTC and the time zone.

#include "app/app_context.h"
#include "common/sntp.h"
#include "platform/gpsd_client.h"
#include "sun/city_table.h"
#include "sun/site_location.h"
#include "sun/zone_table.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class QAction;
class QComboBox;
class QDateEdit;
class QPushButton;
class QShortcut;
class QTimeEdit;

namespace korvane {

class CityBox;
class HttpClient;
struct HttpResult;
class NumberEdit;
class SettingsStore;
class SystemClock;

class SiteTab : public QWidget {
  Q_OBJECT
public:
  explicit SiteTab(AppContext &context, QWidget *parent = nullptr);
  ~SiteTab() override;

  NumberEdit *latitudeDegrees() const { return latitudeDegreesEdit_; }
  NumberEdit *latitudeMinutes() const { return latitudeMinutesEdit_; }
  NumberEdit *longitudeDegrees() const { return longitudeDegreesEdit_; }
  NumberEdit *longitudeMinutes() const { return longitudeMinutesEdit_; }
  QComboBox *latitudeHemisphere() const { return latitudeHemisphereList_; }
  QComboBox *longitudeHemisphere() const { return longitudeHemisphereList_; }
  QTimeEdit *localTime() const { return localTimeEdit_; }
  QAction *pasteCoordinatesAction() const { return pasteAction_; }

  // The site fields as typed.
  SiteFields siteFields() const;
  // The date field's day, the local time of day, the zone field's value.
  DateTime date() const;
  double localTimeOfDay() const;
  long double zoneField() const;
  // The date field's text, as the report writes it.
  QString dateText() const;
  // The local-time field's text, as the pictures write it.
  QString localTimeText() const;

  // Creation: reads the city table from the program folder and sorts it.
  void readCityTable();
  // Start-up: the six site values from the settings, a missing one written
  // with its field's design value and one the fields would refuse replaced
  // (and written back), then shown.
  void restoreSite(SettingsStore &store);
  // Start-up: the city list from the table read, and the date, zone and
  // clock fields from the computer's clock: the system zone with its minutes,
  // UTC from the computer's UTC clock, local = UTC + zone and the date at the
  // site.
  void loadCityList();
  void setClockFromComputer();

  // Where autodetection and the time server are reached, and the computer's
  // clock (tests point them at local stand-ins).
  void setGeolocationAddress(std::string address) { geolocationAddress_ = std::move(address); }
  void setTimeServer(std::string host, unsigned short port) {
    timeServer_ = std::move(host);
    timePort_ = port;
  }
  void setSystemClock(SystemClock *clock) { clock_ = clock; }
  // Where Autodetect asks gpsd first, and how long it waits for a fix; an
  // empty host asks no gpsd.
  void setGpsd(std::string host, unsigned short port, int waitMs) {
    gpsdHost_ = std::move(host);
    gpsdPort_ = port;
    gpsdWaitMs_ = waitMs;
  }
  void setHttpClient(std::unique_ptr<HttpClient> client);
  // Autodetection is downloading its page; the time server is being asked.
  bool autodetectRunning() const;
  bool timeQueryRunning() const { return askingTime_; }
  // The window closes: a download under way ends, and neither it nor the
  // time server's answer changes anything any more.
  void shutDown();

  // Handlers, by the names of their controls.
  void onCityChosen(int index);
  void onAutodetectClicked();
  void onLocalTimeClicked();
  void onSntpTimeClicked();
  // Ctrl+V and "Paste coordinates": the site from a pair on the clipboard.
  void pasteCoordinates();

signals:
  // A site field changed (and was stored), or the date or local time changed:
  // everything must be recomputed.
  void siteChanged();
  // A message for a panel of the status bar.
  void statusPanelText(int panel, const QString &text);

private:
  void store(const char *name, int value);
  // Sets the six fields in their order, each storing itself.
  void applySite(const SiteFields &f);
  // A site field was edited: a negative degree value turns the hemisphere,
  // a value out of range is refused and the field shows its last good value.
  void siteFieldEdited(NumberEdit *field, const char *name);
  void zoneFieldEdited();
  void refuse(NumberEdit *field, double lastGood, const QString &message);
  // Everything recomputes now, or once at the end of the change under way.
  void requestRecalculation();
  template <typename Change> void inOneChange(Change &&change);
  // The date and the clock fields for a UTC instant: the site's date, UTC,
  // and local = UTC + zone.
  void showSiteClock(DateTime utc);
  // The zone of a city of the table on the date field's day, from the tz
  // database; nothing when its lists cannot be read.
  std::optional<double> cityZone(const TCityEntry &row);
  // The same for a place in a country named as the city table names it (any
  // country when empty): the zone's hours and its name.
  std::optional<std::pair<double, QString>> placeZone(const std::string &country, double latitudeNorth,
                                                      double longitudeEast);
  // Autodetect's first try, on a thread of the pool: the site and zone from a
  // GPS fix; without one, the reason is kept and the page is asked.
  void askGps();
  void gpsAnswered();
  // Autodetect's second try: the page of the internet address.
  void askGeolocationPage();
  // Autodetect is over: the button is ready again.
  void endAutodetect();
  void UtcOrZoneChange();
  double zone() const;
  // Clears the status text of the last "Get SNTP Time", if it is still shown.
  void clearTimeServerNotice();
  // The end of autodetection's download, and the time server's answer.
  void autodetectPage(const HttpResult &page);
  void timeServerAnswered();

  AppContext &context_;
  NumberEdit *latitudeDegreesEdit_ = nullptr;
  NumberEdit *latitudeMinutesEdit_ = nullptr;
  NumberEdit *longitudeDegreesEdit_ = nullptr;
  NumberEdit *longitudeMinutesEdit_ = nullptr;
  QComboBox *latitudeHemisphereList_ = nullptr;
  QComboBox *longitudeHemisphereList_ = nullptr;
  CityBox *cityBox_ = nullptr;
  QPushButton *autodetectButton_ = nullptr;
  QDateEdit *dateEdit_ = nullptr;
  QTimeEdit *localTimeEdit_ = nullptr; // local
  QTimeEdit *utcTimeEdit_ = nullptr;   // UTC
  NumberEdit *zoneEdit_ = nullptr;     // zone
  QPushButton *localTimeButton_ = nullptr;
  QPushButton *sntpTimeButton_ = nullptr;
  QAction *pasteAction_ = nullptr;

  std::vector<TCityEntry> cities_;
  std::string cityTableProblem_;
  std::string geolocationAddress_;
  std::string timeServer_;
  unsigned short timePort_ = 123;
  SystemClock *clock_ = nullptr;
  std::string gpsdHost_;
  unsigned short gpsdPort_ = 0;
  int gpsdWaitMs_ = 10000;
  bool autodetecting_ = false; // Autodetect waits for gpsd
  QString noGps_;              // why gpsd gave no site (empty: no gpsd asked)
  QFutureWatcher<GpsdAnswer> gpsQuery_;
  std::shared_ptr<std::atomic<bool>> gpsCancel_;
  bool timeServerNotice_ = false; // the status bar shows what the time server said
  std::unique_ptr<HttpClient> http_;
  QPointer<QShortcut> autodetectEscape_; // Esc while autodetection downloads
  QFutureWatcher<SntpAnswer> timeQuery_;
  bool askingTime_ = false; // from the request until its answer is shown
  bool shutDown_ = false;
  // The zone in force and the zone field's last accepted value.
  double lastZone_ = 0;
  double lastZoneField_ = 0;
  // Each site field's last accepted value, restored when one is refused.
  double lastLatitudeDegrees_, lastLatitudeMinutes_, lastLongitudeDegrees_, lastLongitudeMinutes_;
  // While above 0, a change of several fields is under way: the fields take
  // values already checked, and one recalculation follows at its end.
  int changeDepth_ = 0;
  bool recalculationPending_ = false;
  // The tz database's lists, read at the first city pick.
  bool zoneTablesRead_ = false;
  std::optional<ZoneTables> zoneTables_;
};

} // namespace korvane
