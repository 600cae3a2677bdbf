#include "ts/stream_reader.h"

namespace korvane::ts {
namespace {

bool readPid(uint16_t pid) { return pid == kPatPid || pid == kNitPid || pid == kSdtPid; }

} // namespace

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
  const uint64_t unreadable = identifier_.unreadableSections();
  identifier_.addSection(pid, section);
  if (identifier_.unreadableSections() != unreadable)
    lastProblem_ = identifier_.lastError();
}

void StreamReader::noteProblems(const SectionAssembler &a, const SectionCounts &before) {
  const SectionCounts &now = a.counts();
  if (now.crcErrors != before.crcErrors || now.gaps != before.gaps || now.malformed != before.malformed ||
      now.errorPackets != before.errorPackets)
    lastProblem_ = a.lastError();
}

void StreamReader::feedPackets(int source, std::span<const uint8_t> bytes) {
  bytes_ += bytes.size();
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
  if (splitter.counts().badPackets != bad)
    lastProblem_ = splitter.lastError();
}

void StreamReader::feedPayload(int source, uint16_t pid, std::span<const uint8_t> payload) {
  bytes_ += payload.size();
  if (!readPid(pid))
    return;
  SectionAssembler &a = assembler(source, pid);
  const SectionCounts before = a.counts();
  a.addPayload(payload, [&](std::span<const uint8_t> section) { takeSection(pid, section); });
  noteProblems(a, before);
}

void StreamReader::reset() {
  splitters_.clear();
  assemblers_.clear();
  identifier_.reset();
  bytes_ = 0;
  lastProblem_.clear();
}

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
    c.malformed += a.counts().malformed;
  }
  c.unreadableSections = identifier_.unreadableSections();
  return c;
}

} // namespace korvane::ts
