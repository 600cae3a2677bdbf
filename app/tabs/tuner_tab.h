#pragma once
// The Tuner tab: the "DVB" group (tuning, LNB, DiSEqC and device settings
// with the signal gauges and the alignment tone) on the left, the transponder
// grid with its scan and chart import on the right.

#include "app/app_context.h"
#include "common/file_stamp.h"
#include "geometry/satellite_entry.h"
#include "platform/audio_output.h"
#include "platform/http_client.h"
#include "sun/site_location.h"
#include "tuner/device_owner.h"
#include "tuner/identify_session.h"
#include "tuner/lnb.h"
#include "tuner/positioner.h"
#include "tuner/scan.h"
#include "tuner/signal_history.h"
#include "tuner/signal_meter.h"
#include "tuner/tone.h"
#include "tuner/transponder_lists.h"
#include "tuner/tune.h"
#include "tuner/tuner_device.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QShortcut;
class QTableView;
class QTimer;

namespace korvane {

class Gauge;
class PhoneDialog;
class SettingsStore;
class SignalHistoryChart;
class TransponderModel;
namespace phone {
class PhoneServer;
}

class TunerTab : public QWidget {
  Q_OBJECT
public:
  explicit TunerTab(AppContext &context, QWidget *parent = nullptr);
  ~TunerTab() override;

  // The device list: one entry per known device, in `device` order.
  QComboBox *deviceList() const { return deviceList_; }

  // The selected catalogue row, or null: names the grid's group and is the
  // satellite the chart import downloads and a USALS motor turns to.
  void setSatellite(const SatelliteEntry *row);
  // The observer site, for the USALS motor angle.
  void setSite(const SiteLocation &site) { site_ = site; }
  // Fills the grid from the transponder file of a position (an empty grid
  // when there is none). A running scan is asked to stop first.
  void loadTransponderFile(const std::string &positionCode);
  // The grid for a selected satellite: its rows stay as they are (their
  // measured levels and qualities, their order, a scan going over them)
  // while they are the rows of this position and its file is as it was when
  // it was read or written; otherwise the file is loaded.
  void showTransponderFile(const std::string &positionCode);
  // Ends a running scan without another device call: at once between its
  // steps, at the end of the step under way otherwise (Stop, Esc, new rows);
  // a scan waiting for the motor does not start.
  void stopScan();
  bool scanRunning() const { return scan_.running(); }
  // A scan waits for the motor to reach the satellite.
  bool scanWaitingForMotor() const { return scanAfterMotor_; }
  // A chart page is being downloaded.
  bool importRunning() const { return importing_; }
  // Before the device is closed: stops the scan, the signal polling and the
  // tone; afterwards the tab makes no device call.
  void shutDown();
  // After shutDown: closes the device if it is open (after its pause).
  void closeOpenDevice();
  // Whether a device is open, and if not, why (as the tab shows it).
  bool deviceOpen() const { return deviceOpen_; }
  QString deviceProblemText() const;

  // Start-up: the settings of the last run from `store` (one the tab would
  // not take replaced, a missing one written with its default); from then on
  // every change is stored there at once.
  void restoreSettings(SettingsStore &store);

  // The tuning controls as the core reads them.
  TuneSettings settings() const;
  // The motor's kind, as the wiring group chooses it.
  MotorKind motorKind() const;
  // The estimated seconds of the motor's turn under way; none while it stands
  // (or turns until halted).
  std::optional<double> motorTurnSeconds() const;
  // The grid's rows, in grid order, and the model the grid shows them with.
  const std::vector<Transponder> &transponders() const;
  TransponderModel *transponderModel() const { return model_; }
  const ToneState &tone() const { return tone_; }
  // The readings of the last minute and their peaks, as the chart shows them.
  const SignalHistory &signalHistory() const { return history_; }
  // The identification of the satellite after the last tune, and how many
  // times its chime was asked for.
  const IdentifySession &identification() const { return *identify_; }
  int chimeRequests() const { return chimeRequests_; }
  // How long the identification waits for the tables (12 s unless set).
  void setIdentificationWaitSeconds(double seconds) { identifyWait_ = seconds; }
  // The sound output and the download client; the real ones unless a test
  // puts its own in place before they are first used.
  void setAudioOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput *audioOutput();
  void setHttpClient(std::unique_ptr<HttpClient> client);

