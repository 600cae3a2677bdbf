// The Tuner tab's motor panel: the buttons that turn a motorised dish, the
// progress of a turn while the meter keeps polling, and the turn a scan makes
// before it tunes. The dish turns only when a button is pressed.
#include "app/tabs/tuner_tab.h"

#include "geometry/motor_angle.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace korvane {
namespace {

// The motor timer fires every 100 ms, so the progress bar moves in tenths of a second and an
// arrival is noticed at most one tick late.
constexpr int kMotorTickMs = 100;
constexpr int kProgressSteps = 1000;

// Builds a button owned by the parent. Callers that have no tip pass an empty QString, which
// leaves the tooltip empty.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setToolTip(tip);
  return b;
}

// The value is set after the range, so a default outside the range is clamped into it. A step of
// 0.1 matches the single decimal shown.
QDoubleSpinBox *decimal(QWidget *parent, const char *name, double low, double high, double value,
                        const QString &suffix) {
  auto *box = new QDoubleSpinBox(parent);
  box->setObjectName(name);
  box->setDecimals(1);
  box->setRange(low, high);
  box->setSingleStep(0.1);
  box->setValue(value);
  box->setSuffix(suffix);
  box->setAlignment(Qt::AlignRight);
  return box;
}

// "6.4° east", "47.3° west", "0.0°".
QString angleText(double degrees) {
  // The same value decides both the zero case and the figure printed, so the side word and the
  // number always agree; a negative value reads west and a positive one east.
  const double shown = motorAngleTenths(degrees);
  if (shown == 0)
    return QString("0.0°");
  return QString("%1° %2")
      .arg(std::fabs(shown), 0, 'f', 1)
      .arg(shown < 0 ? TunerTab::tr("west") : TunerTab::tr("east"));
}

} // namespace

