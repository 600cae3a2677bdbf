// The Tuner tab's dish wiring: the switch in front of the LNB (DiSEqC 1.0,
// 1.1, the two cascaded, the tone burst), single-cable distribution and the
// kind of motor.
#include "app/tabs/tuner_tab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace korvane {
namespace {

// A spin box that shows EN 50494's two positions as A and B and EN 50607's
// sixty-four as numbers.
class PositionSpin final : public QSpinBox {
public:
  // letters_ starts true, matching the EN 50494 mode, which createSingleCable sets straight after
  // construction.
  explicit PositionSpin(QWidget *parent) : QSpinBox(parent) {}
  // setRange clamps the value: at 40 in numbers mode, switching to letters gives 2. The text is
  // rewritten because a mode change alone does not refresh it, so it then reads "B".
  void setLetters(bool letters) {
    letters_ = letters;
    setRange(1, letters ? 2 : 64);
    lineEdit()->setText(textFromValue(value()));
  }

protected:
  // Maps 1 to "A" and 2 to "B" in letters mode.
  QString textFromValue(int value) const override {
    return letters_ ? QString(QChar('A' + value - 1)) : QSpinBox::textFromValue(value);
  }
  // Any text other than "B" reads as 1; validate lets only "A" or "B" through, in either case and
  // with spaces around them.
  int valueFromText(const QString &text) const override {
    if (letters_)
      return text.trimmed().toUpper() == "B" ? 2 : 1;
    return QSpinBox::valueFromText(text);
  }
  // An empty field counts as Intermediate, so the user can clear it and type a letter without the
  // edit being rejected.
  QValidator::State validate(QString &text, int &pos) const override {
    if (!letters_)
      return QSpinBox::validate(text, pos);
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
      return QValidator::Intermediate;
    return t == "A" || t == "B" ? QValidator::Acceptable : QValidator::Invalid;
  }

private:
  bool letters_ = true;
};

// The value is set after the range, so an out-of-range default is clamped.
QSpinBox *spin(QWidget *parent, const char *name, int low, int high, int value) {
  auto *box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(low, high);
  box->setValue(value);
  box->setAlignment(Qt::AlignRight);
  return box;
}

// These lists are not editable, so currentIndex always names one of the entries given.
QComboBox *list(QWidget *parent, const char *name, const QStringList &entries) {
  auto *box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(false);
  box->addItems(entries);
  return box;
}

} // namespace

