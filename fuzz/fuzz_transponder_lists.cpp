// The transponder lists of other programs: a dvbv5 scan table, a
// satellites.xml and a VDR channels.conf, read for the position 19.2E.
//
// Input: a first byte that picks the kind ('0' scan table, '1'
// satellites.xml, anything else channels.conf), then the list's text.
// Properties: every row kept is a satellite transponder (2 to 23 GHz, 100 to
// 70000 ks/s, polarization V, H, L or R), no two share frequency and
// polarization, the rows come by frequency; and the rows written as each
// kind of list read back as the same rows, with nothing left out (a
// satellites.xml has no code for the code rates 1/4, 1/3 and 2/5: those rows
// come back with an automatic FEC, each one said in a warning).

#include "fuzz_target.h"
#include "tuner/dvbv5_table.h"
#include "tuner/satellites_xml.h"
#include "tuner/transponder_lists.h"
#include "tuner/vdr_channels.h"

#include <set>

KORVANE_FUZZ_TARGET(transponder_lists) {
  using namespace korvane;
  if (size == 0)
    return 0;
  constexpr PositionTenths kPosition = 192;
  const std::string text = fuzz::asText(data + 1, size - 1);
  TransponderSet set;
  if (data[0] == '0')
    readDvbv5Table(text, "list", set);
  else if (data[0] == '1')
    (void)readSatellitesXml(text, "list", kPosition, set);
  else
    readVdrChannels(text, "list", kPosition, set);
  const ImportedRows read = set.take();

  std::set<std::pair<int32_t, Polarization>> seen;
  for (size_t i = 0; i < read.rows.size(); ++i) {
    const Transponder &row = read.rows[i];
    FUZZ_CHECK(row.frequencyMhz >= 2000 && row.frequencyMhz <= 23000);
    FUZZ_CHECK(row.symbolRateKsps >= 100 && row.symbolRateKsps <= 70000);
    FUZZ_CHECK(row.polarization != Polarization::Unknown);
    FUZZ_CHECK(row.system == DeliverySystem::DvbS2 || row.modulation == Modulation::Qpsk);
    FUZZ_CHECK(seen.insert({row.frequencyMhz, row.polarization}).second);
    FUZZ_CHECK(i == 0 || read.rows[i - 1].frequencyMhz <= row.frequencyMhz);
  }

  const ExportedList table = dvbv5TableText(read.rows, "list");
  const ExportedList xml = satellitesXmlText(read.rows, "list", kPosition);
  const ExportedList vdr = vdrChannelsText(read.rows, kPosition);
  FUZZ_CHECK(table.warnings.empty() && vdr.warnings.empty());
  std::vector<Transponder> fromXmlExpected = read.rows;
  size_t withoutXmlCode = 0;
  for (Transponder &row : fromXmlExpected) {
    if (row.codeRate == CodeRate::R1_4 || row.codeRate == CodeRate::R1_3 || row.codeRate == CodeRate::R2_5) {
      row.codeRate = CodeRate::Auto;
      ++withoutXmlCode;
    }
  }
  FUZZ_CHECK(xml.warnings.size() == withoutXmlCode);
  TransponderSet fromTable, fromXml, fromVdr;
  readDvbv5Table(table.text, "table", fromTable);
  FUZZ_CHECK(readSatellitesXml(xml.text, "xml", kPosition, fromXml));
  readVdrChannels(vdr.text, "vdr", kPosition, fromVdr);
  for (TransponderSet *back : {&fromTable, &fromXml, &fromVdr}) {
    const ImportedRows again = back->take();
    FUZZ_CHECK(again.rows == (back == &fromXml ? fromXmlExpected : read.rows));
    FUZZ_CHECK(again.warnings.empty());
  }
  return 0;
}
