#include "app/tabs/tuner_tab.h"
#include "app/startup.h"
#include "app/widgets/number_edit.h"

#include "app/views/signal_history_chart.h"
#include "app/views/transponder_model.h"
#include "app/widgets/gauge.h"
#include "tuner/device_choice.h"
#include "tuner/device_identity.h"
#include "tuner/device_names.h"
#include "tuner/device_session.h"
#include "tuner/signal_meter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {
namespace {

QLineEdit *numberField(QWidget *parent, const char *name, const QString &text) {
  auto *field = new QLineEdit(text, parent);
  field->setObjectName(name);
  field->setMaxLength(8);
  field->setAlignment(Qt::AlignRight);
  return field;
}

} // namespace

std::string TunerTab::errorCaption() { return tr("Error").toStdString(); }

TunerTab::TunerTab(AppContext &context, QWidget *parent)
    : QWidget(parent), context_(context), owner_(*context.device), filters_(*context.device),
      deviceInfo_(context.deviceInfo), deviceName_(context.deviceName), deviceOpen_(context.deviceProblem.empty()) {
  setObjectName("AdvTabSheet5");

  auto *dvb = new QGroupBox(tr("DVB"), this);
  dvb->setObjectName("DVB");
  auto *dvbLayout = new QVBoxLayout(dvb);
  dvbLayout->addWidget(createDeviceProblem());
  dvbLayout->addWidget(createTunerStatus());
  dvbLayout->addWidget(createLnbSettings());
  dvbLayout->addWidget(createDevice());
  dvbLayout->addStretch();

  // The transponders, and under them the dish's wiring and its motor.
  auto *dish = new QVBoxLayout;
  dish->addWidget(createGrid(), 1);
  dish->addWidget(createDiseqcSettings());
  dish->addWidget(createMotorPanel());

  auto *layout = new QHBoxLayout(this);
  layout->addWidget(dvb, 0);
  layout->addLayout(dish, 1);

  signalTimer_ = new QTimer(this);
  signalTimer_->setObjectName("SignalTimer");
  signalTimer_->setInterval(kSignalTimerMs);
  connect(signalTimer_, &QTimer::timeout, this, &TunerTab::onSignalTimer);
  signalClock_.start();
  meterClock_.start();
  showStale(true);
  // The device works on its own thread and reports here.
  connect(&owner_, &DeviceOwner::reading, this, &TunerTab::onReading);
  connect(&owner_, &DeviceOwner::tuned, this, &TunerTab::onTuned);
  connect(&owner_, &DeviceOwner::statusRead, this, &TunerTab::onStatusRead);
  connect(&owner_, &DeviceOwner::opened, this, &TunerTab::onDeviceOpened);
  connect(&owner_, &DeviceOwner::deviceLost, this, &TunerTab::onDeviceLost);
  // A scan row's reading goes onto the gauges and then into its row (a
  // change of the row's level and quality cells together): it joins the
  // history as the meter's readings do.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
    if (first.row() == last.row() && first.column() == TransponderModel::LevelColumn &&
        last.column() == TransponderModel::QualityColumn)
      recordSignal(levelBar_->value(), qualityBar_->value());
  });
}

TunerTab::~TunerTab() { shutDown(); }

