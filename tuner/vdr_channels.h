#pragma once
// A VDR channels.conf: one channel a line, its fields separated by ':'
//
//   Name;Provider:Frequency:Parameters:Source:SymbolRate:VPID:APID:TPID:CAID:SID:NID:TID:RID
//   Das Erste HD;ARD:11494:HC23M5O35P0S1:S19.2E:22000:5101=27:...
//
// Frequency in MHz and symbol rate in ksymbols/s for a satellite; the
// parameters are letters with numbers: H, V, L or R the polarization, C the
// code rate (C34 is 3/4, C910 9/10, C0 none, C999 auto), M the modulation,
// O the roll-off, S the system (S0 DVB-S, S1 DVB-S2). The source is S with the
// orbital position. A line that starts with ':' names a group of channels.
// Many channels share one transponder.

#include "tuner/transponder_lists.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// One row per distinct transponder of the channels whose source is the
// satellite at `position`; channels of other sources are passed over. A
// channel of that position whose values make no sense is left out with a
// warning naming `name` and its line.
void readVdrChannels(std::string_view text, const std::string &name, PositionTenths position, TransponderSet &into);

// One line per row, named after its frequency and polarization, with no
// service of its own (every identifier 0): a transponder list for VDR's
// scanners. Modulation QPSK for DVB-S, auto (M999) for DVB-S2.
ExportedList vdrChannelsText(const std::vector<Transponder> &rows, PositionTenths position);

} // namespace korvane
