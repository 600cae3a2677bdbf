/*
 * Turns the command-line words into a checked ParsedCommand or a single error text. parseOptions
 * finds the command from the first word, then matches each later word against kOptions and keeps
 * each option's raw text at its Opt index in a RawValues array; for 'motor' it also collects the
 * bare words. Only once every word is read are the texts checked and converted, in a fixed order:
 * applyValues, applyTune (which calls applyWiring), applySatellites, checkRequired, then
 * applyMotor. So a bad value is reported before a missing option, whatever order the user typed,
 * and each step stops at its first error.
 */
#include "cli/options.h"

#include "cli/option_values.h"
#include "geometry/satellite_catalogue.h"
#include "geometry/satellite_lookup.h"
#include "sun/clock_fields.h"
#include "tuner/dvbv5_table.h"
#include "tuner/integer_text.h"
#include "tuner/lnb.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace korvane::cli {
namespace {

// Each command gets its own bit, so a set of commands is one unsigned mask and membership is a
// single AND.
constexpr unsigned bit(Command c) { return 1u << static_cast<unsigned>(c); }
// The commands that read a site (latitude, longitude, date, time, zone); takesSite tests this
// mask.
constexpr unsigned kSiteCommands = bit(Command::Angles) | bit(Command::Sun) | bit(Command::Dish) |
                                   bit(Command::Multifeed) | bit(Command::Transit) | bit(Command::Obstacle) |
                                   bit(Command::Report) | bit(Command::Sheet);
// The commands that accept the tuning options (frequency, LNB, switch, single cable).
constexpr unsigned kTuneCommands =
    bit(Command::Tune) | bit(Command::Meter) | bit(Command::Scan) | bit(Command::Identify) | bit(Command::Serve);
// The commands that may name --device; tunes() checks this same set of commands by name.
constexpr unsigned kDeviceCommands = kTuneCommands | bit(Command::Motor);
// checkRequired makes --sat mandatory for these; 'angles' and 'motor' also accept --sat but are
// not in this mask, so for them it stays optional.
constexpr unsigned kSatCommands = bit(Command::Scan) | bit(Command::Import) | bit(Command::Transponders) |
                                  bit(Command::Dish) | bit(Command::Transit) | bit(Command::Obstacle) |
                                  bit(Command::Report) | bit(Command::Sheet) | bit(Command::Export);
// The commands that take the dish's --width and --height in millimetres.
constexpr unsigned kDishCommands = bit(Command::Dish) | bit(Command::Report) | bit(Command::Sheet);

struct CommandName {
  std::string_view name;
  Command command;
};
// Searched in order by parseOptions, commandName and tunes; each name and each command appears
// once, so a lookup either way finds one entry or none.
constexpr CommandName kCommands[] = {
    {"help", Command::Help},       {"angles", Command::Angles},
    {"sun", Command::Sun},         {"tune", Command::Tune},
    {"meter", Command::Meter},     {"scan", Command::Scan},
    {"import", Command::Import},   {"transponders", Command::Transponders},
    {"dish", Command::Dish},       {"multifeed", Command::Multifeed},
    {"transit", Command::Transit}, {"obstacle", Command::Obstacle},
    {"report", Command::Report},   {"identify", Command::Identify},
    {"sheet", Command::Sheet},     {"serve", Command::Serve},
    {"motor", Command::Motor},     {"export", Command::Export},
    {"site", Command::Site},
};

// Indexes both kOptions and RawValues; kOptCount sizes the array and is checked against the
// table's length.
enum Opt : size_t {
  kLat,
  kLon,
  kDate,
  kTime,
  kZone,
  kTz,
  kFreq,
  kSymbolRate,
  kPol,
  kLnb,
  kLof1,
  kLof2,
  kSwitch,
  kPower,
  kDiseqc,
  kPort,
  kDryRun,
  kDevice,
  kSeconds,
  kTone,
  kSat,
  kUrl,
  kPage,
  kWidth,
  kHeight,
  kCentre,
  kFeed,
  kFocus,
  kFrom,
  kDistance,
  kObstacleHeight,
  kBearing,
  kTransponderFile,
  kOutput,
  kHttpPort,
  kBind,
  kUncommitted,
  kBurst,
  kUnicable,
  kUserBand,
  kUserBandFreq,
  kPosition,
  kPin,
  kLimit,
  kScanTables,
  kScanTable,
  kSatellitesXml,
  kVdrChannels,
  kFormat,
  kGpsd,
  kOptCount
};

// One row of the option table: the spelling, the slot it fills, whether it reads a value, and the
// commands allowed to use it.
struct OptionSpec {
  std::string_view name;
  Opt id;
  // False for flags such as --dry-run and --tone: their presence is stored as an empty string, and
  // an attached '=value' is refused.
  bool takesValue;
  // A mask built from bit(); a command whose bit is clear gets "does not apply".
  unsigned commands;
  // The value may be left out: the next argument is the value unless it is
  // another option.
  bool valueOptional = false;
};
// The rows must follow the order of Opt (see optionsInOrder). Two rows share the name "--height";
// parseOptions picks the one whose mask holds the command being parsed.
constexpr OptionSpec kOptions[] = {
    {"--lat", kLat, true, kSiteCommands | bit(Command::Motor)},
    {"--lon", kLon, true, kSiteCommands | bit(Command::Motor)},
    {"--date", kDate, true, kSiteCommands},
    {"--time", kTime, true, kSiteCommands},
    {"--zone", kZone, true, kSiteCommands},
    {"--tz", kTz, true, kSiteCommands},
    {"--freq", kFreq, true, kTuneCommands},
    {"--symbol-rate", kSymbolRate, true, kTuneCommands},
    {"--pol", kPol, true, kTuneCommands},
    {"--lnb", kLnb, true, kTuneCommands},
    {"--lof1", kLof1, true, kTuneCommands},
    {"--lof2", kLof2, true, kTuneCommands},
    {"--switch", kSwitch, true, kTuneCommands},
    {"--power", kPower, true, kTuneCommands},
    {"--diseqc", kDiseqc, true, kTuneCommands},
    {"--port", kPort, true, kTuneCommands},
    {"--dry-run", kDryRun, false, bit(Command::Tune) | bit(Command::Motor)},
    {"--device", kDevice, true, kDeviceCommands},
    {"--seconds", kSeconds, true, bit(Command::Meter) | bit(Command::Identify) | bit(Command::Site)},
    {"--tone", kTone, false, bit(Command::Meter)},
    // Optional for 'angles', which then lists that row alone.
    {"--sat", kSat, true, kSatCommands | bit(Command::Angles) | bit(Command::Motor)},
    {"--url", kUrl, true, bit(Command::Import)},
    {"--page", kPage, true, bit(Command::Import)},
    {"--width", kWidth, true, kDishCommands},
    {"--height", kHeight, true, kDishCommands},
    {"--center", kCentre, true, bit(Command::Multifeed)},
    {"--feed", kFeed, true, bit(Command::Multifeed)},
    {"--focus", kFocus, true, bit(Command::Multifeed)},
    {"--from", kFrom, true, bit(Command::Transit)},
    {"--distance", kDistance, true, bit(Command::Obstacle)},
    // The obstacle's height in metres, beside the dish's in millimetres.
    {"--height", kObstacleHeight, true, bit(Command::Obstacle)},
    {"--bearing", kBearing, true, bit(Command::Obstacle)},
    {"--transponders", kTransponderFile, true, bit(Command::Report)},
    {"--output", kOutput, true, bit(Command::Report) | bit(Command::Sheet) | bit(Command::Export)},
    // The phone page's port: --port is the DiSEqC switch's.
    {"--http-port", kHttpPort, true, bit(Command::Serve)},
    {"--bind", kBind, true, bit(Command::Serve)},
    {"--uncommitted", kUncommitted, true, kTuneCommands},
    {"--burst", kBurst, true, kTuneCommands},
    {"--unicable", kUnicable, true, kTuneCommands},
    {"--ub", kUserBand, true, kTuneCommands},
    {"--ub-freq", kUserBandFreq, true, kTuneCommands},
    {"--position", kPosition, true, kTuneCommands},
    {"--pin", kPin, true, kTuneCommands},
    {"--limit", kLimit, true, bit(Command::Motor)},
    {"--scan-tables", kScanTables, true, bit(Command::Import), true},
    {"--scan-table", kScanTable, true, bit(Command::Import)},
    {"--satellites-xml", kSatellitesXml, true, bit(Command::Import)},
    {"--vdr-channels", kVdrChannels, true, bit(Command::Import)},
    {"--format", kFormat, true, bit(Command::Export)},
    {"--gpsd", kGpsd, true, bit(Command::Site), true},
};

// Each option stands at its own index: the messages name an option by it.
constexpr bool optionsInOrder() {
  for (size_t i = 0; i < std::size(kOptions); ++i)
    if (kOptions[i].id != i)
      return false;
  return std::size(kOptions) == kOptCount;
}
// Checked at compile time, so kOptions[o] is always the spec of option o. A new option needs its
// Opt entry and its row at the same position.
static_assert(optionsInOrder(), "kOptions lists the options in the order of Opt");

// How long 'identify' waits for the tables: a network information table
// comes at least every 10 s.
constexpr int kIdentifySeconds = 12;

// Reverse lookup for messages; a command without an entry gives an empty name.
std::string_view commandName(Command c) {
  for (const CommandName &n : kCommands)
    if (n.command == c)
      return n.name;
  return "";
}

// A result with no command, the given error and no candidate rows.
ParseResult fail(std::string text) { return ParseResult{std::nullopt, std::move(text), {}}; }

using RawValues = std::array<std::optional<std::string>, kOptCount>;

// The switch beyond DiSEqC 1.0 and single cable: --uncommitted (alone a
// DiSEqC 1.1 switch, with --diseqc 1.0 the two cascaded), --burst, and
// --unicable with its user band, frequency, position and PIN.
std::optional<std::string> applyWiring(const RawValues &raw, TuneRequest &t) {
  // text() dereferences the stored optional, so every call to it below comes after has() has been
  // checked for the same option.
  const auto has = [&](Opt o) { return raw[o].has_value(); };
  const auto text = [&](Opt o) -> std::string_view { return *raw[o]; };
  // A DiSEqC 1.1 port from 1 to 16. Combined with a committed 1.0 switch already in t (from the
  // stored settings or --diseqc 1.0), it makes a cascade; otherwise it makes a plain 1.1 switch.
  if (has(kUncommitted)) {
    const auto port = parseWhole(text(kUncommitted), 1, 16);
    if (!port)
      return "--uncommitted wants a DiSEqC 1.1 switch port from 1 to 16, not " + shown(text(kUncommitted));
    t.uncommittedPort = static_cast<int>(*port);
    const bool committed = t.diseqc == DiSEqCMode::Version10 || t.diseqc == DiSEqCMode::Cascaded;
    t.diseqc = committed ? DiSEqCMode::Cascaded : DiSEqCMode::Version11;
  }
  if (has(kBurst)) {
    if (equalsIgnoringCase(text(kBurst), "A"))
      t.burst = ToneBurst::A;
    else if (equalsIgnoringCase(text(kBurst), "B"))
      t.burst = ToneBurst::B;
    else
      return "--burst wants A or B, not " + shown(text(kBurst));
  }
  // --ub, --ub-freq, --position and --pin only have meaning with --unicable; each one given
  // without it is refused by name.
  const bool cable = has(kUnicable);
  for (Opt o : {kUserBand, kUserBandFreq, kPosition, kPin})
    if (has(o) && !cable)
      return std::string(kOptions[o].name) + " applies only with --unicable 1 or 2";
  // Without --unicable, single cable stays as stored unless a switch option was given. Any of the
  // four switch options turns it off, so two wiring types never stay active together.
  if (!cable) {
    // A switch given on the command line replaces a stored single cable.
    if (has(kDiseqc) || has(kPort) || has(kUncommitted) || has(kBurst))
      t.singleCable.standard = SingleCable::Off;
    return std::nullopt;
  }
  // Single cable given on the command line replaces a stored switch.
  t.diseqc = DiSEqCMode::None;
  t.burst = ToneBurst::None;
  SingleCableSettings &c = t.singleCable;
  // Only the exact texts "1" and "2" are accepted; a value such as "01" is refused.
  if (text(kUnicable) == "1")
    c.standard = SingleCable::EN50494;
  else if (text(kUnicable) == "2")
    c.standard = SingleCable::EN50607;
  else
    return "--unicable wants 1 (EN 50494) or 2 (EN 50607), not " + shown(text(kUnicable));
  const bool first = c.standard == SingleCable::EN50494;
  // Checked after the standard is known, so a bad --unicable value is reported first. By now
  // t.diseqc may already be changed by --uncommitted, but the error return discards t.
  if (has(kDiseqc) || has(kPort) || has(kUncommitted) || has(kBurst))
    return "--unicable takes no switch: the single-cable LNB or multiswitch selects the satellite itself (leave out "
           "--diseqc, --port, --uncommitted and --burst)";
  if (!has(kUserBand) || !has(kUserBandFreq))
    return "--unicable needs --ub N (the user band) and --ub-freq MHZ (its frequency)";
  // EN 50494 has 8 user bands and EN 50607 has 32, so "--ub 12" passes only with --unicable 2.
  const int bands = first ? 8 : 32;
  const auto band = parseWhole(text(kUserBand), 1, bands);
  if (!band)
    return "--ub wants a user band from 1 to " + std::to_string(bands) + ", not " + shown(text(kUserBand));
  c.userBand = static_cast<int>(*band);
  const auto mhz = parseWhole(text(kUserBandFreq), kMinUserBandMhz, kMaxUserBandMhz);
  if (!mhz)
    return "--ub-freq wants the user band's frequency in MHz from " + std::to_string(kMinUserBandMhz) + " to " +
           std::to_string(kMaxUserBandMhz) + ", not " + shown(text(kUserBandFreq));
  c.userBandMhz = static_cast<int>(*mhz);
  // Without --position or --pin, t keeps the values it already holds from the stored settings.
  if (has(kPosition)) {
    const std::string_view p = text(kPosition);
    // With EN 50494, "A" fails the number parse and is then mapped to 1, "B" to 2. With EN 50607,
    // letters stay refused.
    std::optional<int64_t> position = parseWhole(p, 1, first ? 2 : 64);
    if (first && equalsIgnoringCase(p, "A"))
      position = 1;
    else if (first && equalsIgnoringCase(p, "B"))
      position = 2;
    if (!position)
      return first ? "--position wants A or B (1 or 2) with --unicable 1, not " + shown(p)
                   : "--position wants 1 to 64 with --unicable 2, not " + shown(p);
    c.position = static_cast<int>(*position);
  }
  if (has(kPin)) {
    const auto pin = parseWhole(text(kPin), 0, 255);
    if (!pin)
      return "--pin wants a PIN from 0 to 255, not " + shown(text(kPin));
    c.pin = static_cast<int>(*pin);
  }
  return std::nullopt;
}

// The value checks and the tuning settings, in an order that does not depend
// on the order of the options.
// The tune: the window's stored settings read into numbers once, then the
// options applied to those numbers. The LNB type first: it sets the
// oscillators and the band that the other options are checked against.
std::optional<std::string> applyTune(const RawValues &raw, const TuneSettings &stored, TuneRequest &t) {
  const auto has = [&](Opt o) { return raw[o].has_value(); };
  const auto text = [&](Opt o) -> std::string_view { return *raw[o]; };
  // The stored settings are converted once through tuneRequest. DiSEqC is cleared first so that
  // conversion never needs the Switch field; the stored mode is put back on t right after.
  TuneSettings readable = stored;
  // The Switch field matters only in front of a DiSEqC 1.0 switch, which the
  // options may add: it is read below, when it is known to be needed.
  readable.diseqc = DiSEqCMode::None;
  // If the stored settings cannot be converted, this fails for every command, because applyTune
  // runs whatever the command is.
  const auto read = tuneRequest(readable);
  if (!read)
    return "the stored tuning settings cannot be used: " + read.error;
  t = *read;
  t.diseqc = stored.diseqc;
  std::optional<int64_t> switchField;
  std::string switchError;
  // The Switch field is read here but checked only at the end. Its error text is kept, and it
  // becomes the result only if a committed switch ends up needing it.
  if (const auto typed = readInteger(stored.switchKhzText))
    switchField = *typed;
  else
    switchError = typed.error;

  // The type is matched case-insensitively and then stored in its listed spelling, so "ku-band" is
  // kept as the entry's own text.
  if (has(kLnb)) {
    std::optional<std::string> name;
    for (const std::string &entry : lnbTypeEntries())
      if (equalsIgnoringCase(entry, text(kLnb)))
        name = entry;
    if (!name)
      return "--lnb wants Ku-Band, Circular, C-Band or Other, not " + shown(text(kLnb));
    t.lnbType = *name;
    // A type of the table fills the fields with its row; "Other" starts
    // from the Ku-band universal LNB's values.
    const Lnb &row = findLNBType(*name) ? *findLNBType(*name) : LNBTypes[0];
    // The row's oscillators and switch frequency replace the stored ones, and so does the Switch
    // value used for a committed switch. For "Other", LNBTypes[0] supplies these values.
    t.lof1Khz = row.lof1Khz;
    t.lof2Khz = row.lof2Khz;
    t.lnbSwitchKhz = row.switchKhz;
    switchField = row.switchKhz;
    // A table type uses its row's range in MHz (kHz divided by 1000). "Other" derives its band
    // from its two oscillators.
    t.band = findLNBType(*name) ? SpinRange{row.minFrequencyKhz / 1000, row.maxFrequencyKhz / 1000}
                                : oscillatorBand(t.lof1Khz, t.lof2Khz);
  }
  // The type in force is the --lnb value or, without it, the stored type; only "Other" lets the
  // oscillators be set by hand.
  const bool other = t.lnbType == kOtherLNBType;
  // Each option writes straight into its field of t. Each change to a local oscillator recomputes
  // the band, so a later --freq is checked against the new range.
  const std::pair<Opt, int64_t *> oscillators[] = {
      {kLof1, &t.lof1Khz}, {kLof2, &t.lof2Khz}, {kSwitch, &t.lnbSwitchKhz}};
  for (const auto &[opt, field] : oscillators) {
    if (!has(opt))
      continue;
    const std::string_view name = kOptions[opt].name;
    if (!other)
      return std::string(name) + " applies only with --lnb Other";
    // Up to INT32_MAX kHz, which fits the record's signed 32-bit field.
    const auto khz = parseWhole(text(opt), 0, INT32_MAX);
    if (!khz)
      return std::string(name) + " wants a frequency in kHz (digits only), not " + shown(text(opt));
    *field = *khz;
    if (opt == kSwitch)
      switchField = *khz;
    else
      t.band = oscillatorBand(t.lof1Khz, t.lof2Khz);
  }
  // Another LNB type puts the stored frequency into its band, as a pick of
  // the type does in the window.
  if (has(kLnb) && !has(kFreq))
    t.frequencyKhz = int64_t{clampSpinField(t.frequencyKhz / 1000, t.band)} * 1000;

  // The clamp above works in whole MHz, so a kHz remainder is lost: 11,720,500 kHz becomes 11720
  // MHz and, inside the band, 11,720,000 kHz. Here --freq is checked against the band as the LNB
  // steps left it.
  if (has(kFreq)) {
    // The record holds the frequency in kHz as a signed 32-bit number.
    const auto mhz = parseWhole(text(kFreq), 0, INT32_MAX / 1000);
    if (!mhz)
      return "--freq wants a frequency in MHz from 0 to " + std::to_string(INT32_MAX / 1000) + ", not " +
             shown(text(kFreq));
    if (*mhz < t.band.min || *mhz > t.band.max)
      return "--freq " + std::to_string(*mhz) + " lies outside " + lnbBandText(t.lnbType, t.band);
    t.frequencyKhz = *mhz * 1000;
  }
  if (has(kSymbolRate)) {
    const auto ks = parseWhole(text(kSymbolRate), kSymbolRateRange.min, kSymbolRateRange.max);
    if (!ks)
      return "--symbol-rate wants ksymbols/s from 0 to " + std::to_string(kSymbolRateRange.max) + ", not " +
             shown(text(kSymbolRate));
    t.symbolRateSps = *ks * 1000;
  }
  if (has(kPol)) {
    const std::string_view p = text(kPol);
    // Accepts the letters V and H in either case, or any text that polarizationIndexForText maps
    // to 0 (vertical) or 1 (horizontal).
    if (equalsIgnoringCase(p, "V") || polarizationIndexForText(std::string(p)) == 0)
      t.horizontal = false;
    else if (equalsIgnoringCase(p, "H") || polarizationIndexForText(std::string(p)) == 1)
      t.horizontal = true;
    else
      return "--pol wants V or H, not " + shown(p);
  }
  if (has(kPower)) {
    if (equalsIgnoringCase(text(kPower), "on"))
      t.lnbPower = true;
    else if (equalsIgnoringCase(text(kPower), "off"))
      t.lnbPower = false;
    else
      return "--power wants on or off, not " + shown(text(kPower));
  }
  // Only none and 1.0 can be typed here; DiSEqC 1.1 and cascade come only from --uncommitted in
  // applyWiring.
  if (has(kDiseqc)) {
    if (equalsIgnoringCase(text(kDiseqc), "none"))
      t.diseqc = DiSEqCMode::None;
    else if (text(kDiseqc) == "1.0")
      t.diseqc = DiSEqCMode::Version10;
    else
      return "--diseqc wants none or 1.0, not " + shown(text(kDiseqc));
  }
  if (has(kPort)) {
    const auto port = parseWhole(text(kPort), 1, 4);
    if (!port)
      return "--port wants a switch port from 1 to 4, not " + shown(text(kPort));
    // t.diseqc may come from the stored settings, so --port works without --diseqc when the stored
    // mode is already 1.0. At this point a cascade can only be the stored mode, because
    // --uncommitted is applied later.
    if (t.diseqc != DiSEqCMode::Version10 && t.diseqc != DiSEqCMode::Cascaded)
      return "--port needs --diseqc 1.0";
    t.lnbPort = static_cast<int>(*port);
  }
  // The wiring step runs after --diseqc and --port, because --uncommitted turns a 1.0 switch into
  // a cascade and --unicable clears the switch.
  if (auto error = applyWiring(raw, t))
    return error;
  // The band bit of a DiSEqC 1.0 switch compares the Switch field.
  t.committedSwitchKhz.reset();
  if (t.singleCable.standard == SingleCable::Off &&
      (t.diseqc == DiSEqCMode::Version10 || t.diseqc == DiSEqCMode::Cascaded)) {
    if (!switchField)
      return "the stored tuning settings cannot be used: " + switchError;
    t.committedSwitchKhz = *switchField;
  }
  return std::nullopt;
}

// Converts the options that are neither tuning nor satellites into fields of cmd, in a fixed
// order, and returns the first error text or nothing.
std::optional<std::string> applyValues(const RawValues &raw, ParsedCommand &cmd) {
  const auto has = [&](Opt o) { return raw[o].has_value(); };
  const auto text = [&](Opt o) -> std::string_view { return *raw[o]; };

  if (has(kLat)) {
    // "-33.8688" reaches this check because parseOptions treats only words starting with "--" as
    // options, so a single leading minus can be the next word's value.
    const auto c = parseCoordinate(text(kLat), 'N', 'S', 90);
    if (!c)
      return "--lat wants DEG[:MIN]N, DEG[:MIN]S or signed decimal degrees within 90 (e.g. 56:46N or -33.8688), not " +
             shown(text(kLat));
    cmd.site.latitudeDegrees = c->degrees;
    cmd.site.latitudeMinutes = c->minutes;
    cmd.site.south = c->negativeHemisphere;
  }
  if (has(kLon)) {
    const auto c = parseCoordinate(text(kLon), 'E', 'W', 180);
    if (!c)
      return "--lon wants DEG[:MIN]E, DEG[:MIN]W or signed decimal degrees within 180 (e.g. 37:08E or 151.2093), not " +
             shown(text(kLon));
    cmd.site.longitudeDegrees = c->degrees;
    cmd.site.longitudeMinutes = c->minutes;
    cmd.site.west = c->negativeHemisphere;
  }
  if (has(kDate)) {
    cmd.date = parseDate(text(kDate));
    if (!cmd.date)
      return "--date wants a day as YYYY-MM-DD from 1900 on, not " + shown(text(kDate));
  }
  if (has(kTime)) {
    cmd.time = parseTime(text(kTime));
    if (!cmd.time)
      return "--time wants a local time as HH:MM:SS, not " + shown(text(kTime));
  }
  // Both set the clock's offset, one as a number and one as a tz zone name, so giving both is
  // refused before either is parsed.
  if (has(kZone) && has(kTz))
    return "--zone and --tz exclude each other";
  if (has(kZone)) {
    // Zones are whole quarter hours from -12 to +14, as clocks keep them.
    cmd.zone = parseDecimal(text(kZone), 100);
    if (!cmd.zone || !zoneInRange(zoneFromField(*cmd.zone)))
      return "--zone wants hours east of UTC from -12 to 14 (quarter hours: 5.5, 5.75, -3.5), not " +
             shown(text(kZone));
  }
  if (has(kTz)) {
    if (!isZoneName(text(kTz)))
      return "--tz wants a zone of the tz database such as Europe/Berlin or Asia/Kolkata, not " + shown(text(kTz));
    cmd.tz = *raw[kTz];
  }

  // A flag option is present as an empty string, so has() alone gives the boolean.
  cmd.dryRun = has(kDryRun);
  if (has(kDevice)) {
    if (!isPluginName(text(kDevice)))
      return "--device wants a plug-in name of the Device folder (letters, digits, '-', '_'), not " +
             shown(text(kDevice));
    cmd.device = *raw[kDevice];
  }
  // Without --seconds, only 'identify' gets a default (kIdentifySeconds); other commands leave
  // cmd.seconds as it was.
  if (has(kSeconds)) {
    const auto s = parseWhole(text(kSeconds), 1, 86400);
    if (!s)
      return "--seconds wants a whole number of seconds from 1 to 86400, not " + shown(text(kSeconds));
    cmd.seconds = static_cast<int>(*s);
  } else if (cmd.command == Command::Identify) {
    cmd.seconds = kIdentifySeconds;
  }
  cmd.tone = has(kTone);
  if (has(kHttpPort)) {
    // Port 0 is accepted, unlike --gpsd's port; the message treats it as any free port.
    const auto p = parseWhole(text(kHttpPort), 0, 65535);
    if (!p)
      return "--http-port wants a port number from 0 (any free port) to 65535, not " + shown(text(kHttpPort));
    cmd.httpPort = static_cast<int>(*p);
  }
  if (has(kBind)) {
    // Several addresses separated by commas. An empty text, or an empty
    // place between commas, is refused: it is never taken as every address.
    const std::string_view all = text(kBind);
    for (size_t start = 0;;) {
      const size_t comma = all.find(',', start);
      const std::string_view one = all.substr(start, comma == std::string_view::npos ? comma : comma - start);
      if (one.empty())
        return "--bind wants addresses of this computer separated by commas, not " + shown(all);
      cmd.bindAddresses.emplace_back(one);
      if (comma == std::string_view::npos)
        break;
      start = comma + 1;
    }
  }

  {
    // One source of rows for an import.
    std::string given;
    // Options are checked in this fixed order, so the message always names the earlier one of the
    // list first, whatever order the user typed.
    for (Opt o : {kUrl, kPage, kScanTables, kScanTable, kSatellitesXml, kVdrChannels})
      if (has(o)) {
        if (!given.empty())
          return given + " and " + std::string(kOptions[o].name) + " exclude each other";
        given = kOptions[o].name;
      }
  }
  // Both --scan-tables and --scan-table read the dvbv5 scan-table format; only the first names a
  // folder.
  const std::pair<Opt, TransponderListFormat> lists[] = {{kScanTables, TransponderListFormat::ScanTable},
                                                         {kScanTable, TransponderListFormat::ScanTable},
                                                         {kSatellitesXml, TransponderListFormat::SatellitesXml},
                                                         {kVdrChannels, TransponderListFormat::VdrChannels}};
  for (const auto &[opt, format] : lists) {
    if (!has(opt))
      continue;
    cmd.listFormat = format;
    cmd.listFile = *raw[opt];
    cmd.listFolder = opt == kScanTables;
    // --scan-tables may be given without a value, and then reads the system's scan-table folder.
    // The other three have no default, so an empty value ("--scan-table=") is refused.
    if (cmd.listFolder && cmd.listFile.empty())
      cmd.listFile = kSystemScanTableFolder;
    if (cmd.listFile.empty())
      return std::string(kOptions[opt].name) + " wants a file name";
  }
  if (has(kFormat)) {
    const auto format = formatOfName(text(kFormat));
    if (!format)
      return "--format wants dvbv5, vdr or satellites-xml, not " + shown(text(kFormat));
    cmd.exportFormat = *format;
  }
  // --gpsd without a value leaves the host and port as they were. With a value, the port is set
  // only when the text has one.
  if (has(kGpsd) && !text(kGpsd).empty()) {
    const auto where = parseHostPort(text(kGpsd));
    if (!where)
      return "--gpsd wants HOST or HOST:PORT (port 1 to 65535), such as 127.0.0.1:2947, not " + shown(text(kGpsd));
    cmd.gpsdHost = where->first;
    if (where->second)
      cmd.gpsdPort = *where->second;
  }
  if (has(kUrl)) {
    if (text(kUrl).empty())
      return "--url wants an address";
    cmd.url = *raw[kUrl];
  }
  if (has(kPage)) {
    if (text(kPage).empty())
      return "--page wants a file name";
    cmd.pageFile = *raw[kPage];
  }

  // The dish's width, height and focal length share one check: a finite number of millimetres
  // whose magnitude is at most 1,000,000.
  const std::pair<Opt, long double *> sizes[] = {
      {kWidth, &cmd.widthMm}, {kHeight, &cmd.heightMm}, {kFocus, &cmd.focusMm}};
  for (const auto &[opt, target] : sizes) {
    if (!has(opt))
      continue;
    const auto mm = parseDecimal(text(opt), 1e6L);
    if (!mm)
      return std::string(kOptions[opt].name) + " wants millimetres (a number up to 1000000), not " + shown(text(opt));
    *target = *mm;
  }

  if (has(kFrom)) {
    cmd.from = parseDate(text(kFrom));
    if (!cmd.from)
      return "--from wants a day as YYYY-MM-DD from 1900 on, not " + shown(text(kFrom));
  }
  if (has(kDistance)) {
    // Zero is refused, as is anything not strictly positive.
    const auto m = parseDecimal(text(kDistance), 1e6L);
    if (!m || !(*m > 0))
      return "--distance wants metres above 0 (up to 1000000), not " + shown(text(kDistance));
    cmd.obstacleDistanceM = *m;
  }
  if (has(kObstacleHeight)) {
    // parseDecimal bounds only the magnitude, so a negative height down to -100000 passes here.
    const auto m = parseDecimal(text(kObstacleHeight), 1e5L);
    if (!m)
      return "--height wants metres above the dish (a number up to 100000), not " + shown(text(kObstacleHeight));
    cmd.obstacleHeightM = *m;
  }
  if (has(kBearing)) {
    // Both signs up to a full turn are kept as given; nothing here normalises them to 0–360.
    cmd.obstacleBearing = parseDecimal(text(kBearing), 360);
    if (!cmd.obstacleBearing)
      return "--bearing wants degrees from north through east (-360 to 360), not " + shown(text(kBearing));
  }
  // The transponder list and the output file need a non-empty name, such as "--output=" being
  // refused.
  const std::pair<Opt, std::optional<std::string> *> files[] = {{kTransponderFile, &cmd.transponderFile},
                                                                {kOutput, &cmd.outputFile}};
  for (const auto &[opt, target] : files) {
    if (!has(opt))
      continue;
    if (text(opt).empty())
      return std::string(kOptions[opt].name) + " wants a file name";
    *target = *raw[opt];
  }
  return std::nullopt;
}

// A catalogue row by number and name: row 7 "Astra 1F,1G,1H,1KR,1L".
std::string rowName(const SatelliteEntry &row) { return "row " + std::to_string(row.id) + " \"" + row.name + "\""; }

// The rows a satellite text could mean, one a line, at most kMostCandidates.
std::vector<std::string> candidateLines(const SatelliteCatalogue &catalogue, const std::vector<int> &ids) {
  // With 25 matching ids, this gives 20 row lines and then "and 5 more".
  constexpr size_t kMostCandidates = 20;
  std::vector<std::string> lines;
  for (size_t i = 0; i < ids.size() && i < kMostCandidates; ++i)
    lines.push_back("  " + rowName(catalogue.row(ids[i])) + " " + positionLabel(catalogue.row(ids[i])));
  if (ids.size() > kMostCandidates)
    lines.push_back("  and " + std::to_string(ids.size() - kMostCandidates) +
                    " more ('korvane angles' lists every row)");
  return lines;
}

// --sat, --center and --feed: a row, an orbital position or a name, each
// turned into a row; a failure with the rows the text could mean.
std::optional<ParseResult> applySatellites(const RawValues &raw, ParsedCommand &cmd) {
  using Form = SatelliteLookup::Form;
  using Outcome = SatelliteLookup::Outcome;
  // Built on the first call and kept for the program's life; every later parse reuses the same
  // catalogue.
  static const SatelliteCatalogue catalogue;
  const std::pair<Opt, std::optional<int> *> options[] = {{kSat, &cmd.sat}, {kCentre, &cmd.centre}, {kFeed, &cmd.feed}};
  // Checked in the order sat, centre, feed; the first one that fails decides the whole result.
  for (const auto &[opt, target] : options) {
    if (!raw[opt])
      continue;
    const std::string name(kOptions[opt].name);
    const std::string &text = *raw[opt];
    const SatelliteLookup found = findSatellite(catalogue, text);
    if (found.outcome == Outcome::Found) {
      *target = found.id;
      // When several rows share one position, the first is used and the choice is reported as a
      // note. With three rows at one position, the note says "the first of 3" and names the other
      // two.
      if (!found.samePosition.empty()) {
        const SatelliteEntry &row = catalogue.row(found.id);
        std::string note = name + " " + shown(text) + " is " + rowName(row) + ", the first of " +
                           std::to_string(found.samePosition.size() + 1) + " at " + positionLabel(row) +
                           "; the others:";
        for (size_t i = 0; i < found.samePosition.size(); ++i)
          note += (i ? ", " : " ") + rowName(catalogue.row(found.samePosition[i]));
        cmd.notes.push_back(std::move(note));
      }
      continue;
    }
    // Each failure carries up to kMostCandidates candidate lines, printed under the error text.
    ParseResult failed = fail("");
    failed.candidates = candidateLines(catalogue, found.candidates);
    const std::string rows = "rows are 0 to " + std::to_string(catalogue.rowCount() - 1);
    if (found.outcome == Outcome::Ambiguous)
      failed.error = name + " " + shown(text) + " starts " + std::to_string(found.candidates.size()) +
                     " satellite names; give more of the name, the position or the row:";
    else if (found.form == Form::Row)
      failed.error =
          name + " " + (parseWhole(text, 0, INT64_MAX) ? text : shown(text)) + " is not a catalogue row: " + rows;
    else if (found.form == Form::Position && found.candidates.empty())
      failed.error = name + " " + shown(text) + " is not an orbital position: up to 180 degrees E or W";
    else if (found.form == Form::Position)
      failed.error = name + ": no satellite at " + shown(text) + " in the catalogue; the nearest:";
    else if (!found.candidates.empty())
      failed.error = name + ": no satellite name starts with " + shown(text) + "; names that hold it:";
    else
      failed.error = name + " wants a catalogue row, an orbital position (19.2E) or a satellite name, not " +
                     shown(text) + "; 'korvane angles' lists every row";
    return failed;
  }
  return std::nullopt;
}

// What each command cannot do without.
std::optional<std::string> checkRequired(const RawValues &raw, Command c) {
  const auto has = [&](Opt o) { return raw[o].has_value(); };
  const std::string name(commandName(c));
  // Runs after all values are converted, so a malformed value wins over a missing required option.
  switch (c) {
  case Command::Tune:
    // For 'tune' and 'motor', exactly one of --dry-run and --device must be given.
    if (has(kDryRun) && has(kDevice))
      return "--dry-run and --device exclude each other";
    if (!has(kDryRun) && !has(kDevice))
      return "'tune' needs --dry-run or --device NAME";
    break;
  case Command::Motor:
    if (has(kDryRun) && has(kDevice))
      return "--dry-run and --device exclude each other";
    if (!has(kDryRun) && !has(kDevice))
      return "'motor' needs --dry-run or --device NAME";
    break;
  case Command::Meter:
  case Command::Scan:
  case Command::Identify:
  case Command::Serve:
    if (!has(kDevice))
      return "'" + name + "' needs --device NAME";
    break;
  case Command::Multifeed:
    if (!has(kCentre) || !has(kFeed))
      return "'multifeed' needs --center SAT and --feed SAT";
    break;
  case Command::Obstacle:
    if (!has(kDistance) || !has(kObstacleHeight))
      return "'obstacle' needs --distance M and --height M";
    break;
  case Command::Sheet:
    if (!has(kOutput))
      return "'sheet' needs --output FILE.pdf";
    break;
  case Command::Export:
    if (!has(kFormat))
      return "'export' needs --format dvbv5|vdr|satellites-xml";
    break;
  case Command::Site:
    if (!has(kGpsd))
      return "'site' needs --gpsd [HOST:PORT]";
    break;
  default:
    break;
  }
  // Checked for every command after its own case, so 'dish' needs both --sat and nothing else
  // here, while 'multifeed' needs --center and --feed instead.
  if ((bit(c) & kSatCommands) && !has(kSat))
    return "'" + name + "' needs --sat SAT";
  return std::nullopt;
}

// korvane motor ACTION [ARG]: the command, checked; usals also wants --sat
// (its angle is worked out when the command runs) and takes --limit.
std::optional<std::string> applyMotor(const std::vector<std::string> &words, const RawValues &raw, ParsedCommand &cmd) {
  constexpr const char *kActions =
      "usals, goto N, store N, halt, east [STEPS], west [STEPS], limit east|west|on|off or recalculate";
  // words holds only the bare words after 'motor', in order; words[0] is the action.
  if (words.empty())
    return std::string("'motor' needs an action: ") + kActions;
  const std::string &action = words[0];
  const size_t extra = words.size() - 1;
  MotorCommand &m = cmd.motor;
  // Names the first word past the allowed count: for "motor halt now", allowed is 0, so words[1]
  // "now" is reported.
  const auto tooMany = [&](size_t allowed) -> std::optional<std::string> {
    if (extra > allowed)
      return "unexpected argument " + shown(words[allowed + 1]) + " after 'motor " + action + "'";
    return std::nullopt;
  };
  // Reads words[1]; every caller has already made sure there is one, and sets m.number on success.
  const auto number = [&](const char *what, int64_t low, int64_t high) -> std::optional<std::string> {
    const auto n = parseWhole(words[1], low, high);
    if (!n)
      return "'motor " + action + "' wants " + what + " from " + std::to_string(low) + " to " + std::to_string(high) +
             ", not " + shown(words[1]);
    m.number = static_cast<int>(*n);
    return std::nullopt;
  };
  std::optional<std::string> error;
  // 'usals' takes no bare words; its angle is worked out later from --sat and the site.
  if (action == "usals") {
    m.action = MotorAction::GotoAngle;
    error = tooMany(0);
    if (!error && !raw[kSat])
      error = "'motor usals' needs --sat SAT";
  } else if (action == "goto" || action == "store") {
    m.action = action == "goto" ? MotorAction::Goto : MotorAction::Store;
    if (extra == 0)
      return "'motor " + action + "' needs a position number";
    error = tooMany(1);
    // 'goto 0' is allowed but 'store 0' is not: stored positions start at 1.
    if (!error)
      error = number("a stored position", action == "goto" ? 0 : 1, kMaxMotorPosition);
  } else if (action == "east" || action == "west") {
    m.action = action == "east" ? MotorAction::DriveEast : MotorAction::DriveWest;
    // The step count is optional, so "motor east" alone passes with m.number left as it was.
    error = tooMany(1);
    if (!error && extra == 1)
      error = number("a number of steps", 1, kMaxMotorSteps);
  } else if (action == "limit") {
    // 'limit' needs exactly one word; with none or two, which stays empty and the action is
    // refused.
    const std::string which = extra == 1 ? words[1] : "";
    if (which == "east")
      m.action = MotorAction::SetEastLimit;
    else if (which == "west")
      m.action = MotorAction::SetWestLimit;
    else if (which == "on")
      m.action = MotorAction::LimitsOn;
    else if (which == "off")
      m.action = MotorAction::LimitsOff;
    else
      return "'motor limit' wants east, west, on or off" + (extra ? ", not " + shown(words[1]) : std::string());
    error = tooMany(1);
  } else if (action == "halt" || action == "recalculate") {
    m.action = action == "halt" ? MotorAction::Halt : MotorAction::Recalculate;
    error = tooMany(0);
  } else {
    return "unknown motor action " + shown(action) + "; the actions: " + kActions;
  }
  if (error)
    return error;
  // These four options serve only the USALS angle, so any other action refuses them by name.
  if (m.action != MotorAction::GotoAngle)
    for (Opt o : {kSat, kLimit, kLat, kLon})
      if (raw[o])
        return std::string(kOptions[o].name) + " applies only to 'motor usals'";
  // --limit is parsed only for 'usals'; it must be above 0 and at most 90 degrees.
  if (raw[kLimit]) {
    const auto limit = parseDecimal(*raw[kLimit], 90);
    if (!limit || !(*limit > 0))
      return "--limit wants the motor's largest angle either way in degrees, above 0 and at most 90, not " +
             shown(*raw[kLimit]);
    m.limitDeg = static_cast<double>(*limit);
  }
  return std::nullopt;
}

} // namespace

