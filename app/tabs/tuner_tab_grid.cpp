// The Tuner tab's transponder grid: row selection, the scan, the transponder
// file and the import of a satellite's chart page.
#include "app/tabs/tuner_tab.h"

#include "phone/phone_server.h"

#include "app/views/progress_delegate.h"
#include "app/views/transponder_model.h"
#include "app/widgets/gauge.h"
#include "common/bounded_file.h"
#include "geometry/satellite_entry.h"
#include "tuner/dvbv5_table.h"
#include "tuner/signal_meter.h"
#include "tuner/transponder_file.h"
#include "tuner/transponder_import.h"
#include "tuner/transponder_list_files.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace korvane {
namespace {

constexpr const char *kChartSiteName = "Charts";

// The Level and Quality bars; a row the scan did not measure has "--" there,
// written as plain text rather than drawn as an empty bar reading 0.
class ReadingDelegate final : public ProgressDelegate {
public:
  using ProgressDelegate::ProgressDelegate;
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    if (index.data().typeId() == QMetaType::QString)
      QStyledItemDelegate::paint(painter, option, index);
    else
      ProgressDelegate::paint(painter, option, index);
  }
};

} // namespace

// The scan's window side: the grid, the gauges and the tuning controls. The
// scan works on a copy of the rows; a measurement or a mark reaches the grid
// only while the grid still holds the rows the scan started with. Nothing
// here waits for the user: a refused row is marked and the scan goes on.
class TunerTab::GridScanView final : public ScanView {
public:
  GridScanView(TunerTab &tab, TuneRequest &request, std::vector<Transponder> &rows)
      : tab_(tab), request_(request), rows_(rows), generation_(tab.model_->generation()) {}

  Status checkpoint() override {
    // The controls show the row being tuned; what the user changes between
    // the steps takes part in the next tune, read from the fields here.
    TuneSettings shown = tab_.settings();
    shown.frequencyMhzText = std::to_string(request_.frequencyKhz / 1000);
    shown.symbolRateKspsText = std::to_string(request_.symbolRateSps / 1000);
    shown.polarizationIndex = request_.horizontal ? 1 : 0;
    tab_.writeSettings(shown);
    const Result<TuneRequest> read = tuneRequest(tab_.settings());
    if (!read)
      return Status::fail(read.error);
    request_ = *read;
    return Status::ok();
  }
  void setSignalTimer(bool enabled) override {
    if (enabled && !tab_.shutDown_)
      tab_.startMeter();
    else
      tab_.stopSignalTimer();
  }
  void setTuneButtonEnabled(bool enabled) override {
    tab_.setTunerButton_->setEnabled(enabled);
    if (enabled)
      tab_.setTunerButton_->setFocus();
  }
  void showTuneRefused(size_t row) override {
    mark(row, TransponderModel::ScanMark::Refused, tr("refused by the device"));
  }
  void showTuneFailed(size_t row, const std::string &reason) override {
    mark(row, TransponderModel::ScanMark::Refused, tr("not tuned: %1").arg(QString::fromStdString(reason)));
  }
  void showSkipped(size_t row) override {
    mark(row, TransponderModel::ScanMark::Skipped, tr("skipped: the row has no frequency"));
  }
  void showStatus(size_t row, int levelGauge, int qualityGauge) override {
    tab_.levelBar_->setValue(levelGauge);
    tab_.qualityBar_->setValue(qualityGauge);
    if (stillShown())
      tab_.model_->setStatus(row, static_cast<uint8_t>(rows_[row].level), static_cast<uint8_t>(rows_[row].quality));
  }
  // The grid still holds the scan's rows, in the scan's order.
  bool stillShown() const { return tab_.model_->generation() == generation_; }

private:
  static QString tr(const char *text) { return TunerTab::tr(text); }
  void mark(size_t row, TransponderModel::ScanMark kind, const QString &reason) {
    if (stillShown())
      tab_.model_->setMark(row, kind, reason);
  }
  TunerTab &tab_;
  TuneRequest &request_;
  std::vector<Transponder> &rows_;
  unsigned generation_;
};