// Builds the panel, its timer and its connections, then applies the current motor kind.
// motorChosen reads motorList_, so createDiseqcSettings must have run first.
QWidget *TunerTab::createMotorPanel() {
  motorPanel_ = new QGroupBox(tr("Motor"), this);
  motorPanel_->setObjectName("MotorPanel");
  auto *layout = new QVBoxLayout(motorPanel_);
  auto *grid = new QGridLayout;
  layout->addLayout(grid);

  motorGotoButton_ = button(motorPanel_, "MotorGoto", tr("Go to"), QString());
  motorPositionEdit_ = new QSpinBox(motorPanel_);
  motorPositionEdit_->setObjectName("MotorPosition");
  motorPositionEdit_->setRange(0, kMaxMotorPosition);
  // Position 0 is the motor's reference, so the field starts on the first stored position.
  motorPositionEdit_->setValue(1);
  motorPositionEdit_->setPrefix(tr("position "));
  motorPositionEdit_->setToolTip(
      tr("The stored position that Go to (DiSEqC 1.2) and Store use; 0 is the motor's reference"));
  motorStoreButton_ = button(motorPanel_, "MotorStore", tr("Store"), tr("Store where the dish stands as this position"));
  motorHaltButton_ = button(motorPanel_, "MotorHalt", tr("Halt"), tr("Stop the motor at once"));
  motorWestButton_ = button(motorPanel_, "MotorWest", tr("◀ West"), tr("Turn west until Halt"));
  motorEastButton_ = button(motorPanel_, "MotorEast", tr("East ▶"), tr("Turn east until Halt"));
  motorStepsEdit_ = new QSpinBox(motorPanel_);
  motorStepsEdit_->setObjectName("MotorSteps");
  motorStepsEdit_->setRange(1, kMaxMotorSteps);
  motorStepsEdit_->setSuffix(tr(" step"));
  connect(motorStepsEdit_, &QSpinBox::valueChanged, this,
          [this](int n) { motorStepsEdit_->setSuffix(n == 1 ? tr(" step") : tr(" steps")); });
  motorStepWestButton_ = button(motorPanel_, "MotorStepWest", tr("Step west"), tr("Turn west by the steps given"));
  motorStepEastButton_ = button(motorPanel_, "MotorStepEast", tr("Step east"), tr("Turn east by the steps given"));
  motorWestLimitButton_ = button(motorPanel_, "MotorWestLimit", tr("Set west limit"),
                          tr("The motor goes no further west than where the dish stands now"));
  motorEastLimitButton_ = button(motorPanel_, "MotorEastLimit", tr("Set east limit"),
                          tr("The motor goes no further east than where the dish stands now"));
  motorLimitsOnButton_ = button(motorPanel_, "MotorLimitsOn", tr("Limits on"), tr("The motor keeps within its limits"));
  motorLimitsOffButton_ = button(motorPanel_, "MotorLimitsOff", tr("Limits off"),
                          tr("The motor may turn past its limits (to set new ones)"));
  // A nullptr entry leaves that grid cell empty, which keeps Halt apart at the right end of the
  // first row.
  QWidget *rows[3][5] = {
      {motorGotoButton_, motorPositionEdit_, motorStoreButton_, nullptr, motorHaltButton_},
      {motorWestButton_, motorEastButton_, motorStepsEdit_, motorStepWestButton_, motorStepEastButton_},
      {motorWestLimitButton_, motorEastLimitButton_, motorLimitsOnButton_, motorLimitsOffButton_, nullptr},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c)
      if (rows[r][c] != nullptr)
        grid->addWidget(rows[r][c], r, c);

  auto *settingsRow = new QHBoxLayout;
  // The limit allows 0.1° to 90° either way. motorChosen enables it only for USALS, because only
  // an angle turn checks against it.
  motorLimitEdit_ = decimal(motorPanel_, "MotorLimit", 0.1, 90, kDefaultMotorLimitDeg, "°");
  motorLimitEdit_->setToolTip(tr("The largest USALS angle either way; a satellite beyond it is refused"));
  // The two rates feed motorRate, which picks one of them by supply voltage to estimate how long a
  // turn takes.
  motorRate13vEdit_ = decimal(motorPanel_, "MotorRate13", 0.1, 100, kMotorRateAt13V, tr(" °/s"));
  motorRate18vEdit_ = decimal(motorPanel_, "MotorRate18", 0.1, 100, kMotorRateAt18V, tr(" °/s"));
  for (QDoubleSpinBox *rate : {motorRate13vEdit_, motorRate18vEdit_})
    rate->setToolTip(tr("How fast the motor turns with this supply, for the time a turn takes"));
  const std::pair<QString, QWidget *> fields[] = {
      {tr("Limit:"), motorLimitEdit_}, {tr("Rate at 13 V:"), motorRate13vEdit_}, {tr("at 18 V:"), motorRate18vEdit_}};
  for (const auto &[caption, field] : fields) {
    auto *label = new QLabel(caption, motorPanel_);
    label->setBuddy(field);
    settingsRow->addWidget(label);
    settingsRow->addWidget(field);
  }
  settingsRow->addStretch();
  layout->addLayout(settingsRow);

  auto *progressRow = new QHBoxLayout;
  motorProgressBar_ = new QProgressBar(motorPanel_);
  motorProgressBar_->setObjectName("MotorProgress");
  motorProgressBar_->setRange(0, kProgressSteps);
  motorProgressBar_->setValue(0);
  motorProgressBar_->setTextVisible(false);
  motorStatusLabel_ = new QLabel(motorPanel_);
  motorStatusLabel_->setObjectName("MotorStatus");
  progressRow->addWidget(motorProgressBar_, 1);
  progressRow->addWidget(motorStatusLabel_, 2);
  layout->addLayout(progressRow);

  // The timer is not started here: startMotorTurn starts it and stopMotorTurn stops it, and while
  // it runs, motorTurnSeconds reports a turn in progress.
  motorTimer_ = new QTimer(this);
  motorTimer_->setObjectName("MotorTimer");
  motorTimer_->setInterval(kMotorTickMs);
  connect(motorTimer_, &QTimer::timeout, this, &TunerTab::motorTick);

  connect(motorGotoButton_, &QPushButton::clicked, this, &TunerTab::onMotorGotoClicked);
  connect(motorStoreButton_, &QPushButton::clicked, this, &TunerTab::onMotorStoreClicked);
  connect(motorHaltButton_, &QPushButton::clicked, this, &TunerTab::onMotorHaltClicked);
  // The second argument picks the kind of move: false turns until Halt, and true moves by the
  // count in the steps field.
  connect(motorWestButton_, &QPushButton::clicked, this, [this] { driveMotor(MotorAction::DriveWest, false); });
  connect(motorEastButton_, &QPushButton::clicked, this, [this] { driveMotor(MotorAction::DriveEast, false); });
  connect(motorStepWestButton_, &QPushButton::clicked, this, [this] { driveMotor(MotorAction::DriveWest, true); });
  connect(motorStepEastButton_, &QPushButton::clicked, this, [this] { driveMotor(MotorAction::DriveEast, true); });
  connect(motorWestLimitButton_, &QPushButton::clicked, this, [this] { sendMotorCommand(MotorAction::SetWestLimit); });
  connect(motorEastLimitButton_, &QPushButton::clicked, this, [this] { sendMotorCommand(MotorAction::SetEastLimit); });
  connect(motorLimitsOnButton_, &QPushButton::clicked, this, [this] { sendMotorCommand(MotorAction::LimitsOn); });
  connect(motorLimitsOffButton_, &QPushButton::clicked, this, [this] { sendMotorCommand(MotorAction::LimitsOff); });
  // Sets the enabled state and the Go to text to match the motor list before the panel is first
  // shown.
  motorChosen();
  return motorPanel_;
}

