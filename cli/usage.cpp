#include "cli/usage.h"

namespace korvane::cli {

const char *usageText() {
  return R"(Usage: korvane COMMAND [OPTIONS]

Commands:
  angles        look angles and sun times of every catalogue row, as CSV
  sun           sunrise, sunset, solar noon and the sun's azimuths
  tune          one tune: --dry-run shows what would be sent, --device NAME tunes
  meter         tune, then signal level and quality every 200 ms
  scan          tune and measure every transponder of a satellite's file
  identify      tune and read the transport stream's tables: which satellite
                the dish sees
  serve         tune and show the signal meter on a phone's browser
  import        read a satellite-chart page into the satellite's transponder file
  transponders  the rows of a satellite's transponder file
  dish          offset dish geometry for one satellite
  multifeed     position of a second converter on a multi-feed dish
  transit       the days of the coming year on which the sun passes behind a satellite
  obstacle      whether an obstacle blocks a satellite, and the distance that clears it
  report        the sun report of one satellite: header, angles, transponders,
                sun table, the sun behind the satellite
  sheet         the installation sheet of one satellite as a PDF file of A4 pages
  help          this text (also --help)

Site and time (angles, sun, dish, multifeed, transit, obstacle, report, sheet):
  --lat DEG[:MIN]N|S     latitude, default 56:46N; also signed decimal degrees
                         (-33.8688 is 33.8688 S)
  --lon DEG[:MIN]E|W     longitude, default 37:08E; also signed decimal degrees
                         (-0.1276 is 0.1276 W)
  --date YYYY-MM-DD      default today at the site
  --time HH:MM:SS        local time, default now at the site (the computer's
                         UTC clock moved into the zone)
  --zone Z               hours east of UTC, -12 to 14 in quarter hours (5.5,
                         5.75, -3.5)
  --tz AREA/CITY         a zone of the tz database instead (Asia/Kolkata): its
                         offset on the day, daylight saving time included;
                         without --zone and --tz the system's zone, likewise

Tuning (tune, meter, scan, identify, serve):
  --freq MHZ             default 11044
  --symbol-rate KS       ksymbols/s, default 44948
  --pol V|H              default V
  --lnb Ku-Band|Circular|C-Band|Other   default Ku-Band
  --lof1 KHZ --lof2 KHZ --switch KHZ    oscillators, only with --lnb Other
  --power on|off         LNB supply, default on
  --diseqc none|1.0      default none
  --port 1..4            DiSEqC 1.0 switch port, default 1
  --dry-run              (tune) print the DiSEqC messages and the tuning record
  --device NAME          plug-in of the Device folder, e.g. Test

Commands with their own options:
  korvane angles [--sat SAT] [site/time]
      with --sat the line of that satellite alone;
      declination and magnetic_azimuth as for 'dish', empty outside the
      model's years and at the poles
  korvane sun [site/time]
      on a day without a sunrise or sunset, those lines and their azimuths
      say polar day (the sun up all day) or polar night (down all day)
  korvane tune [tuning] --dry-run | --device NAME
  korvane meter --device NAME [tuning] [--seconds N] [--tone]
      lines: t=S level=N quality=N, and peak_level=N peak_quality=N so far;
      a device that reads its frontend (LinuxDVB) adds lock=0xNN (the lock
      bits) and, where the driver gives them, signal_dbm=N.N and cnr_db=N.N;
      once the transport stream's tables give the satellite's position, the
      lines orbital_position: and position_source: as 'identify' prints them
  korvane scan --device NAME --sat SAT [tuning]
  korvane serve --device NAME [tuning] [--http-port P] [--bind ADDR[,ADDR]]
      tunes and shows the meter on a page for phones on the local network
      (port 8765 unless given, 0 for any free one; all local addresses
      unless --bind names some); prints url: http://ADDRESS:PORT/?token=T
      for each address and the first as a QR code, then serves until
      Ctrl+C or SIGTERM. The token is new at every start.
  korvane identify --device NAME [tuning] [--seconds N]
      waits up to N seconds (default 12) for the network information and
      service description tables, then prints key: value lines:
      orbital_position (19.2E, 0.8W or none), position_source (nit: the
      satellite delivery descriptor of this transport stream; or
      original_network_id: the position registered for that id, probable;
      or none), network_id, network_name, original_network_id,
      transport_stream_id, this transport stream's frequency_mhz,
      polarization (H, V, L, R), symbol_rate_ks, delivery_system (DVB-S,
      DVB-S2), modulation and fec, providers (comma-separated, up to five),
      catalogue (the catalogue rows within 0.3 degree as ROW NAME POSITION,
      ';'-separated); nit_entries_disagree: yes when the network's entries
      name several positions. Exit 0 with a position, else 1 with reason:
  korvane import --sat SAT [--url URL | --page FILE]
  korvane transponders --sat SAT
  korvane dish --sat SAT [--width MM] [--height MM] [site/time]
      the dish's width and height, 1 to 10000 mm (default 600 x 650);
      offset is the angle between the beam and the face's normal, tilt the
      face's lean from the vertical (positive: leaning back, looking up),
      plumb_mm the level distance between the top and the bottom rim that a
      plumb line shows (positive: the bottom rim in front of the top rim);
      rotation_sense is the turn of the converter for a positive or negative
      rotation as seen from behind the dish, facing the satellite;
      declination is the magnetic declination in degrees, east positive, and
      magnetic_azimuth the bearing to set on a compass (azimuth less the
      declination); outside the model's years 2025-2029 and at the poles
      there is none
  korvane multifeed --center SAT --feed SAT [--focus MM] [site/time]
      the dish's focal length, at least 1 mm (default 560)
  korvane transit --sat SAT [--from YYYY-MM-DD] [site/time]
      one line per day the sun comes within 2 degrees of the satellite:
      YYYY-MM-DD HH:MM SEPARATION (local time of --zone, degrees)
  korvane obstacle --sat SAT --distance M --height M [--bearing DEG] [site/time]
      the obstacle's height above the dish and horizontal distance from it;
      with --bearing it counts only within 3 degrees of the satellite's azimuth
  korvane report --sat SAT [--width MM --height MM] [--transponders FILE.ini]
                 [site/time] [--output FILE]
      the dish size gives the X in mm (default 600 x 650); the transponders
      come from FILE.ini, else from the satellite's own file if there is one;
      the report ends with the days 'transit' lists from --date;
      --output saves the report (Windows-1251, CR LF) instead of printing it
  korvane sheet --sat SAT [--width MM --height MM] [site/time] --output FILE.pdf
      the installation sheet: the satellite's numbers (azimuth true and
      magnetic, elevation, converter rotation and its sense, offset, tilt,
      plumb measure, sun times, the days the sun passes behind it) and the
      compass on the first page, the sun-shadow template for the local time
      across the second; an existing file is replaced

SAT names a satellite of the catalogue: its row 0..179, as the first column
of 'korvane angles' lists them; its orbital position, such as 19.2E, 0.8W or
13E (the first row there; the others are named on standard error); or its
name or the start of it, in any case ("hot bird"). A name that is not found,
or starts several names, lists the rows it could mean.
Without --lat or --lon the site is the one the window stores; where it stores
none, 56:46N 37:08E, and standard error says so.
Options also take their value after '=' (--lat=33:52S).
Exit status: 0 done, 1 the command failed, 2 a wrong command line.
)";
}

} // namespace korvane::cli
