#pragma once
// A satellite as a person names it, turned into a catalogue row: the row's
// number, its orbital position ("19.2E", "0.8W", "13E") or its name, whole or
// the start of it, without regard to case ("hot bird").

#include "geometry/satellite_catalogue.h"

#include <string_view>
#include <vector>

namespace korvane {

struct SatelliteLookup {
  enum class Form {
    Row,      // digits only: a row identity
    Position, // degrees with an optional fraction, then E or W
    Name,     // anything else
  };
  enum class Outcome {
    Found,     // one row is meant
    Unknown,   // no row is
    Ambiguous, // a name that starts several names
  };
  Form form = Form::Name;
  Outcome outcome = Outcome::Unknown;
  // The row meant when found, otherwise -1.
  int id = -1;
  // Found by position: the other rows at that position, in display order
  // (the first row there is the one meant).
  std::vector<int> samePosition;
  // In display order. Ambiguous: the rows whose name starts with the text.
  // Unknown: for a name, the rows whose name holds the text elsewhere; for a
  // position within 180 degrees, the rows at the nearest position that has
  // any; for a row number or a position beyond 180 degrees, none.
  std::vector<int> candidates;
};

// Finds the row `text` means. Blanks around the text and runs of blanks
// inside it do not matter. A whole catalogue name is that row even when it
// starts other names too ("AMC 1" beside "AMC 10"). A position is matched to
// the tenth of a degree; 180W is 180E.
SatelliteLookup findSatellite(const SatelliteCatalogue &catalogue, std::string_view text);

// The rows that lie within `toleranceTenths` tenths of a degree of a
// position (signed tenths, east positive, counted round the orbit beyond 180
// degrees), measured along the orbit so that 179.9W lies beside 180.0E;
// nearest first, rows equally near by identity. With kSameSatelliteTenths,
// the rows that sameSatellite takes for the position.
std::vector<int> rowsNearPosition(const SatelliteCatalogue &catalogue, int tenthsEast, int toleranceTenths);

} // namespace korvane
