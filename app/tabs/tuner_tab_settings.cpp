// The Tuner tab's settings kept between runs: restored at start, stored
// whenever one of them changes.
#include "common/settings_table.h"
#include "app/tabs/tuner_tab.h"
#include "app/widgets/number_edit.h"
#include "platform/settings_store.h"
#include "platform/stored_settings.h"
#include "tuner/integer_text.h"
#include "tuner/stored_tuner.h"
#include "tuner/stored_wiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace korvane {
namespace {

QString number(int value) { return QString::number(value); }

// Tenths of a unit as a field with one decimal shows them, and back.
double fromTenths(int tenths) { return tenths / 10.0; }
int toTenths(double value) { return static_cast<int>(std::lround(value * 10)); }

} // namespace

void TunerTab::restoreSettings(SettingsStore &store) {
  store_ = &store;
  const StoredTuner t = readStoredTuner(store);

  // The LNB fields as they were shown and the type, as a pick of it: a known
  // type then fills the fields it owns, "Other" resets them first, so its
  // texts follow the pick (and give it its frequency range). The start's
  // Ku-Band is left as the window made it. Then the frequency is put into
  // the type's range.
  const auto showLnbTexts = [&] {
    lof1Edit_->setText(number(t.lof1Khz));
    switchEdit_->setText(number(t.switchKhz));
    lof2Edit_->setText(number(t.lof2Khz));
  };
  const bool other = t.lnbType == lnbTypeList_->count() - 1;
  if (!other)
    showLnbTexts();
  if (t.lnbType != lnbTypeList_->currentIndex()) {
    lnbTypeList_->setCurrentIndex(t.lnbType);
    onLnbTypeChosen();
  }
  if (other)
    showLnbTexts();
  frequencyEdit_->setText(QString::fromStdString(korvane::leaveSpinField(std::to_string(t.frequencyMhz), freqRange_)));
  symbolrate2->setText(
      QString::fromStdString(korvane::leaveSpinField(std::to_string(t.symbolRateKsps), kSymbolRateRange)));
  polarisationList_->setCurrentIndex(t.polarization);
  lnbPowerCheck_->setChecked(t.lnbPower != 0);
  // The switch: DiSEqC 1.0 as stored, with the DiSEqC 1.1 switch of the
  // wiring beside it (cascaded when both are there).
  const StoredWiring w = readStoredWiring(store);
  QRadioButton *modes[2][2] = {{noSwitchRadio_, diseqc11Radio_}, {diseqc10Radio_, cascadeRadio_}};
  modes[t.diseqc != 0][w.diseqc11 != 0]->setChecked(true);
  QRadioButton *ports[] = {port1Radio_, port2Radio_, port3Radio_, port4Radio_};
  ports[t.port - 1]->setChecked(true);
  uncommittedPortEdit_->setValue(w.uncommitted);
  toneBurstList_->setCurrentIndex(w.burst);
  switchChosen();
  // Single cable after the switch: it closes the switch while it is on.
  singleCableList_->setCurrentIndex(w.singleCable);
  singleCableChosen();
  userBandEdit_->setValue(w.userBand);
  userBandFrequencyEdit_->setValue(w.userBandMhz);
  userBandPositionEdit_->setValue(w.userBandPosition);
  userBandPinEdit_->setValue(w.userBandPin);
  motorList_->setCurrentIndex(w.motor);
  motorPositionEdit_->setValue(w.motorPosition);
  motorStepsEdit_->setValue(w.motorSteps);
  motorLimitEdit_->setValue(fromTenths(w.motorLimit));
  motorRate13vEdit_->setValue(fromTenths(w.motorRate13));
  motorRate18vEdit_->setValue(fromTenths(w.motorRate18));
  soundSourceList_->setCurrentIndex(t.soundSource);

  // What was replaced goes back, what was missing is written with its
  // default; from now on every change is stored.
  storeSettings();
  storeWiring();
  for (QRadioButton *mode : {noSwitchRadio_, diseqc10Radio_, diseqc11Radio_, cascadeRadio_})
    connect(mode, &QAbstractButton::toggled, this, &TunerTab::storeWiring);
  for (QComboBox *list : {toneBurstList_, singleCableList_, motorList_})
    connect(list, &QComboBox::currentIndexChanged, this, &TunerTab::storeWiring);
  for (QSpinBox *field :
       {uncommittedPortEdit_, userBandEdit_, userBandFrequencyEdit_, userBandPositionEdit_, userBandPinEdit_, motorPositionEdit_, motorStepsEdit_})
    connect(field, &QSpinBox::valueChanged, this, &TunerTab::storeWiring);
  for (QDoubleSpinBox *field : {motorLimitEdit_, motorRate13vEdit_, motorRate18vEdit_})
    connect(field, &QDoubleSpinBox::valueChanged, this, &TunerTab::storeWiring);
  // A typed number is stored once complete: a prefix on the way never is.
  for (QLineEdit *field : {frequencyEdit_, symbolrate2, lof1Edit_, switchEdit_, lof2Edit_})
    onCompleteText(field, this, [this] { storeSettings(); });
  for (QComboBox *list : {polarisationList_, soundSourceList_}) {
    connect(list, &QComboBox::currentIndexChanged, this, &TunerTab::storeSettings);
    connect(list, &QComboBox::editTextChanged, this, &TunerTab::storeSettings);
  }
  connect(lnbTypeList_, &QComboBox::currentIndexChanged, this, &TunerTab::storeSettings);
  for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
           lnbPowerCheck_, diseqc10Radio_, cascadeRadio_, port1Radio_, port2Radio_, port3Radio_, port4Radio_, soundCheck_})
    connect(button, &QAbstractButton::toggled, this, &TunerTab::storeSettings);

  // The tone last: it opens the sound device, as a tick of "Sound" does.
  if (t.sound != 0) {
    soundCheck_->setChecked(true);
    onSoundToggled();
  }
}

