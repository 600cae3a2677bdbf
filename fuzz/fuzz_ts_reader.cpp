// The reader of the transport stream's tables (ts/): packets, sections, the
// PAT, NIT and SDT, their descriptors and texts, and the identification.
//
// Input: a first byte that says how the rest is read.
//  bits 0-1: 0 the rest as one delivery of packets; 1 the same in pieces of
//            (second byte + 1) bytes; 2 the rest as packet payloads of 184
//            bytes, as a card hands them over; 3 the rest as sections, each
//            after its 2-byte length, whose CRC the target writes and which
//            it packs into packets of the PID of their table (so the fuzzer
//            reaches the table parsers without forging CRCs)
//  bit 2:    (3 only) sections back to back within packets
// Properties: what the identification says holds together (a position
// within 180 degrees exactly when it has a source; the delivery entry's
// position is the position; at most five distinct providers); no more
// packets than the bytes hold; every text of the tables is valid UTF-8.

#include "fuzz_target.h"
#include "ts/dvb_text.h"
#include "ts/stream_reader.h"
#include "ts_streams.h"

#include <algorithm>
#include <cstring>

namespace {

using korvane::test::ts_streams::Bytes;
namespace ts = korvane::ts;

bool validUtf8(const std::string &s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<uint8_t>(s[i]);
    const size_t extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 9;
    if (extra == 9 || i + extra >= s.size())
      return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80)
        return false;
    i += extra + 1;
  }
  return true;
}

void checkTexts(const ts::Identification &r) {
  FUZZ_CHECK(validUtf8(r.networkName));
  for (const std::string &p : r.providers)
    FUZZ_CHECK(validUtf8(p) && !p.empty());
}

void checkResult(const ts::StreamReader &reader) {
  const ts::Identification &r = reader.result();
  FUZZ_CHECK(r.positionTenthsEast.has_value() == (r.source != ts::PositionSource::None));
  if (r.positionTenthsEast)
    FUZZ_CHECK(*r.positionTenthsEast > -1800 && *r.positionTenthsEast <= 1800);
  if (r.delivery)
    FUZZ_CHECK(r.source == ts::PositionSource::Nit && r.positionTenthsEast == r.delivery->positionTenthsEast);
  FUZZ_CHECK(r.providers.size() <= ts::kMostProviders);
  for (size_t i = 0; i < r.providers.size(); ++i)
    FUZZ_CHECK(std::count(r.providers.begin(), r.providers.end(), r.providers[i]) == 1);
  FUZZ_CHECK(!r.nitComplete || r.nitSeen);
  checkTexts(r);
  const ts::ReaderCounts c = reader.counts();
  FUZZ_CHECK((c.packets + c.badPackets) * ts::kPacketSize + c.skippedBytes <= c.bytes);
}

// The PID that carries a table.
uint16_t pidOf(uint8_t tableId) {
  if (tableId == 0x00)
    return ts::kPatPid;
  if (tableId == 0x40 || tableId == 0x41)
    return ts::kNitPid;
  return ts::kSdtPid;
}

} // namespace

KORVANE_FUZZ_TARGET(ts_reader) {
  if (size < 1)
    return 0;
  const uint8_t mode = data[0] & 0x3;
  const bool backToBack = (data[0] & 0x4) != 0;
  std::vector<uint8_t> rest(data + 1, data + size); // on the heap at its exact size
  ts::StreamReader reader;
  switch (mode) {
  case 0:
    reader.feedPackets(0, rest);
    break;
  case 1: {
    if (rest.empty())
      return 0;
    const size_t piece = static_cast<size_t>(rest[0]) + 1;
    const std::span<const uint8_t> stream = std::span(rest).subspan(1);
    for (size_t at = 0; at < stream.size(); at += piece) {
      // Each piece on the heap at its exact size.
      const std::vector<uint8_t> bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                       stream.begin() +
                                           static_cast<std::ptrdiff_t>(std::min(stream.size(), at + piece)));
      reader.feedPackets(0, bytes);
    }
    break;
  }
  case 2:
    for (size_t at = 0; at < rest.size(); at += ts::kMostPayload) {
      const std::vector<uint8_t> payload(rest.begin() + static_cast<std::ptrdiff_t>(at),
                                         rest.begin() +
                                             static_cast<std::ptrdiff_t>(std::min(rest.size(), at + ts::kMostPayload)));
      reader.feedPayload(0, ts::kNitPid, payload);
      reader.feedPayload(1, ts::kSdtPid, payload);
    }
    break;
  default: {
    std::map<uint16_t, std::vector<Bytes>> sections;
    size_t at = 0;
    while (rest.size() - at >= 2) {
      const size_t length = std::min<size_t>(static_cast<size_t>(rest[at] << 8 | rest[at + 1]), rest.size() - at - 2);
      Bytes section(rest.begin() + static_cast<std::ptrdiff_t>(at + 2),
                    rest.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
      at += 2 + length;
      if (section.size() < 4)
        continue;
      // The CRC written over what precedes it, so the parsers see the rest.
      const uint32_t crc = ts::crc32Mpeg2(std::span(section).first(section.size() - 4));
      for (int k = 0; k < 4; ++k)
        section[section.size() - 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(crc >> (24 - 8 * k));
      // Each parser on its own too, whatever the table.
      const auto nit = ts::parseNit(section);
      if (nit && nit.value->networkName)
        FUZZ_CHECK(validUtf8(*nit.value->networkName));
      const auto sdt = ts::parseSdt(section);
      if (sdt)
        for (const ts::SdtService &s : sdt.value->services)
          FUZZ_CHECK(validUtf8(s.providerName) && validUtf8(s.serviceName));
      static_cast<void>(ts::parsePat(section));
      sections[pidOf(section[0])].push_back(std::move(section));
    }
    for (const auto &[pid, list] : sections) {
      uint8_t continuity = 0;
      const Bytes packets = korvane::test::ts_streams::packets(
          pid, list, continuity, korvane::test::ts_streams::PacketOptions{backToBack, -1});
      reader.feedPackets(pid, packets);
    }
    break;
  }
  }
  checkResult(reader);
  FUZZ_CHECK(validUtf8(ts::dvbText(rest)));
  return 0;
}
