// Opening, info, tuning and DiSEqC of the LinuxDVB plug-in against a fake
// frontend: what reaches the kernel, property by property.

#include "linuxdvb_fixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <utility>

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

// A frontend that does not open says why, through the optional export, in
// words that tell the user what to do.
TEST_F(LinuxDvbTest, AFailedOpenSaysWhy) {
  ASSERT_NE(plugin_.DVBGetOpenError, nullptr);
  const std::string frontend = "/dev/dvb/adapter0/frontend0";
  const std::vector<uint8_t> satellite = fake_.delsys;
  int held = -1; // the handle of another program tuning the card
  struct Case {
    const char *name;
    std::function<void()> setUp;
    std::string why;
  } cases[] = {
      {"no adapter", [&] { fake_.present = false; },
       "no /dev/dvb/adapter0: is the card plugged in and its driver loaded?"},
      // No /dev/dvb here to look the group up on: the usual one is named.
      {"no permission", [&] { fake_.frontendOpenError = EACCES; },
       "no permission to open " + frontend +
           ": the card's device files in /dev/dvb/adapter0 belong to the group video"},
      {"busy", [&] { held = fake_.access().Open(frontend.c_str(), O_RDWR | O_NONBLOCK); },
       frontend + " is busy: another program holds the card; close it (a TV or recording program) and try again"},
      {"terrestrial",
       [&] {
         fake_.delsys = {SYS_DVBT, SYS_DVBT2};
       },
       "adapter0 is not a satellite tuner: its frontend \"Fake DVB-S/S2 Frontend\" offers neither DVB-S nor DVB-S2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    EXPECT_EQ(plugin_.DVBOpen(0), 0);
    const std::string why = deviceOpenFailureReason(plugin_);
    EXPECT_EQ(why.substr(0, c.why.size()), c.why);
    // The permission case also says what to do: join the group, or log in
    // again where the user already has.
    if (fake_.frontendOpenError == EACCES) {
      EXPECT_NE(why.find("in again"), std::string::npos) << why;
    }
    fake_.present = true;
    fake_.frontendOpenError = 0;
    fake_.delsys = satellite;
    if (held >= 0)
      fake_.access().Close(std::exchange(held, -1));
  }
  // An open that succeeds leaves nothing to tell.
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
  char text[8] = "x";
  EXPECT_EQ(plugin_.DVBGetOpenError(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(LinuxDvbTest, OpensTheAdapterOfTheDeviceIndex) {
  fake_.adapterIndex = 2;
  EXPECT_EQ(plugin_.DVBOpen(0), 0);
  EXPECT_EQ(plugin_.DVBOpen(-1), 0);
  EXPECT_EQ(plugin_.DVBOpen(2), 1);
  EXPECT_EQ(fake_.opened, (Events{"/dev/dvb/adapter0/frontend0", "/dev/dvb/adapter2/frontend0"}));
}

TEST_F(LinuxDvbTest, InfoNamesTheFrontendBeforeAndAfterOpening) {
  fake_.adapterCount = 3;
  TDeviceInfo info;
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  EXPECT_EQ(info.Signature, 16);
  EXPECT_STREQ(info.Name, "Fake DVB-S/S2 Frontend");
  EXPECT_EQ(info.DeviceCount, 3);
  EXPECT_EQ(info.FrontendType, 0) << "learned by DVBOpen";
  EXPECT_EQ(info.FilterCount, 16);
  EXPECT_EQ(fake_.openHandles(), 0u) << "the handle asked for the name is closed again";
  EXPECT_TRUE(fake_.takeEvents().empty()) << "nothing set on the frontend";

  open();
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  EXPECT_STREQ(info.Name, "Fake DVB-S/S2 Frontend");
  EXPECT_EQ(info.FrontendType, 1);
  EXPECT_EQ(info.DeviceCount, 3);
  EXPECT_EQ(fake_.openHandles(), 1u);
  plugin_.DVBGetInfo(nullptr); // no crash
  plugin_.DVBClose();

  // Another program tuning the card holds the frontend read-write: the name
  // is read all the same, and opening fails with nothing left open.
  const int other = fake_.open("/dev/dvb/adapter0/frontend0", O_RDWR | O_NONBLOCK);
  ASSERT_GE(other, 0);
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  EXPECT_STREQ(info.Name, "Fake DVB-S/S2 Frontend");
  EXPECT_EQ(plugin_.DVBOpen(0), 0);
  EXPECT_EQ(fake_.openHandles(), 1u);
  fake_.close(other);

  fake_.present = false;
  plugin_.DVBGetInfo(&info);
  EXPECT_STREQ(info.Name, "") << "no adapter";
  EXPECT_EQ(info.FrontendType, 0);
}

TEST_F(LinuxDvbTest, InfoBeforeOpeningNamesTheAdapterLastOpened) {
  fake_.adapterIndex = 2;
  ASSERT_EQ(plugin_.DVBOpen(2), 1);
  plugin_.DVBClose();
  fake_.name = "Second Frontend";
  TDeviceInfo info{};
  plugin_.DVBGetInfo(&info);
  EXPECT_STREQ(info.Name, "Second Frontend");
  EXPECT_EQ(fake_.opened.back(), "/dev/dvb/adapter2/frontend0");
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

// The whole property set of a DVB-S2 tune of 11044 MHz V on the Ku-band low
// band, with 8PSK or QPSK.
std::string dvbs2Tune(const std::string &modulation) {
  return "props CLEAR DELSYS=DVBS2 FREQ=1294000 SR=27500000 FEC=AUTO MOD=" + modulation +
         " INV=AUTO ROLLOFF=AUTO PILOT=AUTO VOLTAGE=13V TONE=off TUNE";
}

constexpr uint32_t kLocked = FE_HAS_SIGNAL | FE_HAS_CARRIER | FE_HAS_VITERBI | FE_HAS_SYNC | FE_HAS_LOCK;
constexpr uint32_t kCarrier = FE_HAS_SIGNAL | FE_HAS_CARRIER;

TEST_F(LinuxDvbTest, SystemSwitchesOnlyAfterSignalWithoutLockWaitingLongerEachTime) {
  open();
  ASSERT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0);
  fake_.takeEvents();
  const std::string dvbs = dvbsTune("1294000", "27500000", "13V", "off");
  struct Step {
    int64_t atMs;
    uint32_t status;
    Events expected;
  } steps[] = {
      {61000, 0, {}},             // a minute without signal: the dish is elsewhere
      {61200, FE_HAS_SIGNAL, {}}, // signal: the wait begins
      {63699, kCarrier, {}},
      {63700, kCarrier, {dvbs2Tune("8PSK")}}, // 2.5 s of signal without lock
      {63900, kCarrier, {}},                  // the wait begins again
      {68899, FE_HAS_CARRIER, {}},
      {68900, kCarrier, {dvbs2Tune("QPSK")}}, // 5 s
      {69100, kCarrier, {}},
      {75000, 0, {}},        // the signal gone (the dish turned on) ...
      {75200, kCarrier, {}}, // ... and back: the wait begins anew
      {85199, kCarrier, {}},
      {85200, kCarrier, {dvbs}}, // 10 s
      {85400, kCarrier, {}},
      {95400, kCarrier, {dvbs2Tune("8PSK")}}, // 10 s: the longest wait
      {95600, kLocked, {}},
      {200000, kCarrier, {}}, // a tune that has locked keeps its system
      {300000, kCarrier, {}},
  };
  uint8_t level, quality;
  for (const Step &s : steps) {
    SCOPED_TRACE(s.atMs);
    fake_.nowMs = s.atMs;
    fake_.status = s.status;
    EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), s.status == kLocked ? 1 : 0);
    EXPECT_EQ(fake_.takeEvents(), s.expected);
  }
}

TEST_F(LinuxDvbTest, TheSystemThatLockedIsTriedFirstOnTheSameTransponder) {
  const TTunerParams first = params(11044000, 9750000, 0, 13);
  const TTunerParams other = params(11044000, 9750000, 0, 18); // the other polarisation
  open();
  ASSERT_EQ(plugin_.DVBSetTuner(first), 0);
  fake_.status = kCarrier;
  uint8_t level, quality;
  plugin_.DVBGetTunerStatus(&level, &quality);
  fake_.nowMs += 2500;                         // the first wait
  plugin_.DVBGetTunerStatus(&level, &quality); // moves to DVB-S2 8PSK
  fake_.status = kLocked;
  ASSERT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), 1);
  fake_.takeEvents();

  ASSERT_EQ(plugin_.DVBSetTuner(other), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{dvbsTune("1294000", "27500000", "18V", "off")}));
  ASSERT_EQ(plugin_.DVBSetTuner(first), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{dvbs2Tune("8PSK")}));
  plugin_.DVBClose();
  open();
  ASSERT_EQ(plugin_.DVBSetTuner(first), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{dvbs2Tune("8PSK")})) << "remembered while the plug-in is loaded";
}

