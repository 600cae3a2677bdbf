#include "app/main_window.h"

#include "app/tabs/multifeed_tab.h"
#include "app/tabs/satellites_tab.h"
#include "app/tabs/site_tab.h"
#include "app/tabs/sun_tab.h"
#include "app/tabs/tuner_tab.h"
#include "app/version.h"
#include "app/views/catalogue_model.h"
#include "app/views/status_panel.h"
#include "app/views/sun_shadow.h"
#include "app/views/window_icon.h"
#include "app/widgets/number_edit.h"
#include "app/window_place.h"
#include "common/bounded_file.h"
#include "common/language_file.h"
#include "common/numbers.h"
#include "common/settings_table.h"
#include "geometry/dish_panel.h"
#include "geometry/recalculation.h"
#include "jobs/report_inputs.h"
#include "jobs/satellite_transits.h"
#include "printout/installation_sheet.h"
#include "sun/clock_fields.h"
#include "sun/date_time.h"
#include "sun/site_location.h"
#include "sun/sun_report.h"
#include "sun/sun_transit.h"
#include "tuner/device_session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

#include <sys/resource.h>
#include <sys/stat.h>

namespace korvane {

namespace {

// How long a notice given at start stays in the status bar, and one given
// while the program runs.
constexpr int kStartMessageMs = 60000;
constexpr int kNoticeMs = 15000;

} // namespace

MainWindow::MainWindow(AppContext context, QWidget *parent) : QMainWindow(parent), context_(std::move(context)) {
  // Qt translates a text when its control is made, so the language file in
  // the program folder is read before the first control is made; the window
  // itself, its menus and status bar follow.
  loadLanguageFile();
  createFrame();

  // The creation steps, in their order.
  raiseProcessPriority(); // 1.
  createTunerTab();       // 2. with the converter-type list
  createSiteTab();        // 3. with the city table, sorted
  // 4. The catalogue (session_) is made in its display order, the start-up
  //    sorts, together with the window; its computed cells come with it (9).
  createSatellitesTab(); // 5. the catalogue list's settings
  // 6. The program folder is the one start-up found (context_.programFolder).
  // 7. The maker's addresses and brand word are constants (kMakerWebSite,
  //    kSupportMail, kBrandWord).
  // 8. The language file was read first, before any text (above).
  createMultiFeedTab(); // 9. the multi-feed lists, one entry per catalogue row
  openHelpFolder();     // 10.

  // The Sun tab, the tabs in their order, and how they reach each other.
  createSunTab();
  addTabs();
  connectTabs();
}

void MainWindow::createFrame() {
  if (context_.shell == nullptr)
    context_.shell = &systemShell();
  if (context_.printDialogs == nullptr)
    context_.printDialogs = &systemPrintDialogs();
  if (context_.pdfFiles == nullptr)
    context_.pdfFiles = &systemPdfFileDialogs();
  context_.pageCaption = [this] { return pageCaption(); };
  setObjectName("Form1");
  setWindowTitle(tr("Korvane"));
  setWindowIcon(dishIcon());
  // Room for the list and the whole "Align dish" group, where the screen has
  // it; the size and place of the last run where they were kept.
  setMinimumSize(kLeastWindowSize);
  restoreWindowPlace(*this, context_.siteSettings);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("AdvPageControl1");
  setCentralWidget(pages_);
  createStatusBar();
  createMenus();
}

void MainWindow::raiseProcessPriority() {
  // Dish work is interactive: ask for a higher priority (refused quietly for
  // an ordinary user).
  ::setpriority(PRIO_PROCESS, 0, -5);
}

void MainWindow::createTunerTab() {
  // The tab fills its converter-type list: the types, then "Other"; "Other"
  // is selected, then the first type.
  tunerTab_ = new TunerTab(context_, pages_);
}

void MainWindow::createSiteTab() {
  // The list, the panels, the report and the sheet write numbers with the
  // user's decimal separator.
  session_.setDecimalSeparator(NumberEdit::decimalSeparator());
  siteTab_ = new SiteTab(context_, session_, pages_);
  siteTab_->readCityTable();
}

void MainWindow::createSatellitesTab() {
  // The list is read-only, with no hot tracking, and shows the selection in
  // its name column only.
  satellitesTab_ = new SatellitesTab(context_, session_.catalogue(), pages_);
}

void MainWindow::createMultiFeedTab() {
  // Both satellite lists take every catalogue row's display label, so that a
  // list index is a row identity.
  multiFeedTab_ = new MultiFeedTab(context_, session_.catalogue(), pages_);
}

void MainWindow::openHelpFolder() {
  if (context_.help == nullptr) {
    ownHelp_ = makeHelpWindow(context_.programFolder + "help/");
    context_.help = ownHelp_.get();
  }
}

void MainWindow::createSunTab() { sunTab_ = new SunTab(context_, pages_); }

void MainWindow::addTabs() {
  pages_->addTab(siteTab_, tr("Site"));
  pages_->addTab(satellitesTab_, tr("Satellites"));
  pages_->addTab(sunTab_, tr("Sun"));
  pages_->addTab(multiFeedTab_, tr("MultiFeed"));
  pages_->addTab(tunerTab_, tr("Tuner"));
  // On a netbook or a screen at 200 % a tab's contents scroll.
  for (int i = 0; i < pages_->count(); ++i)
    makeScrollable(pages_->widget(i));
}

void MainWindow::connectTabs() {
  auto toPanel = [this](int panel, const QString &t) {
    if (panel >= 0 && panel < 3)
      panels_[panel]->showText(t); // cut with "…" where it is too long, whole in its tooltip
  };
  connect(&session_, &Session::changed, this, &MainWindow::showRecalculation);
  connect(&session_, &Session::selectionChanged, this, &MainWindow::selectSatellite);
  connect(siteTab_, &SiteTab::statusPanelText, this, toPanel);
  connect(satellitesTab_, &SatellitesTab::satelliteChosen, &session_, &Session::select);
  transitTimer_ = new QTimer(this);
  transitTimer_->setSingleShot(true);
  transitTimer_->setInterval(400);
  connect(transitTimer_, &QTimer::timeout, this, &MainWindow::updateTransits);
  sunTab_->setReportSource([this] {
    updateTransits(); // the report lists them as of now
    return reportInputs();
  });
  connect(tunerTab_, &TunerTab::statusPanelText, this, toPanel);
  connect(tunerTab_, &TunerTab::statusMessage, this,
          [this](const QString &text) { statusBar()->showMessage(text, kNoticeMs); });
  // A new device takes effect at the next start; an unusable sound library
  // ends the program, through the normal close so the device is closed too.
  connect(tunerTab_, &TunerTab::quitRequested, this, &QWidget::close);
  connect(satellitesTab_, &SatellitesTab::dishChanged, this, [this] {
    if (session_.selected() >= 0)
      selectSatellite(session_.selected());
  });
}

MainWindow::~MainWindow() = default;

void MainWindow::loadLanguageFile() {
  // The user's sat.lng, the one beside the program, or the translation for
  // the system's language.
  const std::string path = chooseLanguageFile(context_.userFiles(), context_.systemLanguages, [](const std::string &p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
  });
  if (path.empty())
    return; // the design texts stay
  FileRead read = readBoundedFile(path, kMaxLanguageFileBytes);
  if (read.status == FileReadStatus::Missing)
    return; // the design texts stay
  // The translator trusts what the file says of itself, and a damaged file
  // would make a later text lookup read outside it: it is checked first, and
  // the translator is given the very bytes that were checked.
  Status usable =
      read.ok() ? checkLanguageFile(read.bytes) : Status::fail(fileReadProblem(read, kMaxLanguageFileBytes));
  if (usable) {
    const int size = static_cast<int>(read.bytes.size());
    languageBytes_ = std::move(read.bytes);
    languageBytes_.append(kLanguageFilePadding, '\0');
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(reinterpret_cast<const uchar *>(languageBytes_.data()), size,
                         QString::fromStdString(context_.programFolder))) {
      QCoreApplication::installTranslator(translator.get());
      translator_ = std::move(translator);
      return;
    }
    languageBytes_.clear();
    usable = Status::fail("the translator refused it");
  }
  languageProblem_ =
      "The language file " + path + " cannot be used (" + usable.error + "); the window keeps its English texts.";
}

