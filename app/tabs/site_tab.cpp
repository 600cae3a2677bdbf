#include "app/tabs/site_tab.h"

#include "app/settings_table.h"
#include "app/widgets/city_box.h"
#include "app/widgets/number_edit.h"
#include "common/safe_file.h"
#include "platform/gpsd_client.h"
#include "platform/http_client.h"
#include "platform/settings_store.h"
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

const char *kTimeFormat = "HH:mm:ss";

QTime toQTime(double timeOfDayValue) {
  const CivilDateTime c = civilDateTime(timeOfDay(timeOfDayValue));
  return QTime(c.time.hour, c.time.minute, c.time.second);
}

double fromQTime(const QTime &t) { return timeValue(t.hour(), t.minute(), t.second()); }

constexpr double kUnixEpochOnScale = 25569; // 1 January 1970 on the system's scale

} // namespace

SiteTab::SiteTab(AppContext &context, QWidget *parent)
    : QWidget(parent), context_(context), geolocationAddress_(GeolocationAddress), timeServer_(kTimeServer),
      clock_(&systemClock()), gpsdHost_(kGpsdHost), gpsdPort_(kGpsdPort), lastLatitudeDegrees_(settingDefault("lat")),
      lastLatitudeMinutes_(settingDefault("latm")), lastLongitudeDegrees_(settingDefault("lon")),
      lastLongitudeMinutes_(settingDefault("lonm")) {
  setObjectName("AdvTabSheet3");
  auto *outer = new QVBoxLayout(this);

  auto *site = new QGroupBox(tr("Site"), this);
  auto *grid = new QGridLayout(site);
  NxSpinEdit1 = new NumberEdit("NxSpinEdit1", settingDefault("lat"), site);
  NxSpinEdit2 = new NumberEdit("NxSpinEdit2", settingDefault("latm"), site);
  NxSpinEdit4 = new NumberEdit("NxSpinEdit4", settingDefault("lon"), site);
  NxSpinEdit5 = new NumberEdit("NxSpinEdit5", settingDefault("lonm"), site);
  NxComboBox1 = new QComboBox(site);
  NxComboBox1->setObjectName("NxComboBox1");
  NxComboBox1->addItems({tr("N", "latitude: north"), tr("S", "latitude: south")});
  NxComboBox2 = new QComboBox(site);
  NxComboBox2->setObjectName("NxComboBox2");
  NxComboBox2->addItems({tr("E", "longitude: east"), tr("W", "longitude: west")});
  for (auto *edit : {NxSpinEdit1, NxSpinEdit2, NxSpinEdit4, NxSpinEdit5})
    edit->setMaximumWidth(70);
  grid->addWidget(new QLabel(tr("Latitude:"), site), 0, 0);
  grid->addWidget(NxSpinEdit1, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("\u00b0"), site), 0, 2);
  grid->addWidget(NxSpinEdit2, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("'"), site), 0, 4);
  grid->addWidget(NxComboBox1, 0, 5);
  grid->addWidget(new QLabel(tr("Longitude:"), site), 1, 0);
  grid->addWidget(NxSpinEdit4, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("\u00b0"), site), 1, 2);
  grid->addWidget(NxSpinEdit5, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("'"), site), 1, 4);
  grid->addWidget(NxComboBox2, 1, 5);
  NxComboBox3 = new CityBox(site);
  NxComboBox3->setObjectName("NxComboBox3");
  NxComboBox3->setToolTip(tr("Type part of a city's name or its country, then pick the city from the list"));
  NxComboBox3->setMinimumWidth(320);
  NxComboBox3->setMaxVisibleItems(20);
  grid->addWidget(new QLabel(tr("City:"), site), 2, 0);
  grid->addWidget(NxComboBox3, 2, 1, 1, 6);
  Button2 = new QPushButton(tr("Autodetect"), site);
  Button2->setObjectName("Button2");
  Button2->setToolTip(
      tr("Take the site from a GPS receiver (through gpsd), or else from this computer's internet address"));
  grid->addWidget(Button2, 3, 1, 1, 3);
  // A pair of coordinates from a map or a GPS receiver: Ctrl+V anywhere on
  // the tab (the number fields pass the key on), the tab's context menu, or
  // the button.
  pasteAction_ = new QAction(tr("Paste coordinates"), this);
  pasteAction_->setObjectName("PasteCoordinates");
  pasteAction_->setShortcut(QKeySequence::Paste);
  pasteAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(pasteAction_);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto *pasteButton = new QPushButton(tr("Paste coordinates"), site);
  pasteButton->setObjectName("PasteButton");
  pasteButton->setToolTip(tr("Take the site from a latitude and longitude copied from a map (Ctrl+V)"));
  grid->addWidget(pasteButton, 3, 4, 1, 3);
  connect(pasteButton, &QPushButton::clicked, pasteAction_, &QAction::trigger);
  connect(pasteAction_, &QAction::triggered, this, &SiteTab::pasteCoordinates);
  grid->setColumnStretch(7, 1);
  outer->addWidget(site);

  auto *time = new QGroupBox(tr("Date and time"), this);
  auto *tgrid = new QGridLayout(time);
  NxDatePicker1 = new QDateEdit(QDate(2009, 3, 17), time);
  NxDatePicker1->setObjectName("NxDatePicker1");
  NxDatePicker1->setCalendarPopup(true);
  NxDatePicker1->setDisplayFormat("dd.MM.yyyy");
  NxTimeEdit1 = new QTimeEdit(QTime(12, 43, 30), time);
  NxTimeEdit1->setObjectName("NxTimeEdit1");
  NxTimeEdit2 = new QTimeEdit(QTime(12, 43, 30), time);
  NxTimeEdit2->setObjectName("NxTimeEdit2");
  for (QTimeEdit *t : {NxTimeEdit1, NxTimeEdit2}) {
    t->setDisplayFormat(kTimeFormat);
    t->setButtonSymbols(QAbstractSpinBox::NoButtons);
    t->setWrapping(true);
  }
  NxSpinEdit3 = new NumberEdit("NxSpinEdit3", 0, time);
  NxSpinEdit3->setMaximumWidth(70);
  Button3 = new QPushButton(tr("Get local time"), time);
  Button3->setObjectName("Button3");
  Button5 = new QPushButton(tr("Get SNTP Time"), time);
  Button5->setObjectName("Button5");
  tgrid->addWidget(new QLabel(tr("Date:"), time), 0, 0);
  tgrid->addWidget(NxDatePicker1, 0, 1);
  tgrid->addWidget(new QLabel(tr("Local Time:"), time), 1, 0);
  tgrid->addWidget(NxTimeEdit1, 1, 1);
  tgrid->addWidget(new QLabel(tr("UTC:"), time), 2, 0);
  tgrid->addWidget(NxTimeEdit2, 2, 1);
  tgrid->addWidget(new QLabel(tr("TimeZone:"), time), 3, 0);
  tgrid->addWidget(NxSpinEdit3, 3, 1);
  tgrid->addWidget(Button3, 4, 0);
  tgrid->addWidget(Button5, 4, 1);
  tgrid->setColumnStretch(2, 1);
  outer->addWidget(time);
  outer->addStretch();

  // Tab goes through the fields as they are read: each row from left to
  // right, the rows from the top.
  QWidget *readingOrder[] = {NxSpinEdit1, NxSpinEdit2, NxComboBox1, NxSpinEdit4, NxSpinEdit5,
                             NxComboBox2, NxComboBox3, Button2,     pasteButton, NxDatePicker1,
                             NxTimeEdit1, NxTimeEdit2, NxSpinEdit3, Button3,     Button5};
  for (std::size_t i = 1; i < std::size(readingOrder); ++i)
    setTabOrder(readingOrder[i - 1], readingOrder[i]);

  // Each site field stores itself at once, then everything is recomputed.
  const std::pair<NumberEdit *, const char *> siteFields[] = {
      {NxSpinEdit1, "lat"}, {NxSpinEdit2, "latm"}, {NxSpinEdit4, "lon"}, {NxSpinEdit5, "lonm"}};
  for (const auto &[field, name] : siteFields)
    connect(field, &NumberEdit::valueChanged, this,
            [this, field = field, name = name] { siteFieldEdited(field, name); });
  connect(NxComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
    store("n", index);
    requestRecalculation();
  });
  connect(NxComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
    store("e", index);
    requestRecalculation();
  });
  connect(NxComboBox3, &CityBox::cityChosen, this, &SiteTab::NxComboBox3Change);
  connect(Button2, &QPushButton::clicked, this, &SiteTab::Button2Click);

  // The clock chain: UTC or zone rewrite the local time, which (like the
  // date) recomputes everything.
  connect(NxTimeEdit2, &QTimeEdit::timeChanged, this, &SiteTab::UtcOrZoneChange);
  connect(NxSpinEdit3, &NumberEdit::valueChanged, this, &SiteTab::zoneFieldEdited);
  connect(NxTimeEdit1, &QTimeEdit::timeChanged, this, &SiteTab::requestRecalculation);
  connect(NxDatePicker1, &QDateEdit::dateChanged, this, &SiteTab::requestRecalculation);
  connect(Button3, &QPushButton::clicked, this, &SiteTab::Button3Click);
  connect(Button5, &QPushButton::clicked, this, &SiteTab::Button5Click);
  connect(&timeQuery_, &QFutureWatcher<SntpAnswer>::finished, this, &SiteTab::timeServerAnswered);
  connect(&gpsQuery_, &QFutureWatcher<GpsdAnswer>::finished, this, &SiteTab::gpsAnswered);

  // What the time server said holds until the clock fields change otherwise
  // (or another text takes its panel): then it is cleared.
  connect(this, &SiteTab::statusPanelText, this, [this](int panel) {
    if (panel == 1)
      timeServerNotice_ = false;
  });
  connect(NxDatePicker1, &QDateEdit::dateChanged, this, &SiteTab::clearTimeServerNotice);
  connect(NxTimeEdit1, &QTimeEdit::timeChanged, this, &SiteTab::clearTimeServerNotice);
  connect(NxTimeEdit2, &QTimeEdit::timeChanged, this, &SiteTab::clearTimeServerNotice);
  connect(NxSpinEdit3, &NumberEdit::valueChanged, this, &SiteTab::clearTimeServerNotice);
}

