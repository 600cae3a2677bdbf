// Opening, info, tuning and DiSEqC of the LinuxDVB plug-in against a fake
// frontend: what reaches the kernel, property by property.

#include "linuxdvb_fixture.h"

#include <cstring>

using namespace korvane;
using namespace korvane::test;

namespace {

using Events = std::vector<std::string>;

TEST_F(LinuxDvbTest, OpensSatelliteFrontendsOnlyAndLeavesNothingOpenOtherwise) {
  struct Case {
    const char *name;
    bool present;
    std::vector<uint8_t> delsys;
    bool enumDelsys;
    fe_type_t type;
    int32_t expected;
  } cases[] = {
      {"DVB-S and DVB-S2", true, {SYS_DVBS, SYS_DVBS2}, true, FE_QPSK, 1},
      {"DVB-S2 only", true, {SYS_DVBS2}, true, FE_QPSK, 1},
      {"multi-standard with satellite", true, {SYS_DVBT, SYS_DVBC_ANNEX_A, SYS_DVBS}, true, FE_OFDM, 1},
      {"no adapter", false, {SYS_DVBS}, true, FE_QPSK, 0},
      {"terrestrial and cable", true, {SYS_DVBT, SYS_DVBT2, SYS_DVBC_ANNEX_A}, true, FE_OFDM, 0},
      {"old kernel, satellite type", true, {}, false, FE_QPSK, 1},
      {"old kernel, terrestrial type", true, {}, false, FE_OFDM, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fake_.present = c.present;
    fake_.delsys = c.delsys;
    fake_.enumDelsys = c.enumDelsys;
    fake_.type = c.type;
    EXPECT_EQ(plugin_.DVBOpen(0), c.expected);
    EXPECT_EQ(fake_.openHandles(), c.expected ? 1u : 0u);
    TDeviceInfo info{};
    plugin_.DVBGetInfo(&info);
    EXPECT_EQ(info.FrontendType, c.expected ? 1 : 0);
    plugin_.DVBClose();
    EXPECT_EQ(fake_.openHandles(), 0u);
  }
}

TEST_F(LinuxDvbTest, OpensTheAdapterOfTheDeviceIndex) {
  fake_.adapterIndex = 2;
  EXPECT_EQ(plugin_.DVBOpen(0), 0);
  EXPECT_EQ(plugin_.DVBOpen(-1), 0);
  EXPECT_EQ(plugin_.DVBOpen(2), 1);
  EXPECT_EQ(fake_.opened, (Events{"/dev/dvb/adapter0/frontend0", "/dev/dvb/adapter2/frontend0"}));
}

TEST_F(LinuxDvbTest, InfoNamesTheFrontendOnceOpen) {
  fake_.adapterCount = 3;
  TDeviceInfo info;
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  EXPECT_EQ(info.Signature, 16);
  EXPECT_STREQ(info.Name, "");
  EXPECT_EQ(info.DeviceCount, 3);
  EXPECT_EQ(info.FrontendType, 0);
  EXPECT_EQ(info.FilterCount, 16);

  open();
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  EXPECT_STREQ(info.Name, "Fake DVB-S/S2 Frontend");
  EXPECT_EQ(info.FrontendType, 1);
  EXPECT_EQ(info.DeviceCount, 3);
  plugin_.DVBGetInfo(nullptr); // no crash
}

TEST_F(LinuxDvbTest, CloseTurnsToneAndSupplyOffAndClosesTheFrontend) {
  open();
  plugin_.DVBClose();
  EXPECT_EQ(fake_.takeEvents(), (Events{"props TONE=off VOLTAGE=off"}));
  EXPECT_EQ(fake_.openHandles(), 0u);
  plugin_.DVBClose(); // a second close does nothing
  EXPECT_TRUE(fake_.takeEvents().empty());
}

// The whole property set of a DVB-S tune, for an intermediate frequency.
std::string dvbsTune(const std::string &ifKhz, const std::string &sr, const std::string &voltage,
                     const std::string &tone) {
  return "props CLEAR DELSYS=DVBS FREQ=" + ifKhz + " SR=" + sr +
         " FEC=AUTO MOD=QPSK INV=AUTO ROLLOFF=35 VOLTAGE=" + voltage + " TONE=" + tone + " TUNE";
}

TEST_F(LinuxDvbTest, TuneSendsTheIntermediateFrequencySupplyAndTone) {
  struct Case {
    const char *name;
    TTunerParams params;
    const char *ifKhz, *voltage, *tone;
  } cases[] = {
      // 11044 - 9750 = 1294 MHz; 11700 - 10600 = 1100 MHz; 5150 - 3800 = 1350 MHz
      {"Ku low band, vertical", params(11044000, 9750000, 0, 13), "1294000", "13V", "off"},
      {"Ku high band, horizontal", params(11700000, 10600000, -1, 18), "1100000", "18V", "on"},
      {"C band, oscillator above", params(3800000, 5150000, 0, 18), "1350000", "18V", "off"},
      {"supply off, tone as any non-zero", params(12000000, 10600000, 1, 0), "1400000", "off", "on"},
  };
  open();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plugin_.DVBSetTuner(c.params), 0);
    EXPECT_EQ(fake_.takeEvents(), (Events{dvbsTune(c.ifKhz, "27500000", c.voltage, c.tone)}));
  }
}