void TunerTab::storeSettings() {
  if (store_ == nullptr)
    return;
  StoredTuner t;
  t.frequencyMhz = readSpinField(frequencyEdit_->text().toStdString(), freqRange_);
  t.symbolRateKsps = readSpinField(symbolrate2->text().toStdString(), kSymbolRateRange);
  t.polarization = polarizationIndex() == 0 ? 0 : 1; // a typed text tunes horizontal
  t.lnbType = lnbTypeList_->currentIndex();
  t.lnbPower = lnbPowerCheck_->isChecked() ? 1 : 0;
  t.diseqc = diseqc10Radio_->isChecked() || cascadeRadio_->isChecked() ? 1 : 0;
  t.port = settings().lnbPort;
  t.sound = soundCheck_->isChecked() ? 1 : 0;
  t.soundSource =
      soundSourceList_->findText(soundSourceList_->currentText()) == 1 ? 1 : 0; // a typed text follows the level
  // An LNB field that holds no number (emptied, or a paste) keeps the value
  // stored last.
  std::vector<int StoredTuner::*> unknown;
  const std::pair<QLineEdit *, int StoredTuner::*> lnbFields[] = {
      {lof1Edit_, &StoredTuner::lof1Khz}, {switchEdit_, &StoredTuner::switchKhz}, {lof2Edit_, &StoredTuner::lof2Khz}};
  for (const auto &[field, member] : lnbFields) {
    const auto value = parseInteger(field->text().toStdString());
    if (value && *value >= 0 && *value <= kMaxLnbFieldKhz)
      t.*member = *value;
    else
      unknown.push_back(member);
  }
  writeStoredTuner(*store_, t, unknown);
}

void TunerTab::storeWiring() {
  if (store_ == nullptr)
    return;
  StoredWiring w;
  w.diseqc11 = diseqc11Radio_->isChecked() || cascadeRadio_->isChecked() ? 1 : 0;
  w.uncommitted = uncommittedPortEdit_->value();
  w.burst = toneBurstList_->currentIndex();
  w.singleCable = singleCableList_->currentIndex();
  w.userBand = userBandEdit_->value();
  w.userBandMhz = userBandFrequencyEdit_->value();
  w.userBandPin = userBandPinEdit_->value();
  w.userBandPosition = userBandPositionEdit_->value();
  w.motor = motorList_->currentIndex();
  w.motorPosition = motorPositionEdit_->value();
  w.motorSteps = motorStepsEdit_->value();
  w.motorLimit = toTenths(motorLimitEdit_->value());
  w.motorRate13 = toTenths(motorRate13vEdit_->value());
  w.motorRate18 = toTenths(motorRate18vEdit_->value());
  writeStoredWiring(*store_, w);
}

} // namespace korvane
