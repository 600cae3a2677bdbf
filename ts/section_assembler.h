#pragma once
// Table sections of one PID gathered from its packets (ISO/IEC 13818-1,
// 2.4.4): a packet with the unit-start flag begins with a pointer_field that
// says where the first new section starts; a section runs over as many
// packets as its section_length needs; sections may follow each other in a
// packet, and 0xFF bytes fill the rest. Only whole sections whose CRC-32
// holds are handed on; a jump in the continuity counter (a lost packet)
// drops the section under way, and the next repetition of the table serves.

#include "ts/ts_packet.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korvane::ts {

// The longest section the tables read here may be: 1024 bytes in all, a
// section_length of at most 1021 (ETSI EN 300 468, 5.1.1; ISO/IEC 13818-1
// for the program association table).
constexpr size_t kMostSectionBytes = 1024;

struct SectionCounts {
  uint64_t sections = 0;     // whole sections with a good CRC handed on
  uint64_t crcErrors = 0;    // whole sections dropped for their CRC
  uint64_t gaps = 0;         // continuity jumps (a packet lost)
  uint64_t tooLong = 0;      // a section_length over 1021, section dropped
  uint64_t malformed = 0;    // a pointer or an end that cannot be, section dropped
  uint64_t errorPackets = 0; // packets flagged by the demodulator, dropped
};

class SectionAssembler {
public:
  // `section` is one whole section, its CRC checked, valid during the call.
  using Sink = std::function<void(std::span<const uint8_t> section)>;
  // Whether a section may start with this table_id on this PID; used where
  // no unit-start flag says where sections start.
  using TableFilter = std::function<bool(uint8_t tableId)>;

  explicit SectionAssembler(TableFilter accepts = {}) : accepts_(std::move(accepts)) {}

  // One packet of this assembler's PID.
  void addPacket(const TsPacket &packet, const Sink &sink);
  // One packet's payload without its header, as some cards hand it over:
  // neither the unit-start flag nor the continuity counter is known. A
  // payload is taken as the next piece of the section under way, or, where
  // its first byte is a pointer that fits, as the start of new sections;
  // the CRC decides between the two.
  void addPayload(std::span<const uint8_t> payload, const Sink &sink);
  // Forgets the section under way and the counter.
  void reset();

  const SectionCounts &counts() const { return counts_; }
  // The reason the last section was dropped; empty when none was.
  const std::string &lastError() const { return lastError_; }

private:
  // Starts sections at `bytes` (after a pointer): each that ends within it
  // is handed on, one that does not stays under way. `filtered`: a section
  // must start with a table_id the filter accepts.
  void startSections(std::span<const uint8_t> bytes, const Sink &sink, bool filtered);
  // Adds bytes to the section under way; the bytes it did not need.
  std::span<const uint8_t> continueSection(std::span<const uint8_t> bytes, const Sink &sink);
  // The section under way is whole: checked and handed on; true when good.
  bool finishSection(const Sink &sink);
  // The length the section under way will have, once 3 bytes are known;
  // 0 when not yet known.
  size_t expectedLength() const;
  void drop(std::string why);

  TableFilter accepts_;
  std::vector<uint8_t> section_;
  bool underWay_ = false;
  int lastContinuity_ = -1;
  SectionCounts counts_;
  std::string lastError_;
};

} // namespace korvane::ts