void SiteTab::clearTimeServerNotice() {
  if (timeServerNotice_)
    emit statusPanelText(1, " ");
}

SiteTab::~SiteTab() { shutDown(); }

void SiteTab::setHttpClient(std::unique_ptr<HttpClient> client) { http_ = std::move(client); }

bool SiteTab::autodetectRunning() const { return autodetecting_ || (http_ && http_->busy()); }

void SiteTab::shutDown() {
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

void SiteTab::store(const char *name, int value) {
  if (context_.siteSettings != nullptr)
    context_.siteSettings->writeInt(name, value);
}

void SiteTab::requestRecalculation() {
  if (changeDepth_ > 0)
    recalculationPending_ = true;
  else
    emit siteChanged();
}

template <typename Change> void SiteTab::inOneChange(Change &&change) {
  ++changeDepth_;
  change();
  if (--changeDepth_ == 0 && std::exchange(recalculationPending_, false))
    emit siteChanged();
}

void SiteTab::refuse(NumberEdit *field, double lastGood, const QString &message) {
  field->setValue(lastGood);
  if (context_.messages != nullptr)
    context_.messages->error(message.toStdString(), tr("Error").toStdString());
}

void SiteTab::siteFieldEdited(NumberEdit *field, const char *name) {
  const bool latitude = field == NxSpinEdit1 || field == NxSpinEdit2;
  const bool degrees = field == NxSpinEdit1 || field == NxSpinEdit4;
  double &lastGood = field == NxSpinEdit1   ? lastLatitudeDegrees_
                     : field == NxSpinEdit2 ? lastLatitudeMinutes_
                     : field == NxSpinEdit4 ? lastLongitudeDegrees_
                                            : lastLongitudeMinutes_;
  const double v = field->value();
  if (changeDepth_ == 0) {
    if (v == lastGood)
      return; // the last good value shown again, or the same number written otherwise
    NumberEdit *degreeField = latitude ? NxSpinEdit1 : NxSpinEdit4;
    NumberEdit *minuteField = latitude ? NxSpinEdit2 : NxSpinEdit5;
    const double magnitude = degrees ? std::fabs(v) : degreeField->value();
    const double minutes = degrees ? minuteField->value() : v;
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
             latitude
                 ? tr("The latitude must lie from 0 to 90 degrees: with these minutes the degrees come to more.")
                 : tr("The longitude must lie from 0 to 180 degrees: with these minutes the degrees come to more."));
      return;
    }
    if (degrees && v < 0) {
      // "-52" means 52 in the other hemisphere: the selector turns and the
      // field shows the magnitude, with one recalculation for both.
      QComboBox *hemisphere = latitude ? NxComboBox1 : NxComboBox2;
      inOneChange([&] {
        hemisphere->setCurrentIndex(1 - hemisphere->currentIndex());
        field->setValue(-v);
      });
      return;
    }
  }
  lastGood = v;
  store(name, field->intValue());
  requestRecalculation();
}

