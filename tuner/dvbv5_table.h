#pragma once
// DVB scan tables in the dvbv5 format, as Debian's dtv-scan-tables installs
// them under /usr/share/dvb/dvb-s/ (one file per satellite, named after it
// and its position: "Astra-1KR-19.2E"), and as dvbv5-scan reads them:
//
//   # comment
//   [CHANNEL]
//       DELIVERY_SYSTEM = DVBS2
//       FREQUENCY = 11362000        (kHz)
//       POLARIZATION = HORIZONTAL
//       SYMBOL_RATE = 22000000      (symbols/s)
//       INNER_FEC = 2/3
//
// Every [section] is one entry, whatever its name; keys outside these are
// passed over.

#include "tuner/transponder_lists.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Where the system's tables for satellites lie on a Debian system.
inline constexpr const char *kSystemScanTableFolder = "/usr/share/dvb/dvb-s/";

// The DVB-S and DVB-S2 entries of a table as rows (frequency and symbol rate
// rounded to MHz and ks/s). An entry of another delivery system, or one whose
// frequency, symbol rate or polarization makes no sense or is missing, is
// left out with a warning naming `name` and the line of its section. An entry
// without DELIVERY_SYSTEM counts as DVB-S. Rows are added to `into`.
void readDvbv5Table(std::string_view text, const std::string &name, TransponderSet &into);

// The position a table's file name ends in: "Astra-1KR-19.2E" gives 192,
// "Eutelsat5_5.0W" -50; nothing for a name that ends in none.
std::optional<PositionTenths> positionOfScanTableName(std::string_view fileName);

// The regular files of `folder` whose names end in `position`, by name.
std::vector<std::string> scanTablesAt(const std::string &folder, PositionTenths position);

// The rows as a table dvbv5-scan reads: DVBS2 for a FEC text marked DVB-S2,
// INNER_FEC from its code rate (AUTO when it names none), the modulation left
// to the tuner. Rows an export cannot write are left out with a warning.
ExportedList dvbv5TableText(const std::vector<Transponder> &rows, const std::string &title);

} // namespace korvane
