#include "ts/section_assembler.h"

#include "ts/crc32_mpeg2.h"

#include <algorithm>

namespace korvane::ts {
namespace {

constexpr uint8_t kStuffing = 0xFF;
constexpr size_t kSectionHeader = 3;                                      // table_id and the 12-bit section_length
constexpr size_t kMostSectionLength = kMostSectionBytes - kSectionHeader; // 1021
// A section with section_syntax_indicator set holds at least its extension,
// version, section numbers (5 bytes) and its CRC (4).
constexpr size_t kLeastLongSectionLength = 9;

std::string hexByte(uint8_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0x0F];
}

} // namespace

void SectionAssembler::reset() {
  section_.clear();
  underWay_ = false;
  lastContinuity_ = -1;
}

void SectionAssembler::drop(std::string why) {
  lastError_ = std::move(why);
  section_.clear();
  underWay_ = false;
}

size_t SectionAssembler::expectedLength() const {
  if (section_.size() < kSectionHeader)
    return 0;
  return kSectionHeader + (static_cast<size_t>(section_[1] & 0x0F) << 8 | section_[2]);
}

bool SectionAssembler::finishSection(const Sink &sink) {
  underWay_ = false;
  const bool longForm = (section_[1] & 0x80) != 0; // section_syntax_indicator
  if (!longForm)
    return false; // no CRC to check; none of the tables read here has this form
  if (section_.size() - kSectionHeader < kLeastLongSectionLength) {
    ++counts_.malformed;
    lastError_ = "a section of " + std::to_string(section_.size()) + " bytes, too short for its header and CRC";
    return false;
  }
  if (crc32Mpeg2(section_) != 0) {
    ++counts_.crcErrors;
    lastError_ = "a section of table " + hexByte(section_[0]) + " failed its CRC";
    return false;
  }
  ++counts_.sections;
  sink(section_);
  return true;
}

std::span<const uint8_t> SectionAssembler::continueSection(std::span<const uint8_t> bytes, const Sink &sink) {
  while (section_.size() < kSectionHeader && !bytes.empty()) {
    section_.push_back(bytes[0]);
    bytes = bytes.subspan(1);
  }
  const size_t expected = expectedLength();
  if (expected == 0)
    return bytes;
  if (expected - kSectionHeader > kMostSectionLength) {
    ++counts_.tooLong;
    drop("a section_length of " + std::to_string(expected - kSectionHeader) + ", more than 1021");
    return {}; // where the next section starts cannot be known
  }
  const size_t take = std::min(expected - section_.size(), bytes.size());
  section_.insert(section_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
  bytes = bytes.subspan(take);
  if (section_.size() == expected)
    finishSection(sink);
  return bytes;
}

void SectionAssembler::startSections(std::span<const uint8_t> bytes, const Sink &sink, bool filtered) {
  while (!bytes.empty() && bytes[0] != kStuffing) {
    if (filtered && accepts_ && !accepts_(bytes[0]))
      return;
    section_.clear();
    underWay_ = true;
    bytes = continueSection(bytes, sink);
    if (underWay_)
      return; // goes on in the next packet
  }
}

void SectionAssembler::addPacket(const TsPacket &packet, const Sink &sink) {
  if (packet.transportError) {
    ++counts_.errorPackets;
    drop("a packet flagged as damaged by the demodulator");
    return;
  }
  if (!packet.hasPayload)
    return; // the counter only counts packets with payload
  if (lastContinuity_ >= 0 && !packet.discontinuity) {
    if (packet.continuity == lastContinuity_)
      return; // a packet sent twice: the copy is dropped
    if (packet.continuity != ((lastContinuity_ + 1) & 0x0F)) {
      ++counts_.gaps;
      drop("a packet was lost (continuity " + std::to_string(lastContinuity_) + " then " +
           std::to_string(packet.continuity) + ")");
    }
  }
  lastContinuity_ = packet.continuity;
  const std::span<const uint8_t> payload = packet.payload;
  if (payload.empty())
    return;
  if (!packet.unitStart) {
    if (underWay_)
      continueSection(payload, sink); // what follows a section's end is stuffing
    return;
  }
  const size_t pointer = payload[0];
  if (1 + pointer > payload.size()) {
    ++counts_.malformed;
    drop("a pointer_field of " + std::to_string(pointer) + " points past the packet");
    return;
  }
  if (underWay_) {
    continueSection(payload.subspan(1, pointer), sink);
    if (underWay_) {
      ++counts_.malformed;
      drop("a section ended before its section_length said");
    }
  }
  startSections(payload.subspan(1 + pointer), sink, false);
}

void SectionAssembler::addPayload(std::span<const uint8_t> payload, const Sink &sink) {
  if (payload.empty())
    return;
  const size_t pointer = payload[0];
  if (underWay_) {
    // A unit-start packet whose pointer is exactly what the section under
    // way lacks: its end, then new sections.
    const size_t expected = expectedLength();
    if (expected != 0 && pointer == expected - section_.size() && 1 + pointer <= payload.size()) {
      const size_t had = section_.size();
      section_.insert(section_.end(), payload.begin() + 1, payload.begin() + 1 + static_cast<std::ptrdiff_t>(pointer));
      if (crc32Mpeg2(section_) == 0) {
        continueSection({}, sink); // whole: handed on
        startSections(payload.subspan(1 + pointer), sink, true);
        return;
      }
      section_.resize(had);
    }
    const uint64_t goodBefore = counts_.sections;
    continueSection(payload, sink);
    if (underWay_ || counts_.sections != goodBefore)
      return;
    // The section under way was not what it seemed: the payload may start
    // new sections instead.
  }
  if (1 + pointer < payload.size())
    startSections(payload.subspan(1 + pointer), sink, true);
}

} // namespace korvane::ts