void SiteTab::zoneFieldEdited() {
  const double z = zoneFromField(NxSpinEdit3->value());
  if (!zoneInRange(z)) {
    refuse(NxSpinEdit3, lastZoneField_,
           tr("The time zone must lie from -12 to +14 hours; it counts in quarter hours (5.5 is UTC+5:30)."));
    return;
  }
  lastZoneField_ = NxSpinEdit3->value();
  if (z != lastZone_)
    UtcOrZoneChange();
}

SiteFields SiteTab::siteFields() const {
  SiteFields f;
  f.latitudeDegrees = NxSpinEdit1->value();
  f.latitudeMinutes = NxSpinEdit2->value();
  f.south = NxComboBox1->currentIndex() == 1;
  f.longitudeDegrees = NxSpinEdit4->value();
  f.longitudeMinutes = NxSpinEdit5->value();
  f.west = NxComboBox2->currentIndex() == 1;
  return f;
}

double SiteTab::date() const {
  const QDate d = NxDatePicker1->date();
  return dateValue(d.year(), d.month(), d.day());
}

double SiteTab::localTimeOfDay() const { return fromQTime(NxTimeEdit1->time()); }
long double SiteTab::zoneField() const { return NxSpinEdit3->value(); }
QString SiteTab::dateText() const { return NxDatePicker1->text(); }
QString SiteTab::localTimeText() const { return NxTimeEdit1->text(); }
double SiteTab::zone() const { return zoneFromField(NxSpinEdit3->value()); }