TEST_F(LinuxDvbTest, RefusesTunesTheReceiverCannotTake) {
  struct Case {
    const char *name;
    TTunerParams params;
    bool reachesKernel;
  } cases[] = {
      {"kernel refuses", params(11044000, 9750000, 0, 13), true},
      {"below the input range", params(10600000, 9750000, 0, 13), false}, // 850 MHz
      {"no oscillator", params(11000000, 0, 0, 13), false},               // 11000 MHz
      {"transponder on the oscillator", params(9750000, 9750000, 0, 13), false},
      {"no symbol rate", params(11044000, 9750000, 0, 13, 0), false},
      {"symbol rate above the card's", params(11044000, 9750000, 0, 13, 60000000), false},
      {"supply of 14 V", params(11044000, 9750000, 0, 14), false},
  };
  open();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fake_.refuseTunes = c.reachesKernel;
    EXPECT_NE(plugin_.DVBSetTuner(c.params), 0);
    EXPECT_EQ(fake_.takeEvents().size(), c.reachesKernel ? 3u : 0u) << "DVB-S, DVB-S2 8PSK, DVB-S2 QPSK tried";
  }
  plugin_.DVBClose();
  EXPECT_NE(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0) << "closed";
}

TEST_F(LinuxDvbTest, UnlockedTuneMovesToDvbS2AfterTheSettlingTime) {
  open();
  ASSERT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0);
  fake_.takeEvents();
  const std::string s2 = "props CLEAR DELSYS=DVBS2 FREQ=1294000 SR=27500000 FEC=AUTO MOD=";
  const std::string s2Tail = " INV=AUTO ROLLOFF=AUTO PILOT=AUTO VOLTAGE=13V TONE=off TUNE";
  struct Step {
    int64_t atMs;
    Events expected;
  } steps[] = {
      {1000 + 1199, {}},
      {1000 + 1200, {s2 + "8PSK" + s2Tail}},
      {1000 + 2399, {}},
      {1000 + 2400, {s2 + "QPSK" + s2Tail}},
      {1000 + 3600, {dvbsTune("1294000", "27500000", "13V", "off")}},
  };
  uint8_t level, quality;
  for (const Step &s : steps) {
    SCOPED_TRACE(s.atMs);
    fake_.nowMs = s.atMs;
    EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), 0);
    EXPECT_EQ(fake_.takeEvents(), s.expected);
  }
  fake_.status = FE_HAS_SIGNAL | FE_HAS_CARRIER | FE_HAS_VITERBI | FE_HAS_SYNC | FE_HAS_LOCK;
  fake_.nowMs += 10000;
  EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), 1);
  EXPECT_TRUE(fake_.takeEvents().empty()) << "a locked tune stays";
}