QWidget *TunerTab::createTunerStatus() {
  auto *box = new QGroupBox(tr("Tuner Status"), this);
  box->setObjectName("TunerStatus");
  auto *form = new QFormLayout(box);
  frequencyEdit_ = numberField(box, "Freq", "11044");
  symbolrate2 = numberField(box, "symbolrate2", "44948");
  polarisationList_ = new QComboBox(box);
  polarisationList_->setObjectName("ComboBox2");
  polarisationList_->setEditable(true);
  polarisationList_->setInsertPolicy(QComboBox::NoInsert);
  polarisationList_->addItems({tr("Vertical"), tr("Horizontal")});
  polarisationList_->setCurrentIndex(0);
  form->addRow(tr("Frequency (MHz):"), frequencyEdit_);
  form->addRow(tr("Symbol rate (ks/s):"), symbolrate2);
  form->addRow(tr("Polarization:"), polarisationList_);

  // A green and a blue bar on white; the percentage reads on both parts.
  levelBar_ = new Gauge("LevelBar", QColor(0, 128, 0), box);
  qualityBar_ = new Gauge("QualityBar", QColor(0, 0, 255), box);
  form->addRow(tr("Signal Level:"), levelBar_);
  form->addRow(tr("Signal Quality:"), qualityBar_);
  // Which satellite the dish sees, from the transport stream's tables.
  form->addRow(createIdentificationLine(box));

  // The last minute of readings with the peaks, and the button that clears
  // the peaks before the next turn of the dish.
  auto *historyRow = new QHBoxLayout;
  chart_ = new SignalHistoryChart(history_, box);
  resetPeakButton_ = new QPushButton(tr("Reset peak"), box);
  resetPeakButton_->setObjectName("ResetPeak");
  historyRow->addWidget(chart_, 1);
  historyRow->addWidget(resetPeakButton_, 0, Qt::AlignTop);
  form->addRow(historyRow);
  connect(resetPeakButton_, &QPushButton::clicked, this, &TunerTab::onResetPeakClicked);

  auto *soundRow = new QHBoxLayout;
  soundCheck_ = new QCheckBox(tr("Sound"), box);
  soundCheck_->setObjectName("CheckBox1sound");
  soundSourceList_ = new QComboBox(box);
  soundSourceList_->setObjectName("ComboBox3");
  soundSourceList_->setEditable(true);
  soundSourceList_->setInsertPolicy(QComboBox::NoInsert);
  soundSourceList_->addItems({tr("L", "sound follows the signal level"), tr("Q", "sound follows the signal quality")});
  soundSourceList_->setCurrentIndex(0);
  soundSourceList_->setEnabled(false);
  setTunerButton_ = new QPushButton(tr("Set Tuner"), box);
  setTunerButton_->setObjectName("SetTuner");
  soundRow->addWidget(soundCheck_);
  soundRow->addWidget(soundSourceList_);
  soundRow->addStretch();
  phoneButton_ = new QPushButton(tr("Phone..."), box);
  phoneButton_->setObjectName("PhoneButton");
  phoneButton_->setToolTip(tr("Show the signal meter on a phone on the local network"));
  soundRow->addWidget(phoneButton_);
  soundRow->addWidget(setTunerButton_);
  form->addRow(soundRow);

  // Leaving a spin field puts its value into its range: on Return, and on
  // every loss of focus (also when the text did not change, as after a
  // change of the LNB type's range).
  for (QLineEdit *field : {frequencyEdit_, symbolrate2}) {
    connect(field, &QLineEdit::editingFinished, this, [this, field] { leaveSpinField(field); });
    field->installEventFilter(this);
  }
  connect(setTunerButton_, &QPushButton::clicked, this, [this] { onSetTunerClicked(); });
  connect(soundCheck_, &QCheckBox::clicked, this, &TunerTab::onSoundToggled);
  connect(phoneButton_, &QPushButton::clicked, this, &TunerTab::onPhoneClicked);
  return box;
}