// With no motor, the whole panel is disabled. Any turn then stops with an empty status and an
// empty bar, and a scan that was waiting for the dish is dropped.
void TunerTab::motorChosen() {
  const MotorKind kind = motorKind();
  motorPanel_->setEnabled(kind != MotorKind::None);
  motorGotoButton_->setText(kind == MotorKind::Usals ? tr("Go to satellite") : tr("Go to position"));
  motorGotoButton_->setToolTip(kind == MotorKind::Usals
                                  ? tr("Turn the dish to the satellite chosen on the Satellites tab")
                                  : tr("Turn the dish to the stored position given beside"));
  motorLimitEdit_->setEnabled(kind == MotorKind::Usals);
  if (kind == MotorKind::None) {
    scanAfterMotor_ = false;
    stopMotorTurn(QString(), false);
  }
}

// The 18 V rate applies only without single cable, with LNB power on and a non-zero polarization
// index. Every other case, including any single-cable setup, uses the 13 V rate.
double TunerTab::motorRate() const {
  const TuneSettings s = settings();
  const bool at18 = s.singleCable.standard == SingleCable::Off && s.lnbPower && s.polarizationIndex != 0;
  return at18 ? motorRate18vEdit_->value() : motorRate13vEdit_->value();
}

// Returns nothing when the motor is idle and also during a turn of unknown length, because
// startMotorTurn stores no seconds then.
std::optional<double> TunerTab::motorTurnSeconds() const {
  return motorTimer_->isActive() ? motorSeconds_ : std::nullopt;
}