TEST_F(LinuxDvbTest, CardWithoutDvbSOrRefusingItTunesDvbS2) {
  const std::string s2 =
      "props CLEAR DELSYS=DVBS2 FREQ=1294000 SR=27500000 FEC=AUTO MOD=8PSK INV=AUTO ROLLOFF=AUTO PILOT=AUTO "
      "VOLTAGE=13V TONE=off TUNE";
  fake_.delsys = {SYS_DVBS2};
  open();
  EXPECT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{s2}));
  TLinuxDVBSignalDetails details;
  EXPECT_EQ(details_(&details), 1);
  EXPECT_EQ(details.DeliverySystem, static_cast<uint32_t>(SYS_DVBS2));

  plugin_.DVBClose();
  fake_.delsys = {SYS_DVBS, SYS_DVBS2};
  fake_.refusedSystems = {SYS_DVBS};
  open();
  EXPECT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{dvbsTune("1294000", "27500000", "13V", "off"), s2}));
}

TEST_F(LinuxDvbTest, DiseqcGoesOutUnchangedWithToneOffAndPauses) {
  const struct {
    const char *name;
    std::vector<uint8_t> bytes;
    const char *hex;
  } cases[] = {
      {"reset", {0xE0, 0x00, 0x00}, "e0 00 00"},
      {"port A, low band, vertical", {0xE0, 0x10, 0x38, 0xF0}, "e0 10 38 f0"},
      {"port B, high band", {0xE0, 0x10, 0x38, 0xF5}, "e0 10 38 f5"},
      {"port C, horizontal", {0xE0, 0x10, 0x38, 0xFA}, "e0 10 38 fa"},
      {"port D, repeated, all bits", {0xE1, 0x10, 0x38, 0xFF}, "e1 10 38 ff"},
      {"six bytes", {0xE0, 0x31, 0x6B, 0x01, 0x02, 0x03}, "e0 31 6b 01 02 03"},
  };
  open();
  ASSERT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0);
  fake_.takeEvents();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plugin_.DVBSendDiSEqC(c.bytes.data(), static_cast<TByteArg>(c.bytes.size()), 255), 0);
    EXPECT_EQ(fake_.takeEvents(), (Events{"props TONE=off", "sleep 15", std::string("diseqc ") + c.hex, "sleep 15"}));
  }
}

TEST_F(LinuxDvbTest, DiseqcBeforeTheFirstTunePowersTheSwitch) {
  open();
  const uint8_t message[] = {0xE0, 0x10, 0x38, 0xF0};
  EXPECT_EQ(plugin_.DVBSendDiSEqC(message, 4, 255), 0);
  EXPECT_EQ(fake_.takeEvents(),
            (Events{"props VOLTAGE=13V", "props TONE=off", "sleep 15", "diseqc e0 10 38 f0", "sleep 15"}));
  EXPECT_EQ(plugin_.DVBSendDiSEqC(message, 4, 255), 0);
  EXPECT_EQ(fake_.takeEvents().front(), "props TONE=off") << "supply switched on once";
}

TEST_F(LinuxDvbTest, DiseqcRefusesBadMessagesWithoutTouchingTheBus) {
  const uint8_t bytes[7] = {0xE0, 0x10, 0x38, 0xF0, 0, 0, 0};
  EXPECT_NE(plugin_.DVBSendDiSEqC(bytes, 4, 255), 0) << "not open";
  open();
  EXPECT_NE(plugin_.DVBSendDiSEqC(bytes, 2, 255), 0);
  EXPECT_NE(plugin_.DVBSendDiSEqC(bytes, 7, 255), 0);
  EXPECT_NE(plugin_.DVBSendDiSEqC(nullptr, 4, 255), 0);
  EXPECT_TRUE(fake_.takeEvents().empty());
  EXPECT_EQ(plugin_.DVBSendDiSEqC(bytes, 0x304, 255), 0) << "the length is the slot's low byte";
  EXPECT_EQ(fake_.takeEvents().at(3), "diseqc e0 10 38 f0");
}

} // namespace
