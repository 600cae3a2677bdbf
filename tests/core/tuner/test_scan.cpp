// Grid rows into the tuner settings, and the scan over the rows.

#include "recording_device.h"
#include "tuner/lnb.h"
#include "tuner/scan.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace korvane;
using korvane::test::RecordingDevice;

namespace {

TuneSettings kuBand() {
  TuneSettings s;
  s.freqRange = fieldsForChosenLnbType("Ku-Band", LNBFields{}).freqRange;
  return s;
}

TuneRequest kuRequest() { return *tuneRequest(kuBand()); }

Transponder row(int freq, int symbol, const char *pol) {
  Transponder r;
  r.frequencyMhz = freq;
  r.symbolRateKsps = symbol;
  r.polarization = polarizationOfLetter(pol);
  r.codeRate = CodeRate::R3_4;
  return r;
}

TEST(SelectTransponderRow, PolarizationAndClampedValuesGoIntoTheSettings) {
  struct Case {
    const char *pol;
    int before, after;
  } cases[] = {{"V", 1, 0}, {"R", 1, 0}, {"H", 0, 1}, {"L", 0, 1}, {"X", 0, 0}, {"X", 1, 1}, {"v", 1, 1}};
  for (const Case &c : cases) {
    TuneSettings s = kuBand();
    s.polarizationIndex = c.before;
    selectTransponderRow(row(11727, 27500, c.pol), s);
    EXPECT_EQ(s.polarizationIndex, c.after) << c.pol;
    EXPECT_EQ(s.frequencyMhzText, "11727");
    EXPECT_EQ(s.symbolRateKspsText, "27500");
    // A scan selects the row into its request the same way.
    TuneRequest r = kuRequest();
    r.horizontal = c.before != 0;
    selectTransponderRow(row(11727, 27500, c.pol), r);
    EXPECT_EQ(r.horizontal, c.after != 0) << c.pol;
    EXPECT_EQ(r.frequencyKhz, 11727000);
    EXPECT_EQ(r.symbolRateSps, 27500000);
  }
}

TEST(SelectTransponderRow, ARowOutsideTheKuRangeIsTunedAtItsNearestEnd) {
  TuneSettings s = kuBand();
  selectTransponderRow(row(3840, 200000, "L"), s);
  EXPECT_EQ(s.frequencyMhzText, "10700");
  EXPECT_EQ(s.symbolRateKspsText, "100000");
  RecordingDevice device;
  ASSERT_TRUE(tuneDevice(s, device).ok());
  EXPECT_EQ(+device.records.at(0).Frequency, 10700000u);
  EXPECT_EQ(+device.records.at(0).Voltage, 18); // "L" is horizontal
}

// A window that records what the scan asks of it and can act at its
// checkpoints ("events": the user's input taken there).
class RecordingView : public ScanView {
public:
  Status checkpoint() override {
    log.push_back("events");
    if (onEvents)
      onEvents();
    return failWith.empty() ? Status::ok() : Status::fail(failWith);
  }
  void setSignalTimer(bool on) override {
    timer = on;
    log.push_back(on ? "timer on" : "timer off");
  }
  void setTuneButtonEnabled(bool on) override { log.push_back(on ? "button on" : "button off"); }
  void showTuneRefused(size_t r) override { log.push_back("refused " + std::to_string(r)); }
  void showTuneFailed(size_t r, const std::string &reason) override {
    log.push_back("failed " + std::to_string(r) + ": " + reason);
  }
  void showStatus(size_t r, int level, int quality) override {
    log.push_back("status " + std::to_string(r) + " " + std::to_string(level) + " " + std::to_string(quality));
  }
  void showSkipped(size_t r) override { log.push_back("skipped " + std::to_string(r)); }
  std::vector<std::string> log;
  std::function<void()> onEvents;
  std::string failWith; // the checkpoint fails with it: a field that is no number
  bool timer = true;
};

TEST(Scan, TunesAndMeasuresEveryRowThenRestartsTheTimer) {
  std::vector<Transponder> rows = {row(11727, 27500, "V"), row(12380, 27500, "H"), row(3840, 22000, "L")};
  TuneRequest s = kuRequest();
  RecordingDevice device;
  RecordingView view;
  ScanControl control;
  const ScanResult r = runScan(rows, s, device, view, control);
  EXPECT_EQ(r.outcome, ScanOutcome::Completed);
  EXPECT_EQ(r.rowsMeasured, 3u);
  for (const Transponder &t : rows) {
    EXPECT_EQ(t.level, 100);
    EXPECT_EQ(t.quality, 100);
  }
  ASSERT_EQ(device.records.size(), 3u);
  EXPECT_EQ(+device.records[0].Frequency, 11727000u);
  EXPECT_EQ(+device.records[1].Voltage, 18);
  EXPECT_EQ(+device.records[2].Frequency, 10700000u);
  EXPECT_EQ(view.log.front(), "timer off");
  EXPECT_EQ(view.log.back(), "timer on");
  EXPECT_TRUE(view.timer);
  EXPECT_FALSE(control.running());
}

// A row without a frequency (a key missing from its file reads as 0,H,0,auto)
// would be tuned at the converter range's lower end: it is passed over.
TEST(Scan, RowsWithoutAFrequencyAreNeverTuned) {
  std::vector<Transponder> rows = {row(0, 0, "H"), row(11727, 27500, "V"), row(-5, 27500, "V")};
  TuneRequest s = kuRequest();
  RecordingDevice device;
  RecordingView view;
  ScanControl control;
  const ScanResult r = runScan(rows, s, device, view, control);
  EXPECT_EQ(r.outcome, ScanOutcome::Completed);
  EXPECT_EQ(r.rowsMeasured, 1u);
  EXPECT_EQ(r.rowsSkipped, 2u);
  ASSERT_EQ(device.records.size(), 1u);
  EXPECT_EQ(+device.records[0].Frequency, 11727000u);
  EXPECT_EQ(rows[0].level, 0);
  EXPECT_EQ(view.log[1], "skipped 0");
  EXPECT_EQ(view.log.back(), "timer on");
  EXPECT_EQ(view.log[view.log.size() - 2], "skipped 2");
}

// Refuses the tunes of the frequencies (kHz) it is given, as a card does
// a transponder its tuner cannot take.
class RefusingDevice : public RecordingDevice {
public:
  int32_t setTuner(const TTunerParams &params) override {
    RecordingDevice::setTuner(params);
    return refusedKhz.count(params.Frequency) != 0 ? 1 : 0;
  }
  std::set<uint32_t> refusedKhz;
};

size_t statusReads(const RecordingDevice &device) {
  return std::count(device.calls.begin(), device.calls.end(), "status");
}

// The tuner stays where the last accepted tune left it: a reading after a
// refusal would be another transponder's. Nobody is waited for either: the
// view is told, and the next row follows.
TEST(Scan, ARefusedRowIsReportedNotReadAndTheScanGoesOn) {
  std::vector<Transponder> rows = {row(11727, 27500, "V"), row(12000, 27500, "V")};
  rows[0].level = rows[0].quality = 60; // a reading of an earlier scan
  TuneRequest s = kuRequest();
  RecordingDevice device;
  device.tuneResult = 1;
  RecordingView view;
  ScanControl control;
  const ScanResult r = runScan(rows, s, device, view, control);
  EXPECT_EQ(r.outcome, ScanOutcome::Completed);
  const std::vector<std::string> perRow = {"timer off", "events", "button off", "refused 0", "button on", "events"};
  EXPECT_EQ(std::vector<std::string>(view.log.begin() + 1, view.log.begin() + 1 + perRow.size()), perRow);
  EXPECT_EQ(view.log[perRow.size() + 1], "timer off"); // row 1 at once
  EXPECT_EQ(device.records.size(), 2u);
  EXPECT_EQ(statusReads(device), 0u);
  EXPECT_EQ(rows[0].level, 60);
  EXPECT_EQ(r.rowsMeasured, 0u);
  EXPECT_EQ(r.refused, (std::vector<RefusedRow>{{0, ""}, {1, ""}}));
  EXPECT_EQ(view.log.back(), "timer on");
}

// An unattended scan over rows of every kind: each is counted once, with the
// reason of a refusal, and the rows after a refusal are measured.
TEST(Scan, MeasuredRefusedAndSkippedRowsAreCountedWithTheirReasons) {
  std::vector<Transponder> rows = {row(11727, 27500, "V"), row(12188, 27500, "H"), row(0, 0, "H"),
                                   row(12380, 27500, "H"), row(12604, 22000, "V")};
  TuneRequest s = kuRequest();
  RefusingDevice device;
  device.refusedKhz = {12188000, 12604000};
  RecordingView view;
  ScanControl control;
  const ScanResult r = runScan(rows, s, device, view, control);
  EXPECT_EQ(r.outcome, ScanOutcome::Completed);
  EXPECT_EQ(r.rowsMeasured, 2u);
  EXPECT_EQ(r.rowsSkipped, 1u);
  ASSERT_EQ(r.refused, (std::vector<RefusedRow>{{1, ""}, {4, ""}}));
  EXPECT_EQ(refusalReason(r.refused[0]), "refused by the device");
  EXPECT_EQ(scanCounts(r), "2 measured, 2 refused, 1 skipped");
  EXPECT_EQ(device.records.size(), 4u);
  EXPECT_EQ(statusReads(device), 2u);
  EXPECT_EQ(rows[3].level, 100);
  EXPECT_EQ(rows[1].level, 0);
  for (const char *told : {"refused 1", "skipped 2", "status 3 100 100", "refused 4"})
    EXPECT_NE(std::find(view.log.begin(), view.log.end(), told), view.log.end()) << told;
  EXPECT_FALSE(control.running());
}

// With the scan's settings a row may have no tune at all: a single-cable
// network of EN 50607 carries intermediate frequencies up to 2147 MHz, and
// 12750 MHz lies at 2150 MHz above the high band's oscillator. Nothing is
// sent for it; the row is refused with the plan's words, and the scan goes on.
TEST(Scan, ARowWithoutATuneIsRefusedWithThePlansMessage) {
  std::vector<Transponder> rows = {row(11727, 27500, "V"), row(12750, 27500, "H"), row(12380, 27500, "H")};
  TuneRequest s = kuRequest();
  s.singleCable.standard = SingleCable::EN50607;
  RecordingDevice device;
  RecordingView view;
  ScanControl control;
  const ScanResult r = runScan(rows, s, device, view, control);
  EXPECT_EQ(r.outcome, ScanOutcome::Completed);
  EXPECT_EQ(r.rowsMeasured, 2u);
  ASSERT_EQ(r.rowsRefused(), 1u);
  EXPECT_EQ(r.refused[0].row, 1u);
  EXPECT_EQ(
      r.refused[0].planError.rfind("EN 50607 cannot reach the transponder's intermediate frequency of 2150 MHz", 0), 0u)
      << r.refused[0].planError;
  EXPECT_EQ(refusalReason(r.refused[0]), r.refused[0].planError);
  EXPECT_NE(std::find(view.log.begin(), view.log.end(), "failed 1: " + r.refused[0].planError), view.log.end());
  EXPECT_EQ(device.records.size(), 2u);
  EXPECT_EQ(statusReads(device), 2u);
  EXPECT_EQ(scanCounts(r), "2 measured, 1 refused, 0 skipped");
}

TEST(Scan, AConversionErrorStopsAtThatRowWithTimerAndButtonOn) {
  std::vector<Transponder> rows = {row(11727, 27500, "V"), row(12000, 27500, "V")};
  TuneRequest s = kuRequest();
  RecordingDevice device;
  RecordingView view;
  view.failWith = "'' is not a valid integer value"; // Lof1 emptied by the user
  ScanControl control;
  const ScanResult r = runScan(rows, s, device, view, control);
  EXPECT_EQ(r.outcome, ScanOutcome::InvalidInput);
  EXPECT_EQ(r.error, "'' is not a valid integer value");
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(view.log.back(), "timer on");
  EXPECT_EQ(view.log[view.log.size() - 2], "button on");
}

TEST(Scan, ClosingTheWindowMidScanStopsBeforeTheNextDeviceCall) {
  std::vector<Transponder> rows(5, row(11727, 27500, "V"));
  TuneRequest s = kuRequest();
  RecordingDevice device;
  RecordingView view;
  ScanControl control;
  int events = 0;
  // The close arrives with the fourth event processing: after row 0's tune
  // and status, and row 1's tune.
  view.onEvents = [&] {
    if (++events == 5)
      control.requestStop();
  };
  const ScanResult r = runScan(rows, s, device, view, control);
  EXPECT_EQ(r.outcome, ScanOutcome::Stopped);
  EXPECT_EQ(r.rowsMeasured, 1u);
  EXPECT_EQ(device.records.size(), 2u);
  EXPECT_EQ(device.calls.back(), "sleep 50"); // row 1's status was never asked
  EXPECT_EQ(rows[1].level, 0);
  EXPECT_FALSE(view.timer); // not restarted after a stop
  EXPECT_FALSE(control.running());
}

TEST(Scan, ASecondScanIsRefusedWhileOneRuns) {
  std::vector<Transponder> rows(2, row(11727, 27500, "V"));
  TuneRequest s = kuRequest();
  RecordingDevice device;
  RecordingView view;
  ScanControl control;
  ScanOutcome nested = ScanOutcome::Completed;
  view.onEvents = [&] {
    if (nested == ScanOutcome::Completed) {
      RecordingView other;
      std::vector<Transponder> more(3, row(12000, 27500, "H"));
      nested = runScan(more, s, device, other, control).outcome;
    }
  };
  EXPECT_EQ(runScan(rows, s, device, view, control).outcome, ScanOutcome::Completed);
  EXPECT_EQ(nested, ScanOutcome::AlreadyRunning);
  EXPECT_EQ(device.records.size(), 2u);
}

TEST(Scan, RowsReplacedDuringTheScanEndIt) {
  std::vector<Transponder> rows(3, row(11727, 27500, "V"));
  TuneRequest s = kuRequest();
  RecordingDevice device;
  RecordingView view;
  ScanControl control;
  view.onEvents = [&] { rows.clear(); }; // another satellite selected
  EXPECT_EQ(runScan(rows, s, device, view, control).outcome, ScanOutcome::Stopped);
  EXPECT_TRUE(device.calls.empty());
}

TEST(Scan, AnEmptyGridOnlyTogglesTheTimer) {
  std::vector<Transponder> rows;
  TuneRequest s = kuRequest();
  RecordingDevice device;
  RecordingView view;
  ScanControl control;
  EXPECT_EQ(runScan(rows, s, device, view, control).outcome, ScanOutcome::Completed);
  EXPECT_EQ(view.log, (std::vector<std::string>{"timer off", "timer on"}));
}

} // namespace
