/*
 * Builds a Qt tab that edits a site (latitude, longitude, hemispheres, city) and a clock (date,
 * local time, UTC, zone) as a view onto a shared Session. User edits go to the session through
 * calls such as moveSite, setZoneByHand and setUtcTimeOfDay. The session's changed signal brings
 * control back to showSession, which writes only the differing values into the widgets while
 * showing_ is set, so their change signals are not taken as edits. Autodetect runs as a chain: a
 * gpsd fix on a pool thread, then, without one, an HTTP geolocation page; Esc or shutDown cancels
 * either step. The SNTP button asks a time server in the background. readCityTable must run before
 * loadCityList, and nothing is stored until restoreSite has run.
 */
#include "app/tabs/site_tab.h"

#include "common/settings_table.h"
#include "app/widgets/city_box.h"
#include "app/widgets/number_edit.h"
#include "common/safe_file.h"
#include "platform/gpsd_client.h"
#include "platform/http_client.h"
#include "platform/settings_store.h"
#include "platform/stored_settings.h"
#include "platform/sntp_client.h"
#include "platform/time_zones.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/geolocation.h"
#include "sun/pasted_coordinates.h"
#include "sun/site_entry.h"
#include "sun/system_zone.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace korvane {
namespace {

// The display format shared by the local and UTC time edits: a 24-hour clock to the second, the
// same precision toQTime and fromQTime carry.
const char *kTimeFormat = "HH:mm:ss";

// Splits a session time-of-day value into civil hour, minute and second; any fraction of a second
// is lost, so a round trip through fromQTime keeps whole seconds only.
QTime toQTime(double timeOfDayValue) {
  const CivilDateTime c = civilDateTime(timeOfDay(timeOfDayValue));
  return QTime(c.time.hour, c.time.minute, c.time.second);
}

double fromQTime(const QTime &t) { return timeValue(t.hour(), t.minute(), t.second()); }

} // namespace