QWidget *TunerTab::createLnbSettings() {
  auto *box = new QGroupBox(tr("LNB Settings"), this);
  box->setObjectName("LNBSettings");
  auto *form = new QFormLayout(box);
  lnbTypeList_ = new QComboBox(box);
  lnbTypeList_->setObjectName("LNBType");
  lnbTypeList_->setEditable(false);
  for (const std::string &entry : lnbTypeEntries())
    lnbTypeList_->addItem(QString::fromStdString(entry));
  // "Other", then the first type, without running the type-change handler:
  // the fields keep their initial texts and Freq its design range.
  lnbTypeList_->setCurrentIndex(lnbTypeList_->count() - 1);
  lnbTypeList_->setCurrentIndex(0);

  lof1Edit_ = numberField(box, "Lof1", QString::number(kKuLowOscillatorKhz));
  switchEdit_ = numberField(box, "Switch", QString::number(kKuBandSwitchKhz));
  lof2Edit_ = numberField(box, "Lof2", QString::number(kKuHighOscillatorKhz));
  lof1Label_ = new QLabel(tr("LOF 1 (kHz):"), box);
  lof1Label_->setObjectName("Lof1Label");
  switchLabel_ = new QLabel(tr("Switch (kHz):"), box);
  switchLabel_->setObjectName("SwitchLabel");
  lof2Label_ = new QLabel(tr("LOF 2 (kHz):"), box);
  lof2Label_->setObjectName("Lof2Label");
  lnbPowerCheck_ = new QCheckBox(tr("Power"), box);
  lnbPowerCheck_->setObjectName("LNBPower");
  lnbPowerCheck_->setChecked(true);
  for (QLineEdit *field : {lof1Edit_, switchEdit_, lof2Edit_})
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance("00000000") + 16);
  form->addRow(tr("Type:"), lnbTypeList_);
  form->addRow(lof1Label_, lof1Edit_);
  form->addRow(switchLabel_, switchEdit_);
  form->addRow(lof2Label_, lof2Edit_);
  form->addRow(lnbPowerCheck_);

  for (QLineEdit *field : {lof1Edit_, lof2Edit_, switchEdit_})
    field->installEventFilter(this);
  connect(lnbTypeList_, &QComboBox::activated, this, &TunerTab::onLnbTypeChosen);
  // An oscillator gives "Other" its frequency range once its text is
  // complete, never from a prefix on the way.
  for (QLineEdit *field : {lof1Edit_, lof2Edit_})
    onCompleteText(field, this, [this] { onOscillatorTextChanged(); });
  return box;
}

// The open device as its plug-in names it, with its kind of frontend.
QString TunerTab::deviceIdentityText() const {
  const DeviceIdentity identity = deviceInfo_ ? deviceIdentity(*deviceInfo_) : DeviceIdentity{};
  QString frontend;
  switch (identity.frontend) {
  case FrontendType::Satellite:
    frontend = tr("satellite");
    break;
  case FrontendType::Cable:
    frontend = tr("cable");
    break;
  case FrontendType::Terrestrial:
    frontend = tr("terrestrial");
    break;
  case FrontendType::Unknown:
    frontend = tr("frontend type not known");
    break;
  }
  const QString name = identity.name.empty() ? tr("(no name)") : QString::fromUtf8(identity.name);
  return tr("%1 (%2)").arg(name, frontend);
}

QWidget *TunerTab::createDevice() {
  auto *box = new QGroupBox(tr("Device"), this);
  box->setObjectName("Device");
  auto *column = new QVBoxLayout(box);
  // The device open now; the list below chooses the one for the next start.
  deviceIdentityLabel_ = new QLabel(deviceIdentityText(), box);
  deviceIdentityLabel_->setObjectName("DeviceInfo");
  deviceIdentityLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(deviceIdentityLabel_);
  auto *layout = new QHBoxLayout;
  column->addLayout(layout);
  deviceList_ = new QComboBox(box);
  deviceList_->setObjectName("ComboBox1");
  deviceList_->setEditable(false); // only the list's entries can be chosen and stored
  for (const auto &choice : deviceChoices())
    deviceList_->addItem(QString::fromLatin1(choice.listEntry));
  deviceList_->setCurrentIndex(kDefaultDevice);
  changeDeviceButton_ = new QPushButton(tr("Change"), box);
  changeDeviceButton_->setObjectName("Button15");
  layout->addWidget(deviceList_, 1);
  layout->addWidget(changeDeviceButton_);
  connect(changeDeviceButton_, &QPushButton::clicked, this, &TunerTab::onChangeDeviceClicked);
  showDeviceState(context_.deviceProblem);
  return box;
}