  // Handlers of the tab's controls.
  // True when the tune was handed to the device (its end comes as
  // tuneFinished); false when a field text stopped it before any device call
  // (the message has been shown), no device is open or the tab is shut down.
  bool onSetTunerClicked();
  // A tune of the "Set Tuner" button is under way on the device's thread.
  bool tunePending() const { return pendingTune_ != 0; }
  // The device's owner, whose thread does the tab's device work.
  DeviceOwner &deviceOwner() const { return owner_; }
  void onLnbTypeChosen();
  // Any switch choice: opens the ports the choice uses.
  void switchChosen();
  // The single-cable standard chosen: its ranges, and the switch closed
  // while it is on (single cable takes none).
  void singleCableChosen();
  void motorChosen();
  // The motor panel's buttons; each sends one command to the motor.
  void onMotorGotoClicked();
  void onMotorStoreClicked();
  void onMotorHaltClicked();
  void driveMotor(MotorAction direction, bool steps);
  void sendMotorCommand(MotorAction action);
  // "Change": the chosen device replaces the open one at once (the old one
  // closed and unloaded); "Retry": the same device opened again.
  void onChangeDeviceClicked();
  void onRetryDeviceClicked();
  // The meter's clock: while it runs the device's readings reach the gauges,
  // and a reading older than a second is shown as stale.
  void onSignalTimer();
  // Whether the gauges show no live reading now (greyed, "--").
  bool readingStale() const;
  // The device said it is gone (the card pulled out): the reason, or empty.
  QString deviceLostText() const { return deviceLost_; }
  void onSoundToggled();
  void onTransponderClicked(int column, int row);
  void onTransponderDoubleClicked(int column, int row);
  void onScanClicked();
  void onSiteTranspondersClicked();
  // "Import from file...": a transponder list of another program, of any kind
  // the program reads; "From the system's tables": the DVB scan tables
  // installed on the system, every one of the satellite's position.
  void importFromFileClicked();
  void importFromSystemTablesClicked();
  // Where the system's scan tables are looked for (tests point it elsewhere).
  void setScanTableFolder(std::string folder);
  // A click on a column header: Freq and Symbol sort the rows by their
  // number, ascending first and then each way in turn.
  void onGridHeaderClicked(int column);
  void onResetPeakClicked();
  // "Phone...": the dialog that starts the meter's page for a phone.
  void onPhoneClicked();
  // The server of that page (not running until started there).
  phone::PhoneServer &phoneServer();

signals:
  // A status bar panel (0 to 2) should show `text`.
  void statusPanelText(int panel, const QString &text);
  // A notice for the status bar as a whole, shown for a while.
  void statusMessage(const QString &text);
  // The audio library is not one the program can use: the program should end
  // at once (the message has been shown).
  void quitRequested();
  // A tune of the "Set Tuner" button ended (after its messages were shown).
  void tuneFinished(korvane::TuneReport report);
  // A change of device or a retry has its answer: shown on the tab.
  void deviceSwitched(bool open);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  class GridScanView;
  struct RunningScan;
  // Defined beside RunningScan, whose type only the grid's file completes.
  struct RunningScanDeleter {
    void operator()(RunningScan *scan) const;
  };

  // The caption of the tab's error messages.
  static std::string errorCaption();