// Builds the two group boxes, fixes the tab order and wires every control to the session. The date
// and time edits start at fixed values until showSession sets them from the session.
SiteTab::SiteTab(AppContext &context, Session &session, QWidget *parent)
    : QWidget(parent), context_(context), session_(session), geolocationAddress_(GeolocationAddress),
      timeServer_(kTimeServer), clock_(&systemClock()), gpsdHost_(kGpsdHost), gpsdPort_(kGpsdPort) {
  setObjectName("AdvTabSheet3");
  auto *outer = new QVBoxLayout(this);

  auto *site = new QGroupBox(tr("Site"), this);
  auto *grid = new QGridLayout(site);
  // Each site field starts at the default that the settings table gives for its key.
  latitudeDegreesEdit_ = new NumberEdit("NxSpinEdit1", settingDefault("lat"), site);
  latitudeMinutesEdit_ = new NumberEdit("NxSpinEdit2", settingDefault("latm"), site);
  longitudeDegreesEdit_ = new NumberEdit("NxSpinEdit4", settingDefault("lon"), site);
  longitudeMinutesEdit_ = new NumberEdit("NxSpinEdit5", settingDefault("lonm"), site);
  latitudeHemisphereList_ = new QComboBox(site);
  latitudeHemisphereList_->setObjectName("NxComboBox1");
  latitudeHemisphereList_->addItems({tr("N", "latitude: north"), tr("S", "latitude: south")});
  longitudeHemisphereList_ = new QComboBox(site);
  longitudeHemisphereList_->setObjectName("NxComboBox2");
  longitudeHemisphereList_->addItems({tr("E", "longitude: east"), tr("W", "longitude: west")});
  for (auto *edit : {latitudeDegreesEdit_, latitudeMinutesEdit_, longitudeDegreesEdit_, longitudeMinutesEdit_})
    edit->setMaximumWidth(70);
  grid->addWidget(new QLabel(tr("Latitude:"), site), 0, 0);
  grid->addWidget(latitudeDegreesEdit_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("\u00b0"), site), 0, 2);
  grid->addWidget(latitudeMinutesEdit_, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("'"), site), 0, 4);
  grid->addWidget(latitudeHemisphereList_, 0, 5);
  grid->addWidget(new QLabel(tr("Longitude:"), site), 1, 0);
  grid->addWidget(longitudeDegreesEdit_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("\u00b0"), site), 1, 2);
  grid->addWidget(longitudeMinutesEdit_, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("'"), site), 1, 4);
  grid->addWidget(longitudeHemisphereList_, 1, 5);
  cityBox_ = new CityBox(site);
  cityBox_->setObjectName("NxComboBox3");
  cityBox_->setToolTip(tr("Type part of a city's name or its country, then pick the city from the list"));
  cityBox_->setMinimumWidth(320);
  cityBox_->setMaxVisibleItems(20);
  grid->addWidget(new QLabel(tr("City:"), site), 2, 0);
  grid->addWidget(cityBox_, 2, 1, 1, 6);
  autodetectButton_ = new QPushButton(tr("Autodetect"), site);
  autodetectButton_->setObjectName("Button2");
  autodetectButton_->setToolTip(
      tr("Take the site from a GPS receiver (through gpsd), or else from this computer's internet address"));
  grid->addWidget(autodetectButton_, 3, 1, 1, 3);
  // A pair of coordinates from a map or a GPS receiver: Ctrl+V anywhere on
  // the tab (the number fields pass the key on), the tab's context menu, or
  // the button.
  pasteAction_ = new QAction(tr("Paste coordinates"), this);
  pasteAction_->setObjectName("PasteCoordinates");
  pasteAction_->setShortcut(QKeySequence::Paste);
  // With this context, Ctrl+V fires while focus is on the tab or any child of it;
  // ActionsContextMenu puts the added action into the tab's right-click menu.
  pasteAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(pasteAction_);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto *pasteButton = new QPushButton(tr("Paste coordinates"), site);
  pasteButton->setObjectName("PasteButton");
  pasteButton->setToolTip(tr("Take the site from a latitude and longitude copied from a map (Ctrl+V)"));
  grid->addWidget(pasteButton, 3, 4, 1, 3);
  // The button only triggers the action, so Ctrl+V, the menu and the button all reach
  // pasteCoordinates through one path.
  connect(pasteButton, &QPushButton::clicked, pasteAction_, &QAction::trigger);
  connect(pasteAction_, &QAction::triggered, this, &SiteTab::pasteCoordinates);
  // The empty column 7 takes the extra width, so the fields keep their size at the left.
  grid->setColumnStretch(7, 1);
  outer->addWidget(site);

  auto *time = new QGroupBox(tr("Date and time"), this);
  auto *tgrid = new QGridLayout(time);
  dateEdit_ = new QDateEdit(QDate(2009, 3, 17), time);
  dateEdit_->setObjectName("NxDatePicker1");
  dateEdit_->setCalendarPopup(true);
  dateEdit_->setDisplayFormat("dd.MM.yyyy");
  localTimeEdit_ = new QTimeEdit(QTime(12, 43, 30), time);
  localTimeEdit_->setObjectName("NxTimeEdit1");
  utcTimeEdit_ = new QTimeEdit(QTime(12, 43, 30), time);
  utcTimeEdit_->setObjectName("NxTimeEdit2");
  // With no buttons and with wrapping, stepping a section past its end rolls it over (59 to 00)
  // instead of stopping.
  for (QTimeEdit *t : {localTimeEdit_, utcTimeEdit_}) {
    t->setDisplayFormat(kTimeFormat);
    t->setButtonSymbols(QAbstractSpinBox::NoButtons);
    t->setWrapping(true);
  }
  zoneEdit_ = new NumberEdit("NxSpinEdit3", 0, time);
  zoneEdit_->setMaximumWidth(70);
  localTimeButton_ = new QPushButton(tr("Get local time"), time);
  localTimeButton_->setObjectName("Button3");
  sntpTimeButton_ = new QPushButton(tr("Get SNTP Time"), time);
  sntpTimeButton_->setObjectName("Button5");
  tgrid->addWidget(new QLabel(tr("Date:"), time), 0, 0);
  tgrid->addWidget(dateEdit_, 0, 1);
  tgrid->addWidget(new QLabel(tr("Local Time:"), time), 1, 0);
  tgrid->addWidget(localTimeEdit_, 1, 1);
  tgrid->addWidget(new QLabel(tr("UTC:"), time), 2, 0);
  tgrid->addWidget(utcTimeEdit_, 2, 1);
  tgrid->addWidget(new QLabel(tr("TimeZone:"), time), 3, 0);
  tgrid->addWidget(zoneEdit_, 3, 1);
  zoneNameLabel_ = new QLabel(time);
  zoneNameLabel_->setObjectName("ZoneName");
  zoneNameLabel_->setToolTip(tr("The time zone in force at the site; it follows the site until you type another"));
  tgrid->addWidget(zoneNameLabel_, 3, 2);
  tgrid->addWidget(localTimeButton_, 4, 0);
  tgrid->addWidget(sntpTimeButton_, 4, 1);
  tgrid->setColumnStretch(3, 1);
  outer->addWidget(time);
  outer->addStretch();

  // Tab goes through the fields as they are read: each row from left to
  // right, the rows from the top.
  QWidget *readingOrder[] = {latitudeDegreesEdit_,
                             latitudeMinutesEdit_,
                             latitudeHemisphereList_,
                             longitudeDegreesEdit_,
                             longitudeMinutesEdit_,
                             longitudeHemisphereList_,
                             cityBox_,
                             autodetectButton_,
                             pasteButton,
                             dateEdit_,
                             localTimeEdit_,
                             utcTimeEdit_,
                             zoneEdit_,
                             localTimeButton_,
                             sntpTimeButton_};
  // Chains each neighbouring pair of widgets; the 15 widgets give 14 setTabOrder calls.
  for (std::size_t i = 1; i < std::size(readingOrder); ++i)
    setTabOrder(readingOrder[i - 1], readingOrder[i]);

  // A typed value applies when it is complete (Enter, leaving the field, or
  // a pause with a value in range), never a prefix on the way; then the site
  // moves in the session.
  for (NumberEdit *field : {latitudeDegreesEdit_, latitudeMinutesEdit_, longitudeDegreesEdit_, longitudeMinutesEdit_}) {
    // The check runs against the session's value of the other field in the pair, not against that
    // field's text, which may still be half typed.
    field->setAppliesWhenComplete([this, field](double v) { return siteValueAcceptable(field, v); });
    connect(field, &NumberEdit::valueChanged, this, [this, field] { siteFieldEdited(field); });
  }
  // Index 1 is S. The session's fields are copied, one flag changes, and moveSite drops the change
  // while showSession is setting the selector.
  connect(latitudeHemisphereList_, &QComboBox::currentIndexChanged, this, [this](int index) {
    SiteFields f = session_.siteFields();
    f.south = index == 1;
    moveSite(f);
  });
  connect(longitudeHemisphereList_, &QComboBox::currentIndexChanged, this, [this](int index) {
    SiteFields f = session_.siteFields();
    f.west = index == 1;
    moveSite(f);
  });
  connect(cityBox_, &CityBox::cityChosen, this, &SiteTab::onCityChosen);
  connect(autodetectButton_, &QPushButton::clicked, this, &SiteTab::onAutodetectClicked);

  // The clock chain, kept by the session: UTC or zone rewrite the local
  // time; the date and the local time change only themselves.
  connect(utcTimeEdit_, &QTimeEdit::timeChanged, this, [this](const QTime &t) {
    // Without the showing_ guard, showSession's own setTime would be sent back to the session as a
    // user edit.
    if (!showing_)
      session_.setUtcTimeOfDay(fromQTime(t));
  });
  connect(zoneEdit_, &NumberEdit::valueChanged, this, &SiteTab::zoneFieldEdited);
  connect(localTimeEdit_, &QTimeEdit::timeChanged, this, [this](const QTime &t) {
    if (!showing_)
      session_.setLocalTimeOfDay(fromQTime(t));
  });
  connect(dateEdit_, &QDateEdit::dateChanged, this, [this](const QDate &d) {
    if (!showing_)
      session_.setDate(DateTime::fromCivil(d.year(), d.month(), d.day()));
  });
  // This is the only route by which the fields take new values from the session.
  connect(&session_, &Session::changed, this, &SiteTab::showSession);
  connect(localTimeButton_, &QPushButton::clicked, this, &SiteTab::onLocalTimeClicked);
  connect(sntpTimeButton_, &QPushButton::clicked, this, &SiteTab::onSntpTimeClicked);
  connect(&timeQuery_, &QFutureWatcher<SntpAnswer>::finished, this, &SiteTab::timeServerAnswered);
  connect(&gpsQuery_, &QFutureWatcher<GpsdAnswer>::finished, this, &SiteTab::gpsAnswered);

  // What the time server said holds until the clock fields change otherwise
  // (or another text takes its panel): then it is cleared.
  connect(this, &SiteTab::statusPanelText, this, [this](int panel) {
    // Any text on panel 1, including the time server's own message, clears the flag. This is why
    // the flag is set only after that message is emitted.
    if (panel == 1)
      timeServerNotice_ = false;
  });
  // These fire on programmatic changes too, since they are not guarded by showing_.
  connect(dateEdit_, &QDateEdit::dateChanged, this, &SiteTab::clearTimeServerNotice);
  connect(localTimeEdit_, &QTimeEdit::timeChanged, this, &SiteTab::clearTimeServerNotice);
  connect(utcTimeEdit_, &QTimeEdit::timeChanged, this, &SiteTab::clearTimeServerNotice);
  connect(zoneEdit_, &NumberEdit::valueChanged, this, &SiteTab::clearTimeServerNotice);
}