QWidget *TunerTab::createDeviceProblem() {
  // Why no device is open, at the top where the meter would be, and the way
  // back once the card is in place.
  deviceProblemBox_ = new QFrame(this);
  deviceProblemBox_->setObjectName("DeviceProblemBox");
  deviceProblemBox_->setFrameShape(QFrame::StyledPanel);
  auto *problem = new QHBoxLayout(deviceProblemBox_);
  deviceProblemLabel_ = new QLabel(deviceProblemBox_);
  deviceProblemLabel_->setObjectName("DeviceProblem");
  deviceProblemLabel_->setWordWrap(true);
  deviceProblemLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  retryDeviceButton_ = new QPushButton(tr("Retry"), deviceProblemBox_);
  retryDeviceButton_->setObjectName("RetryDevice");
  problem->addWidget(deviceProblemLabel_, 1);
  problem->addWidget(retryDeviceButton_, 0, Qt::AlignVCenter);
  connect(retryDeviceButton_, &QPushButton::clicked, this, &TunerTab::onRetryDeviceClicked);
  deviceProblemBox_->setVisible(false);
  return deviceProblemBox_;
}

void TunerTab::showDeviceState(const std::string &problem) {
  deviceOpen_ = problem.empty();
  deviceLost_.clear();
  deviceIdentityLabel_->setText(deviceOpen_ ? deviceIdentityText() : tr("No device open: the meter is off"));
  deviceProblemLabel_->setText(QString::fromStdString(problem));
  deviceProblemBox_->setVisible(!deviceOpen_);
}

QString TunerTab::deviceProblemText() const { return deviceOpen_ ? QString() : deviceProblemLabel_->text(); }

bool TunerTab::requireDevice() {
  if (deviceOpen_)
    return true;
  context_.messages->error(tr("No device is open: %1\n\nPut the card in place and press \"Retry\", or choose "
                              "another device and press \"Change\".")
                               .arg(deviceProblemLabel_->text())
                               .toStdString(),
                           errorCaption());
  return false;
}

void TunerTab::closeOpenDevice() {
  if (deviceOpen_)
    owner_.closeAndWait();
  deviceOpen_ = false;
}

void TunerTab::switchDevice(const std::string &name) {
  // Nothing of the old device's work goes on: the scan, the identification,
  // the meter and its tone end before it is closed.
  stopScan();
  stopIdentification();
  stopSignalTimer();
  silenceTone(tone_);
  // The old device's last readings and words are not the new one's.
  levelBar_->setValue(0);
  qualityBar_->setValue(0);
  showStale(true);
  identificationLabel_->clear();
  onResetPeakClicked();
  // The owner closes and unloads the old device and opens the new one on
  // its own thread; the answer comes as onDeviceOpened.
  deviceOpen_ = false;
  deviceName_ = name;
  pendingTune_ = 0;
  rowAfterTune_.reset();
  setTunerButton_->setEnabled(true);
  changeDeviceButton_->setEnabled(false);
  retryDeviceButton_->setEnabled(false);
  deviceIdentityLabel_->setText(tr("Opening %1...").arg(QString::fromStdString(deviceListEntry(name))));
  pendingOpen_ = owner_.open(context_.programFolder, name);
}

void TunerTab::onDeviceOpened(const DeviceOwnerOpening &opening) {
  if (opening.id != pendingOpen_)
    return; // start-up's, or one a later change replaced
  pendingOpen_ = 0;
  changeDeviceButton_->setEnabled(true);
  retryDeviceButton_->setEnabled(true);
  deviceInfo_ = opening.info;
  showDeviceState(deviceProblem(opening.name, opening.opening));
  emit statusMessage(deviceOpen_ ? tr("The device \"%1\" is open.")
                                       .arg(QString::fromStdString(deviceListEntry(opening.name)))
                                 : deviceProblemLabel_->text());
  emit deviceSwitched(deviceOpen_);
}

