#pragma once
// The tables that say where a transport stream comes from, read from whole
// sections (their CRC already checked):
//  - the program association table (PID 0x0000, table_id 0x00), for the
//    transport_stream_id (ISO/IEC 13818-1, 2.4.4.3);
//  - the network information table (PID 0x0010; table_id 0x40 for the
//    network the stream belongs to, "actual", 0x41 for others), with the
//    network's name and one entry per transport stream of the network
//    (ETSI EN 300 468, 5.2.1);
//  - the service description table (PID 0x0011, table_id 0x42 actual, 0x46
//    other), with the original_network_id and each service's provider and
//    name (EN 300 468, 5.2.3).
// Every parser reads only inside the section it is given and says what was
// wrong with one it cannot read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvane::ts {

constexpr uint16_t kPatPid = 0x0000;
constexpr uint16_t kNitPid = 0x0010;
constexpr uint16_t kSdtPid = 0x0011;
constexpr uint8_t kPatTable = 0x00;
constexpr uint8_t kNitActualTable = 0x40;
constexpr uint8_t kNitOtherTable = 0x41;
constexpr uint8_t kSdtActualTable = 0x42;
constexpr uint8_t kSdtOtherTable = 0x46;
constexpr uint8_t kBatTable = 0x4A;

// Whether a section with this table_id may be carried on `pid`.
bool tableBelongsToPid(uint16_t pid, uint8_t tableId);

template <class T> struct Parsed {
  std::optional<T> value;
  std::string error; // set when value is empty
  explicit operator bool() const { return value.has_value(); }
};

// The 8 bytes every long section starts with, and the bytes between them and
// the CRC.
struct SectionHeader {
  uint8_t tableId = 0;
  uint16_t extension = 0; // transport_stream_id (PAT, SDT) or network_id (NIT)
  uint8_t version = 0;    // 0 to 31
  bool current = true;    // current_next_indicator: 0 = a version not yet valid
  uint8_t sectionNumber = 0;
  uint8_t lastSectionNumber = 0;
  std::span<const uint8_t> body;
};

// The header of a whole section (table_id to CRC): the section_length must
// match the bytes, the syntax indicator be set and the section number not
// exceed the last.
Parsed<SectionHeader> parseSectionHeader(std::span<const uint8_t> section);

// satellite_delivery_system_descriptor (tag 0x43, EN 300 468, 6.2.13.2).
struct SatelliteDelivery {
  uint32_t frequency10kHz = 0; // BCD of 8 digits: 01172750 is 11.72750 GHz
  int positionTenthsEast = 0;  // -1799 to 1800: 192 is 19.2E, -8 is 0.8W
  char polarization = 'H';     // 'H', 'V', 'L' (circular left) or 'R'
  uint8_t rollOff = 0;         // 0: 0.35, 1: 0.25, 2: 0.20 (DVB-S2 only)
  bool dvbS2 = false;          // modulation_system
  uint8_t modulationType = 0;  // 0 auto, 1 QPSK, 2 8PSK, 3 16-QAM
  uint32_t symbolRate100 = 0;  // BCD of 7 digits in 100 symbols/s: 0275000 is 27.5 Msym/s
  uint8_t fec = 0;             // FEC_inner code: 1 1/2 ... 9 9/10, 15 none
  bool operator==(const SatelliteDelivery &) const = default;
};

// The descriptor's 11 bytes of data (after tag and length). Refused: digits
// that are not decimal, or a position beyond 180 degrees.
Parsed<SatelliteDelivery> parseSatelliteDelivery(std::span<const uint8_t> data);

struct PatSection {
  SectionHeader header; // extension: transport_stream_id
  int programs = 0;
};
Parsed<PatSection> parsePat(std::span<const uint8_t> section);

struct NitTransport {
  uint16_t transportStreamId = 0;
  uint16_t originalNetworkId = 0;
  std::optional<SatelliteDelivery> delivery;
  std::string deliveryError; // a satellite delivery descriptor that could not be read
};

struct NitSection {
  SectionHeader header; // extension: network_id
  std::optional<std::string> networkName;
  std::vector<NitTransport> transports;
};
Parsed<NitSection> parseNit(std::span<const uint8_t> section);

struct SdtService {
  uint16_t serviceId = 0;
  uint8_t serviceType = 0;
  std::string providerName;
  std::string serviceName;
};

struct SdtSection {
  SectionHeader header; // extension: transport_stream_id
  uint16_t originalNetworkId = 0;
  std::vector<SdtService> services;
};
Parsed<SdtSection> parseSdt(std::span<const uint8_t> section);

// A position as people write it: "19.2E", "0.8W", "180.0E", "0.0E" (tenths
// beyond 180 degrees count on round the orbit).
std::string positionText(int tenthsEast);
// Texts of a delivery's fields: "11727.5" (MHz), "27500" (ks/s), "DVB-S2",
// "8PSK", "3/4".
std::string frequencyMhzText(const SatelliteDelivery &delivery);
std::string symbolRateKsText(const SatelliteDelivery &delivery);
std::string deliverySystemText(const SatelliteDelivery &delivery);
std::string modulationText(const SatelliteDelivery &delivery);
std::string fecText(const SatelliteDelivery &delivery);

} // namespace korvane::ts