TEST_F(LinuxDvbTest, CardWithoutDvbSOrRefusingItTunesDvbS2) {
  const std::string s2 = dvbs2Tune("8PSK");
  fake_.delsys = {SYS_DVBS2};
  open();
  EXPECT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{s2}));
  TSignalDetails details;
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

TEST_F(LinuxDvbTest, DiseqcPowersTheBusUnlessTheSupplyIsOnOrWantedOff) {
  const Events command = {"props TONE=off", "sleep 15", "diseqc e0 10 38 f0", "sleep 15"};
  const struct {
    const char *name;
    std::vector<TTunerParams> tunesBefore;
    Events powering;
  } cases[] = {
      {"nothing known yet: 13 V", {}, {"props VOLTAGE=13V"}},
      {"supply on and set by the tune", {params(11044000, 9750000, 0, 18)}, {}},
      {"supply wanted off", {params(11044000, 9750000, 0, 0)}, {}},
      {"on, then wanted off", {params(11044000, 9750000, 0, 13), params(11044000, 9750000, 0, 0)}, {}},
      // 850 MHz lies below the receiver's input: the tune never reaches the card
      {"wanted off, tune refused", {params(10600000, 9750000, 0, 0)}, {}},
      {"wanted on, tune refused", {params(10600000, 9750000, 0, 18)}, {"props VOLTAGE=18V"}},
  };
  const uint8_t message[] = {0xE0, 0x10, 0x38, 0xF0};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    open();
    for (const TTunerParams &p : c.tunesBefore)
      plugin_.DVBSetTuner(p);
    fake_.takeEvents();
    EXPECT_EQ(plugin_.DVBSendDiSEqC(message, 4, 255), 0);
    Events expected = c.powering;
    expected.insert(expected.end(), command.begin(), command.end());
    EXPECT_EQ(fake_.takeEvents(), expected);
    EXPECT_EQ(plugin_.DVBSendDiSEqC(message, 4, 255), 0);
    EXPECT_EQ(fake_.takeEvents(), command) << "the bus is powered once";
  }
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