void TunerTab::onDeviceLost(const QString &reason) {
  if (shutDown_ || !deviceOpen_)
    return;
  // The card was pulled out, say: the meter and its tone stop, the tab says
  // why, and Retry opens it again once it is back.
  stopScan();
  stopIdentification();
  stopSignalTimer();
  silenceTone(tone_);
  showStale(true);
  owner_.close();
  deviceOpen_ = false;
  deviceLost_ = tr("Device lost: %1").arg(reason);
  deviceIdentityLabel_->setText(tr("No device open: the meter is off"));
  deviceProblemLabel_->setText(deviceLost_);
  deviceProblemBox_->setVisible(true);
  emit statusMessage(deviceLost_);
}

TuneSettings TunerTab::settings() const {
  TuneSettings s;
  s.frequencyMhzText = frequencyEdit_->text().toStdString();
  s.freqRange = freqRange_;
  s.symbolRateKspsText = symbolrate2->text().toStdString();
  s.symbolRateRange = kSymbolRateRange;
  s.polarizationIndex = polarizationIndex();
  s.lnbType = lnbTypeList_->currentText().toStdString();
  s.lof1KhzText = lof1Edit_->text().toStdString();
  s.switchKhzText = switchEdit_->text().toStdString();
  s.lof2KhzText = lof2Edit_->text().toStdString();
  s.lnbPower = lnbPowerCheck_->isChecked();
  s.diseqc = cascadeRadio_->isChecked()    ? DiSEqCMode::Cascaded
             : diseqc11Radio_->isChecked() ? DiSEqCMode::Version11
             : diseqc10Radio_->isChecked() ? DiSEqCMode::Version10
                                           : DiSEqCMode::None;
  s.lnbPort = port2Radio_->isChecked() ? 2 : port3Radio_->isChecked() ? 3 : port4Radio_->isChecked() ? 4 : 1;
  s.uncommittedPort = uncommittedPortEdit_->value();
  s.burst = static_cast<ToneBurst>(toneBurstList_->currentIndex());
  s.singleCable.standard = static_cast<SingleCable>(singleCableList_->currentIndex());
  s.singleCable.userBand = userBandEdit_->value();
  s.singleCable.userBandMhz = userBandFrequencyEdit_->value();
  s.singleCable.position = userBandPositionEdit_->value();
  if (userBandPinEdit_->value() >= 0)
    s.singleCable.pin = userBandPinEdit_->value();
  return s;
}

// What a grid row selection changes: the two spin fields and the polarization.
void TunerTab::writeSettings(const TuneSettings &s) {
  frequencyEdit_->setText(QString::fromStdString(s.frequencyMhzText));
  symbolrate2->setText(QString::fromStdString(s.symbolRateKspsText));
  if (s.polarizationIndex >= 0 && s.polarizationIndex != polarizationIndex())
    polarisationList_->setCurrentIndex(s.polarizationIndex);
}

int TunerTab::polarizationIndex() const {
  return polarisationList_->findText(polarisationList_->currentText(), Qt::MatchFixedString);
}

void TunerTab::leaveSpinField(QLineEdit *field) {
  const SpinRange range = field == frequencyEdit_ ? freqRange_ : kSymbolRateRange;
  field->setText(QString::fromStdString(korvane::leaveSpinField(field->text().toStdString(), range)));
}

LNBFields TunerTab::lnbFields() const {
  LNBFields f;
  f.lof1KhzText = lof1Edit_->text().toStdString();
  f.lof2KhzText = lof2Edit_->text().toStdString();
  f.switchKhzText = switchEdit_->text().toStdString();
  f.lof1Enabled = lof1Edit_->isEnabled();
  f.lof2Enabled = lof2Edit_->isEnabled();
  f.switchEnabled = switchEdit_->isEnabled();
  f.lof2Shown = !lof2Edit_->isHidden();
  f.switchShown = !switchEdit_->isHidden();
  f.freqRange = freqRange_;
  return f;
}