void MainWindow::reportStartProblems() {
  QStringList settings;
  for (const SettingsStore *store : {context_.deviceSettings, context_.siteSettings})
    if (store != nullptr && !store->problem().empty() && !settings.contains(QString::fromStdString(store->problem())))
      settings << QString::fromStdString(store->problem());
  // A device that could not be used is named where the installer looks
  // first; the Tuner tab keeps the reason and offers Retry.
  if (!context_.deviceProblem.empty())
    settings << tr("%1. The meter is off; see the Tuner tab.").arg(QString::fromStdString(context_.deviceProblem));
  if (!settings.isEmpty())
    statusBar()->showMessage(settings.join(' '), kStartMessageMs);
  if (!languageProblem_.empty() && context_.messages != nullptr)
    context_.messages->error(languageProblem_, "Error");
}

void MainWindow::createStatusBar() {
  QStatusBar *bar = statusBar();
  bar->setObjectName("StatusBar1");
  const int widths[3] = {250, 250, 50};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new StatusPanel(bar);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    panels_[i]->setFixedWidth(widths[i]);
    bar->addWidget(panels_[i]);
  }
}

QLabel *MainWindow::statusPanel(int index) const { return index >= 0 && index < 3 ? panels_[index] : nullptr; }

void MainWindow::createMenus() {
  QMenu *file = menuBar()->addMenu(tr("&File"));
  file->setObjectName("File1");
  QAction *sheet = file->addAction(tr("Installation sheet..."), this, &MainWindow::onInstallationSheetTriggered);
  sheet->setObjectName("InstallationSheet1");
  sheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  file->addSeparator();
  QAction *exit = file->addAction(tr("Exit"), this, &QWidget::close);
  exit->setObjectName("Exit1");
  exit->setShortcut(QKeySequence::Quit);

  QMenu *view = menuBar()->addMenu(tr("&View"));
  view->setObjectName("View1");
  const char *tabs[] = {QT_TR_NOOP("Site"), QT_TR_NOOP("Satellites"), QT_TR_NOOP("Sun"), QT_TR_NOOP("Multifeed"),
                        QT_TR_NOOP("Tuner")};
  for (int i = 0; i < 5; ++i) {
    QAction *a = view->addAction(tr(tabs[i]), this, [this, i] { pages_->setCurrentIndex(i); });
    a->setObjectName(QString("View%1").arg(tabs[i]));
    a->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i)));
  }

  QMenu *helpMenu = menuBar()->addMenu(tr("&Help"));
  helpMenu->setObjectName("Help2");
  helpMenu->addAction(tr("WWW"), this, &MainWindow::onWebSiteTriggered)->setObjectName("WWW1");
  helpMenu->addAction(tr("Email"), this, &MainWindow::onEmailTriggered)->setObjectName("Email1");
  QAction *helpAction = helpMenu->addAction(tr("Help"), this, &MainWindow::onHelpTriggered);
  helpAction->setObjectName("Help1");
  helpAction->setShortcut(QKeySequence::HelpContents);
  helpMenu->addAction(tr("About"), this, &MainWindow::onAboutTriggered)->setObjectName("About1");
}