void SiteTab::UtcOrZoneChange() {
  lastZone_ = zone();
  NxTimeEdit1->setTime(toQTime(localTimeFromUtc(fromQTime(NxTimeEdit2->time()), lastZone_)));
}

void SiteTab::showSiteClock(double utc) {
  const SiteClock c = siteClockAt(utc, zone());
  const CivilDate d = civilDate(c.date);
  NxDatePicker1->setDate(QDate(d.year, d.month, d.day));
  NxTimeEdit2->setTime(toQTime(c.utcTimeOfDay));
  UtcOrZoneChange(); // local follows UTC, also when UTC kept its text
}

void SiteTab::setClockFromComputer() {
  const SystemClockReading now = readSystemClock();
  inOneChange([&] {
    // The zones clocks keep all lie within the field's range; any other
    // stays out.
    const double systemZone = zoneFromOffsetSeconds(now.zoneOffsetSeconds);
    if (zoneInRange(systemZone))
      NxSpinEdit3->setValue(systemZone);
    showSiteClock(now.nowUtc);
  });
}

void SiteTab::Button3Click() {
  const SystemClockReading now = readSystemClock();
  inOneChange([&] { showSiteClock(now.nowUtc); });
  clearTimeServerNotice(); // also where the fields kept their texts
}

void SiteTab::Button5Click() {
  if (shutDown_ || askingTime_)
    return;
  // The window goes on while the server is asked (3 s at most); the button
  // waits for the answer.
  emit statusPanelText(1, tr("Asking %1 for the time").arg(QString::fromStdString(timeServer_)));
  Button5->setEnabled(false);
  askingTime_ = true;
  timeQuery_.setFuture(querySntpInBackground(timeServer_, timePort_, 3000));
}

void SiteTab::timeServerAnswered() {
  askingTime_ = false;
  Button5->setEnabled(true);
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
  inOneChange([&] { showSiteClock(answer.serverUnixTime / 86400.0 + kUnixEpochOnScale); });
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
  const QSignalBlocker block(NxComboBox3);
  NxComboBox3->clear();
  for (const std::string &text : cityListTexts(cities_))
    NxComboBox3->addItem(QString::fromStdString(text));
  NxComboBox3->setCurrentIndex(-1);
  if (cities_.empty()) {
    QString text = tr("The city list %1 could not be read").arg(QString::fromStdString(file));
    if (!cityTableProblem_.empty())
      text += " (" + QString::fromStdString(cityTableProblem_) + ")";
    emit statusPanelText(1, text);
  }
}