// A scan under way: its copy of the rows, the settings it tunes with, and
// its steps, one row per step of the tab's scan timer.
struct TunerTab::RunningScan {
  RunningScan(TunerTab &tab, std::vector<Transponder> scanRows, TuneRequest scanRequest)
      : rows(std::move(scanRows)), request(std::move(scanRequest)), view(tab, request, rows),
        steps(rows, request, view, tab.scan_) {}
  std::vector<Transponder> rows;
  TuneRequest request;
  GridScanView view;
  ScanSteps steps;
};

void TunerTab::RunningScanDeleter::operator()(RunningScan *scan) const { delete scan; }

QWidget *TunerTab::createGrid() {
  transponderGroup_ = new QGroupBox(tr("Transponders"), this);
  transponderGroup_->setObjectName("GroupBox4");
  auto *layout = new QVBoxLayout(transponderGroup_);

  model_ = new TransponderModel(this);
  transponderGrid_ = new QTableView(transponderGroup_);
  transponderGrid_->setObjectName("NextGrid1");
  transponderGrid_->setModel(model_);
  transponderGrid_->setShowGrid(true);
  transponderGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  transponderGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab goes on to the next control; the arrows walk the cells.
  transponderGrid_->setTabKeyNavigation(false);
  transponderGrid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  transponderGrid_->verticalHeader()->hide();
  transponderGrid_->verticalHeader()->setDefaultSectionSize(transponderGrid_->fontMetrics().height() + 6);
  QHeaderView *header = transponderGrid_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  showSortIndicator();
  header->setStretchLastSection(true);
  const int widths[TransponderModel::kColumnCount] = {28, 56, 56, 80, 80, 80, 56, 64};
  for (int c = 0; c < TransponderModel::kColumnCount; ++c)
    transponderGrid_->setColumnWidth(c, widths[c]);
  transponderGrid_->setItemDelegateForColumn(
      TransponderModel::LevelColumn,
      new ReadingDelegate({QColor(Qt::darkGreen), QColor(0, 255, 0), QColor(Qt::darkGreen), 30}, transponderGrid_));
  transponderGrid_->setItemDelegateForColumn(
      TransponderModel::QualityColumn,
      new ReadingDelegate({QColor(0, 0, 128), QColor(Qt::blue), QColor(Qt::blue), 30}, transponderGrid_));
  layout->addWidget(transponderGrid_, 1);
  // What the scan made of the rows, readable without hovering: it follows the
  // grid's current cell, which the arrow keys move.
  scanReport_ = new QLabel(transponderGroup_);
  scanReport_->setObjectName("ScanReport");
  scanReport_->setWordWrap(true);
  scanReport_->setTextFormat(Qt::PlainText);
  scanReport_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  scanReport_->hide();
  layout->addWidget(scanReport_);

  auto *buttons = new QHBoxLayout;
  scanButton_ = new QPushButton(tr("Scan"), transponderGroup_);
  scanButton_->setObjectName("Button16");
  // Ends a scan under way, as Esc does; only while one runs.
  stopScanButton_ = new QPushButton(tr("Stop"), transponderGroup_);
  stopScanButton_->setObjectName("StopScan");
  stopScanButton_->setToolTip(tr("End the scan (Esc); the rows measured so far keep their readings"));
  stopScanButton_->setEnabled(false);
  siteTranspondersButton_ = new QPushButton(tr("%1 transponders").arg(kChartSiteName), transponderGroup_);
  siteTranspondersButton_->setObjectName("Button17");
  importFromFile_ = new QPushButton(tr("Import from file..."), transponderGroup_);
  importFromFile_->setObjectName("ImportFromFile");
  importFromFile_->setToolTip(tr(
      "Read the satellite's transponders from a DVB scan table, a receiver's satellites.xml or a VDR channels.conf"));
  importFromSystemTables_ = new QPushButton(tr("From the system's tables"), transponderGroup_);
  importFromSystemTables_->setObjectName("ImportFromSystemTables");
  setScanTableFolder(kSystemScanTableFolder);
  buttons->addWidget(scanButton_);
  buttons->addWidget(stopScanButton_);
  buttons->addStretch();
  buttons->addWidget(importFromSystemTables_);
  buttons->addWidget(importFromFile_);
  buttons->addWidget(siteTranspondersButton_);
  layout->addLayout(buttons);

  connect(transponderGrid_, &QTableView::clicked, this,
          [this](const QModelIndex &index) { onTransponderClicked(index.column(), index.row()); });
  connect(transponderGrid_, &QTableView::doubleClicked, this,
          [this](const QModelIndex &index) { onTransponderDoubleClicked(index.column(), index.row()); });
  connect(header, &QHeaderView::sectionClicked, this, &TunerTab::onGridHeaderClicked);
  connect(transponderGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TunerTab::showScanReport);
  // New rows: the counts were of the rows before.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    scanSummary_.clear();
    showScanReport();
  });
  connect(model_, &QAbstractItemModel::dataChanged, this, &TunerTab::showScanReport);
  connect(scanButton_, &QPushButton::clicked, this, &TunerTab::onScanClicked);
  connect(stopScanButton_, &QPushButton::clicked, this, &TunerTab::stopScan);
  scanTimer_ = new QTimer(this);
  scanTimer_->setObjectName("ScanTimer");
  scanTimer_->setSingleShot(true);
  scanTimer_->setInterval(0);
  connect(scanTimer_, &QTimer::timeout, this, &TunerTab::scanStep);
  connect(siteTranspondersButton_, &QPushButton::clicked, this, &TunerTab::onSiteTranspondersClicked);
  connect(importFromFile_, &QPushButton::clicked, this, &TunerTab::importFromFileClicked);
  connect(importFromSystemTables_, &QPushButton::clicked, this, &TunerTab::importFromSystemTablesClicked);
  return transponderGroup_;
}