Shell &MainWindow::shell() const { return *context_.shell; }

HelpViewer &MainWindow::help() { return *context_.help; }

void MainWindow::onWebSiteTriggered() { shell().open(kMakerWebSite); }

void MainWindow::onEmailTriggered() { shell().open(supportMailAddress(fileVersionString())); }

void MainWindow::onHelpTriggered() { help().showContents(); }

void MainWindow::onAboutTriggered() {
  if (context_.messages != nullptr)
    context_.messages->information(aboutText(fileVersionString()).toStdString(),
                                   QApplication::applicationName().toStdString());
}

// The first activation runs once, on whichever comes first: the window
// becoming active, or its first showing. A desktop without a window manager,
// or one that keeps the focus from new windows, never activates it.
void MainWindow::showEvent(QShowEvent *e) {
  QMainWindow::showEvent(e);
  if (!activated_)
    QTimer::singleShot(0, this, &MainWindow::firstActivation);
}

bool MainWindow::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate)
    firstActivation();
  return QMainWindow::event(e);
}

void MainWindow::firstActivation() {
  if (activated_)
    return;
  activated_ = true;
  restoreShownTab();
}

void MainWindow::restoreSettings() {
  SettingsStore *store = context_.siteSettings;
  if (store == nullptr)
    return;
  // The site's six values together, so that one out of range is replaced
  // before any field shows it; then the dish sizes. A missing value is
  // written with the field's design value. Setting a field stores it again,
  // as a user edit.
  siteTab_->restoreSite(*store);
  struct NumberSetting {
    const char *name;
    NumberEdit *edit;
  } numbers[] = {{"w", satellitesTab_->dishWidth()}, {"h", satellitesTab_->dishHeight()}};
  for (const auto &s : numbers) {
    if (auto v = store->readInt(s.name))
      s.edit->setValue(*v);
    else
      store->writeInt(s.name, s.edit->intValue());
  }
  // The Tuner tab as it was left.
  tunerTab_->restoreSettings(*store);
}

