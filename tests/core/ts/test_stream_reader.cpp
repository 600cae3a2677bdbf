// The table reader over streams written by tests/support/ts_streams.h: the
// packets cut from deliveries of any size and alignment, sections gathered
// over packets, the CRC, lost packets, and the identification drawn from the
// tables.

#include "ts/stream_reader.h"
#include "ts_streams.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvane::ts;
using namespace korvane::test::ts_streams;

namespace {

// Feeds each PID's stream in pieces of `piece` bytes, one filter per PID.
void feed(StreamReader &reader, const std::map<uint16_t, Bytes> &streams, size_t piece) {
  for (const auto &[pid, bytes] : streams)
    for (size_t at = 0; at < bytes.size(); at += piece)
      reader.feedPackets(pid, std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

void expectAstra(const Identification &r) {
  ASSERT_TRUE(r.positionTenthsEast);
  EXPECT_EQ(*r.positionTenthsEast, 192);
  EXPECT_EQ(r.source, PositionSource::Nit);
  EXPECT_EQ(r.networkName, "ASTRA");
  EXPECT_EQ(r.networkId, 1);
  EXPECT_EQ(r.originalNetworkId, 1);
  EXPECT_EQ(r.transportStreamId, 1019);
  ASSERT_TRUE(r.delivery);
  EXPECT_EQ(r.delivery->frequency10kHz, 1172750u);
  EXPECT_EQ(r.delivery->polarization, 'H');
  EXPECT_EQ(r.providers,
            (std::vector<std::string>{"Nordfunk", "Alpenvision", "Kanal Sieben", "Radio Ostsee", "Talwerk"}));
  EXPECT_TRUE(r.complete());
  EXPECT_FALSE(r.entriesDisagree);
}

// Deliveries of every size and alignment give the same result: single
// bytes, a packet's worth and one byte more, the simulated device's 4096-byte
// blocks, all at once.
TEST(StreamReader, AnyDeliverySizeReadsTheSameTables) {
  const auto streams = filterStreams(Transponder{});
  for (const size_t piece : {size_t(1), size_t(187), size_t(188), size_t(189), size_t(4096), size_t(1) << 20}) {
    SCOPED_TRACE(piece);
    StreamReader reader;
    feed(reader, streams, piece);
    expectAstra(reader.result());
    EXPECT_EQ(reader.counts().skippedBytes, 0u);
    EXPECT_EQ(reader.counts().crcErrors + reader.counts().gaps + reader.counts().malformed, 0u);
  }
}

TEST(StreamReader, FindsThePacketsInADeliveryNotAlignedToThem) {
  Transponder t;
  uint8_t cc = 0;
  const Bytes nit = packets(0x10, {t.nit(), t.nit()}, cc);
  // 100 bytes of something else before the packets, with a 0x47 among them
  // that is not followed by another 188 bytes later, and a packet cut short.
  Bytes junk(100, 0x00);
  junk[10] = 0x47;
  const Bytes stream = join({junk, Bytes(nit.begin(), nit.begin() + 50), nit});
  StreamReader reader;
  for (size_t at = 0; at < stream.size(); at += 61)
    reader.feedPackets(0, std::span(stream).subspan(at, std::min<size_t>(61, stream.size() - at)));
  ASSERT_TRUE(reader.result().positionTenthsEast);
  EXPECT_EQ(*reader.result().positionTenthsEast, 192) << "no tsid yet: the entries' common position";
  EXPECT_EQ(reader.counts().skippedBytes, 150u) << "the junk and the cut packet";
  EXPECT_TRUE(reader.result().nitComplete);
}

// A NIT of two sections, each spread over several packets; the second
// section's packets come after the first's.
TEST(StreamReader, GathersATableOfSeveralSectionsOverManyPackets) {
  Transponder t;
  std::vector<NitEntry> first, second;
  for (uint16_t id = 1; id <= 40; ++id)
    first.push_back({id, 1, SatelliteDelivery{1070000u + id * 100, 192, 'V', 0, false, 1, 220000, 5}});
  for (uint16_t id = 2001; id <= 2030; ++id)
    second.push_back({id, 1, SatelliteDelivery{1170000u + id, 192, 'H', 0, true, 2, 275000, 3}});
  second.push_back({t.transportStreamId, 1, t.delivery});
  const Bytes s0 = nitSection(0x40, 1, "ASTRA", first, {0, 0, 1});
  const Bytes s1 = nitSection(0x40, 1, std::nullopt, second, {0, 1, 1});
  ASSERT_GT(s0.size(), 2 * 184u) << "the section needs three packets or more";
  uint8_t cc = 0;
  StreamReader reader;
  reader.feedPackets(0, packets(0, {t.pat()}, cc));
  cc = 0;
  const Bytes firstHalf = packets(0x10, {s0}, cc);
  reader.feedPackets(1, firstHalf);
  EXPECT_TRUE(reader.result().nitSeen);
  EXPECT_FALSE(reader.result().nitComplete) << "section 1 of 0..1 still missing";
  EXPECT_FALSE(reader.result().delivery) << "this stream's entry is in the missing section";
  reader.feedPackets(1, packets(0x10, {s1}, cc));
  EXPECT_TRUE(reader.result().nitComplete);
  ASSERT_TRUE(reader.result().delivery);
  EXPECT_EQ(*reader.result().delivery, t.delivery);
  EXPECT_EQ(reader.result().networkName, "ASTRA");
}

// Sections back to back: a packet ends one section and starts the next,
// its pointer_field saying where; adaptation fields narrow the payload.
TEST(StreamReader, ReadsSectionsBackToBackAndAfterAdaptationFields) {
  Transponder t;
  for (const PacketOptions options : {PacketOptions{true, -1}, PacketOptions{true, 7}, PacketOptions{false, 0}}) {
    uint8_t cc = 0;
    StreamReader reader;
    reader.feedPackets(0, packets(0x00, {t.pat(), t.pat()}, cc, options));
    cc = 0;
    reader.feedPackets(1, packets(0x10, {t.nit(), t.nit(), t.nit()}, cc, options));
    cc = 0;
    reader.feedPackets(2, packets(0x11, {t.sdt(), t.sdt()}, cc, options));
    expectAstra(reader.result());
    EXPECT_EQ(reader.counts().sections, 7u);
  }
}

TEST(StreamReader, ASectionWithAWrongCrcIsIgnoredAndTheNextRepetitionServes) {
  Transponder t;
  Bytes bad = t.nit();
  bad[20] ^= 0x10; // inside the network name
  uint8_t cc = 0;
  StreamReader reader;
  reader.feedPackets(0, packets(0x10, {bad}, cc));
  EXPECT_FALSE(reader.result().nitSeen);
  EXPECT_EQ(reader.counts().crcErrors, 1u);
  EXPECT_NE(reader.lastProblem().find("failed its CRC"), std::string::npos) << reader.lastProblem();
  reader.feedPackets(0, packets(0x10, {t.nit()}, cc));
  EXPECT_TRUE(reader.result().nitComplete);
  EXPECT_EQ(reader.result().networkName, "ASTRA");
}

TEST(StreamReader, AContinuityGapDropsTheSectionUnderWay) {
  Transponder t;
  std::vector<NitEntry> many(40, NitEntry{7, 1, t.delivery}); // five packets' worth
  const Bytes nit = nitSection(0x40, 1, "ASTRA", many);
  uint8_t cc = 0;
  Bytes stream = packets(0x10, {nit}, cc);
  ASSERT_GE(stream.size(), 3 * 188u);
  // The middle packet lost: its bytes are gone and the counter jumps by 2.
  stream.erase(stream.begin() + 188, stream.begin() + 2 * 188);
  StreamReader reader;
  reader.feedPackets(0, stream);
  EXPECT_EQ(reader.counts().gaps, 1u);
  EXPECT_FALSE(reader.result().nitSeen) << "what was left of the section was not taken";
  EXPECT_NE(reader.lastProblem().find("lost"), std::string::npos) << reader.lastProblem();
  reader.feedPackets(0, packets(0x10, {nit}, cc));
  EXPECT_TRUE(reader.result().nitComplete) << "the next repetition";
  EXPECT_EQ(reader.counts().gaps, 1u);
}

// The NIT of other networks (table 0x41) names their positions, never this
// stream's; it may come first or alone.
TEST(StreamReader, NitOtherNeverSetsThePosition) {
  Transponder t;
  const Bytes other =
      nitSection(0x41, 318, "Eutelsat",
                 {{t.transportStreamId, 318, SatelliteDelivery{1099200, 130, 'V', 0, false, 1, 275000, 3}}});
  uint8_t cc = 0;
  StreamReader reader;
  reader.feedPackets(0, packets(0x10, {other}, cc));
  EXPECT_FALSE(reader.result().positionTenthsEast) << "the other network's entry for the same id";
  EXPECT_FALSE(reader.result().nitSeen);
  reader.feedPackets(0, packets(0x10, {t.nit(), other}, cc));
  ASSERT_TRUE(reader.result().positionTenthsEast);
  EXPECT_EQ(*reader.result().positionTenthsEast, 192);
  EXPECT_EQ(reader.result().networkName, "ASTRA");
}

// Without a NIT, a registered original_network_id gives a probable
// position: 1 is registered for 19.2E; 0x2FFF is not registered.
TEST(StreamReader, WithoutANitTheOriginalNetworkIdGivesAProbablePosition) {
  Transponder t;
  uint8_t cc = 0;
  StreamReader reader;
  reader.feedPackets(0, packets(0x11, {t.sdt()}, cc));
  ASSERT_TRUE(reader.result().positionTenthsEast);
  EXPECT_EQ(*reader.result().positionTenthsEast, 192);
  EXPECT_EQ(reader.result().source, PositionSource::OriginalNetworkId);

  StreamReader unknown;
  cc = 0;
  unknown.feedPackets(0, packets(0x11, {sdtSection(0x42, 5, 0x2FFF, t.services)}, cc));
  EXPECT_FALSE(unknown.result().positionTenthsEast);
  EXPECT_EQ(unknown.result().originalNetworkId, 0x2FFF);

  // A NIT without a satellite delivery descriptor leaves the fallback.
  StreamReader noDelivery;
  cc = 0;
  noDelivery.feedPackets(0, packets(0x10, {nitSection(0x40, 1, "ASTRA", {{1019, 1, std::nullopt}})}, cc));
  cc = 0;
  noDelivery.feedPackets(1, packets(0x11, {t.sdt()}, cc));
  EXPECT_EQ(noDelivery.result().source, PositionSource::OriginalNetworkId);
  EXPECT_EQ(noDelivery.result().networkName, "ASTRA");
}

// Entries naming different positions: this stream's own entry decides (once
// the PAT names the stream); before that, the position most entries name.
TEST(StreamReader, DisagreeingEntriesAreReportedWithThisStreamsPosition) {
  const SatelliteDelivery at13{1099200, 130, 'V', 0, false, 1, 275000, 3};
  const SatelliteDelivery at192{1172750, 192, 'H', 0, true, 2, 275000, 3};
  const Bytes nit = nitSection(0x40, 1, "MIXED", {{1, 1, at13}, {2, 1, at13}, {3, 1, at192}});
  uint8_t cc = 0;
  StreamReader reader;
  reader.feedPackets(1, packets(0x10, {nit}, cc));
  EXPECT_EQ(reader.result().positionTenthsEast, 130) << "no stream id yet: two entries against one";
  EXPECT_TRUE(reader.result().entriesDisagree);
  cc = 0;
  reader.feedPackets(0, packets(0x00, {patSection(3)}, cc));
  EXPECT_EQ(reader.result().positionTenthsEast, 192) << "the entry of stream 3";
  EXPECT_TRUE(reader.result().entriesDisagree);
  EXPECT_EQ(reader.result().delivery, at192);
}

TEST(StreamReader, ANewVersionReplacesTheTable) {
  Transponder t;
  Transponder moved = t;
  moved.delivery.positionTenthsEast = 235;
  moved.others.clear();
  moved.networkName = "MOVED";
  uint8_t cc = 0;
  StreamReader reader;
  reader.feedPackets(0, packets(0x00, {t.pat()}, cc));
  cc = 0;
  reader.feedPackets(1, packets(0x10, {t.nit()}, cc));
  EXPECT_EQ(reader.result().positionTenthsEast, 192);
  const Bytes v1 = nitSection(0x40, 1, moved.networkName, {{moved.transportStreamId, 1, moved.delivery}}, {1, 0, 0});
  const Bytes next = nitSection(0x40, 1, "NEXT", {{moved.transportStreamId, 1, t.delivery}}, {2, 0, 0, false});
  reader.feedPackets(1, packets(0x10, {v1, next}, cc));
  EXPECT_EQ(reader.result().positionTenthsEast, 235);
  EXPECT_EQ(reader.result().networkName, "MOVED") << "a version not yet current is passed over";
}

// A card that hands over one packet's payload at a time, without its header:
// the unit-start flag and the counter are unknown, and the CRC tells where
// sections start.
TEST(StreamReader, ReadsPacketPayloadsWithoutTheirHeaders) {
  Transponder t;
  std::vector<NitEntry> many(50, NitEntry{7, 1, t.delivery});
  many.push_back({t.transportStreamId, 1, t.delivery});
  const Bytes bigNit = nitSection(0x40, 1, "ASTRA", many);
  for (const bool backToBack : {false, true}) {
    SCOPED_TRACE(backToBack);
    StreamReader reader;
    const std::pair<uint16_t, std::vector<Bytes>> tables[] = {
        {0x00, {t.pat(), t.pat()}}, {0x10, {bigNit, bigNit, bigNit}}, {0x11, {t.sdt(), t.sdt()}}};
    for (const auto &[pid, sections] : tables) {
      uint8_t cc = 0;
      const Bytes stream = packets(pid, sections, cc, PacketOptions{backToBack, -1});
      // Start in the middle of the first section, as a filter added while
      // the table is under way does.
      for (size_t at = 188; at < stream.size(); at += 188)
        reader.feedPayload(pid, pid, std::span(stream).subspan(at + 4, 184));
    }
    const Identification &r = reader.result();
    ASSERT_TRUE(r.positionTenthsEast) << reader.lastProblem();
    EXPECT_EQ(*r.positionTenthsEast, 192);
    EXPECT_EQ(r.transportStreamId, 1019);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.providers.size(), 5u);
  }
}

} // namespace
