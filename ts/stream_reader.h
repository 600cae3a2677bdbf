#pragma once
// The reader of the tables that identify a satellite, fed with what the
// device's filters deliver: whole transport-stream packets in deliveries of
// any size and alignment, or, from a card that hands over one packet's
// payload at a time, those payloads. Each source (one filter) is read on its
// own, so that two filters never mix their packets; the sections of the PAT,
// NIT and SDT PIDs go to one SatelliteIdentifier.

#include "ts/satellite_identifier.h"
#include "ts/section_assembler.h"
#include "ts/ts_packet.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

namespace korvane::ts {

// What the reader met on its way, for a person who wonders why nothing was
// identified.
struct ReaderCounts {
  uint64_t bytes = 0;
  uint64_t packets = 0;
  uint64_t skippedBytes = 0; // passed over to find packet boundaries
  uint64_t badPackets = 0;
  uint64_t errorPackets = 0; // flagged by the demodulator
  uint64_t sections = 0;     // good sections of the three PIDs
  uint64_t crcErrors = 0;
  uint64_t gaps = 0; // continuity jumps: packets lost
  uint64_t tooLong = 0;
  uint64_t malformed = 0;
  uint64_t unreadableSections = 0; // good CRC, but not a table that can be read
};

class StreamReader {
public:
  // Whole packets from `source`.
  void feedPackets(int source, std::span<const uint8_t> bytes);
  // The payload of one packet of `pid` from `source`, without its header.
  void feedPayload(int source, uint16_t pid, std::span<const uint8_t> payload);
  // Forgets everything read (a new tune).
  void reset();

  const Identification &result() const { return identifier_.result(); }
  uint64_t revision() const { return identifier_.revision(); }
  ReaderCounts counts() const;
  // The latest thing that was wrong, in words; empty when nothing was.
  const std::string &lastProblem() const { return lastProblem_; }
  // Every kind of damage met, with how often, in words: "tables damaged:
  // CRC failures on 12 sections; packets lost: 3 jumps of the continuity
  // counter". Empty when the stream came whole.
  std::string damage() const;

private:
  SectionAssembler &assembler(int source, uint16_t pid);
  void takeSection(uint16_t pid, std::span<const uint8_t> section);
  void noteProblems(const SectionAssembler &assembler, const SectionCounts &before);

  std::map<int, PacketSplitter> splitters_;
  std::map<std::pair<int, uint16_t>, SectionAssembler> assemblers_;
  SatelliteIdentifier identifier_;
  uint64_t bytes_ = 0;
  std::string lastProblem_;
  // The last reason of the kinds that have more than one.
  std::string lastMalformed_;
  std::string lastBadPacket_;
};

} // namespace korvane::ts