int MainWindow::storedTab() const {
  const auto tab = context_.siteSettings != nullptr ? context_.siteSettings->readInt("tab") : std::nullopt;
  return tab && *tab >= 0 && *tab < pages_->count() ? *tab : 0;
}

void MainWindow::restoreShownTab() {
  pages_->setCurrentIndex(storedTab()); // 1. the tab of the last run
  if (context_.siteSettings != nullptr)
    connect(pages_, &QTabWidget::currentChanged, this,
            [store = context_.siteSettings](int tab) { store->writeInt("tab", tab); });
  restoreSettings();                    // 2. and 3.
  siteTab_->setClockFromComputer();     // 4. and 5. the date, the zone and the clock
  siteTab_->loadCityList();             // 6.
  const int stored = storedSatellite(); // 7.
  // 8. The stored row is the one highlighted in the list as well as the one
  //    whose panel is shown.
  satellitesTab_->selectRow(stored);
  multiFeedTab_->drawCentreMark(); // 9.
  initialised_ = true;             // 10.
  session_.start();                // 11. the recalculation, shown
  session_.select(stored);         // 12.
  reportStartProblems();
}

int MainWindow::storedSatellite() {
  // A missing or unknown row is row 0, and is written so.
  int stored = settingDefault("sat");
  if (context_.siteSettings != nullptr) {
    const auto sat = context_.siteSettings->readInt("sat");
    if (sat && session_.catalogue().contains(*sat))
      stored = *sat;
    else
      context_.siteSettings->writeInt("sat", stored);
  }
  return stored;
}

void MainWindow::showRecalculation() {
  if (!initialised_)
    return;
  const SiteSun &sun = session_.sun();
  Daylight daylight;
  daylight.visibility = sun.visibility;
  daylight.sunrise = sun.sunrise;
  daylight.sunset = sun.sunset;
  satellitesTab_->model()->setDaylight(daylight);
  // With a satellite selected its drawing below starts the compass afresh,
  // so the sun's own drawing would be thrown away at once.
  const int selected = session_.selected();
  const bool satelliteFollows = selected >= 0 && session_.catalogue().find(selected) != nullptr;
  satellitesTab_->alignPanel()->showSun(sun, !satelliteFollows);
  // Every clock time shown is in the site's zone: each tab names it.
  const QString zone = QString::fromStdString(session_.zoneText());
  satellitesTab_->alignPanel()->setZoneText(zone);
  sunTab_->setZoneText(zone);
  if (selected >= 0)
    selectSatellite(selected);
}

void MainWindow::updateTransits() {
  transitTimer_->stop();
  const int selected = session_.selected();
  const SatelliteEntry *row = session_.selectedRow();
  if (row == nullptr)
    return;
  // The days of the coming 12 months on which the sun passes behind the
  // satellite, for the session's site and day.
  const SiteLocation site = session_.site();
  const double zone = session_.zoneHours();
  const double day = session_.clock().date.day().days();
  TransitKey key{site.LatitudeNorth, site.LongitudeEast, day, zone, selected};
  if (transitKey_ != key) {
    const QString name = QString::fromStdString(row->name);
    if (const auto days = satelliteTransits(site, *row, zone, DateTime::fromDays(day)))
      sunTab_->setTransits(*days, name);
    else
      sunTab_->setSatelliteBelowHorizon(name);
    transitKey_ = std::move(key);
  }
}

ReportInputs MainWindow::reportInputs() const {
  ReportChoice choice;
  choice.title = titleWords().toStdString();
  choice.version = fileVersionString();
  choice.dateText = dateFieldText(session_.clock().date);
  choice.zoneText = session_.zoneText();
  choice.satellite = session_.selectedRow();
  if (choice.satellite != nullptr) {
    // The panel's X, or none while a dish size is missing.
    choice.plumbMm = satellitesTab_->alignPanel()->plumbText();
    choice.transits = sunTab_->transits();
    choice.satelliteBelowHorizon = sunTab_->satelliteBelowHorizon();
  }
  choice.transponders = tunerTab_->transponders();
  return korvane::reportInputs(session_.moment(), choice);
}

PageCaption MainWindow::pageCaption() const {
  PageCaption caption;
  if (const SatelliteEntry *row = session_.selectedRow())
    caption.satellite = satelliteCaptionText(*row);
  caption.site = siteCaptionText(session_.siteFields(), NumberEdit::decimalSeparator());
  caption.moment = momentCaptionText(session_.clock().date, session_.clock().localTimeOfDay, session_.result().zone);
  if (!session_.zone().setByHand())
    caption.moment += " " + session_.zone().name;
  return caption;
}