  QWidget *createTunerStatus();
  QWidget *createLnbSettings();
  QWidget *createDiseqcSettings();
  QWidget *createSingleCable(QWidget *parent);
  QWidget *createMotorPanel();
  // The command that moves the motor to the scan's satellite (USALS) or the
  // chosen stored position, with the angle it goes to when known; the
  // message has been shown when there is none.
  struct MotorGoto {
    DiSEqCMessage message;
    std::optional<double> angle;
    QString what;
  };
  std::optional<MotorGoto> motorGoto();
  // Sends one motor message; false (with the message shown) when the device
  // is gone.
  bool sendMotor(const DiSEqCMessage &message);
  // Shows the turn under way: `seconds` estimated (none: until halted, or
  // for at most `atMostSeconds`), and keeps the meter polling meanwhile.
  void startMotorTurn(std::optional<double> seconds, const QString &text, double atMostSeconds = 0);
  void motorTick();
  // The turn is over: done (arrived, or the steps sent) or stopped.
  void stopMotorTurn(const QString &text, bool done);
  // Sends the motor to the satellite (USALS) or the stored position and
  // shows the turn; false when it could not (the message has been shown).
  bool turnMotorToTarget();
  // The scan of the grid's rows, once the dish is where it should be.
  void scanRows();
  // The motor's rate with the supply the settings give it, degrees a second.
  double motorRate() const;
  void storeWiring();
  QWidget *createDevice();
  QString deviceIdentityText() const;
  QWidget *createDeviceProblem();
  // Closes and unloads the device in use and opens `name` in its place; the
  // tab then shows the new device or why it cannot be used.
  void switchDevice(const std::string &name);
  // The device's state on the tab: its identity, or the problem with Retry.
  void showDeviceState(const std::string &problem);
  // Whether a device is open; if not, says so in a box and returns false.
  bool requireDevice();
  QWidget *createGrid();
  void writeSettings(const TuneSettings &settings);
  // Writes the settings that differ from the stored ones.
  void storeSettings();
  // ComboBox2's entry for its shown text, compared with its own (possibly
  // translated) entries without regard to case; -1 for any other typed text.
  int polarizationIndex() const;
  // A spin field left by the user: its value put into its range.
  void leaveSpinField(QLineEdit *field);
  // Stops the polling; a reading still waiting to be shown is dropped.
  void stopSignalTimer();
  void showSortIndicator();
  LNBFields lnbFields() const;
  void showLnbFields(const LNBFields &fields);
  // A text change of Lof1 or Lof2: the frequency range they set.
  void onOscillatorTextChanged();
  void showSignal(const SignalReading &reading, const std::optional<TSignalDetails> &details);
  // The meter on: the device reads its status every 200 ms.
  void startMeter();
  // The device owner's reports.
  void onReading(const DeviceReading &reading);
  void onTuned(const TuneReport &report);
  void onStatusRead(quint64 id, const DeviceReading &reading);
  void onDeviceOpened(const DeviceOwnerOpening &opening);
  void onDeviceLost(const QString &reason);
  // The gauges greyed with "--" (stale) or in full colour again.
  void showStale(bool stale);
  // A scan's part asked for by the scan: the device's work, or the next row.
  void continueScan(ScanNeed need);
  void finishScan();
  // Puts a shown reading into the history and redraws the chart.
  void recordSignal(int levelGauge, int qualityGauge);
  void showSoundError(const char *message, const std::string &reason);
  // One row of a running scan, or its end.
  void scanStep();
  // The line under the grid: the current row's mark with its reason, else
  // the last scan's counts.
  void showScanReport();
  // The downloaded chart page into the grid and the satellite's file.
  void importPage(const HttpResult &page, const SatelliteEntry &satellite, unsigned generation);
  // The identification line under the gauges and what drives it.
  QLabel *createIdentificationLine(QWidget *parent);
  void startIdentification();
  void stopIdentification();
  void pollIdentification();
  void showIdentification();
  void playChime();
  // Every shown reading goes to the phones watching, when the page runs.
  void publishToPhones(int levelGauge, int qualityGauge, const std::optional<TSignalDetails> &details);
  bool gridBusy() const { return scan_.running() || importing_ || scanAfterMotor_; }
  // The grid now holds the rows of this position's file as it stands.
  void rememberShownFile(const std::string &positionCode, const std::string &path);
  // Imported rows: shown in the grid while it still shows `generation`, and
  // written into the satellite's transponder file. False when the file
  // could not be written (the message has been shown).
  bool storeImportedRows(const SatelliteEntry &satellite, const std::vector<Transponder> &rows, unsigned generation);
  // What reading another program's list on a thread of the pool gives back:
  // the rows, or why the file is no list (in words made there).
  struct ListImport {
    std::optional<std::string> problem; // the file cannot be read, or is no list the program reads
    std::optional<Result<ImportedRows>> read;
  };
  // Reads a list off the window's thread (`work` runs on the pool): the
  // buttons wait, the status bar says what is read, Esc drops the result;
  // then the rows are stored for `satellite` as storeListRows says.
  void startListImport(std::function<ListImport()> work, const QString &source);
  void finishListImport(const ListImport &done, const QString &source, const SatelliteEntry &satellite,
                        unsigned generation);
  // Rows of another program's list: stored for `satellite` (shown while the
  // grid still shows `generation`), and what was left out told.
  void storeListRows(const Result<ImportedRows> &read, const QString &source, const SatelliteEntry &satellite,
                     unsigned generation);

