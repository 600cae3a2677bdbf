// korvane import: a satellite-chart page, or the transponder list of another
// program, read into the satellite's transponder file, as the Tuner tab's
// import buttons do it.

#include "cli/command.h"
#include "cli/csv.h"
#include "cli/interrupt.h"
#include "cli/terminal_text.h"
#include "common/bounded_file.h"
#include "common/program_folder.h"
#include "geometry/satellite_catalogue.h"
#include "geometry/satellite_entry.h"
#include "platform/http_client.h"
#include "sun/date_time.h"
#include "tuner/transponder_file.h"
#include "tuner/transponder_import.h"
#include "tuner/transponder_list_files.h"

#include <QDate>
#include <QEventLoop>
#include <QLocale>
#include <QTimer>

#include <filesystem>

namespace korvane::cli {
namespace {

// A saved page larger than this is not a chart page.
constexpr size_t kMaxPageBytes = 16 * 1024 * 1024;
// How often a download looks for Ctrl-C or a termination request.
constexpr int kInterruptPollMs = 50;

// The import date in the user's short date format.
std::string shortDateText(DateTime localNow) {
  const CivilDate d = localNow.civilDate();
  return QLocale::system().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

// The page text from the saved file, or the error line.
std::optional<std::string> readPage(const std::string &file, std::string &error) {
  FileRead read = readBoundedFile(file, kMaxPageBytes);
  if (read.status == FileReadStatus::Missing || read.status == FileReadStatus::NotAFile)
    error = "the page file " + file + " could not be opened";
  else if (read.status == FileReadStatus::TooLarge)
    error = "the page file " + file + " is too large for a chart page";
  else if (!read.ok())
    error = "the page file " + file + " could not be read: " + read.reason;
  if (!read.ok())
    return std::nullopt;
  return std::move(read.bytes);
}

// The rows of the satellite at `code` in the lists the command names; the
// warnings go to standard error.
Result<std::vector<Transponder>> readLists(const ParsedCommand &cmd, const std::string &code, CommandContext &ctx) {
  const auto position = positionOfCode(code);
  if (!position)
    return Result<std::vector<Transponder>>::fail("the position code " + code + " is not one of a satellite");
  const Result<ImportedRows> read = cmd.listFolder ? importScanTables(withTrailingSlash(cmd.listFile), *position)
                                                   : importTransponderLists(*cmd.listFormat, {cmd.listFile}, *position);
  if (!read)
    return Result<std::vector<Transponder>>::fail(read.error);
  // The first entries left out by name, the rest as a number.
  for (const std::string &warning : read->warnings)
    ctx.err << "korvane: " << terminalLine(warning) << '\n';
  if (const std::string more = moreWarningsText(*read); !more.empty())
    ctx.err << "korvane: " << more << '\n';
  return Result<std::vector<Transponder>>::ok(read->rows);
}

// The page at `address`, downloaded while the command's event loop runs;
// Ctrl-C or a termination request ends the download at once.
HttpResult download(HttpClient &client, const std::string &address) {
  QEventLoop loop;
  std::optional<HttpResult> got;
  QTimer watch;
  watch.setInterval(kInterruptPollMs);
  QObject::connect(&watch, &QTimer::timeout, [&client] {
    if (interrupted())
      client.cancel();
  });
  watch.start();
  client.get(address, {}, [&](const HttpResult &result) {
    got = result;
    loop.quit();
  });
  if (!got)
    loop.exec();
  return *got;
}

} // namespace

CommandOutcome runImport(const ParsedCommand &cmd, CommandContext &ctx) {
  const SatelliteCatalogue catalogue;
  const SatelliteEntry &row = catalogue.row(*cmd.sat);
  const std::string path = ctx.files.writable(transponderFileName(positionCode(row)));
  const auto interruptedOutcome = [&] {
    return CommandOutcome::failed("the import was interrupted; " + path + " was left as it was");
  };

  std::string page;
  std::vector<Transponder> rows;
  if (cmd.listFormat) {
    Result<std::vector<Transponder>> read = readLists(cmd, positionCode(row), ctx);
    if (!read)
      return CommandOutcome::failed(read.error);
    rows = std::move(*read.value);
  } else if (cmd.pageFile) {
    std::string error;
    auto text = readPage(*cmd.pageFile, error);
    if (!text)
      return CommandOutcome::failed(error);
    page = std::move(*text);
  } else {
    const std::string address = cmd.url ? *cmd.url : row.cell(kChartPageCell);
    if (address.empty())
      return CommandOutcome::failed("row " + std::to_string(row.id) + " has no chart page; give --url or --page");
    const HttpResult downloaded = interrupted() ? HttpResult{} : download(*makeHttpClient(), address);
    if (interrupted())
      return interruptedOutcome();
    if (!downloaded.ok)
      return CommandOutcome::failed("download failed: " + downloaded.error);
    page = downloaded.body;
  }

  if (!cmd.listFormat) {
    ChartPageRows read = readChartPage(page);
    if (read.dropped > 0)
      ctx.err << "korvane: " << droppedRowsMessage(read) << '\n';
    rows = std::move(read.rows);
  }
  TransponderFileHeader header;
  header.positionCode = positionCode(row);
  header.satelliteName = row.name;
  header.dateText = shortDateText(ctx.clock.nowLocal);
  header.dayNumber = importDayNumber(ctx.clock.nowLocal);
  header.makerAddress = kMakerWebSite;
  if (interrupted())
    return interruptedOutcome();
  // The file reader throws on a path it cannot read as a file (a folder of
  // that name); such a place cannot be written either.
  const std::string unwritable = "Unable to write to " + path;
  if (Status folder = makeUserFolder(ctx.files); !folder)
    return CommandOutcome::failed(std::move(folder).withContext(unwritable).error);
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
    return CommandOutcome::failed(unwritable);
  try {
    const auto written = writeTransponderFile(path, header, rows);
    if (!written)
      return CommandOutcome::failed(written.error);
  } catch (const std::exception &) {
    return CommandOutcome::failed(unwritable);
  }

  ctx.out << "freq,pol,symbol_rate,fec\n";
  for (const Transponder &t : rows)
    ctx.out << transponderCsv(t) << '\n';
  return CommandOutcome::done();
}

} // namespace korvane::cli