// args excludes the program name (see argumentList). The first word must be a command or
// --help/-h.
ParseResult parseOptions(const std::vector<std::string> &args, const TuneSettings &storedTune) {
  if (args.empty())
    return fail("no command given; 'korvane help' lists the commands");
  const std::string &first = args[0];
  // A leading --help or -h gives a default ParsedCommand and no error, without checking anything
  // after it.
  if (first == "--help" || first == "-h")
    return ParseResult{ParsedCommand{}, {}, {}};
  std::optional<Command> command;
  for (const CommandName &n : kCommands)
    if (n.name == first)
      command = n.command;
  if (!command)
    return fail("unknown command " + shown(first) + "; 'korvane help' lists the commands");
  ParsedCommand cmd;
  cmd.command = *command;
  // 'help' ignores the words that follow.
  if (*command == Command::Help)
    return ParseResult{cmd, {}, {}};

  RawValues raw;
  std::vector<std::string> words;
  // --help or -h anywhere after the command turns the result into help. Because this happens while
  // the words are still being read, later words are not checked.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--help" || arg == "-h") {
      cmd.command = Command::Help;
      return ParseResult{cmd, {}, {}};
    }
    // Only words starting with "--" are options. Any other word is an action word for 'motor' and
    // an error for every other command.
    if (arg.rfind("--", 0) != 0) {
      if (*command == Command::Motor) { // the action and its words
        words.push_back(arg);
        continue;
      }
      return fail("unexpected argument " + shown(arg) + " ('korvane help' shows the usage)");
    }
    // "--freq=11720" splits at the first '=', so the value may itself contain '='.
    const size_t eq = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, eq);
    // A name may stand for different options of different commands
    // (--height: the dish's in mm, the obstacle's in m): the command's own
    // first.
    const OptionSpec *spec = nullptr;
    // The first row with this name is taken, and a later row replaces it only if it applies to the
    // command. So "--height" means the obstacle's height for 'obstacle' and the dish's for 'dish'.
    for (const OptionSpec &o : kOptions)
      if (o.name == name && (!spec || (o.commands & bit(*command))))
        spec = &o;
    if (!spec)
      return fail("unknown option " + shown(name) + " ('korvane help' shows the usage)");
    if (!(spec->commands & bit(*command)))
      return fail(std::string(spec->name) + " does not apply to '" + std::string(commandName(*command)) + "'");
    // Repeating an option is refused rather than letting the last one win.
    if (raw[spec->id])
      return fail(std::string(spec->name) + " is given twice");
    if (!spec->takesValue) {
      if (eq != std::string::npos)
        return fail(std::string(spec->name) + " takes no value");
      // A flag is marked present with an empty string.
      raw[spec->id] = std::string();
    } else if (eq != std::string::npos) {
      // The attached form may be empty: "--url=" stores an empty text, which applyValues then
      // refuses.
      raw[spec->id] = arg.substr(eq + 1);
    } else if (spec->valueOptional && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) {
      // An optional value is left out when this is the last word or the next one starts with "--".
      raw[spec->id] = std::string();
    } else if (i + 1 < args.size()) {
      // A required value takes the next word even if it starts with "--".
      raw[spec->id] = args[++i];
    } else {
      return fail(std::string(spec->name) + " needs a value");
    }
  }

  // Values first, then tuning, then satellites; each returns its first error, and the later steps
  // never run after a failure.
  if (auto error = applyValues(raw, cmd))
    return fail(*error);
  if (auto error = applyTune(raw, storedTune, cmd.tune))
    return fail(*error);
  if (auto failed = applySatellites(raw, cmd))
    return *failed;
  // Recorded so a caller can tell a typed coordinate from one filled in by default.
  cmd.latitudeGiven = raw[kLat].has_value();
  cmd.longitudeGiven = raw[kLon].has_value();
  if (auto error = checkRequired(raw, *command))
    return fail(*error);
  // The motor action is checked last, after --sat and --limit have passed the generic checks.
  if (*command == Command::Motor)
    if (auto error = applyMotor(words, raw, cmd))
      return fail(*error);
  return ParseResult{cmd, {}, {}};
}

// Only the commands in kSiteCommands; 'motor' depends on its action, so the ParsedCommand form
// below handles it.
bool takesSite(Command command) { return (bit(command) & kSiteCommands) != 0; }

// 'motor usals' also needs the site, because its angle depends on the dish's position.
bool takesSite(const ParsedCommand &command) {
  return takesSite(command.command) ||
         (command.command == Command::Motor && command.motor.action == MotorAction::GotoAngle);
}

// Skips argv[0], the program name; a null entry becomes an empty string.
std::vector<std::string> argumentList(int argc, const char *const *argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i] ? argv[i] : "");
  return args;
}

// Uses the vector form, with the default stored tune of its declaration.
ParseResult parseOptions(int argc, const char *const *argv) { return parseOptions(argumentList(argc, argv)); }

// Looks only at the first word, without parsing options, and is true for the commands in
// kDeviceCommands.
bool tunes(const std::vector<std::string> &args) {
  if (args.empty())
    return false;
  for (const CommandName &n : kCommands)
    if (n.name == args[0])
      return n.command == Command::Tune || n.command == Command::Meter || n.command == Command::Scan ||
             n.command == Command::Identify || n.command == Command::Serve || n.command == Command::Motor;
  return false;
}

} // namespace korvane::cli