// The emitted blank text goes through the panel-1 listener, which clears the flag, so a second
// call emits nothing.
void SiteTab::clearTimeServerNotice() {
  if (timeServerNotice_)
    emit statusPanelText(1, " ");
}

// Stops pending answers reaching the tab while it is being destroyed.
SiteTab::~SiteTab() { shutDown(); }

void SiteTab::setHttpClient(std::unique_ptr<HttpClient> client) { http_ = std::move(client); }

// True while gpsd is awaited (autodetecting_) or while the geolocation page is being downloaded.
bool SiteTab::autodetectRunning() const { return autodetecting_ || (http_ && http_->busy()); }

void SiteTab::shutDown() {
  // Checked by both button handlers and by both answer handlers. The shared atomic ends the gpsd
  // wait on its pool thread, and the HTTP client is cancelled.
  shutDown_ = true;
  if (gpsCancel_)
    gpsCancel_->store(true);
  if (http_)
    http_->cancel();
  // The pool's thread ends within the time server's bound; its answer is
  // not waited for.
  disconnect(&timeQuery_, nullptr, this, nullptr);
  disconnect(&gpsQuery_, nullptr, this, nullptr);
}

void SiteTab::showSession() {
  // Only what differs is set, so a field being typed in keeps its cursor.
  showing_ = true;
  // Five NumberEdits are compared: the four site fields and the zone field.
  const SiteFields &f = session_.siteFields();
  const std::pair<NumberEdit *, double> numbers[] = {{latitudeDegreesEdit_, f.latitudeDegrees},
                                                     {latitudeMinutesEdit_, f.latitudeMinutes},
                                                     {longitudeDegreesEdit_, f.longitudeDegrees},
                                                     {longitudeMinutesEdit_, f.longitudeMinutes},
                                                     {zoneEdit_, static_cast<double>(session_.clock().zoneField)}};
  // hasNumber catches a field whose text is no number even though its value still matches, so the
  // text is rewritten.
  for (const auto &[field, value] : numbers)
    if (field->value() != value || !field->hasNumber())
      field->setValue(value);
  if (latitudeHemisphereList_->currentIndex() != (f.south ? 1 : 0))
    latitudeHemisphereList_->setCurrentIndex(f.south ? 1 : 0);
  if (longitudeHemisphereList_->currentIndex() != (f.west ? 1 : 0))
    longitudeHemisphereList_->setCurrentIndex(f.west ? 1 : 0);
  const SessionClock &c = session_.clock();
  const CivilDate d = c.date.civilDate();
  if (dateEdit_->date() != QDate(d.year, d.month, d.day))
    dateEdit_->setDate(QDate(d.year, d.month, d.day));
  // Compared at whole seconds through toQTime, so a sub-second drift in the session does not
  // rewrite the edit.
  for (const auto &[edit, t] : {std::pair{utcTimeEdit_, c.utcTimeOfDay}, std::pair{localTimeEdit_, c.localTimeOfDay}})
    if (edit->time() != toQTime(t))
      edit->setTime(toQTime(t));
  // Cleared before the zone label, storing and the siteChanged signal, because none of these are
  // widget edits.
  showing_ = false;
  showZoneName();
  // Storing waits for restoreSite. Before that, the fields hold defaults that would overwrite the
  // stored site before it was read.
  if (restored_ && context_.siteSettings != nullptr) {
    storeSite(*context_.siteSettings, f);
    storeZone(*context_.siteSettings, session_.zone());
  }
  emit siteChanged();
}

