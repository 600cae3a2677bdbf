#pragma once
// Transport-stream packets (ISO/IEC 13818-1, 2.4.3): 188 bytes, a sync byte
// 0x47, a 13-bit PID, the unit-start flag, an optional adaptation field and a
// 4-bit continuity counter; and the splitter that cuts deliveries of any size
// and alignment into whole packets, finding the packet boundaries again when
// the bytes are not aligned to them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korvane::ts {

constexpr size_t kPacketSize = 188;
constexpr uint8_t kSyncByte = 0x47;
constexpr size_t kHeaderSize = 4;
constexpr size_t kMostPayload = kPacketSize - kHeaderSize; // 184

struct TsPacket {
  uint16_t pid = 0;
  bool transportError = false; // the demodulator could not correct the packet
  bool unitStart = false;      // payload_unit_start_indicator: a section starts in it
  uint8_t continuity = 0;      // 0 to 15, counts the packets with payload of a PID
  bool hasPayload = false;
  bool discontinuity = false; // the adaptation field says the counter may jump
  std::span<const uint8_t> payload;
};

struct PacketParse {
  bool ok = false;
  TsPacket packet;
  std::string error; // why the packet cannot be used, when not ok
};

// Reads the 188 bytes at `bytes` (which must hold at least that many). A
// packet whose first byte is not the sync byte, or whose adaptation field
// runs past its end, is refused with the reason.
PacketParse parseTsPacket(std::span<const uint8_t> bytes);

// What the splitter met besides whole packets.
struct SplitterCounts {
  uint64_t packets = 0;      // whole packets handed on
  uint64_t skippedBytes = 0; // bytes passed over to find a packet boundary
  uint64_t badPackets = 0;   // packets refused by parseTsPacket
};

class PacketSplitter {
public:
  using Sink = std::function<void(const TsPacket &)>;

  // Hands every whole packet in `bytes`, with what earlier deliveries left
  // over, to `sink`. Packets are taken where a sync byte stands; out of step
  // (at the start, or after a byte that should have been a sync byte) a
  // boundary counts only where two sync bytes stand 188 bytes apart, or
  // where a packet's sync byte stands 188 bytes before the end of what has
  // come (a delivery of whole packets), so that a 0x47 inside a payload is
  // not taken for one. At most 375 bytes are kept between deliveries.
  void feed(std::span<const uint8_t> bytes, const Sink &sink);
  // Forgets the bytes kept and the step (a new tune).
  void reset();

  const SplitterCounts &counts() const { return counts_; }
  // The reason for the last refused packet; empty when none was.
  const std::string &lastError() const { return lastError_; }

private:
  std::vector<uint8_t> pending_;
  bool inStep_ = false;
  SplitterCounts counts_;
  std::string lastError_;
};

} // namespace korvane::ts