  AppContext &context_;
  SettingsStore *store_ = nullptr; // where the settings are kept, once restored
  DeviceOwner &owner_; // the device, on its own thread
  OwnerFilterDevice filters_; // the identification's filters through the owner
  std::optional<TDeviceInfo> deviceInfo_; // what the open device said of itself
  uint64_t pendingOpen_ = 0;  // the change or retry waiting for its answer
  uint64_t pendingTune_ = 0;  // the "Set Tuner" tune under way
  std::optional<size_t> rowAfterTune_; // a double-clicked row, read once tuned
  unsigned rowAfterTuneGeneration_ = 0;
  uint64_t rowReadId_ = 0;    // ... and its status read
  uint64_t scanWaitId_ = 0;   // the scan's tune or status read under way
  QElapsedTimer meterClock_;  // since the meter was switched on
  QString deviceLost_;
  SpinRange freqRange_ = kFreqDesignRange;
  ToneState tone_; // outlives the audio stream that reads it
  SignalHistory history_;
  QElapsedTimer signalClock_; // the readings' times
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<HttpClient> http_;
  std::optional<SatelliteEntry> satellite_;
  std::optional<SiteLocation> site_;
  ScanControl scan_;
  // The motor: the angle it was last sent to (none after a drive, a stored
  // position or a halt), and the turn under way.
  std::optional<double> motorAngle_;
  QElapsedTimer motorClock_;
  std::optional<double> motorSeconds_;
  double motorAtMostSeconds_ = 0;
  bool scanAfterMotor_ = false; // the scan starts when the turn is done
  std::unique_ptr<RunningScan, RunningScanDeleter> runningScan_;
  QTimer *scanTimer_ = nullptr; // the next row of the scan
  bool scanStepping_ = false;   // within a row of the scan
  // Esc while they run: shortcuts of the whole window, gone with it.
  QPointer<QShortcut> scanEscape_, importEscape_;
  // The position whose rows the grid holds, and the stamp of its file when
  // it was read or written (none when there was no file).
  std::optional<std::string> shownPosition_;
  std::optional<FileStamp> shownStamp_;
  bool importing_ = false;
  bool listImportCancelled_ = false; // Esc while a list is read: its rows are dropped
  bool shutDown_ = false;
  std::unique_ptr<IdentifySession> identify_;
  double identifyWait_ = IdentifySession::kWaitSeconds;
  bool identifiedMarked_ = false; // the history and the chime have had this run's identification
  bool chimePlaying_ = false;     // the tone plays the chime: the meter leaves its pitch alone
  int chimeRequests_ = 0;
  phone::PhoneServer *phoneServer_ = nullptr;
  PhoneDialog *phoneDialog_ = nullptr;
  QString tunedTransponder_;    // the last tune's transponder, for the phone page
  int identificationState_ = 0; // the identification line's kind, as the phone page shows it