// Hemisphere index changes made by showSession land here too; the guard keeps them from
// re-entering the session.
void SiteTab::moveSite(const SiteFields &site) {
  if (!showing_)
    session_.moveSite(site);
}

// Setting lastGood fires valueChanged again, and siteFieldEdited then returns at its equality
// check, so a refusal does not loop. The message is shown only when a message sink exists.
void SiteTab::refuse(NumberEdit *field, double lastGood, const QString &message) {
  field->setValue(lastGood);
  if (context_.messages != nullptr)
    context_.messages->error(message.toStdString(), tr("Error").toStdString());
}

// Any field other than the first three counts as longitude minutes, so only the four site fields
// may be passed.
double SiteTab::sessionValue(const NumberEdit *field) const {
  const SiteFields &f = session_.siteFields();
  return field == latitudeDegreesEdit_    ? f.latitudeDegrees
         : field == latitudeMinutesEdit_  ? f.latitudeMinutes
         : field == longitudeDegreesEdit_ ? f.longitudeDegrees
                                          : f.longitudeMinutes;
}

void SiteTab::siteFieldEdited(NumberEdit *field) {
  if (showing_)
    return;
  const bool latitude = field == latitudeDegreesEdit_ || field == latitudeMinutesEdit_;
  const bool degrees = field == latitudeDegreesEdit_ || field == longitudeDegreesEdit_;
  const double lastGood = sessionValue(field);
  const double v = field->value();
  // Also ends the re-entry caused by refuse resetting the field.
  if (v == lastGood)
    return; // the last good value shown again, or the same number written otherwise
  // The other field of the pair counts as the session holds it.
  const NumberEdit *degreeField = latitude ? latitudeDegreesEdit_ : longitudeDegreesEdit_;
  const NumberEdit *minuteField = latitude ? latitudeMinutesEdit_ : longitudeMinutesEdit_;
  // Example: typing -52 in latitude degrees while the session holds 30 minutes checks 52 degrees
  // and 30 minutes against the latitude limit.
  const double magnitude = degrees ? std::fabs(v) : sessionValue(degreeField);
  const double minutes = degrees ? sessionValue(minuteField) : v;
  const double limit = latitude ? kLatitudeLimit : kLongitudeLimit;
  switch (coordinateProblem(magnitude, minutes, limit)) {
  case CoordinateProblem::None:
    break;
  case CoordinateProblem::Degrees:
    refuse(field, lastGood,
           latitude ? tr("The latitude's degrees must lie from 0 to 90 (a minus sign switches between N and S).")
                    : tr("The longitude's degrees must lie from 0 to 180 (a minus sign switches between E and W)."));
    return;
  case CoordinateProblem::Minutes:
    refuse(field, lastGood, tr("Minutes must lie from 0 to below 60."));
    return;
  case CoordinateProblem::Total:
    refuse(field, lastGood,
           latitude ? tr("The latitude must lie from 0 to 90 degrees: with these minutes the degrees come to more.")
                    : tr("The longitude must lie from 0 to 180 degrees: with these minutes the degrees come to more."));
    return;
  }
  // The copy keeps the other values as the session holds them. For -52 with N shown, it gets south
  // and 52 degrees, and both go in one moveSite.
  SiteFields f = session_.siteFields();
  // "-52" means 52 in the other hemisphere: the selector turns and the field
  // shows the magnitude, in one change.
  if (degrees && v < 0)
    (latitude ? f.south : f.west) = !(latitude ? f.south : f.west);
  (field == latitudeDegreesEdit_    ? f.latitudeDegrees
   : field == latitudeMinutesEdit_  ? f.latitudeMinutes
   : field == longitudeDegreesEdit_ ? f.longitudeDegrees
                                    : f.longitudeMinutes) = degrees ? std::fabs(v) : v;
  moveSite(f);
}

