#pragma once
// The command line of `korvane`: the arguments after the program name turned
// into one parsed command, or the one-line text that says what is wrong with
// them. Pure: it reads no clock, file or device, and its work is linear in the
// size of the arguments.

#include "sun/site_location.h"
#include "sun/site_zone.h"
#include "tuner/positioner.h"
#include "tuner/transponder_list_files.h"
#include "tuner/tune.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::cli {

enum class Command {
  Help,
  Angles,
  Sun,
  Tune,
  Meter,
  Scan,
  Import,
  Transponders,
  Dish,
  Multifeed,
  Transit,
  Obstacle,
  Report,
  Sheet,
  Identify,
  Serve,
  Motor,
  Export,
  Site
};

// A date given with --date.
struct DateOption {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const DateOption &) const = default;
};

// A local time of day given with --time.
struct TimeOption {
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const TimeOption &) const = default;
};

struct ParsedCommand {
  Command command = Command::Help;

  // Site and moment. Missing date, time and zone are taken from the clock;
  // with --tz the zone is that zone's offset on the day.
  SiteFields site; // the program's default site, 56:46N 37:08E
  // Whether --lat and --lon were given; a coordinate not given comes from
  // the site the window stores (applyStoredSite).
  bool latitudeGiven = false;
  bool longitudeGiven = false;
  std::optional<DateOption> date;
  std::optional<TimeOption> time;
  std::optional<long double> zone; // the zone field's value, hours east of UTC
  std::optional<std::string> tz;   // a zone of the tz database instead: "Europe/Berlin"
  // The zone the window keeps with its stored site, for a command that works
  // on that site (neither --lat nor --lon given).
  std::optional<SiteZone> storedZone;
  // The zone the clock times are given in, settled when the command runs
  // (settleZone): --zone (as set by hand), --tz, the stored zone with the
  // stored site, else the zone in force at the site.
  SiteZone siteZone;

  // Tuning: the window's stored settings in numbers with the given options
  // applied (the LNB type's oscillators and band included).
  TuneRequest tune;
  bool dryRun = false;

  // Motor: the command to send. GotoAngle is "usals": the angle follows from
  // the site and --sat when the command runs; limitDeg is --limit.
  MotorCommand motor;
  std::string device; // plug-in name in the program's Device folder

  // Signal meter; the wait of 'identify' (12 s unless given).
  int seconds = 10;
  bool tone = false;

  // The phone page (serve): the port to listen on and the addresses, all
  // local ones when none is given.
  int httpPort = 8765;
  std::vector<std::string> bindAddresses;

  // Catalogue rows by identity (the start-up display index), given as a row,
  // an orbital position or a name.
  std::optional<int> sat;
  std::optional<int> centre;
  std::optional<int> feed;
  // Lines for standard error that say what a short form was taken to mean
  // (the first of several rows at a position).
  std::vector<std::string> notes;

  // Import source: the row's chart page unless one of these is given.
  std::optional<std::string> url;
  std::optional<std::string> pageFile;
  // ... or a transponder list of another program: its kind and its file (for
  // scan tables, the folder of the system's tables).
  std::optional<TransponderListFormat> listFormat;
  std::string listFile;
  bool listFolder = false; // listFile is a folder of scan tables (--scan-tables)

  // Export: the kind of list written.
  TransponderListFormat exportFormat = TransponderListFormat::ScanTable;

  // The site from gpsd: where it listens (--gpsd HOST:PORT); how long to wait
  // for a fix is `seconds`.
  std::string gpsdHost = "127.0.0.1";
  unsigned short gpsdPort = 2947;

  // Dish and multi-feed fields, as the number fields take them.
  long double widthMm = 600;
  long double heightMm = 650;
  long double focusMm = 560;

  // The sun behind the satellite: the first day of the year listed (default
  // the --date day, else today).
  std::optional<DateOption> from;

  // An obstacle in front of the dish: horizontal distance and height above
  // the dish in metres, and its bearing in degrees from north through east.
  long double obstacleDistanceM = 0;
  long double obstacleHeightM = 0;
  std::optional<long double> obstacleBearing;

  // Sun report: the transponder file to list instead of the satellite's own,
  // and the file to save the report in instead of printing it; the
  // installation sheet's PDF file.
  std::optional<std::string> transponderFile;
  std::optional<std::string> outputFile;
};

struct ParseResult {
  std::optional<ParsedCommand> command;
  std::string error; // one line, set when command is empty
  // Lines that follow the error: the catalogue rows a satellite that was not
  // found, or not found alone, could mean.
  std::vector<std::string> candidates;
  explicit operator bool() const { return command.has_value(); }
};

// Parses the arguments that follow the program name. Options take their value
// as the next argument or after '=' (--lat=56:46N). The tuning options apply
// on top of `storedTune`: the tune the window's stored settings give
// (tuneSettingsFromStored), or the Tuner tab's initial state.
ParseResult parseOptions(const std::vector<std::string> &args, const TuneSettings &storedTune = TuneSettings{});

// The same for main's argc and argv (argv[0] is skipped).
ParseResult parseOptions(int argc, const char *const *argv);
// main's arguments after the program name.
std::vector<std::string> argumentList(int argc, const char *const *argv);

// Whether the arguments name a command that tunes the device (and so starts
// from the stored tune).
bool tunes(const std::vector<std::string> &args);

// Whether the command works on a site (and so takes --lat and --lon).
bool takesSite(Command command);
// The same for a parsed line: also 'motor usals', which turns to a satellite
// from the site.
bool takesSite(const ParsedCommand &command);

} // namespace korvane::cli