void SiteTab::restoreSite(SettingsStore &settings) {
  struct Value {
    const char *name;
    int StoredSite::*field;
  } const values[] = {{"lat", &StoredSite::lat},   {"latm", &StoredSite::latm}, {"lon", &StoredSite::lon},
                      {"lonm", &StoredSite::lonm}, {"n", &StoredSite::n},       {"e", &StoredSite::e}};
  StoredSite read{NxSpinEdit1->intValue(), NxSpinEdit2->intValue(), NxComboBox1->currentIndex(),
                  NxSpinEdit4->intValue(), NxSpinEdit5->intValue(), NxComboBox2->currentIndex()};
  for (const Value &v : values)
    if (auto stored = settings.readInt(v.name))
      read.*v.field = *stored;
  const StoredSite site = normaliseStoredSite(read);
  for (const Value &v : values) {
    const auto stored = settings.readInt(v.name);
    if (!stored || *stored != site.*v.field)
      settings.writeInt(v.name, site.*v.field);
  }
  TSiteFieldValues fields;
  fields.latitudeDegrees = site.lat;
  fields.latitudeMinutes = site.latm;
  fields.latitudeHemisphere = site.n;
  fields.longitudeDegrees = site.lon;
  fields.longitudeMinutes = site.lonm;
  fields.longitudeHemisphere = site.e;
  inOneChange([&] { applySite(siteFieldsOf(fields)); });
}

void SiteTab::applySite(const SiteFields &f) {
  // In the fields' order; each changed field stores itself. The values come
  // checked, so a field between two values of a pair is not refused.
  inOneChange([&] {
    NxSpinEdit1->setValue(f.latitudeDegrees);
    NxComboBox1->setCurrentIndex(f.south ? 1 : 0);
    NxSpinEdit2->setValue(f.latitudeMinutes);
    NxSpinEdit4->setValue(f.longitudeDegrees);
    NxComboBox2->setCurrentIndex(f.west ? 1 : 0);
    NxSpinEdit5->setValue(f.longitudeMinutes);
  });
}

std::optional<std::pair<double, QString>> SiteTab::placeZone(const std::string &country, double latitudeNorth,
                                                             double longitudeEast) {
  if (!zoneTablesRead_) {
    zoneTables_ = readZoneTables(tzDataFolder());
    zoneTablesRead_ = true;
  }
  const std::optional<std::string> name =
      zoneTables_ ? zoneOfPlace(*zoneTables_, country, latitudeNorth, longitudeEast) : std::nullopt;
  if (!name || !isKnownTimeZone(*name)) {
    emit statusPanelText(
        1,
        tr("The time zone stays: the tz database in %1 could not be read").arg(QString::fromStdString(tzDataFolder())));
    return std::nullopt;
  }
  const double z = zoneHoursOnDay(date(), [&](double utc) { return timeZoneOffsetSeconds(*name, utc); });
  if (!zoneInRange(z))
    return std::nullopt;
  return std::pair(z, QString::fromStdString(*name));
}

std::optional<double> SiteTab::cityZone(const TCityEntry &row) {
  const auto lat = parseCityCoordinate(row.latitude);
  const auto lon = parseCityCoordinate(row.longitude);
  if (!lat || !lon)
    return std::nullopt;
  const auto zone = placeZone(row.country, lat->value(), -lon->value());
  if (!zone)
    return std::nullopt;
  emit statusPanelText(1, tr("Time zone %1").arg(zone->second));
  return zone->first;
}

void SiteTab::NxComboBox3Change(int index) {
  const auto v = cityPick(cities_, index);
  if (!v)
    return;
  // The six fields and the city's zone on the date field's day, with one
  // recalculation for all of them.
  const std::optional<double> z = cityZone(cities_[static_cast<std::size_t>(index)]);
  inOneChange([&] {
    applySite(siteFieldsOf(*v));
    if (z)
      NxSpinEdit3->setValue(*z);
  });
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
  applySite(siteFieldsFromDegrees(pasted->latitudeNorth, pasted->longitudeEast));
  emit statusPanelText(1, tr("Site taken from the clipboard"));
}