// The same range test as siteFieldEdited, without a message. NumberEdit uses it to decide whether
// a value paused on may apply before Enter or leaving the field.
bool SiteTab::siteValueAcceptable(NumberEdit *field, double v) const {
  const bool latitude = field == latitudeDegreesEdit_ || field == latitudeMinutesEdit_;
  const bool degrees = field == latitudeDegreesEdit_ || field == longitudeDegreesEdit_;
  const NumberEdit *degreeField = latitude ? latitudeDegreesEdit_ : longitudeDegreesEdit_;
  const NumberEdit *minuteField = latitude ? latitudeMinutesEdit_ : longitudeMinutesEdit_;
  const double magnitude = degrees ? std::fabs(v) : sessionValue(degreeField);
  const double minutes = degrees ? sessionValue(minuteField) : v;
  return coordinateProblem(magnitude, minutes, latitude ? kLatitudeLimit : kLongitudeLimit) ==
         CoordinateProblem::None;
}

void SiteTab::showZoneName() {
  // A zone set by hand is labelled as such; otherwise the session's zone text stands alone.
  zoneNameLabel_->setText(session_.zone().setByHand() ? tr("%1, set by hand").arg(zoneText()) : zoneText());
}

void SiteTab::zoneFieldEdited() {
  if (showing_)
    return; // set from the site's zone
  // The range is checked on the converted zone. A refusal puts back the zone field value the
  // session holds.
  const double z = zoneFromField(zoneEdit_->value());
  if (!zoneInRange(z)) {
    refuse(zoneEdit_, static_cast<double>(session_.clock().zoneField),
           tr("The time zone must lie from -12 to +14 hours; it counts in quarter hours (5.5 is UTC+5:30)."));
    return;
  }
  // A zone typed by hand holds until the site changes again.
  session_.setZoneByHand(zoneEdit_->value());
}