std::optional<SheetInputs> MainWindow::sheetInputs() {
  const SatelliteEntry *row = session_.selectedRow();
  if (row == nullptr)
    return std::nullopt;
  updateTransits(); // the days as of now
  // The dish as the panel works it out: none while a size field is empty.
  const NumberEdit *w = satellitesTab_->dishWidth();
  const NumberEdit *h = satellitesTab_->dishHeight();
  const double widthMm = w->hasNumber() ? w->value() : 0;
  const double heightMm = h->hasNumber() ? h->value() : 0;
  const long double elevation = row->angles.elevation;
  std::optional<std::vector<SunTransit>> transits;
  if (!sunTab_->satelliteBelowHorizon())
    transits = sunTab_->transits().value_or(std::vector<SunTransit>{});
  return korvane::sheetInputs(session_.moment(), *row, widthMm, heightMm, offsetDish(widthMm, heightMm, elevation),
                              transits);
}

void MainWindow::onInstallationSheetTriggered() {
  const std::optional<SheetInputs> inputs = sheetInputs();
  if (!inputs) {
    if (context_.messages != nullptr)
      context_.messages->error(tr("Please select satellite first").toStdString(), tr("Error").toStdString());
    return;
  }
  // A satellite below the horizon: no sheet, and no file asked for.
  if (const auto refused = noSheetReason(inputs->row, satelliteCaptionText(inputs->row), inputs->separator)) {
    if (context_.messages != nullptr)
      context_.messages->error(*refused, tr("Error").toStdString());
    return;
  }
  const std::string suggested = sheetFile_.empty() ? "korvane-sheet.pdf" : sheetFile_;
  const std::optional<std::string> file = context_.pdfFiles->choosePdfFile(this, suggested);
  if (!file)
    return;
  sheetFile_ = *file;
  if (const Status saved = saveInstallationSheet(*file, installationSheet(*inputs)); !saved) {
    if (context_.messages != nullptr)
      context_.messages->error(saved.error, tr("Error").toStdString());
    return;
  }
  const QString saved = tr("Installation sheet saved: %1").arg(QString::fromStdString(*file));
  statusPanel(1)->setText(saved);
  statusPanel(1)->setToolTip(saved);
}

void MainWindow::selectSatellite(int id) {
  if (!initialised_)
    return;
  const SatelliteEntry *row = session_.catalogue().find(id);
  if (row == nullptr)
    return;
  // The multi-feed centre follows the selection.
  multiFeedTab_->selectCentre(id);
  statusPanel(0)->setText(QString::fromStdString(row->name));
  statusPanel(0)->setToolTip(QString::fromStdString(displayLabel(*row))); // where the panel cuts a long name
  satSun_ = satellitesTab_->alignPanel()->showSatellite(*row, session_.sun());
  sunShadow_ =
      drawSunShadow(context_.programFolder, satSun_,
                    sunShadowLegend(*row, QString::fromStdString(timeFieldText(session_.clock().localTimeOfDay))));
  sunTab_->setSunShadow(sunShadow_);
  sunTab_->setShadowLine(static_cast<double>(satSun_));
  // The sun behind the satellite takes a while to work out: it follows once
  // the typing has paused, so a keystroke repaints at once.
  transitTimer_->start();
  // The satellite's transponders into the Tuner tab's grid; the rows there
  // stay, with what a scan measured, while the position and its file do.
  tunerTab_->setSite(session_.site());
  tunerTab_->setSatellite(row);
  tunerTab_->showTransponderFile(positionCode(*row));
}

void MainWindow::closeEvent(QCloseEvent *event) {
  // The window's size and place for the next start, as the user saw it,
  // then the settings reach the disk: the stores write a moment after a
  // change, and closing the device still runs the card's plug-in.
  if (activated_ && context_.siteSettings != nullptr)
    storeWindowPlace(*this, *context_.siteSettings);
  for (SettingsStore *store : {context_.siteSettings, context_.deviceSettings})
    if (store != nullptr)
      store->flush();
  // The device is closed once, a moment after the last command reached it.
  if (!closed_) {
    closed_ = true;
    // A scan, the meter and the tone end first: nothing reaches the device
    // after it is closed.
    tunerTab_->shutDown();
    siteTab_->shutDown();
    tunerTab_->closeOpenDevice();
  }
  event->accept();
  emit closed();
}

} // namespace korvane