void SiteTab::Button2Click() {
  if (shutDown_ || autodetectRunning())
    return;
  // Busy until the site is in: the button says so and waits; Esc or closing
  // the window ends the wait.
  Button2->setEnabled(false);
  Button2->setText(tr("Detecting..."));
  autodetectEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), window());
  autodetectEscape_->setContext(Qt::WindowShortcut);
  connect(autodetectEscape_, &QShortcut::activated, this, [this] {
    if (gpsCancel_)
      gpsCancel_->store(true);
    if (http_)
      http_->cancel();
  });
  noGps_.clear();
  // A GPS receiver behind gpsd first; without one, the internet address.
  if (gpsdHost_.empty())
    askGeolocationPage();
  else
    askGps();
}

void SiteTab::askGps() {
  autodetecting_ = true;
  emit statusPanelText(1, tr("Waiting up to %1 s for a GPS fix from gpsd").arg((gpsdWaitMs_ + 999) / 1000));
  gpsCancel_ = std::make_shared<std::atomic<bool>>(false);
  gpsQuery_.setFuture(waitForGpsFixInBackground(gpsdHost_, gpsdPort_, gpsdWaitMs_, gpsCancel_));
}

void SiteTab::gpsAnswered() {
  autodetecting_ = false;
  const GpsdAnswer answer = gpsQuery_.result();
  if (shutDown_ || answer.cancelled) {
    emit statusPanelText(1, " ");
    endAutodetect();
    return;
  }
  if (!answer.fix) {
    noGps_ = QString::fromStdString(answer.error);
    askGeolocationPage();
    return;
  }
  const GpsFix &fix = *answer.fix;
  // The six fields and the place's zone, with one recalculation, as a city
  // pick sets them; the receiver names no country, so the zone is that of
  // the nearest listed place.
  const auto zone = placeZone("", fix.latitudeNorth, fix.longitudeEast);
  inOneChange([&] {
    applySite(siteFieldsFromDegrees(fix.latitudeNorth, fix.longitudeEast));
    if (zone)
      NxSpinEdit3->setValue(zone->first);
  });
  const QString mode = fix.mode == 3 ? tr("3D fix") : tr("2D fix");
  emit statusPanelText(1, zone ? tr("Site from GPS (%1); time zone %2").arg(mode, zone->second)
                               : tr("Site from GPS (%1)").arg(mode));
  endAutodetect();
}

void SiteTab::endAutodetect() {
  delete autodetectEscape_.data();
  Button2->setText(tr("Autodetect"));
  Button2->setEnabled(true);
}

void SiteTab::askGeolocationPage() {
  if (!http_)
    http_ = makeHttpClient();
  emit statusPanelText(2, tr("Downloading html"));
  HttpEvents events;
  events.progress = [this](long long bytes) { emit statusPanelText(2, tr("%1 b.").arg(bytes)); };
  events.status = [this](const std::string &s) { emit statusPanelText(1, QString::fromStdString(s)); };
  http_->get(geolocationAddress_, events, [this](const HttpResult &page) { autodetectPage(page); });
}

void SiteTab::autodetectPage(const HttpResult &page) {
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
  std::optional<std::string> reason = makeUserFolder(files);
  if (!reason)
    reason = replaceFileSafely(keptPage, pageFileText(splitPageLines(page.body)));
  if (reason)
    emit statusPanelText(
        1, tr("%1 not kept: %2").arg(QString::fromLatin1(GeolocationFileName), QString::fromStdString(*reason)));
  const GeolocationResult found = parseGeolocationPage(page.body);
  if (found.site) {
    applySite(siteFieldsOf(*found.site));
    // Why the site comes from the page and not from GPS.
    if (!reason && !noGps_.isEmpty())
      emit statusPanelText(1, tr("Site from the internet address; no GPS: %1").arg(noGps_));
  }
  if (found.error && context_.messages != nullptr)
    context_.messages->error(found.error->message, tr("Error").toStdString());
  else if (!found.site)
    emit statusPanelText(1, tr("The page did not tell this computer's site"));
}

} // namespace korvane