void SiteTab::setClockFromComputer() {
  // The session derives the zone's offset on that day, the local time and the date at the site
  // from the UTC instant.
  session_.showInstant(context_.now().nowUtc, MomentSource::Clock);
}

void SiteTab::onLocalTimeClicked() {
  // The time and the date at the site, in the site's zone.
  session_.showInstant(context_.now().nowUtc, MomentSource::Clock);
  clearTimeServerNotice(); // also where the fields kept their texts
}

void SiteTab::onSntpTimeClicked() {
  // askingTime_ keeps a second click from replacing the future that is still running; the disabled
  // button does the same for the mouse.
  if (shutDown_ || askingTime_)
    return;
  // The window goes on while the server is asked (3 s at most); the button
  // waits for the answer.
  emit statusPanelText(1, tr("Asking %1 for the time").arg(QString::fromStdString(timeServer_)));
  sntpTimeButton_->setEnabled(false);
  askingTime_ = true;
  // The query is bounded at 3000 ms; timeServerAnswered runs when the watcher reports it finished.
  timeQuery_.setFuture(querySntpInBackground(timeServer_, timePort_, 3000));
}

void SiteTab::timeServerAnswered() {
  askingTime_ = false;
  sntpTimeButton_->setEnabled(true);
  // A failed answer leaves the fields as they were and flags the error text as the time server's
  // notice.
  const SntpAnswer answer = timeQuery_.result();
  if (!answer.ok) {
    emit statusPanelText(
        1, tr("No time from %1: %2").arg(QString::fromStdString(timeServer_), QString::fromStdString(answer.error)));
    timeServerNotice_ = true;
    return;
  }
  // The server's time goes into the fields whether or not the computer's
  // clock may be set; the user is told which.
  const bool set = clock_ != nullptr && clock_->adjust(answer.offsetSeconds);
  // The instant moves first: the fields' change signals then clear any older notice before the new
  // text is shown and flagged.
  session_.showInstant(DateTime::fromUnixSeconds(answer.serverUnixTime), MomentSource::Clock);
  emit statusPanelText(
      1,
      set ? tr("The computer's clock was set from %1").arg(QString::fromStdString(timeServer_))
          : tr("Time taken from %1; the computer's clock was left unchanged").arg(QString::fromStdString(timeServer_)));
  timeServerNotice_ = true;
}

void SiteTab::readCityTable() {
  CityTable table = readCityTableFile(context_.programFolder + CityTableFileName);
  sortCityTable(table.rows);
  cities_ = std::move(table.rows);
  // Why the file gave nothing (a FIFO, too large, UTF-16), for the status bar.
  cityTableProblem_.clear();
  if (!table.errors.empty() && table.errors.front().line == 0)
    cityTableProblem_ = table.errors.front().message;
}