std::optional<TunerTab::MotorGoto> TunerTab::motorGoto() {
  MotorGoto go;
  if (motorKind() == MotorKind::Usals) {
    if (!satellite_ || !site_) {
      context_.messages->error(tr("Please select satellite first").toStdString(), errorCaption());
      return std::nullopt;
    }
    const QString name = QString::fromStdString(satellite_->name);
    const MotorAngle angle = usalsMotorAngle(*site_, static_cast<double>(satellitePosition(*satellite_)));
    if (!angle.visible()) {
      context_.messages->error(tr("%1 lies below the horizon here (elevation %2°): no motor can turn the dish to it.")
                                   .arg(name)
                                   .arg(angle.elevation, 0, 'f', 1)
                                   .toStdString(),
                               errorCaption());
      return std::nullopt;
    }
    // The limit field goes along with the angle, so motorMessage can refuse a satellite beyond it;
    // its error text is prefixed with the satellite's name.
    const auto message = motorMessage({MotorAction::GotoAngle, 0, angle.degrees, motorLimitEdit_->value()});
    if (!message) {
      context_.messages->error(tr("%1: %2.").arg(name, QString::fromStdString(message.error)).toStdString(),
                               errorCaption());
      return std::nullopt;
    }
    go.message = *message;
    go.angle = motorAngleTenths(angle.degrees);
    go.what = tr("to %1, %2").arg(name, angleText(angle.degrees));
  } else {
    const auto message = motorMessage({MotorAction::Goto, motorPositionEdit_->value()});
    if (!message) {
      context_.messages->error(message.error, errorCaption());
      return std::nullopt;
    }
    go.message = *message;
    go.what = motorPositionEdit_->value() == 0 ? tr("to the reference") : tr("to position %1").arg(motorPositionEdit_->value());
  }
  return go;
}

// Returns false only after shutdown. Otherwise the job is queued and true is returned at once,
// whatever the device later does with it.
bool TunerTab::sendMotor(const DiSEqCMessage &message) {
  if (shutDown_)
    return false;
  // On the device's thread, where the meter goes on reading while the dish
  // turns; the result is not looked at, as for a tune's messages.
  DeviceJobOptions options;
  options.readsDuringPauses = true;
  options.supersedes = false; // each of several quick commands reaches the cable
  owner_.runJob(
      [message](TunerDevice &device) {
        device.sendDiSEqC(message, kDiSEqCOption);
        return true;
      },
      options);
  return true;
}

// Go to does nothing with no motor or while a scan runs, so the dish is not moved under a running
// scan.
void TunerTab::onMotorGotoClicked() {
  if (motorKind() != MotorKind::None && !scan_.running())
    turnMotorToTarget();
}

// Returns false when no target can be built or the send is refused; in that case no turn starts.
bool TunerTab::turnMotorToTarget() {
  const auto go = motorGoto();
  if (!go || !sendMotor(go->message))
    return false;
  if (go->angle) {
    const double from = motorAngle_.value_or(0); // unknown: from the reference, where motors are set up
    // The new angle is stored as soon as the command is sent, so the next Go to measures its
    // travel from this target.
    motorAngle_ = go->angle;
    startMotorTurn(motorTravelSeconds(from, *go->angle, motorRate()), tr("Turning %1").arg(go->what));
  } else {
    // Where a stored position lies only the motor knows: the turn takes at
    // most the time from one limit to the other.
    motorAngle_.reset();
    // The worst case is a full sweep from one limit to the other. With a 75° limit and 1.5 °/s,
    // this gives 2 × 75 / 1.5 = 100 s of busy bar before "Arrived".
    startMotorTurn(std::nullopt, tr("Turning %1").arg(go->what), 2 * motorLimitEdit_->value() / motorRate());
  }
  return true;
}

// The position number comes from the same field Go to uses; the status changes only after the send
// is accepted.
void TunerTab::onMotorStoreClicked() {
  const auto message = motorMessage({MotorAction::Store, motorPositionEdit_->value()});
  if (!message) {
    context_.messages->error(message.error, errorCaption());
    return;
  }
  if (sendMotor(*message))
    motorStatusLabel_->setText(tr("Stored as position %1").arg(motorPositionEdit_->value()));
}

// After a halt the dish stands somewhere unknown, so the angle is forgotten. A pending scan is
// cancelled, and the bar is reset to 0 rather than filled.
void TunerTab::onMotorHaltClicked() {
  if (!sendMotor(*motorMessage({MotorAction::Halt})))
    return;
  motorAngle_.reset();
  scanAfterMotor_ = false;
  stopMotorTurn(tr("Halted"), false);
}