void TunerTab::setScanTableFolder(std::string folder) {
  scanTableFolder_ = std::move(folder);
  // Offered when the tables are installed; otherwise the tip says where they
  // come from.
  const bool installed = QDir(QString::fromStdString(scanTableFolder_)).exists();
  importFromSystemTables_->setEnabled(installed);
  importFromSystemTables_->setToolTip(
      installed ? tr("Read the satellite's transponders from the DVB scan tables in %1")
                      .arg(QString::fromStdString(scanTableFolder_))
                : tr("The DVB scan tables are not installed (%1); the package dtv-scan-tables installs them")
                      .arg(QString::fromStdString(scanTableFolder_)));
}

const std::vector<Transponder> &TunerTab::transponders() const { return model_->rows(); }

void TunerTab::setSatellite(const SatelliteEntry *row) {
  if (row == nullptr) {
    satellite_.reset();
    transponderGroup_->setTitle(tr("Transponders"));
    return;
  }
  satellite_ = *row;
  transponderGroup_->setTitle(tr("%1 transponders").arg(QString::fromStdString(row->name)));
}

void TunerTab::stopScan() {
  scan_.requestStop();
  scanAfterMotor_ = false; // the motor turns on, the scan does not follow
  // Between two steps the scan ends at once, without another device call;
  // within one (should anything in a step let the events run) it ends when
  // that step returns.
  if (runningScan_ && !scanStepping_)
    scanStep();
}

void TunerTab::shutDown() {
  stopIdentification(); // the device closes after this
  shutDown_ = true;
  stopScan();
  // A download in progress ends now; the import then writes nothing.
  if (http_)
    http_->cancel();
  if (signalTimer_ != nullptr)
    stopSignalTimer();
  if (motorTimer_ != nullptr)
    motorTimer_->stop();
  if (audio_)
    audio_->release();
  if (phoneServer_ != nullptr)
    phoneServer_->stop(); // every phone's connection closes with the window
}

