#include "sun/zone_at_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

// The table is an adaptive quadtree over two squares of 180 x 180 degrees,
// longitude -180..0 (west) and 0..180 (east) by latitude -90..90. A cell is
// split into four (south-west, south-east, north-west, north-east: child q
// has bit 0 for the east half and bit 1 for the north half) while a border
// crosses it, down to kZoneTableData.depth; a leaf names one zone or the sea.
//
// Each inner node is a header byte, two bits a child (child q in bits 2q and
// 2q+1): 0 a sea leaf, 1 a leaf of the current zone, 2 a leaf of the zone
// whose number follows, which becomes the current zone, 3 an inner node.
// After the header, the children's payloads in order: a kind-2 leaf's zone
// number, and the byte size of an inner child's subtree when that child is
// not the node's last inner child and lies above sizedDepth; numbers and
// sizes are LEB128. Then the inner children's subtrees, in order. The current
// zone starts as none at each square's root and passes to a node's inner
// children as it stands after the node's payloads.

namespace korvane {
namespace {

constexpr int kNone = -1;
constexpr int kSea = -2;

std::uint32_t readNumber(const unsigned char *&p) {
  std::uint32_t value = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char b = *p++;
    value |= static_cast<std::uint32_t>(b & 0x7f) << shift;
    if (!(b & 0x80))
      return value;
  }
}

void skipNumber(const unsigned char *&p) {
  while (*p++ & 0x80) {
  }
}

// The first byte after a subtree that carries no sizes.
const unsigned char *skipSubtree(const unsigned char *p) {
  const unsigned header = *p++;
  int inner = 0;
  for (int q = 0; q < 4; ++q) {
    const unsigned kind = (header >> (2 * q)) & 3;
    if (kind == 2)
      skipNumber(p);
    else if (kind == 3)
      ++inner;
  }
  for (int i = 0; i < inner; ++i)
    p = skipSubtree(p);
  return p;
}

// The zone number at a cell of the finest grid (x within the square, y from
// the south), or kSea.
int zoneNumberAt(const ZoneTableData &table, const unsigned char *p, std::uint32_t x, std::uint32_t y) {
  int current = kNone;
  for (int depth = 0; depth < table.depth; ++depth) {
    const int bit = table.depth - 1 - depth;
    const int target = static_cast<int>(((x >> bit) & 1) | (((y >> bit) & 1) << 1));
    const unsigned header = *p++;
    int lastInner = -1;
    for (int q = 0; q < 4; ++q)
      if (((header >> (2 * q)) & 3) == 3)
        lastInner = q;
    const bool sized = depth + 1 < table.sizedDepth;
    std::size_t skip = 0; // bytes of the sized subtrees before the target's
    int unsizedBefore = 0;
    for (int q = 0; q < 4; ++q) {
      switch ((header >> (2 * q)) & 3) {
      case 0:
        if (q == target)
          return kSea;
        break;
      case 1:
        if (q == target)
          return current;
        break;
      case 2:
        current = static_cast<int>(readNumber(p));
        if (q == target)
          return current;
        break;
      default: // an inner child; the last one carries no size, nothing follows it to skip
        if (sized && q != lastInner) {
          const std::uint32_t size = readNumber(p);
          if (q < target)
            skip += size;
        } else if (!sized && q < target) {
          ++unsizedBefore;
        }
        break;
      }
    }
    p += skip;
    for (int i = 0; i < unsizedBefore; ++i)
      p = skipSubtree(p);
  }
  return current; // not reached for a well-formed table: the finest cells are leaves
}

} // namespace

std::string_view nauticalZone(double longitudeDegreesEast) {
  static constexpr std::array<std::string_view, 25> kNames = {
      "Etc/GMT+12", "Etc/GMT+11", "Etc/GMT+10", "Etc/GMT+9", "Etc/GMT+8", "Etc/GMT+7", "Etc/GMT+6",
      "Etc/GMT+5",  "Etc/GMT+4",  "Etc/GMT+3",  "Etc/GMT+2", "Etc/GMT+1", "Etc/GMT",   "Etc/GMT-1",
      "Etc/GMT-2",  "Etc/GMT-3",  "Etc/GMT-4",  "Etc/GMT-5", "Etc/GMT-6", "Etc/GMT-7", "Etc/GMT-8",
      "Etc/GMT-9",  "Etc/GMT-10", "Etc/GMT-11", "Etc/GMT-12"};
  const double lon = std::isnan(longitudeDegreesEast) ? 0.0 : std::clamp(longitudeDegreesEast, -180.0, 180.0);
  // std::round takes halves away from zero: an edge goes to the farther zone.
  const int hoursEast = static_cast<int>(std::round(lon / 15.0));
  return kNames[static_cast<std::size_t>(hoursEast + 12)];
}

std::string_view zoneAtPoint(double latitudeDegrees, double longitudeDegreesEast) {
  const ZoneTableData &table = kZoneTableData;
  const double lat = std::isnan(latitudeDegrees) ? 0.0 : std::clamp(latitudeDegrees, -90.0, 90.0);
  double lon = std::isfinite(longitudeDegreesEast) ? longitudeDegreesEast : 0.0;
  if (lon < -180.0 || lon > 180.0)
    lon = std::remainder(lon, 360.0); // whole turns off; 540 comes to -180, the same meridian

  // The cell of the finest grid: 2^depth cells a square side, two squares
  // side by side; the last row and column take latitude 90 and longitude 180.
  const std::int64_t cells = std::int64_t{1} << table.depth;
  const double perDegree = static_cast<double>(cells) / 180.0;
  const std::int64_t column =
      std::clamp(static_cast<std::int64_t>(std::floor((lon + 180.0) * perDegree)), std::int64_t{0}, 2 * cells - 1);
  const std::int64_t row =
      std::clamp(static_cast<std::int64_t>(std::floor((lat + 90.0) * perDegree)), std::int64_t{0}, cells - 1);
  const bool east = column >= cells;
  const unsigned char *root = table.tree + (east ? table.eastRoot : 0);
  const int zone = zoneNumberAt(table, root, static_cast<std::uint32_t>(column - (east ? cells : 0)),
                                static_cast<std::uint32_t>(row));
  if (zone < 0 || static_cast<std::size_t>(zone) >= table.nameCount)
    return nauticalZone(lon);
  return table.names[zone];
}

} // namespace korvane
