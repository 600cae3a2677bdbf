#pragma once
// The satellites.xml of a receiver of the Enigma2 kind: one <sat> element per
// position, its transponders inside it.
//
//   <satellites>
//     <sat name="Astra 1KR/1L/1M/1N (19.2E)" flags="1" position="192">
//       <transponder frequency="11362000" symbol_rate="22000000"
//                    polarization="0" fec_inner="2" system="1" modulation="2"/>
//     </sat>
//   </satellites>
//
// position: tenths of a degree, west negative. frequency: kHz. symbol_rate:
// symbols/s. polarization: 0 horizontal, 1 vertical, 2 circular left, 3
// circular right. fec_inner: 0 auto, 1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8,
// 6 8/9, 7 3/5, 8 4/5, 9 9/10, 15 none. system: 0 DVB-S, 1 DVB-S2.

#include "common/result.h"
#include "tuner/transponder_lists.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The transponders of the <sat> elements at `position`. Lists keep the C-band
// transponders of a satellite in an element of their own, one tenth of a
// degree off its slot so that both can be told apart: an element whose name
// says "C-band" is taken one tenth either side. A transponder whose values
// make no sense is left out with a warning naming `name` and its line. The
// text is read in the encoding its XML declaration names (UTF-8 without
// one). An error, naming the line, for a text that is no satellites.xml at
// all (no <satellites> element), that is not well-formed XML, that holds a
// document type declaration (the list needs none, and its entities could
// reach outside the file) or a tag of more than 256 attributes.
Status readSatellitesXml(std::string_view text, const std::string &name, PositionTenths position, TransponderSet &into);

// The rows as one <sat> element named `satelliteName` at `position`: system
// 1 for a FEC text marked DVB-S2, the modulation QPSK for DVB-S and left to
// the receiver (0) for DVB-S2.
ExportedList satellitesXmlText(const std::vector<Transponder> &rows, const std::string &satelliteName,
                               PositionTenths position);

} // namespace korvane