void SiteTab::loadCityList() {
  const std::string file = context_.programFolder + CityTableFileName;
  // Clearing and refilling the box emits no cityChosen. Index -1 then leaves no city selected, so
  // the first real pick is a change.
  const QSignalBlocker block(cityBox_);
  cityBox_->clear();
  for (const std::string &text : cityListTexts(cities_))
    cityBox_->addItem(QString::fromStdString(text));
  cityBox_->setCurrentIndex(-1);
  // The status text appears only when the table gave no city, with the file problem appended when
  // readCityTable kept one.
  if (cities_.empty()) {
    QString text = tr("The city list %1 could not be read").arg(QString::fromStdString(file));
    if (!cityTableProblem_.empty())
      text += " (" + QString::fromStdString(cityTableProblem_) + ")";
    emit statusPanelText(1, text);
  }
}

void SiteTab::restoreSite(SettingsStore &settings) {
  const StoredSiteRead read = readStoredSite(settings);
  // Missing or refused values are written back before the session sees them, so the settings and
  // the fields agree.
  writeBackStoredSite(settings, read);
  SiteFieldValues fields;
  fields.latitudeDegrees = read.site.lat;
  fields.latitudeMinutes = read.site.latm;
  fields.latitudeHemisphere = read.site.n;
  fields.longitudeDegrees = read.site.lon;
  fields.longitudeMinutes = read.site.lonm;
  fields.longitudeHemisphere = read.site.e;
  // The zone kept with the site; a file of an earlier version keeps none:
  // the zone in force at the site, kept from now on.
  restored_ = true;
  session_.restoreSite(siteFieldsOf(fields), readStoredZone(settings));
}

void SiteTab::onCityChosen(int index) {
  const auto v = cityPick(cities_, index);
  // An index that picks no city leaves the site as it is.
  if (!v)
    return;
  // The six fields and the zone in force there (the instant stays, the date
  // at the site follows), with one recalculation for all of them.
  session_.moveSite(siteFieldsOf(*v));
  emit statusPanelText(1, tr("Time zone %1").arg(zoneText()));
}

void SiteTab::pasteCoordinates() {
  const QString text = QGuiApplication::clipboard()->text().trimmed();
  const auto pasted = parsePastedCoordinates(text.toStdString());
  if (!pasted) {
    if (context_.messages != nullptr) {
      const QString shown =
          text.isEmpty()
              ? tr("The clipboard holds no text.")
              : tr("The clipboard holds no coordinates: \"%1\"").arg(text.size() > 60 ? text.left(57) + "..." : text);
      context_.messages->error((shown + "\n\n" + tr("A latitude and a longitude are read in these forms:") + "\n" +
                                QString::fromUtf8(kPastedCoordinateForms))
                                   .toStdString(),
                               tr("Error").toStdString());
    }
    return;
  }
  // Degrees north and east, negative for south and west, are turned into the six fields, and the
  // zone follows as for a city pick.
  session_.moveSite(siteFieldsFromDegrees(pasted->latitudeNorth, pasted->longitudeEast));
  emit statusPanelText(1, tr("Site taken from the clipboard; time zone %1").arg(zoneText()));
}

void SiteTab::onAutodetectClicked() {
  if (shutDown_ || autodetectRunning())
    return;
  // Busy until the site is in: the button says so and waits; Esc or closing
  // the window ends the wait.
  autodetectButton_->setEnabled(false);
  autodetectButton_->setText(tr("Detecting..."));
  // A window-wide shortcut, so Esc works wherever focus is. The QPointer lets endAutodetect delete
  // it once, whichever path ends the run.
  autodetectEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), window());
  autodetectEscape_->setContext(Qt::WindowShortcut);
  connect(autodetectEscape_, &QShortcut::activated, this, [this] {
    if (gpsCancel_)
      gpsCancel_->store(true);
    if (http_)
      http_->cancel();
  });
  // A reason from an earlier run must not appear in this run's messages.
  noGps_.clear();
  // A GPS receiver behind gpsd first; without one, the internet address.
  if (gpsdHost_.empty())
    askGeolocationPage();
  else
    askGps();
}

void SiteTab::askGps() {
  autodetecting_ = true;
  // Shown rounded up to whole seconds: 10000 ms gives 10 s, and 10500 ms gives 11 s.
  emit statusPanelText(1, tr("Waiting up to %1 s for a GPS fix from gpsd").arg((gpsdWaitMs_ + 999) / 1000));
  // A fresh flag for each run, shared with the worker thread so that Esc or shutDown can stop the
  // wait.
  gpsCancel_ = std::make_shared<std::atomic<bool>>(false);
  gpsQuery_.setFuture(waitForGpsFixInBackground(gpsdHost_, gpsdPort_, gpsdWaitMs_, gpsCancel_));
}