// The tone burst travels as a one-byte message and goes to the kernel's own
// burst call, with the tone off and the pauses of a DiSEqC message.
TEST_F(LinuxDvbTest, ToneBurstGoesOutWithTheKernelsBurstCall) {
  open();
  ASSERT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, -1, 18)), 0);
  fake_.takeEvents();
  for (const auto &[byte, event] : {std::pair<uint8_t, const char *>{KV_TONE_BURST_A, "burst A"},
                                    std::pair<uint8_t, const char *>{KV_TONE_BURST_B, "burst B"}}) {
    SCOPED_TRACE(event);
    EXPECT_EQ(plugin_.DVBSendDiSEqC(&byte, 1, 255), 0);
    EXPECT_EQ(fake_.takeEvents(), (Events{"props TONE=off", "sleep 15", event, "sleep 15"}));
  }
  const uint8_t other = 0x02;
  EXPECT_NE(plugin_.DVBSendDiSEqC(&other, 1, 255), 0) << "no burst C";
  EXPECT_TRUE(fake_.takeEvents().empty());
}

// A single-cable command is heard only at 18 V: the supply goes up for it
// alone and back to 13 V, and the tune that follows asks for the user band
// (LOF 0: the frequency is the one on the cable) with 13 V and no tone.
TEST_F(LinuxDvbTest, SingleCableRaisesTheSupplyAroundItsCommandAndTunesTheUserBand) {
  const struct {
    const char *name;
    std::vector<uint8_t> command;
    const char *hex;
    uint32_t userBandKhz;
  } cases[] = {
      {"EN 50494", {0xE0, 0x10, 0x5A, 0x09, 0x64}, "e0 10 5a 09 64", 1212000},
      {"EN 50494 with PIN", {0xE0, 0x10, 0x5C, 0xE1, 0xA3, 0x2A}, "e0 10 5c e1 a3 2a", 2097000},
      {"EN 50607", {0x70, 0x05, 0xE8, 0x02}, "70 05 e8 02", 1210000},
      {"EN 50607 with PIN", {0x71, 0x5F, 0x17, 0x07, 0x07}, "71 5f 17 07 07", 1600000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    open();
    EXPECT_EQ(plugin_.DVBSendDiSEqC(c.command.data(), static_cast<TByteArg>(c.command.size()), 255), 0);
    EXPECT_EQ(plugin_.DVBSetTuner(params(c.userBandKhz, KV_SINGLE_CABLE_LOF, 0, 13)), 0);
    const std::string khz = std::to_string(c.userBandKhz);
    EXPECT_EQ(fake_.takeEvents(), (Events{"props TONE=off VOLTAGE=18V", "sleep 15", std::string("diseqc ") + c.hex,
                                          "sleep 15", "props VOLTAGE=13V", dvbsTune(khz, "27500000", "13V", "off")}));
    plugin_.DVBClose();
  }
  // The next command again: up and down once more, from the tune's 13 V.
  open();
  ASSERT_EQ(plugin_.DVBSetTuner(params(1212000, KV_SINGLE_CABLE_LOF, 0, 13)), 0);
  fake_.takeEvents();
  EXPECT_EQ(plugin_.DVBSendDiSEqC(cases[0].command.data(), 5, 255), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{"props TONE=off VOLTAGE=18V", "sleep 15", "diseqc e0 10 5a 09 64", "sleep 15",
                                        "props VOLTAGE=13V"}));
  // A supply the user switched off (the network powered from elsewhere) is
  // left off: the command goes out as it is.
  ASSERT_EQ(plugin_.DVBSetTuner(params(1212000, KV_SINGLE_CABLE_LOF, 0, 0)), 0);
  fake_.takeEvents();
  EXPECT_EQ(plugin_.DVBSendDiSEqC(cases[0].command.data(), 5, 255), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{"props TONE=off", "sleep 15", "diseqc e0 10 5a 09 64", "sleep 15"}));
  // A DiSEqC message that merely looks alike (another address) is no
  // single-cable command.
  const uint8_t positioner[] = {0xE0, 0x31, 0x5A, 0x00};
  ASSERT_EQ(plugin_.DVBSetTuner(params(11044000, 9750000, 0, 13)), 0);
  fake_.takeEvents();
  EXPECT_EQ(plugin_.DVBSendDiSEqC(positioner, 4, 255), 0);
  EXPECT_EQ(fake_.takeEvents(), (Events{"props TONE=off", "sleep 15", "diseqc e0 31 5a 00", "sleep 15"}));
}

} // namespace