// The radios, the port fields and toneBurstList_ are built before createSingleCable, because it
// calls singleCableChosen, which uses all of them.
QWidget *TunerTab::createDiseqcSettings() {
  auto *box = new QGroupBox(tr("Dish wiring"), this);
  box->setObjectName("DiSEqCSettings");
  auto *grid = new QGridLayout(box);

  // The switch: the four choices exclude each other, not the ports.
  auto *modes = new QWidget(box);
  auto *modeLayout = new QHBoxLayout(modes);
  modeLayout->setContentsMargins(0, 0, 0, 0);
  // Qt radio buttons exclude only their siblings, so the four modes share one parent widget and
  // the four ports another. "None" is the starting choice.
  noSwitchRadio_ = new QRadioButton(tr("None"), modes);
  noSwitchRadio_->setObjectName("DiSEqNone");
  noSwitchRadio_->setChecked(true);
  diseqc10Radio_ = new QRadioButton(tr("Version 1.0"), modes);
  diseqc10Radio_->setObjectName("DiSEq10");
  diseqc11Radio_ = new QRadioButton(tr("Version 1.1"), modes);
  diseqc11Radio_->setObjectName("DiSEq11");
  diseqc11Radio_->setToolTip(tr("An uncommitted switch with up to 16 ports"));
  cascadeRadio_ = new QRadioButton(tr("1.0 + 1.1"), modes);
  cascadeRadio_->setObjectName("DiSEqCascade");
  cascadeRadio_->setToolTip(tr("A DiSEqC 1.0 switch and a DiSEqC 1.1 switch, one behind the other"));
  for (QRadioButton *mode : {noSwitchRadio_, diseqc10Radio_, diseqc11Radio_, cascadeRadio_})
    modeLayout->addWidget(mode);
  modeLayout->addStretch();
  grid->addWidget(new QLabel(tr("Switch:"), box), 0, 0);
  grid->addWidget(modes, 0, 1, 1, 3);

  auto *ports = new QWidget(box);
  auto *portLayout = new QHBoxLayout(ports);
  portLayout->setContentsMargins(0, 0, 0, 0);
  // Pointers to the members let one loop create and store all four port buttons. They start
  // disabled until switchChosen enables them; their tooltips name the ports A to D.
  QRadioButton **buttons[] = {&port1Radio_, &port2Radio_, &port3Radio_, &port4Radio_};
  for (int i = 0; i < 4; ++i) {
    const QString name = QString("LNB%1").arg(i + 1);
    *buttons[i] = new QRadioButton(name, ports);
    (*buttons[i])->setObjectName(name);
    (*buttons[i])->setEnabled(false);
    (*buttons[i])->setToolTip(tr("DiSEqC 1.0 port %1").arg(QChar('A' + i)));
    portLayout->addWidget(*buttons[i]);
  }
  port1Radio_->setChecked(true);
  portLayout->addStretch();
  grid->addWidget(new QLabel(tr("Port 1.0:"), box), 1, 0);
  grid->addWidget(ports, 1, 1);

  auto *more = new QHBoxLayout;
  // The 1.1 port starts disabled, because the starting mode is "None".
  uncommittedPortEdit_ = spin(box, "UncommittedPort", 1, 16, 1);
  uncommittedPortEdit_->setEnabled(false);
  toneBurstList_ = list(box, "ToneBurst", {tr("Off"), tr("A"), tr("B")});
  toneBurstList_->setToolTip(tr("A two-way switch worked by the 22 kHz tone burst, after any DiSEqC message"));
  auto *portLabel = new QLabel(tr("Port 1.1:"), box);
  portLabel->setBuddy(uncommittedPortEdit_);
  auto *burstLabel = new QLabel(tr("Tone burst:"), box);
  burstLabel->setBuddy(toneBurstList_);
  more->addWidget(portLabel);
  more->addWidget(uncommittedPortEdit_);
  more->addSpacing(12);
  more->addWidget(burstLabel);
  more->addWidget(toneBurstList_);
  more->addStretch();
  grid->addLayout(more, 1, 2, 1, 2);

  grid->addWidget(new QLabel(tr("Single cable:"), box), 2, 0);
  grid->addWidget(createSingleCable(box), 2, 1, 1, 3);

  // motorKind casts the index directly, so this order must match the MotorKind enumerators: None
  // first and USALS last.
  motorList_ = list(box, "Motor", {tr("None"), tr("DiSEqC 1.2"), tr("USALS")});
  motorList_->setToolTip(tr("A motorised dish: a DiSEqC 1.2 positioner turns to the positions stored in it, a USALS "
                           "motor to the angle worked out from the site and the satellite"));
  auto *motorRow = new QHBoxLayout;
  motorRow->addWidget(motorList_);
  motorRow->addStretch();
  grid->addWidget(new QLabel(tr("Motor:"), box), 3, 0);
  grid->addLayout(motorRow, 3, 1, 1, 3);
  grid->setColumnStretch(3, 1);

  // clicked fires only on user clicks, not on setChecked. Code that checks a radio itself must
  // call switchChosen, as singleCableChosen does.
  for (QRadioButton *mode : {noSwitchRadio_, diseqc10Radio_, diseqc11Radio_, cascadeRadio_})
    connect(mode, &QRadioButton::clicked, this, &TunerTab::switchChosen);
  connect(singleCableList_, &QComboBox::currentIndexChanged, this, &TunerTab::singleCableChosen);
  connect(motorList_, &QComboBox::currentIndexChanged, this, &TunerTab::motorChosen);
  return box;
}