  // Tuner status
  QLineEdit *frequencyEdit_ = nullptr;
  QLineEdit *symbolrate2 = nullptr;
  QComboBox *polarisationList_ = nullptr;
  Gauge *levelBar_ = nullptr;
  Gauge *qualityBar_ = nullptr;
  QCheckBox *soundCheck_ = nullptr;
  QComboBox *soundSourceList_ = nullptr;
  QPushButton *setTunerButton_ = nullptr;
  QPushButton *phoneButton_ = nullptr;
  QTimer *signalTimer_ = nullptr;
  QLabel *identificationLabel_ = nullptr;
  QTimer *identifyDeadline_ = nullptr;
  SignalHistoryChart *chart_ = nullptr;
  QPushButton *resetPeakButton_ = nullptr;
  // LNB settings
  QComboBox *lnbTypeList_ = nullptr;
  QLabel *lof1Label_ = nullptr;
  QLineEdit *lof1Edit_ = nullptr;
  QLabel *switchLabel_ = nullptr;
  QLineEdit *switchEdit_ = nullptr;
  QLabel *lof2Label_ = nullptr;
  QLineEdit *lof2Edit_ = nullptr;
  QCheckBox *lnbPowerCheck_ = nullptr;
  // Dish wiring: the switch, single cable and the motor's kind
  QRadioButton *noSwitchRadio_ = nullptr;
  QRadioButton *diseqc10Radio_ = nullptr;
  QRadioButton *diseqc11Radio_ = nullptr;
  QRadioButton *cascadeRadio_ = nullptr;
  QSpinBox *uncommittedPortEdit_ = nullptr;
  QComboBox *toneBurstList_ = nullptr;
  QComboBox *singleCableList_ = nullptr;
  QSpinBox *userBandEdit_ = nullptr;
  QSpinBox *userBandFrequencyEdit_ = nullptr;
  QSpinBox *userBandPositionEdit_ = nullptr;
  QSpinBox *userBandPinEdit_ = nullptr;
  QComboBox *motorList_ = nullptr;
  // Motor panel
  QGroupBox *motorPanel_ = nullptr;
  QPushButton *motorGotoButton_ = nullptr;
  QSpinBox *motorPositionEdit_ = nullptr;
  QPushButton *motorStoreButton_ = nullptr;
  QPushButton *motorHaltButton_ = nullptr;
  QPushButton *motorWestButton_ = nullptr;
  QPushButton *motorEastButton_ = nullptr;
  QSpinBox *motorStepsEdit_ = nullptr;
  QPushButton *motorStepWestButton_ = nullptr;
  QPushButton *motorStepEastButton_ = nullptr;
  QPushButton *motorWestLimitButton_ = nullptr;
  QPushButton *motorEastLimitButton_ = nullptr;
  QPushButton *motorLimitsOnButton_ = nullptr;
  QPushButton *motorLimitsOffButton_ = nullptr;
  QDoubleSpinBox *motorLimitEdit_ = nullptr;
  QDoubleSpinBox *motorRate13vEdit_ = nullptr;
  QDoubleSpinBox *motorRate18vEdit_ = nullptr;
  QProgressBar *motorProgressBar_ = nullptr;
  QLabel *motorStatusLabel_ = nullptr;
  QTimer *motorTimer_ = nullptr;
  QRadioButton *port1Radio_ = nullptr;
  QRadioButton *port2Radio_ = nullptr;
  QRadioButton *port3Radio_ = nullptr;
  QRadioButton *port4Radio_ = nullptr;
  // Device
  QLabel *deviceIdentityLabel_ = nullptr; // "DeviceInfo"
  QComboBox *deviceList_ = nullptr;
  QPushButton *changeDeviceButton_ = nullptr;
  QFrame *deviceProblemBox_ = nullptr;   // shown while no device is open
  QLabel *deviceProblemLabel_ = nullptr; // why
  QPushButton *retryDeviceButton_ = nullptr;
  std::string deviceName_; // the plug-in the tab works with
  bool deviceOpen_ = false;
  // Transponder grid
  QGroupBox *transponderGroup_ = nullptr;
  QTableView *transponderGrid_ = nullptr;
  TransponderModel *model_ = nullptr;
  QPushButton *scanButton_ = nullptr;
  QPushButton *stopScanButton_ = nullptr;
  // Under the grid: the last scan's counts, or the reason of the marked row
  // the grid's current cell is in. Hidden until there is something to say.
  QLabel *scanReport_ = nullptr;
  QString scanSummary_; // the counts; empty once the rows are replaced
  QPushButton *siteTranspondersButton_ = nullptr;
  QPushButton *importFromFile_ = nullptr;
  QPushButton *importFromSystemTables_ = nullptr;
  std::string scanTableFolder_;
  std::string lastListFolder_; // where the last list was picked
};

} // namespace korvane