void TunerTab::loadTransponderFile(const std::string &positionCode) {
  stopScan();
  const std::string path = context_.userFiles().readable(transponderFileName(positionCode));
  rememberShownFile(positionCode, path); // before the read: a change during it shows next time
  // Something at that name that is not a file, or not one of its kind: no
  // rows, and the message says why. A row count that does not add up is
  // told in the status bar.
  Result<TransponderRows> contents = readTransponderFile(path);
  if (!contents)
    context_.messages->error(contents.error, errorCaption());
  else if (!contents->warnings.empty())
    emit statusMessage(QString::fromStdString(contents->warnings.front()));
  model_->setRows(contents ? std::move(contents.value->rows) : std::vector<Transponder>{});
  showSortIndicator();
}

void TunerTab::showTransponderFile(const std::string &positionCode) {
  // A keystroke in a site, clock or dish field shows the selected satellite
  // again, and a click selects it twice: none of these reads the file anew.
  const std::string path = context_.userFiles().readable(transponderFileName(positionCode));
  if (shownPosition_ == positionCode && shownStamp_ == fileStamp(path))
    return;
  loadTransponderFile(positionCode);
}

void TunerTab::rememberShownFile(const std::string &positionCode, const std::string &path) {
  shownPosition_ = positionCode;
  shownStamp_ = fileStamp(path);
}

// The arrow marks the column the rows were last sorted by; rows in the
// order of their file or page show the grid's own mark, Freq ascending.
void TunerTab::showSortIndicator() {
  const bool sorted = model_->sortColumn() >= 0;
  transponderGrid_->horizontalHeader()->setSortIndicator(sorted ? model_->sortColumn() : TransponderModel::FreqColumn,
                                                         sorted ? model_->sortOrder() : Qt::AscendingOrder);
}

