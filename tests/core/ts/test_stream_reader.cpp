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

// NIT actual tables that name different satellites for this stream give no
// position but the disagreement, with the positions in the order the tables
// came, whichever comes first; the original network id's registered
// position is not taken then. Tables that agree, or a new version that
// replaces the old, are no disagreement.
TEST(StreamReader, NetworkTablesThatDisagreeGiveNoPositionButTheirPositions) {
  const Transponder astra;
  Transponder sameNumbers = at13East();
  sameNumbers.networkId = astra.networkId; // the same network, version and section numbers
  Transponder near = astra;                // another network's table, 0.1 degree off
  near.networkId = 2;
  near.delivery.positionTenthsEast = 193;
  const Bytes v1At13 = nitSection(0x40, 1, "ASTRA", {{1019, 1, at13East().delivery}}, {1, 0, 0});
  const struct {
    const char *name;
    std::vector<Bytes> nits;
    std::vector<int> disagreeing;
    std::optional<int> position;
  } cases[] = {
      {"two networks", {astra.nit(), at13East().nit()}, {192, 130}, std::nullopt},
      {"two networks, the other first", {at13East().nit(), astra.nit(), at13East().nit()}, {130, 192}, std::nullopt},
      {"other contents under the same numbers", {astra.nit(), sameNumbers.nit()}, {192, 130}, std::nullopt},
      {"versions taking turns", {astra.nit(), v1At13, astra.nit()}, {130, 192}, std::nullopt},
      {"a new version", {astra.nit(), v1At13, v1At13}, {}, 130},
      {"tables that agree", {astra.nit(), near.nit()}, {}, 192},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    StreamReader reader;
    uint8_t cc = 0;
    reader.feedPackets(0, packets(0x00, {astra.pat()}, cc));
    cc = 0;
    reader.feedPackets(2, packets(0x11, {astra.sdt()}, cc));
    cc = 0;
    for (const Bytes &nit : c.nits)
      reader.feedPackets(1, packets(0x10, {nit}, cc));
    const Identification &r = reader.result();
    EXPECT_EQ(r.disagreeingPositions, c.disagreeing);
    EXPECT_EQ(r.positionTenthsEast, c.position);
    EXPECT_EQ(r.source, c.position ? PositionSource::Nit : PositionSource::None);
    EXPECT_EQ(r.delivery.has_value(), c.position.has_value());
  }
}

// The tables are complete once both are whole and the NIT has come round
// again: a second table on its PID would have shown by then.
TEST(StreamReader, CompleteOnlyOnceTheNitHasComeRound) {
  const Transponder t;
  uint8_t cc = 0;
  StreamReader reader;
  reader.feedPackets(0, packets(0x00, {t.pat()}, cc));
  cc = 0;
  reader.feedPackets(2, packets(0x11, {t.sdt()}, cc));
  cc = 0;
  reader.feedPackets(1, packets(0x10, {t.nit()}, cc));
  EXPECT_TRUE(reader.result().nitComplete && reader.result().sdtComplete);
  EXPECT_EQ(reader.result().positionTenthsEast, 192) << "known at once";
  EXPECT_FALSE(reader.result().complete());
  reader.feedPackets(1, packets(0x10, {t.nit()}, cc));
  EXPECT_TRUE(reader.result().complete());
}

// Each kind of damage the reader meets is named with how often, so that a
// run without a position can say why; a whole stream has none.
TEST(StreamReader, NamesTheDamageItMetWithHowOften) {
  const Transponder t;
  const auto stream = [](const std::vector<Bytes> &sections) {
    uint8_t cc = 0;
    return packets(0x10, sections, cc);
  };
  Bytes badCrc = t.nit();
  badCrc[20] ^= 0x10;
  Bytes tooLong = t.nit();
  tooLong[1] |= 0x0F;
  tooLong[2] = 0xFF;
  Bytes overrun = t.nit();
  overrun[11] = 0x40; // the network name's descriptor length
  overrun = withCrc(overrun);
  // A table of five packets whose third is lost.
  std::vector<NitEntry> many(40, NitEntry{7, 1, t.delivery});
  const Bytes big = nitSection(0x40, 1, "ASTRA", many);
  uint8_t cc = 0;
  Bytes crcThenLost = packets(0x10, {badCrc}, cc);
  Bytes lost = packets(0x10, {big}, cc);
  lost.erase(lost.begin() + 2 * 188, lost.begin() + 3 * 188);
  crcThenLost.insert(crcThenLost.end(), lost.begin(), lost.end());
  Bytes flagged = stream({t.nit()});
  flagged[1] |= 0x80; // transport_error_indicator
  Bytes pointer = stream({t.nit()});
  pointer[4] = 200;
  Bytes adaptation = stream({t.nit()});
  adaptation[3] |= 0x20;
  adaptation[4] = 200;

  const struct {
    const char *name;
    Bytes stream;
    const char *damage;
  } cases[] = {
      {"whole", stream({t.nit(), t.nit()}), ""},
      {"CRC", stream({badCrc, t.nit(), badCrc}), "tables damaged: CRC failures on 2 sections"},
      {"section_length", stream({tooLong}), "tables damaged: 1 section with a section_length over 1021"},
      {"descriptor loop", stream({overrun, overrun}),
       "tables damaged: 2 unreadable sections (network descriptors: a descriptor (tag 64) of 64 bytes runs past its "
       "loop)"},
      {"pointer", pointer, "tables damaged: 1 malformed section (a pointer_field of 200 points past the packet)"},
      {"flagged", flagged, "packets damaged: 1 flagged by the demodulator"},
      {"adaptation field", adaptation,
       "packets damaged: 1 unreadable (an adaptation field of 200 bytes runs past the packet)"},
      {"CRC and a lost packet", crcThenLost,
       "tables damaged: CRC failures on 1 section; packets lost: 1 jump of the continuity counter"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    StreamReader reader;
    reader.feedPackets(1, c.stream);
    EXPECT_EQ(reader.damage(), c.damage);
  }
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
