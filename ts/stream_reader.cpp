/*
 * Splits the bytes delivered by each source into packets, keeps one section assembler per source
 * and PID for the three table PIDs, and hands every good section to the one SatelliteIdentifier.
 * Counts and the latest reasons of all parts are gathered here for display. A problem is noticed
 * by comparing a part's counters before and after each call, so a reason is taken only when a
 * counter moved during that call. Bytes of every PID are counted, but only PAT, NIT and SDT
 * payloads ever reach an assembler.
 */
#include "ts/stream_reader.h"

#include <vector>

namespace korvane::ts {
namespace {

// Any other PID is passed over before an assembler is made, so it never shows in the section
// counts.
bool readPid(uint16_t pid) { return pid == kPatPid || pid == kNitPid || pid == kSdtPid; }

// "1 section", "12 sections".
std::string counted(uint64_t n, const std::string &noun) {
  // The noun gets an s for every count but one.
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// "what: a, b": the parts that are there; empty when none is.
std::string listed(const std::string &what, const std::vector<std::string> &parts) {
  std::string out;
  // The label and its colon go before the first part only; each later part follows a comma.
  for (const std::string &part : parts)
    out += (out.empty() ? what + ": " : ", ") + part;
  return out;
}

} // namespace

// Made on first use with a filter that lets addPayload start a section only on a table_id
// tableBelongsToPid accepts for this PID; the source in the key keeps two filters on one PID from
// sharing a section under way.
SectionAssembler &StreamReader::assembler(int source, uint16_t pid) {
  auto it = assemblers_.find({source, pid});
  if (it == assemblers_.end())
    it = assemblers_
             .emplace(std::make_pair(source, pid),
                      SectionAssembler([pid](uint8_t table) { return tableBelongsToPid(pid, table); }))
             .first;
  return it->second;
}

void StreamReader::takeSection(uint16_t pid, std::span<const uint8_t> section) {
  // The identifier's count of unreadable sections, compared after the call, shows whether this
  // section was refused, and only then is its reason taken.
  const uint64_t unreadable = identifier_.unreadableSections();
  identifier_.addSection(pid, section);
  if (identifier_.unreadableSections() != unreadable)
    lastProblem_ = identifier_.lastError();
}

void StreamReader::noteProblems(const SectionAssembler &a, const SectionCounts &before) {
  const SectionCounts &now = a.counts();
  // Kept apart because lastProblem_ is overwritten by later problems of any kind, while damage()
  // quotes the reason of the last malformed section.
  if (now.malformed != before.malformed)
    lastMalformed_ = a.lastError();
  // Each of these counters moves only together with a new lastError() in the assembler, so any
  // change means its reason belongs to this packet.
  if (now.crcErrors != before.crcErrors || now.gaps != before.gaps || now.tooLong != before.tooLong ||
      now.malformed != before.malformed || now.errorPackets != before.errorPackets)
    lastProblem_ = a.lastError();
}

void StreamReader::feedPackets(int source, std::span<const uint8_t> bytes) {
  // Counted as delivered, before the splitter keeps or skips any of it.
  bytes_ += bytes.size();
  // operator[] makes the splitter of a new source; its leftover bytes wait for that source's next
  // delivery.
  PacketSplitter &splitter = splitters_[source];
  const uint64_t bad = splitter.counts().badPackets;
  splitter.feed(bytes, [&](const TsPacket &packet) {
    if (!readPid(packet.pid))
      return;
    SectionAssembler &a = assembler(source, packet.pid);
    const SectionCounts before = a.counts();
    a.addPacket(packet, [&](std::span<const uint8_t> section) { takeSection(packet.pid, section); });
    noteProblems(a, before);
  });
  // The reason is taken only when a packet was refused during this delivery; skipped bytes alone
  // set no problem.
  if (splitter.counts().badPackets != bad) {
    lastProblem_ = splitter.lastError();
    lastBadPacket_ = splitter.lastError();
  }
}

void StreamReader::feedPayload(int source, uint16_t pid, std::span<const uint8_t> payload) {
  // Counted before the PID check, so payloads of unread PIDs still add to bytes.
  bytes_ += payload.size();
  if (!readPid(pid))
    return;
  SectionAssembler &a = assembler(source, pid);
  const SectionCounts before = a.counts();
  a.addPayload(payload, [&](std::span<const uint8_t> section) { takeSection(pid, section); });
  noteProblems(a, before);
}

// Dropping the maps forgets every source's leftover bytes, sections under way and continuity
// counters, and their counts with them.
void StreamReader::reset() {
  splitters_.clear();
  assemblers_.clear();
  identifier_.reset();
  bytes_ = 0;
  lastProblem_.clear();
  lastMalformed_.clear();
  lastBadPacket_.clear();
}

// Summed afresh on each call from the splitters and assemblers now present, so after reset() every
// count starts again from zero.
ReaderCounts StreamReader::counts() const {
  ReaderCounts c;
  c.bytes = bytes_;
  for (const auto &[source, splitter] : splitters_) {
    c.packets += splitter.counts().packets;
    c.skippedBytes += splitter.counts().skippedBytes;
    c.badPackets += splitter.counts().badPackets;
  }
  for (const auto &[key, a] : assemblers_) {
    c.sections += a.counts().sections;
    c.crcErrors += a.counts().crcErrors;
    c.gaps += a.counts().gaps;
    c.tooLong += a.counts().tooLong;
    c.malformed += a.counts().malformed;
    c.errorPackets += a.counts().errorPackets;
  }
  c.unreadableSections = identifier_.unreadableSections();
  return c;
}

// Up to three groups, each empty and left out when none of its counts is above zero; 2 CRC
// failures and 1 gap give "tables damaged: CRC failures on 2 sections; packets lost: 1 jump of the
// continuity counter".
std::string StreamReader::damage() const {
  const ReaderCounts c = counts();
  std::vector<std::string> tables;
  if (c.crcErrors > 0)
    tables.push_back("CRC failures on " + counted(c.crcErrors, "section"));
  if (c.tooLong > 0)
    tables.push_back(counted(c.tooLong, "section") + " with a section_length over 1021");
  if (c.malformed > 0)
    tables.push_back(counted(c.malformed, "malformed section") + " (" + lastMalformed_ + ")");
  if (c.unreadableSections > 0)
    tables.push_back(counted(c.unreadableSections, "unreadable section") + " (" + identifier_.lastError() + ")");
  std::vector<std::string> lost;
  if (c.gaps > 0)
    lost.push_back(counted(c.gaps, "jump") + " of the continuity counter");
  std::vector<std::string> damaged;
  if (c.errorPackets > 0)
    damaged.push_back(std::to_string(c.errorPackets) + " flagged by the demodulator");
  if (c.badPackets > 0)
    damaged.push_back(std::to_string(c.badPackets) + " unreadable (" + lastBadPacket_ + ")");
  // The non-empty groups are joined with "; " and nothing before the first.
  std::string out;
  for (const std::string &part :
       {listed("tables damaged", tables), listed("packets lost", lost), listed("packets damaged", damaged)})
    if (!part.empty())
      out += (out.empty() ? "" : "; ") + part;
  return out;
}

} // namespace korvane::ts