void TunerTab::onGridHeaderClicked(int column) {
  // Not while a scan or an import works through the rows by their places.
  if (!gridBusy() && TransponderModel::sortable(column)) {
    const bool again = model_->sortColumn() == column && model_->sortOrder() == Qt::AscendingOrder;
    model_->sort(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
  showSortIndicator(); // the header may have moved the arrow on its own
}

void TunerTab::onTransponderClicked(int, int row) {
  if (gridBusy() || row < 0 || row >= model_->rowCount())
    return;
  TuneSettings s = settings();
  selectTransponderRow(model_->rows()[static_cast<size_t>(row)], s);
  writeSettings(s);
}

void TunerTab::onTransponderDoubleClicked(int column, int row) {
  if (gridBusy() || row < 0 || row >= model_->rowCount())
    return;
  onTransponderClicked(column, row);
  // A tune stopped by a field text reached no device: a reading then would
  // be the previous tune's. A refused tune is read and stored all the same,
  // once the device has it (onTuned, onStatusRead).
  const unsigned generation = model_->generation();
  if (onSetTunerClicked()) {
    rowAfterTune_ = static_cast<size_t>(row);
    rowAfterTuneGeneration_ = generation;
  }
}

void TunerTab::onTuned(const TuneReport &report) {
  if (runningScan_ && report.id == scanWaitId_) {
    scanWaitId_ = 0;
    continueScan(runningScan_->steps.tuned(report.result));
    return;
  }
  if (report.id != pendingTune_ || shutDown_)
    return;
  pendingTune_ = 0;
  setTunerButton_->setEnabled(true);
  setTunerButton_->setFocus();
  if (report.end == JobEnd::Finished && report.result.outcome != TuneOutcome::InvalidInput)
    startIdentification();
  if (report.end != JobEnd::Finished)
    emit statusMessage(QString::fromStdString(report.result.error));
  else if (report.result.outcome == TuneOutcome::Refused)
    context_.messages->error(tr("Please insert a valid parameters!").toStdString(), errorCaption());
  else if (report.result.outcome == TuneOutcome::InvalidInput)
    context_.messages->error(report.result.error, errorCaption());
  // A double-clicked row takes the reading of its tune, refused or not.
  if (rowAfterTune_ && report.end == JobEnd::Finished)
    rowReadId_ = owner_.readStatus();
  else
    rowAfterTune_.reset();
  emit tuneFinished(report);
}

void TunerTab::onStatusRead(quint64 id, const DeviceReading &reading) {
  if (shutDown_)
    return;
  if (runningScan_ && id == scanWaitId_) {
    scanWaitId_ = 0;
    continueScan(runningScan_->steps.statusRead(reading.level, reading.quality));
    return;
  }
  if (id != rowReadId_ || !rowAfterTune_)
    return;
  const size_t row = *rowAfterTune_;
  rowAfterTune_.reset();
  rowReadId_ = 0;
  levelBar_->setValue(gaugeValue(reading.level));
  qualityBar_->setValue(gaugeValue(reading.quality));
  if (model_->generation() == rowAfterTuneGeneration_)
    model_->setStatus(row, reading.level, reading.quality);
}

void TunerTab::onScanClicked() {
  // Not a second scan while one runs (its button is off then), nor over the
  // rows of an import.
  if (gridBusy() || shutDown_)
    return;
  // A motorised dish turns to the satellite first; the scan starts when the
  // turn is done (Halt gives it up).
  if (motorKind() != MotorKind::None && !model_->rows().empty()) {
    scanAfterMotor_ = true;
    if (!turnMotorToTarget())
      scanAfterMotor_ = false;
    return;
  }
  scanRows();
}

void TunerTab::scanRows() {
  if (shutDown_)
    return;
  stopIdentification(); // the scan tunes one row after another
  std::vector<Transponder> rows = model_->rows();
  if (rows.empty()) {
    // Nothing to tune: the user is told where the rows come from.
    const QString import = siteTranspondersButton_->text();
    const QString text =
        satellite_ ? tr("There is nothing to scan: the list of %1 holds no transponders. Import them with \"%2\" "
                        "below the list, which reads the satellite's chart page.")
                         .arg(QString::fromStdString(satellite_->name), import)
                   : tr("There is nothing to scan: no satellite is chosen. Choose one on the Satellites tab, then "
                        "import its transponders with \"%1\" below the list.")
                         .arg(import);
    context_.messages->information(text.toStdString(), QCoreApplication::applicationName().toStdString());
  }
  // The fields are read at each row's first checkpoint; one that is no
  // number ends the scan there with its message.
  TuneRequest first;
  if (const Result<TuneRequest> read = tuneRequest(settings()))
    first = *read;
  runningScan_.reset(new RunningScan(*this, std::move(rows), first));
  if (!runningScan_->steps.start()) {
    runningScan_.reset();
    return;
  }
  // This scan's marks and counts replace the last one's.
  model_->clearMarks();
  scanSummary_.clear();
  showScanReport();
  // One row per step of the scan timer: the window repaints and takes input
  // between the rows; Stop or Esc ends the scan.
  scanButton_->setEnabled(false);
  stopScanButton_->setEnabled(true);
  scanEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), window());
  scanEscape_->setContext(Qt::WindowShortcut);
  connect(scanEscape_, &QShortcut::activated, this, &TunerTab::stopScan);
  scanStep();
}

void TunerTab::scanStep() {
  if (!runningScan_ || scanStepping_)
    return;
  scanStepping_ = true;
  continueScan(runningScan_->steps.begin());
}