// A drive of either kind makes the stored angle meaningless, so it is reset. A step count of 0
// asks for a continuous drive.
void TunerTab::driveMotor(MotorAction direction, bool steps) {
  if (scan_.running())
    return;
  const int n = steps ? motorStepsEdit_->value() : 0;
  const auto message = motorMessage({direction, n});
  if (!message || !sendMotor(*message))
    return;
  motorAngle_.reset();
  const QString way = direction == MotorAction::DriveEast ? tr("east") : tr("west");
  // A step move has no duration estimate, so it is shown as finished at once with a full bar.
  if (steps)
    stopMotorTurn(tr("%n step(s) %1", nullptr, n).arg(way), true);
  else
    startMotorTurn(std::nullopt, tr("Turning %1 until Halt").arg(way));
}

// The status text is chosen from the action, and anything other than the three named actions reads
// "Limits off". The label changes only after a successful send.
void TunerTab::sendMotorCommand(MotorAction action) {
  if (!sendMotor(*motorMessage({action})))
    return;
  const QString done = action == MotorAction::SetWestLimit   ? tr("West limit set")
                       : action == MotorAction::SetEastLimit ? tr("East limit set")
                       : action == MotorAction::LimitsOn     ? tr("Limits on")
                                                             : tr("Limits off");
  motorStatusLabel_->setText(done);
}

// A known duration gives a filling bar. An unknown one gives a busy bar, with atMostSeconds as the
// cut-off or 0 for "until Halt". Calling this again during a turn restarts the clock.
void TunerTab::startMotorTurn(std::optional<double> seconds, const QString &text, double atMostSeconds) {
  motorSeconds_ = seconds;
  motorAtMostSeconds_ = atMostSeconds;
  motorClock_.start();
  if (seconds)
    motorProgressBar_->setRange(0, kProgressSteps);
  else
    motorProgressBar_->setRange(0, 0); // turning, for how long nobody knows
  motorProgressBar_->setValue(0);
  motorStatusLabel_->setText(seconds ? tr("%1: about %2 s").arg(text).arg(*seconds, 0, 'f', 1) : text);
  // The installer watches the signal come while the dish turns.
  if (!shutDown_ && !signalTimer_->isActive())
    startMeter();
  motorTimer_->start();
  // Ticking at once updates the bar without waiting 100 ms and ends a zero-second turn right away,
  // since an end of 0 falls through in motorTick.
  motorTick();
}

// The end of a turn is the estimate if there is one, and otherwise the worst case. With a 10 s
// estimate, 4 s in sets the bar to 400; a worst-case turn keeps its busy bar.
void TunerTab::motorTick() {
  const double elapsed = motorClock_.elapsed() / 1000.0;
  const double end = motorSeconds_ ? *motorSeconds_ : motorAtMostSeconds_;
  if (end > 0 && elapsed < end) {
    if (motorSeconds_)
      motorProgressBar_->setValue(static_cast<int>(kProgressSteps * elapsed / end));
    return;
  }
  // A continuous drive has neither value, so each tick returns here until Halt stops the timer.
  if (!motorSeconds_ && motorAtMostSeconds_ == 0)
    return; // until halted
  stopMotorTurn(motorSeconds_ ? tr("Arrived (estimated)") : tr("Arrived (no turn takes longer)"), true);
  // The flag is cleared before scanRows runs, so a scan that starts another turn is not run twice.
  if (scanAfterMotor_) {
    scanAfterMotor_ = false;
    scanRows();
  }
}

// The range is set back to determinate, because a 0–0 range keeps the busy animation running. This
// does not clear scanAfterMotor_; callers that cancel a scan clear it themselves.
void TunerTab::stopMotorTurn(const QString &text, bool done) {
  motorTimer_->stop();
  motorSeconds_.reset();
  motorAtMostSeconds_ = 0;
  motorProgressBar_->setRange(0, kProgressSteps);
  motorProgressBar_->setValue(done ? kProgressSteps : 0);
  motorStatusLabel_->setText(text);
}

} // namespace korvane