void TunerTab::showLnbFields(const LNBFields &f) {
  {
    // The core has already applied the text-change rule to the new texts.
    const QSignalBlocker b1(lof1Edit_), b2(lof2Edit_);
    lof1Edit_->setText(QString::fromStdString(f.lof1KhzText));
    lof2Edit_->setText(QString::fromStdString(f.lof2KhzText));
    switchEdit_->setText(QString::fromStdString(f.switchKhzText));
  }
  lof1Edit_->setEnabled(f.lof1Enabled);
  lof2Edit_->setEnabled(f.lof2Enabled);
  switchEdit_->setEnabled(f.switchEnabled);
  lof2Label_->setVisible(f.lof2Shown);
  lof2Edit_->setVisible(f.lof2Shown);
  switchLabel_->setVisible(f.switchShown);
  switchEdit_->setVisible(f.switchShown);
  freqRange_ = f.freqRange;
}

void TunerTab::onLnbTypeChosen() {
  showLnbFields(korvane::fieldsForChosenLnbType(lnbTypeList_->currentText().toStdString(), lnbFields()));
}

void TunerTab::onOscillatorTextChanged() {
  const Result<SpinRange> range =
      korvane::frequencyRangeForOscillators(lnbTypeList_->currentText().toStdString(), lof1Edit_->text().toStdString(),
                                            lof2Edit_->text().toStdString(), freqRange_);
  if (!range) {
    context_.messages->error(range.error, errorCaption());
    return;
  }
  freqRange_ = *range;
}

bool TunerTab::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusOut && (watched == frequencyEdit_ || watched == symbolrate2))
    leaveSpinField(static_cast<QLineEdit *>(watched));
  if (event->type() == QEvent::KeyPress && (watched == lof1Edit_ || watched == lof2Edit_ || watched == switchEdit_)) {
    // Only typed characters are filtered; editing and moving keys pass.
    const QString text = static_cast<QKeyEvent *>(event)->text();
    if (text.size() == 1 && text[0].isPrint() && !lnbFieldAcceptsKey(text[0].toLatin1())) {
      context_.messages->beep();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TunerTab::onSetTunerClicked() {
  if (shutDown_ || pendingTune_ != 0 || !requireDevice())
    return false;
  startMeter();
  // The fields are read and the plan made here, so that a text that is no
  // number is told before anything reaches the device.
  const Result<TuneRequest> request = tuneRequest(settings());
  const Result<TunePlan> plan = request ? planTune(*request) : Result<TunePlan>::fail(request.error);
  if (!plan) {
    context_.messages->error(plan.error, errorCaption());
    setTunerButton_->setFocus();
    return false;
  }
  setTunerButton_->setEnabled(false);
  tunedTransponder_ =
      tr("%1 MHz %2 %3 ks/s").arg(frequencyEdit_->text(), polarisationList_->currentText(), symbolrate2->text());
  pendingTune_ = owner_.tune(*request);
  return true;
}

void TunerTab::onChangeDeviceClicked() {
  const std::optional<int> device = storableDeviceIndex(deviceList_->currentIndex());
  if (!device || scanRunning())
    return;
  context_.deviceSettings->writeInt("device", *device);
  context_.deviceSettings->flush();
  switchDevice(pluginNameForDevice(*device));
}

void TunerTab::onRetryDeviceClicked() {
  if (deviceOpen_)
    return;
  // A device named by nothing stored (a test's window) is the list's choice.
  const std::optional<int> chosen = storableDeviceIndex(deviceList_->currentIndex());
  switchDevice(!deviceName_.empty() || !chosen ? deviceName_ : pluginNameForDevice(*chosen));
}

} // namespace korvane
