#pragma once
// What gpsd says, one JSON object a line, and the position a GPS receiver's
// fix gives. A client sends ?WATCH={"enable":true,"json":true}; gpsd answers
// with a VERSION, a DEVICES list of the receivers it knows, a WATCH, and then
// a TPV report ("time-position-velocity") each time a receiver reports:
//
//   {"class":"TPV","device":"/dev/ttyUSB0","mode":3,"lat":52.52,"lon":13.405,
//    "altMSL":34.2,...}
//
// mode: 0 not known yet, 1 no fix, 2 a 2D fix (no altitude), 3 a 3D fix.
// Latitude and longitude in degrees, north and east positive; altitudes in
// metres (altMSL above mean sea level; older gpsd sends "alt").

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The request that starts gpsd's reports in its JSON form.
inline constexpr const char *kGpsdWatchRequest = "?WATCH={\"enable\":true,\"json\":true};\n";
// Where gpsd listens unless told otherwise.
inline constexpr const char *kGpsdHost = "127.0.0.1";
inline constexpr unsigned short kGpsdPort = 2947;

struct GpsFix {
  double latitudeNorth = 0;        // degrees
  double longitudeEast = 0;        // degrees
  std::optional<double> altitudeM; // above mean sea level, with a 3D fix
  int mode = 0;                    // 2 or 3
};

// What one line of gpsd's says: its class, and for a TPV report the mode and
// the fix when the mode is 2 or 3 and the position lies on the globe; for a
// DEVICES list the number of receivers.
struct GpsdReport {
  std::string reportClass; // "TPV", "DEVICES", "VERSION", ...; empty for a line that is no JSON object
  int mode = 0;
  std::optional<GpsFix> fix;
  int deviceCount = 0;
};

// Reads one line. Members it does not know, nested objects and arrays
// included, are passed over; a line that is not one JSON object gives an
// empty class, and so does one nested more than 1024 levels deep or holding
// a number beyond a double's range. Never throws.
GpsdReport parseGpsdReport(std::string_view line);

// "2d" or "3d".
std::string fixModeText(int mode);

} // namespace korvane
