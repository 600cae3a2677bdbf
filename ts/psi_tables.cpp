/*
 * Reads long-form sections into plain structs, each parser returning a Parsed that holds either a
 * value or the reason it failed. parseSectionHeader checks the length, syntax indicator and
 * section numbers, then hands back the body between header and CRC. parsePat, parseNit and
 * parseSdt each start from that body and check the table_id. The NIT and SDT parsers walk their
 * loops through forEachDescriptor, which stops at the first descriptor that runs past its loop.
 * The satellite delivery descriptor's BCD fields are decoded by bcd and turned back into text by
 * trimmedDecimal and the *Text helpers.
 */
#include "ts/psi_tables.h"

#include "geometry/orbital_position.h"
#include "ts/dvb_text.h"

#include <cstdio>
#include <functional>

namespace korvane::ts {
namespace {

constexpr uint8_t kNetworkNameTag = 0x40;
constexpr uint8_t kSatelliteDeliveryTag = 0x43;
constexpr uint8_t kServiceTag = 0x48;
constexpr size_t kLongHeader = 8; // table_id to last_section_number
constexpr size_t kCrcBytes = 4;
// Frequency 4 bytes, orbital position 2, one byte of flags, then 4 bytes of symbol rate and FEC.
constexpr size_t kSatelliteDeliveryBytes = 11;

// Builds a Parsed with no value and the reason, so each parser can return on its first problem.
template <class T> Parsed<T> failed(std::string why) { return Parsed<T>{std::nullopt, std::move(why)}; }

// Big-endian; the caller must already know that both `at` and `at + 1` lie inside `b`.
uint16_t word(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
// A 12-bit length in the low bits of a 16-bit field.
size_t length12(std::span<const uint8_t> b, size_t at) { return word(b, at) & 0x0FFF; }

// Walks a descriptor loop; the error when a descriptor runs past the loop.
std::optional<std::string> forEachDescriptor(std::span<const uint8_t> loop,
                                             const std::function<void(uint8_t, std::span<const uint8_t>)> &each) {
  size_t at = 0;
  while (at < loop.size()) {
    // Compares what is left against the 2 bytes needed instead of adding to `at`, so the sum
    // cannot wrap.
    if (loop.size() - at < 2)
      return "a descriptor cut off after its tag";
    const uint8_t tag = loop[at];
    const size_t length = loop[at + 1];
    if (loop.size() - at - 2 < length)
      return "a descriptor (tag " + std::to_string(tag) + ") of " + std::to_string(length) +
             " bytes runs past its loop";
    // The callback sees only the descriptor's data, after its tag and length bytes.
    each(tag, loop.subspan(at + 2, length));
    at += 2 + length;
  }
  return std::nullopt;
}

// `count` BCD digits from the top of `value`, or none when one is not
// decimal.
std::optional<uint32_t> bcd(uint32_t value, int digits) {
  uint32_t out = 0;
  // Reads the low `digits` nibbles, most significant first: bcd(0x01172750, 8) gives 1172750, and
  // any nibble above 9 fails.
  for (int i = digits - 1; i >= 0; --i) {
    const uint32_t digit = (value >> (4 * i)) & 0xF;
    if (digit > 9)
      return std::nullopt;
    out = out * 10 + digit;
  }
  return out;
}

// The quotient, then the remainder as decimal places with trailing zeros dropped; `divisor` must
// be a power of ten. Example (1172750, 100): "11727", rest 50 gives "50", trimmed to "11727.5";
// (275000, 10) has no rest and gives "27500".
std::string trimmedDecimal(uint32_t value, uint32_t divisor) {
  std::string text = std::to_string(value / divisor);
  uint32_t rest = value % divisor;
  if (rest == 0)
    return text;
  std::string fraction;
  for (uint32_t d = divisor / 10; d > 0; d /= 10) {
    fraction += static_cast<char>('0' + rest / d);
    rest %= d;
  }
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  return text + "." + fraction;
}

} // namespace

bool tableBelongsToPid(uint16_t pid, uint8_t tableId) {
  // The SDT's PID also carries the bouquet association table.
  switch (pid) {
  case kPatPid:
    return tableId == kPatTable;
  case kNitPid:
    return tableId == kNitActualTable || tableId == kNitOtherTable;
  case kSdtPid:
    return tableId == kSdtActualTable || tableId == kSdtOtherTable || tableId == kBatTable;
  default:
    return false;
  }
}

Parsed<SectionHeader> parseSectionHeader(std::span<const uint8_t> section) {
  // At least the 8 header bytes and the 4 CRC bytes.
  if (section.size() < kLongHeader + kCrcBytes)
    return failed<SectionHeader>("a section of " + std::to_string(section.size()) + " bytes, too short");
  if (!(section[1] & 0x80))
    return failed<SectionHeader>("a section without the long form's syntax indicator");
  // section_length counts the bytes after its own field, which ends 3 bytes into the section, so 3
  // + length must equal the whole size.
  const size_t length = length12(section, 1);
  if (3 + length != section.size())
    return failed<SectionHeader>("a section_length of " + std::to_string(length) + " in a section of " +
                                 std::to_string(section.size()) + " bytes");
  SectionHeader h;
  h.tableId = section[0];
  h.extension = word(section, 3);
  // version_number sits in bits 5 to 1 of byte 5, above current_next_indicator in bit 0.
  h.version = (section[5] >> 1) & 0x1F;
  h.current = (section[5] & 0x01) != 0;
  h.sectionNumber = section[6];
  h.lastSectionNumber = section[7];
  if (h.sectionNumber > h.lastSectionNumber)
    return failed<SectionHeader>("section " + std::to_string(h.sectionNumber) + " of a table whose last is " +
                                 std::to_string(h.lastSectionNumber));
  // The body points into the caller's bytes and is valid only as long as they are.
  h.body = section.subspan(kLongHeader, section.size() - kLongHeader - kCrcBytes);
  return {h, {}};
}

Parsed<SatelliteDelivery> parseSatelliteDelivery(std::span<const uint8_t> d) {
  if (d.size() != kSatelliteDeliveryBytes)
    return failed<SatelliteDelivery>("a satellite delivery descriptor of " + std::to_string(d.size()) +
                                     " bytes, not 11");
  SatelliteDelivery s;
  const uint32_t frequency = static_cast<uint32_t>(d[0]) << 24 | d[1] << 16 | d[2] << 8 | d[3];
  const auto freq = bcd(frequency, 8);
  if (!freq)
    return failed<SatelliteDelivery>("a frequency that is not decimal digits");
  s.frequency10kHz = *freq;
  const auto position = bcd(word(d, 4), 4);
  if (!position)
    return failed<SatelliteDelivery>("an orbital position that is not decimal digits");
  // Four BCD digits in tenths of a degree; 1800 is 180.0.
  if (*position > 1800)
    return failed<SatelliteDelivery>("an orbital position of " + trimmedDecimal(*position, 10) +
                                     " degrees, beyond 180");
  const bool east = (d[6] & 0x80) != 0;
  // 180.0 is stored as 1800 whichever way the west_east_flag points. A west position is negated:
  // BCD 0x0192 with the flag clear gives -192.
  s.positionTenthsEast = east || *position == 1800 ? static_cast<int>(*position) : -static_cast<int>(*position);
  static const char kPolarizations[] = {'H', 'V', 'L', 'R'};
  s.polarization = kPolarizations[(d[6] >> 5) & 0x3];
  s.dvbS2 = (d[6] & 0x04) != 0;
  // The roll-off bits are read only for DVB-S2 and are 0 otherwise.
  s.rollOff = s.dvbS2 ? (d[6] >> 3) & 0x3 : 0;
  s.modulationType = d[6] & 0x3;
  const uint32_t rateAndFec = static_cast<uint32_t>(d[7]) << 24 | d[8] << 16 | d[9] << 8 | d[10];
  // The symbol rate is the top 28 bits and FEC_inner the low nibble. For bytes 02 75 00 03,
  // 0x02750003 >> 4 is 0x0275000, giving 275000 (27.5 Msym/s) with FEC 3.
  const auto rate = bcd(rateAndFec >> 4, 7);
  if (!rate)
    return failed<SatelliteDelivery>("a symbol rate that is not decimal digits");
  s.symbolRate100 = *rate;
  s.fec = d[10] & 0x0F;
  return {s, {}};
}

Parsed<PatSection> parsePat(std::span<const uint8_t> section) {
  const auto header = parseSectionHeader(section);
  if (!header)
    return failed<PatSection>(header.error);
  if (header.value->tableId != kPatTable)
    return failed<PatSection>("not a program association section");
  // Each entry is a 2-byte program_number and a 2-byte PID, so a 12-byte loop gives 3 programs.
  if (header.value->body.size() % 4 != 0)
    return failed<PatSection>("a program loop of " + std::to_string(header.value->body.size()) +
                              " bytes, not whole entries of 4");
  PatSection pat{*header.value, static_cast<int>(header.value->body.size() / 4)};
  return {pat, {}};
}

Parsed<NitSection> parseNit(std::span<const uint8_t> section) {
  const auto header = parseSectionHeader(section);
  if (!header)
    return failed<NitSection>(header.error);
  NitSection nit;
  nit.header = *header.value;
  if (nit.header.tableId != kNitActualTable && nit.header.tableId != kNitOtherTable)
    return failed<NitSection>("not a network information section");
  const std::span<const uint8_t> body = nit.header.body;
  // The body opens with the 12-bit network_descriptors_length.
  if (body.size() < 2)
    return failed<NitSection>("a network information section without its descriptor length");
  const size_t networkLength = length12(body, 0);
  // The network descriptors must leave room for the 2-byte transport_stream_loop_length after
  // them. body.size() is at least 2 here, so the subtraction cannot wrap.
  if (body.size() - 2 < networkLength + 2)
    return failed<NitSection>("network descriptors of " + std::to_string(networkLength) +
                              " bytes run past the section");
  auto error = forEachDescriptor(body.subspan(2, networkLength), [&](uint8_t tag, std::span<const uint8_t> data) {
    if (tag == kNetworkNameTag)
      nit.networkName = dvbText(data);
  });
  if (error)
    return failed<NitSection>("network descriptors: " + *error);
  std::span<const uint8_t> loop = body.subspan(2 + networkLength);
  const size_t loopLength = length12(loop, 0);
  loop = loop.subspan(2);
  // The loop length must match exactly the bytes left before the CRC.
  if (loopLength != loop.size())
    return failed<NitSection>("a transport stream loop of " + std::to_string(loopLength) + " bytes where " +
                              std::to_string(loop.size()) + " are left");
  while (!loop.empty()) {
    // transport_stream_id, original_network_id and the 12-bit descriptor length take 6 bytes.
    if (loop.size() < 6)
      return failed<NitSection>("a transport stream entry cut off after " + std::to_string(loop.size()) + " bytes");
    NitTransport entry;
    entry.transportStreamId = word(loop, 0);
    entry.originalNetworkId = word(loop, 2);
    const size_t length = length12(loop, 4);
    if (loop.size() - 6 < length)
      return failed<NitSection>("the descriptors of transport stream " + std::to_string(entry.transportStreamId) +
                                " run past the section");
    error = forEachDescriptor(loop.subspan(6, length), [&](uint8_t tag, std::span<const uint8_t> data) {
      if (tag != kSatelliteDeliveryTag)
        return;
      // A bad delivery descriptor leaves the section readable: its reason goes to the entry. With
      // several descriptors, a good one and an error may both be kept.
      auto delivery = parseSatelliteDelivery(data);
      if (delivery)
        entry.delivery = *delivery.value;
      else
        entry.deliveryError = delivery.error;
    });
    if (error)
      return failed<NitSection>("transport stream " + std::to_string(entry.transportStreamId) + ": " + *error);
    nit.transports.push_back(std::move(entry));
    loop = loop.subspan(6 + length);
  }
  return {std::move(nit), {}};
}

Parsed<SdtSection> parseSdt(std::span<const uint8_t> section) {
  const auto header = parseSectionHeader(section);
  if (!header)
    return failed<SdtSection>(header.error);
  SdtSection sdt;
  sdt.header = *header.value;
  if (sdt.header.tableId != kSdtActualTable && sdt.header.tableId != kSdtOtherTable)
    return failed<SdtSection>("not a service description section");
  std::span<const uint8_t> body = sdt.header.body;
  // original_network_id is followed by one reserved byte before the service loop.
  if (body.size() < 3)
    return failed<SdtSection>("a service description section without its original_network_id");
  sdt.originalNetworkId = word(body, 0);
  body = body.subspan(3);
  while (!body.empty()) {
    // service_id, a flags byte, then running_status and flags sharing 16 bits with the 12-bit
    // descriptors_loop_length at bytes 3 and 4.
    if (body.size() < 5)
      return failed<SdtSection>("a service entry cut off after " + std::to_string(body.size()) + " bytes");
    SdtService service;
    service.serviceId = word(body, 0);
    const size_t length = length12(body, 3);
    if (body.size() - 5 < length)
      return failed<SdtSection>("the descriptors of service " + std::to_string(service.serviceId) +
                                " run past the section");
    std::string problem;
    const auto error = forEachDescriptor(body.subspan(5, length), [&](uint8_t tag, std::span<const uint8_t> data) {
      if (tag != kServiceTag)
        return;
      // service_type, then the provider's and the service's names,
      // each after its length.
      if (data.size() < 2 || data.size() - 2 < data[1] || data.size() - 2 - data[1] < 1 ||
          data.size() - 3 - data[1] < data[2 + data[1]]) {
        problem = "a service descriptor whose names run past it";
        return;
      }
      service.serviceType = data[0];
      service.providerName = dvbText(data.subspan(2, data[1]));
      service.serviceName = dvbText(data.subspan(3 + data[1], data[2 + data[1]]));
    });
    // A descriptor that runs past its loop is reported before a service descriptor whose names are
    // cut off.
    if (error || !problem.empty())
      return failed<SdtSection>("service " + std::to_string(service.serviceId) + ": " + (error ? *error : problem));
    sdt.services.push_back(std::move(service));
    body = body.subspan(5 + length);
  }
  return {std::move(sdt), {}};
}

std::string positionText(int tenthsEast) { return OrbitalPosition::wrapped(tenthsEast).text(); }

std::string frequencyMhzText(const SatelliteDelivery &d) { return trimmedDecimal(d.frequency10kHz, 100); }

std::string symbolRateKsText(const SatelliteDelivery &d) { return trimmedDecimal(d.symbolRate100, 10); }

std::string deliverySystemText(const SatelliteDelivery &d) { return d.dvbS2 ? "DVB-S2" : "DVB-S"; }

std::string modulationText(const SatelliteDelivery &d) {
  static const char *const kNames[] = {"auto", "QPSK", "8PSK", "16QAM"};
  // Masked to 2 bits, so the index is always one of the four names.
  return kNames[d.modulationType & 0x3];
}

std::string fecText(const SatelliteDelivery &d) {
  static const char *const kNames[] = {"not defined", "1/2", "2/3", "3/4", "5/6", "7/8", "8/9", "3/5", "4/5", "9/10"};
  // Codes 0 to 9 have names, 15 is "none" and 10 to 14 are reserved.
  if (d.fec < std::size(kNames))
    return kNames[d.fec];
  return d.fec == 15 ? "none" : "reserved";
}

} // namespace korvane::ts