// A row's tune and status read run on the device's thread; the scan goes on
// when they are reported (onTuned, onStatusRead). The window takes input
// meanwhile.
void TunerTab::continueScan(ScanNeed need) {
  if (!runningScan_)
    return;
  RunningScan &run = *runningScan_;
  if (need == ScanNeed::Tune) {
    scanWaitId_ = owner_.tune(run.steps.request());
    return;
  }
  if (need == ScanNeed::Status) {
    scanWaitId_ = owner_.readStatus();
    return;
  }
  scanStepping_ = false;
  // A stop asked for during the row ends the scan now.
  if (need == ScanNeed::RowDone && scan_.stopRequested())
    need = run.steps.begin();
  if (need == ScanNeed::RowDone) {
    scanTimer_->start();
    return;
  }
  finishScan();
}

void TunerTab::finishScan() {
  RunningScan &run = *runningScan_;
  const ScanResult result = run.steps.result();
  const bool rowsShown = run.view.stillShown();
  runningScan_.reset();
  delete scanEscape_.data();
  scanTimer_->stop();
  scanButton_->setEnabled(true);
  stopScanButton_->setEnabled(false);
  if (result.outcome == ScanOutcome::InvalidInput)
    context_.messages->error(result.error, errorCaption());
  // Stopped for new rows or by the user: the polling goes on; stopped for
  // closing: it stays off.
  if (result.outcome == ScanOutcome::Stopped && !shutDown_)
    startMeter();
  if (shutDown_)
    return;
  // The counts, where the tab tells its other outcomes, and under the grid
  // while it holds the scanned rows: the status bar's notice passes, and an
  // unattended scan is looked at later.
  const QString counts = result.outcome == ScanOutcome::Completed
                             ? tr("Scan finished: %1 measured, %2 refused, %3 skipped")
                             : tr("Scan stopped: %1 measured, %2 refused, %3 skipped");
  const QString summary = counts.arg(result.rowsMeasured).arg(result.rowsRefused()).arg(result.rowsSkipped);
  emit statusMessage(summary);
  if (rowsShown) {
    scanSummary_ = summary;
    showScanReport();
  }
}

void TunerTab::showScanReport() {
  if (scanReport_ == nullptr)
    return;
  QString text = scanSummary_;
  const QModelIndex current = transponderGrid_->currentIndex();
  if (current.isValid()) {
    const auto row = static_cast<size_t>(current.row());
    const QString reason = model_->markReason(row);
    if (!reason.isEmpty())
      text = model_->mark(row) == TransponderModel::ScanMark::Skipped
                 ? tr("Row %1 — %2").arg(current.row() + 1).arg(reason)
                 : tr("Row %1 (%2 MHz) — %3").arg(current.row() + 1).arg(model_->rows()[row].frequencyMhz).arg(reason);
  }
  scanReport_->setText(text);
  scanReport_->setVisible(!text.isEmpty());
}

void TunerTab::setHttpClient(std::unique_ptr<HttpClient> client) { http_ = std::move(client); }

void TunerTab::onSiteTranspondersClicked() {
  if (gridBusy() || shutDown_)
    return;
  if (!satellite_) {
    context_.messages->error(tr("Please select satellite first").toStdString(), errorCaption());
    return;
  }
  if (!http_)
    http_ = makeHttpClient();
  const SatelliteEntry satellite = *satellite_;
  const unsigned generation = model_->generation();
  importing_ = true;
  // Neither another import nor a scan over the rows while the page comes.
  siteTranspondersButton_->setEnabled(false);
  scanButton_->setEnabled(false);
  emit statusPanelText(2, tr("Downloading html"));
  HttpEvents events;
  events.progress = [this](long long bytes) { emit statusPanelText(2, tr("%1 b.").arg(bytes)); };
  events.status = [this](const std::string &text) { emit statusPanelText(1, QString::fromStdString(text)); };
  // Escape ends the download; the list and the file stay as they were.
  importEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), window());
  importEscape_->setContext(Qt::WindowShortcut);
  connect(importEscape_, &QShortcut::activated, this, [this] { http_->cancel(); });
  http_->get(satellite.chartPage, events,
             [this, satellite, generation](const HttpResult &page) { importPage(page, satellite, generation); });
}

