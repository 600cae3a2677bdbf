// korvane scan: every transponder of a satellite's file tuned and measured.

#include "cli/command.h"
#include "cli/csv.h"
#include "cli/device_session.h"
#include "cli/interrupt.h"
#include "cli/terminal_text.h"
#include "geometry/satellite_catalogue.h"
#include "tuner/scan.h"
#include "tuner/transponder_file.h"

#include <filesystem>

namespace korvane::cli {
namespace {

// Prints each row as it is measured; Ctrl-C asks the scan to stop.
class PrintingScanView final : public ScanView {
public:
  // Holds references only: rows and control must outlive the view, as they do in runScan below.
  PrintingScanView(CommandContext &ctx, const std::vector<Transponder> &rows, ScanControl &control)
      : ctx_(ctx), rows_(rows), control_(control) {}

  // Polls the Ctrl-C flag; the status stays ok, so a stop travels through control alone.
  Status checkpoint() override {
    if (interrupted())
      control_.requestStop();
    return Status::ok();
  }
  // The window's timer and button have no counterpart here.
  void setSignalTimer(bool) override {}
  void setTuneButtonEnabled(bool) override {}
  // Row numbers arrive zero-based and are printed from one: row 0 is shown as row 1.
  void showTuneRefused(size_t row) override {
    ctx_.err << "korvane: the device refused row " << row + 1 << " (" << rows_[row].frequencyMhz << " MHz)\n";
  }
  void showTuneFailed(size_t row, const std::string &reason) override {
    ctx_.err << "korvane: row " << row + 1 << " (" << rows_[row].frequencyMhz
             << " MHz) was not tuned: " << terminalLine(reason) << '\n';
  }
  void showSkipped(size_t row) override {
    ctx_.err << "korvane: row " << row + 1 << " has no frequency and is passed over\n";
  }
  // One CSV line per measured row; endl flushes it, so a pipe sees each row as soon as it is
  // measured.
  void showStatus(size_t row, int levelGauge, int qualityGauge) override {
    const Transponder &t = rows_[row];
    ctx_.out << csvLine({std::to_string(t.frequencyMhz), std::string(polarizationLetter(t.polarization)),
                         std::to_string(t.symbolRateKsps), std::to_string(levelGauge), std::to_string(qualityGauge)})
             << std::endl;
  }

private:
  CommandContext &ctx_;
  // The list runScan walks, indexed by the row numbers the callbacks receive.
  const std::vector<Transponder> &rows_;
  ScanControl &control_;
};

} // namespace

CommandOutcome runScan(const ParsedCommand &cmd, CommandContext &ctx) {
  // Needs cmd.sat set to a catalogue row.
  const SatelliteCatalogue catalogue;
  const SatelliteEntry &row = catalogue.row(*cmd.sat);
  const std::string path = ctx.files.readable(transponderFileName(positionCode(row)));
  std::error_code ec;
  // A failed check counts as no file, and the message tells how to make one.
  if (!std::filesystem::exists(path, ec))
    return CommandOutcome::failed("there is no transponder file " + path + " for row " + std::to_string(row.id) +
                                  "; 'korvane import --sat " + std::to_string(row.id) + "' makes one");
  Result<TransponderRows> file = readTransponderFile(path);
  if (!file)
    return CommandOutcome::failed(file.error);
  for (const std::string &warning : file->warnings)
    ctx.err << "korvane: " << terminalLine(warning) << '\n';
  // Moved out of the file; the view keeps a reference to this vector.
  std::vector<Transponder> rows = std::move(file.value->rows);
  // An empty list fails before the device is opened.
  if (rows.empty())
    return CommandOutcome::failed("there is nothing to scan: the transponder file " + path +
                                  " holds no transponders; 'korvane import --sat " + std::to_string(row.id) +
                                  "' fills it from the satellite's chart page");

  DeviceSession session;
  if (const Status opened = openCommandDevice(session, ctx.programFolder, cmd.device); !opened)
    return CommandOutcome::failed(opened.error);

  // The header follows a successful open, so a failed open leaves stdout empty.
  ctx.out << "freq,pol,symbol_rate,level,quality\n";
  TuneRequest request = cmd.tune;
  ScanControl control;
  PrintingScanView view(ctx, rows, control);
  const ScanResult result = runScan(rows, request, session.device(), view, control);
  // The counts close the report on stderr; stdout holds the CSV alone.
  if (result.outcome == ScanOutcome::Completed)
    ctx.err << "korvane: scan finished: " << scanCounts(result) << '\n';
  else if (result.outcome == ScanOutcome::Stopped)
    ctx.err << "korvane: scan stopped: " << scanCounts(result) << '\n';
  // Invalid input is a usage error without counts; a stop fails with the rows measured, such as
  // after 3 of 20 rows; completion and any other outcome count as done.
  switch (result.outcome) {
  case ScanOutcome::InvalidInput:
    return CommandOutcome::usage(result.error);
  case ScanOutcome::Stopped:
    return CommandOutcome::failed("the scan was interrupted after " + std::to_string(result.rowsMeasured) + " of " +
                                  std::to_string(rows.size()) + " rows");
  default:
    return CommandOutcome::done();
  }
}

} // namespace korvane::cli
