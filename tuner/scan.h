#pragma once
// The scan: every grid row in turn is selected, tuned and measured.

#include "common/result.h"
#include "tuner/transponder.h"
#include "tuner/tuner_device.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// What the scan asks of the window between its steps.
class ScanView {
public:
  virtual ~ScanView() = default;
  // A point within a row (after its selection, its tune and its status read)
  // where the front end shows the row's settings and takes what the user
  // changed and any request to stop: the window its controls, korvane
  // Ctrl-C. A stop requested here ends the scan before the next device call;
  // a failure (a field the user left that is no number) ends it as
  // InvalidInput with the failure's message.
  virtual Status checkpoint() = 0;
  virtual void setSignalTimer(bool enabled) = 0;
  // Enabling also gives the "Set Tuner" button the focus.
  virtual void setTuneButtonEnabled(bool enabled) = 0;
  // The device refused row `row`'s tune. The row is marked as refused and
  // not measured (the tuner is not at its transponder); the scan goes on
  // with the next row at once, so a front end must not wait for anybody
  // here: an unattended scan would stop at every such row.
  virtual void showTuneRefused(size_t row) = 0;
  // No tune could be made of row `row` with the scan's settings (a
  // single-cable user band that cannot carry it, say): `reason` is the
  // plan's message. Nothing was sent; the row is marked as a refused one.
  virtual void showTuneFailed(size_t /*row*/, const std::string & /*reason*/) {}
  // Row `row` was measured: show it on the gauges and in the grid.
  virtual void showStatus(size_t row, int levelGauge, int qualityGauge) = 0;
  // Row `row` has no frequency (0 or less, as a row missing from its file
  // reads): it was passed over, neither tuned nor measured.
  virtual void showSkipped(size_t /*row*/) {}
};

// Whether a scan is running, and the request to stop it. The window owns one.
// The window asks for a stop when it closes and when it replaces the grid's
// rows; the scan then ends at its next step without another device call.
class ScanControl {
public:
  bool running() const { return running_; }
  void requestStop() { stopRequested_ = running_; }
  bool stopRequested() const { return stopRequested_; }

private:
  friend class ScanSteps;
  bool running_ = false;
  bool stopRequested_ = false;
};

enum class ScanOutcome {
  Completed,     // every row taken in turn (measured, refused or skipped); the signal timer is on again
  Stopped,       // a stop was requested; the timer is left as the window set it
  InvalidInput,  // a field text is not a number: `error`; timer and button on again
  AlreadyRunning // refused: a scan is running already, nothing done
};

// A row whose tune was refused, by the device or for want of a plan.
struct RefusedRow {
  size_t row = 0;
  std::string planError; // why there was no plan; empty when the device refused
  bool operator==(const RefusedRow &) const = default;
};

// "refused by the device", or the plan's message.
std::string refusalReason(const RefusedRow &refused);

struct ScanResult {
  ScanOutcome outcome = ScanOutcome::Completed;
  std::string error;
  size_t rowsMeasured = 0;
  size_t rowsSkipped = 0;          // rows without a frequency, passed over
  std::vector<RefusedRow> refused; // in scan order; neither measured nor counted above
  size_t rowsRefused() const { return refused.size(); }
};

// The counts of a scan as one line: "42 measured, 3 refused, 1 skipped".
std::string scanCounts(const ScanResult &result);

// What a scan taken in parts waits for next (see ScanSteps::begin).
enum class ScanNeed {
  Tune,    // tune `request()` and hand the result to tuned()
  Status,  // read the status and hand it to statusRead()
  RowDone, // the row is over; begin() takes the next
  Over,    // the scan has ended: result() says how
};

// A scan taken one row at a time, so that a window can run its events
// between the rows: start(), then step() until it returns false. The rows,
// settings, device, view and control must outlive it.
//
// A front end whose device works elsewhere (on a thread of its own) takes
// each row in parts instead: begin() runs the row up to its tune, tuned()
// from the tune's result up to the status read, statusRead() the rest; each
// says what the scan waits for next. Such a scan is made without a device.
class ScanSteps {
public:
  ScanSteps(std::vector<Transponder> &rows, TuneRequest &request, TunerDevice &device, ScanView &view,
            ScanControl &control);
  ScanSteps(std::vector<Transponder> &rows, TuneRequest &request, ScanView &view, ScanControl &control);
  // A scan left unfinished ends as stopped, without another device call.
  ~ScanSteps();
  ScanSteps(const ScanSteps &) = delete;
  ScanSteps &operator=(const ScanSteps &) = delete;

  // Begins: the signal timer off and the row count taken. False, with the
  // result AlreadyRunning, when a scan runs already.
  bool start();
  // The next row, as runScan describes it, or the end after the last row.
  // False once the scan is over; result() then says how.
  bool step();
  // The parts of a row: Tune, Status, RowDone or Over. A part asked for out
  // of turn is ignored and answers Over once the scan has ended, RowDone
  // otherwise.
  ScanNeed begin();
  ScanNeed tuned(const TuneResult &tune);
  ScanNeed statusRead(uint8_t level, uint8_t quality);
  // The settings the row's tune is to use (after begin() asked for Tune).
  const TuneRequest &request() const { return request_; }
  bool finished() const { return finished_; }
  const ScanResult &result() const { return result_; }

private:
  bool finish(ScanOutcome outcome);
  // The view's checkpoint, then whether the scan may go on with row `row`:
  // nothing when it may, else the outcome it ends with.
  std::optional<ScanOutcome> checkpointThenCheck(size_t row);
  // The same, ending the scan when it may not go on: whether it ended.
  bool endsAt(size_t row);

  std::vector<Transponder> &rows_;
  TuneRequest &request_;
  TunerDevice *device_ = nullptr; // none when taken in parts
  ScanView &view_;
  ScanControl &control_;
  ScanResult result_;
  size_t count_ = 0;
  size_t next_ = 0;
  size_t row_ = 0;                    // the row under way
  ScanNeed waiting_ = ScanNeed::RowDone; // what the row waits for
  bool started_ = false;
  bool finished_ = false;
};

// Scans `rows` (the grid, in grid order; the row count taken once). A row
// without a frequency is passed over (showSkipped): there is nothing to tune
// at 0 MHz, and the converter range would turn it into the range's end. Each
// other row:
// select it into `request`, timer off, checkpoint, button off, tune, button
// on, checkpoint, status read, checkpoint, the status into the row and the
// gauges. A row whose tune is refused (by the device, or for want of a plan)
// is reported and counted after its tune and is not read: button on,
// checkpoint, and the scan goes on with the next row. The signal timer is
// off for the whole scan and on again at its end. Stop requests are honoured
// at every checkpoint, so the device is not called after the window closed.
ScanResult runScan(std::vector<Transponder> &rows, TuneRequest &request, TunerDevice &device, ScanView &view,
                   ScanControl &control);

} // namespace korvane
