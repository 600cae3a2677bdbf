#pragma once
// A writer of transport streams for the tests, the benchmark and the fuzz
// seeds: the program association, network information and service
// description tables as sections (CRC-32 appended), and sections packed into
// 188-byte packets of one PID. Every stream the tests read is made here; none
// is a capture from elsewhere.

#include "ts/crc32_mpeg2.h"
#include "ts/psi_tables.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane::test::ts_streams {

using Bytes = std::vector<uint8_t>;
using korvane::ts::SatelliteDelivery;

inline void put16(Bytes &b, unsigned value) {
  b.push_back(static_cast<uint8_t>(value >> 8));
  b.push_back(static_cast<uint8_t>(value));
}

// `value` as `digits` BCD digits, most significant first, in the low bits.
inline uint32_t toBcd(uint32_t value, int digits) {
  uint32_t out = 0;
  for (int i = 0; i < digits; ++i) {
    out |= (value % 10) << (4 * i);
    value /= 10;
  }
  return out;
}

inline Bytes descriptor(uint8_t tag, const Bytes &data) {
  Bytes b{tag, static_cast<uint8_t>(data.size())};
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

inline Bytes text(const std::string &s) { return Bytes(s.begin(), s.end()); }

inline Bytes networkNameDescriptor(const std::string &name) { return descriptor(0x40, text(name)); }

inline Bytes satelliteDeliveryDescriptor(const SatelliteDelivery &d) {
  Bytes b;
  const uint32_t freq = toBcd(d.frequency10kHz, 8);
  for (int shift = 24; shift >= 0; shift -= 8)
    b.push_back(static_cast<uint8_t>(freq >> shift));
  const int magnitude = d.positionTenthsEast < 0 ? -d.positionTenthsEast : d.positionTenthsEast;
  put16(b, toBcd(static_cast<uint32_t>(magnitude), 4));
  const uint8_t polarization = d.polarization == 'V' ? 1 : d.polarization == 'L' ? 2 : d.polarization == 'R' ? 3 : 0;
  b.push_back(static_cast<uint8_t>((d.positionTenthsEast >= 0 ? 0x80 : 0) | polarization << 5 | d.rollOff << 3 |
                                   (d.dvbS2 ? 0x04 : 0) | d.modulationType));
  const uint32_t rate = toBcd(d.symbolRate100, 7) << 4 | d.fec;
  for (int shift = 24; shift >= 0; shift -= 8)
    b.push_back(static_cast<uint8_t>(rate >> shift));
  return descriptor(0x43, b);
}

inline Bytes serviceDescriptor(uint8_t type, const std::string &provider, const std::string &name) {
  Bytes data{type, static_cast<uint8_t>(provider.size())};
  data.insert(data.end(), provider.begin(), provider.end());
  data.push_back(static_cast<uint8_t>(name.size()));
  data.insert(data.end(), name.begin(), name.end());
  return descriptor(0x48, data);
}

struct SectionNumbers {
  uint8_t version = 0;
  uint8_t section = 0;
  uint8_t last = 0;
  bool current = true;
};

// Writes a section's CRC-32 again after a change, so that the parser and
// not the CRC sees the change.
inline Bytes withCrc(Bytes section) {
  section.resize(section.size() - 4);
  const uint32_t crc = korvane::ts::crc32Mpeg2(section);
  for (int shift = 24; shift >= 0; shift -= 8)
    section.push_back(static_cast<uint8_t>(crc >> shift));
  return section;
}

// A long section: header, body, CRC-32.
inline Bytes longSection(uint8_t tableId, uint16_t extension, const SectionNumbers &n, const Bytes &body) {
  Bytes s{tableId};
  put16(s, 0xB000 | (5 + body.size() + 4)); // syntax indicator, reserved bits, section_length
  put16(s, extension);
  s.push_back(static_cast<uint8_t>(0xC0 | (n.version & 0x1F) << 1 | (n.current ? 1 : 0)));
  s.push_back(n.section);
  s.push_back(n.last);
  s.insert(s.end(), body.begin(), body.end());
  const uint32_t crc = korvane::ts::crc32Mpeg2(s);
  for (int shift = 24; shift >= 0; shift -= 8)
    s.push_back(static_cast<uint8_t>(crc >> shift));
  return s;
}

inline Bytes patSection(uint16_t transportStreamId, const SectionNumbers &n = {}) {
  Bytes body;
  put16(body, 0);      // program 0: the network PID
  put16(body, 0xE010); // 0x0010
  put16(body, 101);    // one program, its map on PID 0x0100
  put16(body, 0xE100);
  return longSection(0x00, transportStreamId, n, body);
}

struct NitEntry {
  uint16_t transportStreamId = 0;
  uint16_t originalNetworkId = 0;
  std::optional<SatelliteDelivery> delivery;
};

inline Bytes nitSection(uint8_t tableId, uint16_t networkId, const std::optional<std::string> &name,
                        const std::vector<NitEntry> &entries, const SectionNumbers &n = {}) {
  Bytes networkDescriptors;
  if (name)
    networkDescriptors = networkNameDescriptor(*name);
  Bytes loop;
  for (const NitEntry &e : entries) {
    put16(loop, e.transportStreamId);
    put16(loop, e.originalNetworkId);
    const Bytes d = e.delivery ? satelliteDeliveryDescriptor(*e.delivery) : Bytes{};
    put16(loop, 0xF000 | d.size());
    loop.insert(loop.end(), d.begin(), d.end());
  }
  Bytes body;
  put16(body, 0xF000 | networkDescriptors.size());
  body.insert(body.end(), networkDescriptors.begin(), networkDescriptors.end());
  put16(body, 0xF000 | loop.size());
  body.insert(body.end(), loop.begin(), loop.end());
  return longSection(tableId, networkId, n, body);
}

struct Service {
  uint16_t serviceId = 0;
  std::string provider;
  std::string name;
  uint8_t type = 0x01; // digital television
};

inline Bytes sdtSection(uint8_t tableId, uint16_t transportStreamId, uint16_t originalNetworkId,
                        const std::vector<Service> &services, const SectionNumbers &n = {}) {
  Bytes body;
  put16(body, originalNetworkId);
  body.push_back(0xFF);
  for (const Service &s : services) {
    put16(body, s.serviceId);
    body.push_back(0xFC);
    const Bytes d = serviceDescriptor(s.type, s.provider, s.name);
    put16(body, 0x8000 | d.size()); // running, free to air
    body.insert(body.end(), d.begin(), d.end());
  }
  return longSection(tableId, transportStreamId, n, body);
}

struct PacketOptions {
  // Sections follow each other within packets (the pointer_field then says
  // where the first new one starts); otherwise each starts a packet.
  bool backToBack = false;
  // adaptation_field_length of an adaptation field in every packet; none
  // when negative.
  int adaptationLength = -1;
};

// Packs sections into packets of `pid`, counting on from `continuity`.
inline Bytes packets(uint16_t pid, const std::vector<Bytes> &sections, uint8_t &continuity,
                     const PacketOptions &options = {}) {
  // The sections as one run of bytes, with where each starts; each starts a
  // run of its own unless they go back to back.
  std::vector<std::pair<Bytes, std::vector<size_t>>> runs;
  for (const Bytes &s : sections) {
    if (runs.empty() || !options.backToBack)
      runs.emplace_back();
    runs.back().second.push_back(runs.back().first.size());
    runs.back().first.insert(runs.back().first.end(), s.begin(), s.end());
  }
  const size_t room = 184 - (options.adaptationLength >= 0 ? 1 + static_cast<size_t>(options.adaptationLength) : 0);
  Bytes out;
  for (const auto &[run, starts] : runs) {
    size_t pos = 0;
    while (pos < run.size()) {
      // The first section start within the bytes this packet would carry.
      std::optional<size_t> start;
      for (const size_t s : starts)
        if (s >= pos && s < pos + room - 1) {
          start = s;
          break;
        }
      Bytes packet{0x47, static_cast<uint8_t>((start ? 0x40 : 0x00) | pid >> 8), static_cast<uint8_t>(pid)};
      packet.push_back(static_cast<uint8_t>((options.adaptationLength >= 0 ? 0x30 : 0x10) | (continuity & 0x0F)));
      continuity = (continuity + 1) & 0x0F;
      if (options.adaptationLength >= 0) {
        packet.push_back(static_cast<uint8_t>(options.adaptationLength));
        if (options.adaptationLength > 0) {
          packet.push_back(0x00); // no flags
          packet.insert(packet.end(), static_cast<size_t>(options.adaptationLength - 1), 0xFF);
        }
      }
      size_t take = room;
      if (start) {
        packet.push_back(static_cast<uint8_t>(*start - pos));
        take = room - 1;
      }
      take = std::min(take, run.size() - pos);
      packet.insert(packet.end(), run.begin() + static_cast<std::ptrdiff_t>(pos),
                    run.begin() + static_cast<std::ptrdiff_t>(pos + take));
      pos += take;
      packet.resize(188, 0xFF);
      out.insert(out.end(), packet.begin(), packet.end());
    }
  }
  return out;
}

// A transponder of one satellite: its own delivery entry among the
// network's, the network's name and the services' providers.
struct Transponder {
  uint16_t networkId = 1;
  std::optional<std::string> networkName = "ASTRA";
  uint16_t transportStreamId = 1019;
  uint16_t originalNetworkId = 1;
  // 11.72750 GHz, 19.2E, horizontal, DVB-S2 8PSK 3/4, 27.5 Msym/s.
  SatelliteDelivery delivery{1172750, 192, 'H', 0, true, 2, 275000, 3};
  // Other transport streams of the network; two more at the same position.
  std::vector<NitEntry> others = {{1001, 1, SatelliteDelivery{1174350, 192, 'H', 0, false, 1, 220000, 5}},
                                  {1002, 1, SatelliteDelivery{1225000, 192, 'V', 0, false, 1, 275000, 3}}};
  // Six providers, one of them twice: the first five are named.
  std::vector<Service> services = {{10301, "Nordfunk", "Nordfunk Eins"},    {10302, "Alpenvision", "Alpen TV"},
                                   {10303, "Nordfunk", "Nordfunk Info"},    {10304, "Kanal Sieben", "K7"},
                                   {10305, "Radio Ostsee", "Ostsee Welle"}, {10306, "Talwerk", "Talwerk HD"},
                                   {10307, "Meridian", "Meridian 1"}};

  Bytes pat() const { return patSection(transportStreamId); }
  Bytes nit() const {
    std::vector<NitEntry> entries = others;
    entries.insert(entries.begin() + 1, NitEntry{transportStreamId, originalNetworkId, delivery});
    return nitSection(0x40, networkId, networkName, entries);
  }
  Bytes sdt() const { return sdtSection(0x42, transportStreamId, originalNetworkId, services); }
};

// The packets a filter on each of the three PIDs would deliver: `repeat`
// repetitions of each table.
inline std::map<uint16_t, Bytes> filterStreams(const Transponder &t, int repeat = 3,
                                               const PacketOptions &options = {}) {
  std::map<uint16_t, Bytes> out;
  const std::pair<uint16_t, Bytes> tables[] = {{0x00, t.pat()}, {0x10, t.nit()}, {0x11, t.sdt()}};
  for (const auto &[pid, section] : tables) {
    uint8_t continuity = 0;
    for (int i = 0; i < repeat; ++i) {
      const Bytes p = packets(pid, {section}, continuity, options);
      out[pid].insert(out[pid].end(), p.begin(), p.end());
    }
  }
  return out;
}

// The same transponder's tables on 13.0E, of another network, with no
// network name.
inline Transponder at13East() {
  Transponder t;
  t.networkId = 318;
  t.networkName.reset();
  t.originalNetworkId = 318;
  t.delivery.positionTenthsEast = 130;
  for (NitEntry &other : t.others)
    other.delivery->positionTenthsEast = 130;
  return t;
}

// `count` packets of `pid` that hold no table, only stuffing.
inline Bytes stuffingPackets(uint16_t pid, int count = 16) {
  Bytes out;
  for (int cc = 0; cc < count; ++cc) {
    Bytes packet{0x47, static_cast<uint8_t>(pid >> 8), static_cast<uint8_t>(pid),
                 static_cast<uint8_t>(0x10 | (cc & 0x0F))};
    packet.resize(188, 0xFF);
    out.insert(out.end(), packet.begin(), packet.end());
  }
  return out;
}

// What can be wrong with the network table as it arrives.
enum class Damage {
  CrcFailures,       // a byte changed after the CRC was written
  SectionTooLong,    // a section_length of 4095, over the 1021 a section may have
  DescriptorOverrun, // the network name's descriptor says 64 bytes where 5 follow
  PacketsLost,       // a packet of each repetition missing: the continuity counter jumps
};

// The three filters' streams of a transponder whose NIT arrives damaged in
// every repetition: the PAT whole, and the SDT of an original_network_id
// with no registered position, so that nothing else names one. Each stream
// is 16 packets long, so that a replay from its start again keeps the
// continuity counter running on (except where packets are lost).
inline std::map<uint16_t, Bytes> damagedStreams(Damage damage) {
  Transponder t;
  t.originalNetworkId = 0x2FFF;
  std::map<uint16_t, Bytes> out;
  uint8_t cc = 0;
  for (int i = 0; i < 16; ++i) {
    const Bytes p = packets(0x00, {t.pat()}, cc);
    out[0x00].insert(out[0x00].end(), p.begin(), p.end());
  }
  cc = 0;
  while (out[0x11].size() < 16 * 188) {
    const Bytes p = packets(0x11, {t.sdt()}, cc);
    out[0x11].insert(out[0x11].end(), p.begin(), p.end());
  }
  Bytes nit = t.nit();
  std::vector<Bytes> repetitions;
  switch (damage) {
  case Damage::CrcFailures:
    nit[20] ^= 0x10; // in the first entry's transport_stream_id
    repetitions.assign(16, nit);
    break;
  case Damage::SectionTooLong:
    nit[1] |= 0x0F;
    nit[2] = 0xFF;
    repetitions.assign(16, nit);
    break;
  case Damage::DescriptorOverrun:
    nit[11] = 0x40; // the name descriptor's length (8 header bytes, 2 of loop length, its tag)
    repetitions.assign(16, withCrc(nit));
    break;
  case Damage::PacketsLost: {
    // A table of five packets, its third lost each time: four repetitions.
    std::vector<NitEntry> many(40, NitEntry{7, 1, t.delivery});
    many.push_back({t.transportStreamId, t.originalNetworkId, t.delivery});
    const Bytes big = nitSection(0x40, t.networkId, t.networkName, many);
    cc = 0;
    for (int i = 0; i < 4; ++i) {
      Bytes p = packets(0x10, {big}, cc);
      p.erase(p.begin() + 2 * 188, p.begin() + 3 * 188);
      out[0x10].insert(out[0x10].end(), p.begin(), p.end());
    }
    return out;
  }
  }
  cc = 0;
  out[0x10] = packets(0x10, repetitions, cc);
  return out;
}

// The three filters' streams of a transponder whose network table comes in
// two versions that disagree: the NIT actual of network 1 names 19.2E for
// this transport stream, the one of network 318 names 13.0E, taking turns.
inline std::map<uint16_t, Bytes> disagreeingStreams() {
  const Transponder astra;
  std::map<uint16_t, Bytes> out = filterStreams(astra, 16);
  uint8_t cc = 0;
  std::vector<Bytes> turns;
  for (int i = 0; i < 8; ++i) {
    turns.push_back(astra.nit());
    turns.push_back(at13East().nit());
  }
  out[0x10] = packets(0x10, turns, cc);
  return out;
}

} // namespace korvane::test::ts_streams