void SiteTab::gpsAnswered() {
  // Cleared first, so autodetectRunning turns to the HTTP client if the page is asked next.
  autodetecting_ = false;
  const GpsdAnswer answer = gpsQuery_.result();
  if (shutDown_ || answer.cancelled) {
    emit statusPanelText(1, " ");
    endAutodetect();
    return;
  }
  // Without a fix, the button stays busy; the reason is kept for the messages of the page step.
  if (!answer.fix) {
    noGps_ = QString::fromStdString(answer.error);
    askGeolocationPage();
    return;
  }
  const GpsFix &fix = *answer.fix;
  // The six fields and the zone in force there, with one recalculation, as a
  // city pick sets them.
  session_.moveSite(siteFieldsFromDegrees(fix.latitudeNorth, fix.longitudeEast));
  // A mode of 3 is reported as 3D; any other mode is reported as 2D.
  const QString mode = fix.mode == 3 ? tr("3D fix") : tr("2D fix");
  emit statusPanelText(1, tr("Site from GPS (%1); time zone %2").arg(mode, zoneText()));
  endAutodetect();
}

void SiteTab::endAutodetect() {
  // data() is null once the shortcut is gone, and deleting null does nothing, so repeated calls
  // are harmless.
  delete autodetectEscape_.data();
  autodetectButton_->setText(tr("Autodetect"));
  autodetectButton_->setEnabled(true);
}

void SiteTab::askGeolocationPage() {
  // Made here only if setHttpClient gave none. It is kept for later runs.
  if (!http_)
    http_ = makeHttpClient();
  // Panel 2 carries the byte count as it grows; panel 1 carries the client's status texts.
  emit statusPanelText(2, tr("Downloading html"));
  HttpEvents events;
  events.progress = [this](long long bytes) { emit statusPanelText(2, tr("%1 b.").arg(bytes)); };
  events.status = [this](const std::string &s) { emit statusPanelText(1, QString::fromStdString(s)); };
  http_->get(geolocationAddress_, events, [this](const HttpResult &page) { autodetectPage(page); });
}

void SiteTab::autodetectPage(const HttpResult &page) {
  // Runs first, so the button is restored on every return below, shutDown included.
  endAutodetect();
  if (shutDown_)
    return;
  if (page.cancelled) {
    emit statusPanelText(2, " ");
    return;
  }
  if (!page.ok) {
    // The message says what failed, whole; the progress is over.
    emit statusPanelText(1, " ");
    emit statusPanelText(2, tr("Failed"));
    // The page's error comes first; a kept gpsd reason is appended, so both failures are reported
    // in one message.
    if (context_.messages != nullptr)
      context_.messages->error(noGps_.isEmpty()
                                   ? page.error
                                   : page.error + "\n\n" + tr("No site from GPS either: %1").arg(noGps_).toStdString(),
                               tr("Error").toStdString());
    return;
  }
  emit statusPanelText(2, tr("Done"));
  emit statusPanelText(1, " ");
  // The last page is kept beside the program, for a look when a site seems
  // wrong; saved as every file is, so a device, a pipe or a dangling link in
  // its place is left alone. The site is read from the page all the same.
  const UserFiles files = context_.userFiles();
  const std::string keptPage = files.writable(GeolocationFileName);
  // The page is written only if the user folder could be made. Either failure only reaches the
  // status bar.
  Status kept = makeUserFolder(files);
  if (kept)
    kept = replaceFileSafely(keptPage, pageFileText(splitPageLines(page.body)));
  if (!kept)
    emit statusPanelText(
        1, tr("%1 not kept: %2").arg(QString::fromLatin1(GeolocationFileName), QString::fromStdString(kept.error)));
  const GeolocationResult found = parseGeolocationPage(page.body);
  if (found.site) {
    session_.moveSite(siteFieldsOf(*found.site));
    // Why the site comes from the page and not from GPS.
    if (kept && !noGps_.isEmpty())
      emit statusPanelText(1, tr("Site from the internet address; no GPS: %1").arg(noGps_));
  }
  // A parse error goes to a message box. A page with neither an error nor a site only gets a
  // status text.
  if (found.error && context_.messages != nullptr)
    context_.messages->error(found.error->message, tr("Error").toStdString());
  else if (!found.site)
    emit statusPanelText(1, tr("The page did not tell this computer's site"));
}

} // namespace korvane
