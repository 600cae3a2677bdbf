/*
 * Drives a scan of the grid rows one row at a time. ScanSteps moves each row through waiting_:
 * begin() asks for a Tune, tuned() asks for a Status, and statusRead() ends the row with RowDone.
 * start() and finish() take and release the shared ScanControl, so only one scan runs at a time.
 * Every part passes through endsAt(), so a failed checkpoint, a stop request or a shrunk grid ends
 * the scan there. step() chains the three parts with the device, and runScan() loops step().
 */
#include "tuner/scan.h"

#include "tuner/tone.h"

namespace korvane {

// An empty planError is how tuned() records a refusal from the device.
std::string refusalReason(const RefusedRow &refused) {
  return refused.planError.empty() ? "refused by the device" : refused.planError;
}

// With 40 measured, two RefusedRow entries and 1 skipped, this gives "40 measured, 2 refused, 1
// skipped".
std::string scanCounts(const ScanResult &result) {
  return std::to_string(result.rowsMeasured) + " measured, " + std::to_string(result.rowsRefused()) + " refused, " +
         std::to_string(result.rowsSkipped) + " skipped";
}

ScanSteps::ScanSteps(std::vector<Transponder> &rows, TuneRequest &request, TunerDevice &device, ScanView &view,
                     ScanControl &control)
    : rows_(rows), request_(request), device_(&device), view_(view), control_(control) {}

ScanSteps::ScanSteps(std::vector<Transponder> &rows, TuneRequest &request, ScanView &view, ScanControl &control)
    : rows_(rows), request_(request), view_(view), control_(control) {}

// Ends a dropped scan so that the shared control is released and a later start() is not refused; a
// scan refused at start() is already finished and leaves the control alone.
ScanSteps::~ScanSteps() {
  if (started_ && !finished_)
    finish(ScanOutcome::Stopped);
}

// count_ is taken once here, so rows appended later are not scanned, while rows removed are caught
// by the index checks in begin() and checkpointThenCheck().
bool ScanSteps::start() {
  if (control_.running()) {
    result_.outcome = ScanOutcome::AlreadyRunning;
    finished_ = true;
    return false;
  }
  control_.running_ = true;
  control_.stopRequested_ = false;
  started_ = true;
  view_.setSignalTimer(false);
  count_ = rows_.size();
  return true;
}

bool ScanSteps::finish(ScanOutcome outcome) {
  result_.outcome = outcome;
  finished_ = true;
  control_.running_ = false;
  control_.stopRequested_ = false;
  return false;
}

// The user may close the window or replace the rows meanwhile; after each
// checkpoint, a requested stop (or rows gone) ends the scan before anything
// else is touched.
std::optional<ScanOutcome> ScanSteps::checkpointThenCheck(size_t row) {
  // The scan will not reach its end in begin(), so the button and timer are turned on again here
  // before it ends as InvalidInput.
  if (const Status seen = view_.checkpoint(); !seen) {
    view_.setTuneButtonEnabled(true);
    view_.setSignalTimer(true);
    result_.error = seen.error;
    return ScanOutcome::InvalidInput;
  }
  // The size check keeps rows_[row] in range after the window replaced the grid with fewer rows.
  if (control_.stopRequested() || row >= rows_.size())
    return ScanOutcome::Stopped;
  return std::nullopt;
}

bool ScanSteps::endsAt(size_t row) {
  const auto end = checkpointThenCheck(row);
  if (end)
    finish(*end);
  return end.has_value();
}

// Runs a whole row in one call: each part's answer decides the next, and the status is read at
// once. It returns true after a skipped or refused row too, since the next step() takes the next
// row.
bool ScanSteps::step() {
  ScanNeed need = begin();
  if (need == ScanNeed::Tune)
    need = tuned(tuneDevice(request_, *device_));
  if (need == ScanNeed::Status) {
    uint8_t level = 0, quality = 0;
    device_->getTunerStatus(level, quality); // the result is not looked at
    need = statusRead(level, quality);
  }
  return need != ScanNeed::Over;
}

ScanNeed ScanSteps::begin() {
  if (!started_ || finished_)
    return ScanNeed::Over;
  // The previous row is still waiting for its tune or status, so the next row is not started.
  if (waiting_ != ScanNeed::RowDone)
    return ScanNeed::RowDone;
  // Reaching count_ is the only way to Completed: with count_ 3, the fourth begin() after rows 0,
  // 1 and 2 turns the timer on and finishes.
  if (next_ == count_) {
    view_.setSignalTimer(true);
    finish(ScanOutcome::Completed);
    return ScanNeed::Over;
  }
  // next_ moves on before the checks, so a skipped row is not taken again.
  const size_t i = next_++;
  if (control_.stopRequested() || i >= rows_.size()) {
    finish(ScanOutcome::Stopped);
    return ScanNeed::Over;
  }
  // A skipped row gets no checkpoint and leaves the timer and button as they were.
  if (rows_[i].frequencyMhz <= 0) {
    view_.showSkipped(i);
    ++result_.rowsSkipped;
    return ScanNeed::RowDone;
  }
  // The row is selected before the checkpoint, so the view shows this row's settings and can take
  // the user's edits to them.
  selectTransponderRow(rows_[i], request_);
  view_.setSignalTimer(false);
  if (endsAt(i))
    return ScanNeed::Over;
  view_.setTuneButtonEnabled(false);
  // The request's texts were read at the checkpoint: a tune without a plan
  // fails for this row's numbers (a user band that cannot carry it, say),
  // and the next row may well have one.
  row_ = i;
  waiting_ = ScanNeed::Tune;
  return ScanNeed::Tune;
}

ScanNeed ScanSteps::tuned(const TuneResult &tune) {
  if (finished_)
    return ScanNeed::Over;
  if (waiting_ != ScanNeed::Tune)
    return ScanNeed::RowDone;
  const size_t i = row_;
  // waiting_ goes back to RowDone first, so a second tuned() for the same row is answered RowDone
  // and ignored.
  waiting_ = ScanNeed::RowDone;
  if (!tune.ok()) {
    // A device refusal stores an empty planError; any other failure keeps the tune's message,
    // which refusalReason() returns.
    RefusedRow refused{i, tune.outcome == TuneOutcome::Refused ? std::string() : tune.error};
    if (refused.planError.empty())
      view_.showTuneRefused(i);
    else
      view_.showTuneFailed(i, refused.planError);
    result_.refused.push_back(std::move(refused));
  }
  // The button is turned on again for every tune, good or not, before the checkpoint that may stop
  // the scan.
  view_.setTuneButtonEnabled(true);
  if (endsAt(i))
    return ScanNeed::Over;
  // A refused row is not read: the tuner is still where the last tune left it.
  if (!tune.ok())
    return ScanNeed::RowDone;
  waiting_ = ScanNeed::Status;
  return ScanNeed::Status;
}

ScanNeed ScanSteps::statusRead(uint8_t level, uint8_t quality) {
  if (finished_)
    return ScanNeed::Over;
  if (waiting_ != ScanNeed::Status)
    return ScanNeed::RowDone;
  const size_t i = row_;
  waiting_ = ScanNeed::RowDone;
  // The checkpoint comes before the row is written, so a stop here leaves the row and rowsMeasured
  // unchanged.
  if (endsAt(i))
    return ScanNeed::Over;
  readStatusIntoRow(rows_[i], level, quality);
  view_.showStatus(i, gaugeValue(level), gaugeValue(quality));
  ++result_.rowsMeasured;
  return ScanNeed::RowDone;
}

ScanResult runScan(std::vector<Transponder> &rows, TuneRequest &request, TunerDevice &device, ScanView &view,
                   ScanControl &control) {
  // When start() refuses, the result is AlreadyRunning with nothing counted.
  ScanSteps scan(rows, request, device, view, control);
  if (scan.start())
    while (scan.step()) {
    }
  return scan.result();
}

} // namespace korvane
