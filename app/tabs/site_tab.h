#pragma once
// The Site tab: latitude and longitude with their hemispheres, the city list,
// autodetection and a pasted pair of coordinates; the date, the local time,
// UTC and the time zone. A view of the session: what the user asks for goes
// to the session, and the fields show what the session holds.

#include "app/app_context.h"
#include "common/sntp.h"
#include "platform/gpsd_client.h"
#include "sun/city_table.h"
#include "sun/site_location.h"
#include "session/session.h"
#include "sun/site_zone.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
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
  SiteTab(AppContext &context, Session &session, QWidget *parent = nullptr);
  ~SiteTab() override;

  NumberEdit *latitudeDegrees() const { return latitudeDegreesEdit_; }
  NumberEdit *latitudeMinutes() const { return latitudeMinutesEdit_; }
  NumberEdit *longitudeDegrees() const { return longitudeDegreesEdit_; }
  NumberEdit *longitudeMinutes() const { return longitudeMinutesEdit_; }
  QComboBox *latitudeHemisphere() const { return latitudeHemisphereList_; }
  QComboBox *longitudeHemisphere() const { return longitudeHemisphereList_; }
  QTimeEdit *localTime() const { return localTimeEdit_; }
  QAction *pasteCoordinatesAction() const { return pasteAction_; }

  // What the fields show, from the session: the site, the date's day, the
  // local time of day, the zone field's value.
  const SiteFields &siteFields() const { return session_.siteFields(); }
  DateTime date() const { return session_.clock().date; }
  double localTimeOfDay() const { return session_.clock().localTimeOfDay; }
  long double zoneField() const { return session_.clock().zoneField; }
  // The zone the clock fields are in, kept with the site, and how it is named
  // beside clock times: "Asia/Kolkata UTC+05:30", "UTC+05:30" for one set by
  // hand.
  const SiteZone &siteZone() const { return session_.zone(); }
  QString zoneText() const { return QString::fromStdString(session_.zoneText()); }

  // Creation: reads the city table from the program folder and sorts it.
  void readCityTable();
  // Start-up: the six site values from the settings, a missing one written
  // with its field's design value and one the fields would refuse replaced
  // (and written back), given to the session with the zone kept with them
  // (or, where the settings keep none, the zone in force at the site). From
  // then on the tab stores the session's site and zone at every change.
  void restoreSite(SettingsStore &store);
  // Start-up: the city list from the table read, and the date, zone and
  // clock fields from the computer's clock: the site's zone with its minutes
  // on that day, UTC from the computer's UTC clock, local = UTC + zone and the
  // date at the site.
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
  // The session's site, zone or moment changed (and the site was stored):
  // the fields show it.
  void siteChanged();
  // A message for a panel of the status bar.
  void statusPanelText(int panel, const QString &text);

private:
  // The fields show what the session holds; the site and its zone are
  // stored once restored.
  void showSession();
  // The zone's name and offset beside the zone field.
  void showZoneName();
  // A user's edit of a site field or hemisphere: the site moves in the
  // session (its zone follows), with one recalculation.
  void moveSite(const SiteFields &site);
  // Whether a typed site value may apply after a pause: within its range.
  bool siteValueAcceptable(NumberEdit *field, double value) const;
  // A site field was edited: a negative degree value turns the hemisphere,
  // a value out of range is refused and the field shows its last good value.
  void siteFieldEdited(NumberEdit *field);
  // The session's value of a site field.
  double sessionValue(const NumberEdit *field) const;
  void zoneFieldEdited();
  void refuse(NumberEdit *field, double lastGood, const QString &message);
  // Autodetect's first try, on a thread of the pool: the site and zone from a
  // GPS fix; without one, the reason is kept and the page is asked.
  void askGps();
  void gpsAnswered();
  // Autodetect's second try: the page of the internet address.
  void askGeolocationPage();
  // Autodetect is over: the button is ready again.
  void endAutodetect();
  // Clears the status text of the last "Get SNTP Time", if it is still shown.
  void clearTimeServerNotice();
  // The end of autodetection's download, and the time server's answer.
  void autodetectPage(const HttpResult &page);
  void timeServerAnswered();

  AppContext &context_;
  Session &session_;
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
  QLabel *zoneNameLabel_ = nullptr;    // the zone's name and offset
  QPushButton *localTimeButton_ = nullptr;
  QPushButton *sntpTimeButton_ = nullptr;
  QAction *pasteAction_ = nullptr;

  std::vector<CityEntry> cities_;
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
  // The fields are being set from the session: their change signals are
  // not edits.
  bool showing_ = false;
  // The site has been restored: from then on it is stored at every change.
  bool restored_ = false;
};

} // namespace korvane