QWidget *TunerTab::createSingleCable(QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QGridLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // singleCableChosen casts this index to SingleCable, so the entry order must match that
  // enumeration.
  singleCableList_ = list(row, "SingleCable", {tr("Off"), tr("EN 50494 (Unicable I)"), tr("EN 50607 (Unicable II)")});
  userBandEdit_ = spin(row, "UserBand", 1, 8, 1);
  userBandFrequencyEdit_ = spin(row, "UserBandFreq", kMinUserBandMhz, kMaxUserBandMhz, 1210);
  userBandFrequencyEdit_->setSuffix(tr(" MHz"));
  userBandFrequencyEdit_->setToolTip(tr("The user band's frequency on the cable, as the network's label or manual gives it"));
  userBandPositionEdit_ = new PositionSpin(row);
  userBandPositionEdit_->setObjectName("UserBandPosition");
  static_cast<PositionSpin *>(userBandPositionEdit_)->setLetters(true);
  userBandPositionEdit_->setToolTip(tr("The satellite position on the network: A or B (EN 50494), 1 to 64 (EN 50607)"));
  // -1 shows as "None" through the special value text, for a network without a PIN.
  userBandPinEdit_ = spin(row, "UserBandPin", -1, 255, -1);
  userBandPinEdit_->setSpecialValueText(tr("None"));
  userBandPinEdit_->setToolTip(tr("The PIN of a network whose user bands are locked, 0 to 255"));
  // The frequency field has no caption, so it sits right after the user band. The row fills
  // columns 0 to 6, and the stretch goes on column 7.
  const std::pair<QString, QWidget *> fields[] = {{tr("User band:"), userBandEdit_},
                                                  {QString(), userBandFrequencyEdit_},
                                                  {tr("Position:"), userBandPositionEdit_},
                                                  {tr("PIN:"), userBandPinEdit_}};
  layout->addWidget(singleCableList_, 0, 0, 1, 4);
  int column = 0;
  for (const auto &[caption, field] : fields) {
    if (!caption.isEmpty()) {
      auto *label = new QLabel(caption, row);
      label->setBuddy(field);
      layout->addWidget(label, 1, column++);
    }
    layout->addWidget(field, 1, column++);
  }
  layout->setColumnStretch(column, 1);
  // Applies the ranges, the letter mode and the enabled states for the default "Off" before the
  // row is shown.
  singleCableChosen();
  return row;
}

// Ports 1 to 4 need a DiSEqC 1.0 switch, alone or cascaded. The 1.1 port needs a 1.1 switch, alone
// or cascaded.
void TunerTab::switchChosen() {
  const bool committed = diseqc10Radio_->isChecked() || cascadeRadio_->isChecked();
  for (QRadioButton *port : {port1Radio_, port2Radio_, port3Radio_, port4Radio_})
    port->setEnabled(committed);
  uncommittedPortEdit_->setEnabled(diseqc11Radio_->isChecked() || cascadeRadio_->isChecked());
}

// "first" is true for Off and EN 50494: user bands 1 to 8 and position A or B. EN 50607 allows
// bands 1 to 32 and positions 1 to 64.
void TunerTab::singleCableChosen() {
  const auto standard = static_cast<SingleCable>(singleCableList_->currentIndex());
  const bool on = standard != SingleCable::Off;
  const bool first = standard != SingleCable::EN50607;
  userBandEdit_->setRange(1, first ? 8 : 32);
  static_cast<PositionSpin *>(userBandPositionEdit_)->setLetters(first);
  // With single cable off, these fields are disabled but keep their values, so turning it back on
  // restores them.
  for (QWidget *field : std::initializer_list<QWidget *>{userBandEdit_, userBandFrequencyEdit_, userBandPositionEdit_, userBandPinEdit_})
    field->setEnabled(on);
  // The single-cable LNB or multiswitch chooses the satellite itself: no
  // switch and no tone burst are sent with it.
  if (on) {
    // Forcing "None" and a burst of Off before disabling those controls leaves no hidden switch
    // choice that would still be sent.
    noSwitchRadio_->setChecked(true);
    toneBurstList_->setCurrentIndex(0);
  }
  for (QWidget *w :
       std::initializer_list<QWidget *>{noSwitchRadio_, diseqc10Radio_, diseqc11Radio_, cascadeRadio_, toneBurstList_})
    w->setEnabled(!on);
  // setChecked emits no clicked, so the port fields are updated here explicitly.
  switchChosen();
}

// The list index is cast straight to MotorKind.
MotorKind TunerTab::motorKind() const { return static_cast<MotorKind>(motorList_->currentIndex()); }

} // namespace korvane