void TunerTab::importPage(const HttpResult &page, const SatelliteEntry &satellite, unsigned generation) {
  importing_ = false;
  delete importEscape_.data();
  siteTranspondersButton_->setEnabled(true);
  scanButton_->setEnabled(true);
  // The window closed meanwhile, or the user cancelled: nothing is shown,
  // parsed or written, and there is nothing to tell but the status.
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
    context_.messages->error(page.error, errorCaption()); // the grid and the file stay as they were
    return;
  }
  emit statusPanelText(2, tr("Done"));
  emit statusPanelText(1, " ");

  const ChartPageRows read = readChartPage(page.body);
  if (storeImportedRows(satellite, read.rows, generation) && read.dropped > 0)
    context_.messages->information(droppedRowsMessage(read), QCoreApplication::applicationName().toStdString());
}

bool TunerTab::storeImportedRows(const SatelliteEntry &satellite, const std::vector<Transponder> &rows,
                                 unsigned generation) {
  // Another satellite chosen during the download keeps its own rows on show.
  const bool shownInGrid = model_->generation() == generation;
  if (shownInGrid) {
    model_->setRows(rows);
    showSortIndicator();
  }
  const DateTime now = context_.now().nowLocal;
  const CivilDate today = now.civilDate();
  TransponderFileHeader header;
  header.positionCode = positionCode(satellite);
  header.satelliteName = satellite.name;
  header.dateText =
      QLocale::system().toString(QDate(today.year, today.month, today.day), QLocale::ShortFormat).toStdString();
  header.dayNumber = importDayNumber(now);
  header.makerAddress = kMakerWebSite;
  const UserFiles files = context_.userFiles();
  const std::string path = files.writable(transponderFileName(header.positionCode));
  Status written = Status::fail(tr("Unable to write to %1").arg(QString::fromStdString(path)).toStdString());
  if (Status folder = makeUserFolder(files); !folder) {
    written.error += ": " + folder.error;
  } else {
    try {
      written = writeTransponderFile(path, header, rows);
    } catch (const std::exception &) {
      // only running out of memory gets here; the message above stands
    }
  }
  // The grid keeps the imported rows over the next selections of this
  // position, also when the save failed.
  if (shownInGrid)
    rememberShownFile(header.positionCode, path);
  if (!written)
    context_.messages->error(written.error, errorCaption());
  return static_cast<bool>(written);
}

void TunerTab::importFromFileClicked() {
  if (gridBusy() || shutDown_)
    return;
  if (!satellite_) {
    context_.messages->error(tr("Please select satellite first").toStdString(), errorCaption());
    return;
  }
  ListFileDialogs &dialogs = context_.listFiles != nullptr ? *context_.listFiles : systemListFileDialogs();
  const auto file =
      dialogs.chooseListFile(this, lastListFolder_.empty() ? QDir::homePath().toStdString() : lastListFolder_);
  if (!file)
    return;
  lastListFolder_ = QFileInfo(QString::fromStdString(*file)).absolutePath().toStdString();
  const QString shown = QString::fromStdString(*file);
  const auto position = positionOfCode(positionCode(*satellite_));
  const std::string notAList = tr("%1 is no transponder list the program reads: a DVB scan table (dvbv5), a "
                                  "receiver's satellites.xml or a VDR channels.conf.")
                                   .arg(shown)
                                   .toStdString();
  // The kind of list is told by what the file holds, whatever its name; a
  // long list is read while the window goes on.
  startListImport(
      [path = *file, position, notAList]() -> ListImport {
        const FileRead head = readBoundedFile(path, kMaxTransponderListBytes);
        if (!head.ok())
          return {cannotReadMessage(path, head, kMaxTransponderListBytes), std::nullopt};
        const auto format = guessListFormat(head.bytes);
        if (!format)
          return {notAList, std::nullopt};
        return {std::nullopt, importTransponderLists(*format, {path}, position.value_or(0))};
      },
      shown);
}

