#include "ts/ts_packet.h"

#include <algorithm>

namespace korvane::ts {

PacketParse parseTsPacket(std::span<const uint8_t> bytes) {
  PacketParse out;
  if (bytes.size() < kPacketSize) {
    out.error = "a packet of " + std::to_string(bytes.size()) + " bytes, not 188";
    return out;
  }
  if (bytes[0] != kSyncByte) {
    out.error = "no sync byte at the start of the packet";
    return out;
  }
  TsPacket &p = out.packet;
  p.transportError = (bytes[1] & 0x80) != 0;
  p.unitStart = (bytes[1] & 0x40) != 0;
  p.pid = static_cast<uint16_t>(((bytes[1] & 0x1F) << 8) | bytes[2]);
  const uint8_t control = (bytes[3] >> 4) & 0x3; // adaptation_field_control
  p.continuity = bytes[3] & 0x0F;
  p.hasPayload = (control & 0x1) != 0;
  size_t start = kHeaderSize;
  if (control & 0x2) {
    const size_t length = bytes[4];
    // With a payload the field may take up to 182 bytes, without one it
    // fills the packet (183).
    if (kHeaderSize + 1 + length > kPacketSize) {
      out.error = "an adaptation field of " + std::to_string(length) + " bytes runs past the packet";
      return out;
    }
    if (length > 0)
      p.discontinuity = (bytes[5] & 0x80) != 0;
    start = kHeaderSize + 1 + length;
  }
  if (control == 0) // reserved: no payload to use
    p.hasPayload = false;
  if (p.hasPayload)
    p.payload = bytes.subspan(start, kPacketSize - start);
  out.ok = true;
  return out;
}

void PacketSplitter::reset() {
  pending_.clear();
  inStep_ = false;
}

void PacketSplitter::feed(std::span<const uint8_t> bytes, const Sink &sink) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  const std::span<const uint8_t> all(pending_);
  size_t pos = 0;
  while (all.size() - pos >= kPacketSize) {
    if (all[pos] != kSyncByte) {
      inStep_ = false;
      ++pos;
      ++counts_.skippedBytes;
      continue;
    }
    if (!inStep_) {
      // A boundary counts where the next packet's sync byte follows, or
      // where the bytes end with this packet (a delivery of whole packets).
      if (all.size() - pos < 2 * kPacketSize && all.size() - pos != kPacketSize)
        break; // the next sync byte decides, when more bytes come
      if (all.size() - pos > kPacketSize && all[pos + kPacketSize] != kSyncByte) {
        ++pos;
        ++counts_.skippedBytes;
        continue;
      }
      inStep_ = true;
    }
    const PacketParse parsed = parseTsPacket(all.subspan(pos, kPacketSize));
    pos += kPacketSize;
    if (!parsed.ok) {
      ++counts_.badPackets;
      lastError_ = parsed.error;
      continue;
    }
    ++counts_.packets;
    sink(parsed.packet);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
}

} // namespace korvane::ts
