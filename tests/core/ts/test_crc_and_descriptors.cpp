// The CRC-32 of the sections and the satellite delivery descriptor, against
// values worked by hand from the published definitions.

#include "ts/crc32_mpeg2.h"
#include "ts/psi_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane::ts;

namespace {

std::span<const uint8_t> bytes(const std::string &s) { return {reinterpret_cast<const uint8_t *>(s.data()), s.size()}; }

TEST(Crc32Mpeg2, CheckValueAndSelfCheckOfASection) {
  // The catalogue check value of CRC-32/MPEG-2 (poly 04C11DB7, init
  // FFFFFFFF, not reflected, no final XOR) over the nine ASCII digits.
  EXPECT_EQ(crc32Mpeg2(bytes("123456789")), 0x0376E6E7u);
  EXPECT_EQ(crc32Mpeg2({}), 0xFFFFFFFFu) << "the preset register, untouched";
  // A section with its CRC appended leaves the register at 0.
  std::vector<uint8_t> section = {0x00, 0xB0, 0x0D, 0x04, 0x01, 0xC1, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x10};
  const uint32_t crc = crc32Mpeg2(section);
  for (int shift = 24; shift >= 0; shift -= 8)
    section.push_back(static_cast<uint8_t>(crc >> shift));
  EXPECT_EQ(crc32Mpeg2(section), 0u);
  section[4] ^= 0x01;
  EXPECT_NE(crc32Mpeg2(section), 0u) << "one bit changed";
}

struct DeliveryRow {
  const char *name;
  std::vector<uint8_t> data; // the descriptor's 11 bytes after tag and length
  uint32_t frequency10kHz;
  int positionTenthsEast;
  const char *position;
  char polarization;
  bool dvbS2;
  const char *modulation;
  uint32_t symbolRate100;
  const char *fec;
  const char *frequencyMhz;
  const char *symbolRateKs;
};

// Each row worked by hand from the descriptor's layout: 8 BCD digits of
// frequency in 10 kHz (decimal point after the 3rd: 011.72750 GHz), 4 of
// orbital position in 0.1 degree (019.2), then one byte west_east_flag(1)
// polarization(2) roll_off(2) modulation_system(1) modulation_type(2), then 7
// BCD digits of symbol rate in 100 sym/s (027.5000 Msym/s) and 4 bits of FEC.
class SatelliteDeliveryRows : public testing::TestWithParam<DeliveryRow> {};

TEST_P(SatelliteDeliveryRows, DecodesEveryField) {
  const DeliveryRow &row = GetParam();
  const auto parsed = parseSatelliteDelivery(row.data);
  ASSERT_TRUE(parsed) << parsed.error;
  const SatelliteDelivery &d = *parsed.value;
  EXPECT_EQ(d.frequency10kHz, row.frequency10kHz);
  EXPECT_EQ(d.positionTenthsEast, row.positionTenthsEast);
  EXPECT_EQ(positionText(d.positionTenthsEast), row.position);
  EXPECT_EQ(d.polarization, row.polarization);
  EXPECT_EQ(d.dvbS2, row.dvbS2);
  EXPECT_EQ(modulationText(d), row.modulation);
  EXPECT_EQ(d.symbolRate100, row.symbolRate100);
  EXPECT_EQ(fecText(d), row.fec);
  EXPECT_EQ(frequencyMhzText(d), row.frequencyMhz);
  EXPECT_EQ(symbolRateKsText(d), row.symbolRateKs);
}

INSTANTIATE_TEST_SUITE_P(EastWestAndTheAntimeridian, SatelliteDeliveryRows,
                         testing::Values(
                             // 1 00 00 1 10 = 0x86: east, horizontal, roll-off 0.35, DVB-S2, 8PSK;
                             // FEC 3 = 3/4.
                             DeliveryRow{"east_19_2",
                                         {0x01, 0x17, 0x27, 0x50, 0x01, 0x92, 0x86, 0x02, 0x75, 0x00, 0x03},
                                         1172750,
                                         192,
                                         "19.2E",
                                         'H',
                                         true,
                                         "8PSK",
                                         275000,
                                         "3/4",
                                         "11727.5",
                                         "27500"},
                             // 0 01 00 0 01 = 0x21: west, vertical, DVB-S, QPSK; FEC 5 = 7/8.
                             DeliveryRow{"west_0_8",
                                         {0x01, 0x12, 0x16, 0x00, 0x00, 0x08, 0x21, 0x02, 0x80, 0x00, 0x05},
                                         1121600,
                                         -8,
                                         "0.8W",
                                         'V',
                                         false,
                                         "QPSK",
                                         280000,
                                         "7/8",
                                         "11216",
                                         "28000"},
                             // 1 10 10 1 01 = 0xD5: east, circular left, roll-off 0.20, DVB-S2,
                             // QPSK; 022.0005 Msym/s; FEC 9 = 9/10.
                             DeliveryRow{"east_180",
                                         {0x00, 0x41, 0x60, 0x05, 0x18, 0x00, 0xD5, 0x02, 0x20, 0x00, 0x59},
                                         416005,
                                         1800,
                                         "180.0E",
                                         'L',
                                         true,
                                         "QPSK",
                                         220005,
                                         "9/10",
                                         "4160.05",
                                         "22000.5"},
                             // 180.0 degrees west is the same meridian: written east.
                             DeliveryRow{"west_180",
                                         {0x01, 0x20, 0x00, 0x00, 0x18, 0x00, 0x60, 0x00, 0x30, 0x00, 0x0F},
                                         1200000,
                                         1800,
                                         "180.0E",
                                         'R',
                                         false,
                                         "auto",
                                         30000,
                                         "none",
                                         "12000",
                                         "3000"}),
                         [](const testing::TestParamInfo<DeliveryRow> &row) { return std::string(row.param.name); });

TEST(SatelliteDelivery, RefusesWhatCannotBeAPosition) {
  const std::vector<uint8_t> good = {0x01, 0x17, 0x27, 0x50, 0x01, 0x92, 0x86, 0x02, 0x75, 0x00, 0x03};
  const struct {
    size_t at;
    uint8_t value;
    const char *words;
  } cases[] = {
      {0, 0x0A, "frequency"},        // a nibble of 10
      {5, 0x9A, "orbital position"}, // 019.A
      {4, 0x19, "beyond 180"},       // 190.2 degrees
      {8, 0xF5, "symbol rate"},      // 02F5...
  };
  for (const auto &c : cases) {
    std::vector<uint8_t> data = good;
    data[c.at] = c.value;
    const auto parsed = parseSatelliteDelivery(data);
    EXPECT_FALSE(parsed) << c.words;
    EXPECT_NE(parsed.error.find(c.words), std::string::npos) << parsed.error;
  }
  EXPECT_FALSE(parseSatelliteDelivery(std::span(good).first(10))) << "10 bytes, not 11";
}

TEST(PositionText, WritesTenthsWithTheHemisphere) {
  EXPECT_EQ(positionText(192), "19.2E");
  EXPECT_EQ(positionText(-8), "0.8W");
  EXPECT_EQ(positionText(0), "0.0E");
  EXPECT_EQ(positionText(-1799), "179.9W");
}

} // namespace