void TunerTab::importFromSystemTablesClicked() {
  if (gridBusy() || shutDown_)
    return;
  if (!satellite_) {
    context_.messages->error(tr("Please select satellite first").toStdString(), errorCaption());
    return;
  }
  const auto position = positionOfCode(positionCode(*satellite_));
  startListImport(
      [folder = scanTableFolder_, position]() -> ListImport {
        return {std::nullopt, importScanTables(folder, position.value_or(0))};
      },
      tr("the system's scan tables"));
}

void TunerTab::startListImport(std::function<ListImport()> work, const QString &source) {
  const SatelliteEntry satellite = *satellite_;
  const unsigned generation = model_->generation();
  importing_ = true;
  listImportCancelled_ = false;
  // Neither another import nor a scan over the rows while the list is read.
  for (QPushButton *button : {importFromFile_, importFromSystemTables_, siteTranspondersButton_, scanButton_})
    button->setEnabled(false);
  emit statusPanelText(2, tr("Reading %1").arg(source));
  // Escape drops what is read; the grid and the file stay as they were.
  importEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), window());
  importEscape_->setContext(Qt::WindowShortcut);
  connect(importEscape_, &QShortcut::activated, this, [this] {
    listImportCancelled_ = true;
    emit statusPanelText(2, tr("Cancelled"));
  });
  auto promise = std::make_shared<QPromise<ListImport>>();
  auto *watcher = new QFutureWatcher<ListImport>(this);
  connect(watcher, &QFutureWatcher<ListImport>::finished, this, [this, watcher, source, satellite, generation] {
    watcher->deleteLater();
    finishListImport(watcher->result(), source, satellite, generation);
  });
  promise->start();
  watcher->setFuture(promise->future());
  // The work holds only its own copies: the tab may be gone when it ends.
  QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
    promise->addResult(work());
    promise->finish();
  });
}

void TunerTab::finishListImport(const ListImport &done, const QString &source, const SatelliteEntry &satellite,
                                unsigned generation) {
  importing_ = false;
  delete importEscape_.data();
  importFromFile_->setEnabled(true);
  importFromSystemTables_->setEnabled(QDir(QString::fromStdString(scanTableFolder_)).exists());
  siteTranspondersButton_->setEnabled(true);
  scanButton_->setEnabled(true);
  if (shutDown_ || std::exchange(listImportCancelled_, false))
    return;
  emit statusPanelText(2, tr("Done"));
  if (done.problem) {
    context_.messages->error(*done.problem, errorCaption());
    return;
  }
  storeListRows(*done.read, source, satellite, generation);
}

void TunerTab::storeListRows(const Result<ImportedRows> &read, const QString &source, const SatelliteEntry &satellite,
                             unsigned generation) {
  // What was left out is told with the rows or with the failure, the first
  // few by name.
  constexpr size_t kMostNamed = 8;
  QString leftOut;
  const std::vector<std::string> none;
  const std::vector<std::string> &warnings = read ? read->warnings : none;
  // The reader keeps the first few and counts the rest.
  const size_t count = read ? read->warningCount() : 0;
  for (size_t i = 0; i < warnings.size() && i < kMostNamed; ++i)
    leftOut += "\n" + QString::fromStdString(warnings[i]);
  if (count > kMostNamed)
    leftOut += "\n" + tr("and %1 more").arg(count - kMostNamed);
  if (!read) {
    context_.messages->error(read.error, errorCaption()); // the grid and the file stay as they were
    return;
  }
  if (!storeImportedRows(satellite, read->rows, generation))
    return;
  emit statusMessage(tr("Transponders of %1 taken from %2: %3")
                         .arg(QString::fromStdString(satellite.name), source)
                         .arg(read->rows.size()));
  if (count > 0)
    context_.messages->information(
        (tr("Entries of the list that made no sense were left out (%1):").arg(count) + leftOut).toStdString(),
        QCoreApplication::applicationName().toStdString());
}

} // namespace korvane
