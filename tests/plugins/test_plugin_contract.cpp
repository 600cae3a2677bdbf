// The contract's calls and results on every plug-in: the info record at any
// time after loading, every export's success and failure results, and the
// handle range with the (FilterCount + 1)-th filter refused.

#include "plugin_contract.h"

#include <cstring>
#include <set>

using namespace korvane;
using namespace korvane::test;

namespace {

int32_t KV_CALL ignore(const uint8_t *, int32_t, int32_t) { return 0; }

using ContractCalls = PluginContract;

TEST_P(ContractCalls, InfoMayBeAskedBeforeOpenWhileOpenAndAfterClose) {
  const ContractCase &c = GetParam();
  for (const char *stage : {"before DVBOpen", "while open", "after DVBClose"}) {
    SCOPED_TRACE(stage);
    if (std::string(stage) == "while open") {
      ASSERT_NO_FATAL_FAILURE(open());
    }
    if (std::string(stage) == "after DVBClose")
      close();
    TDeviceInfo info;
    std::memset(&info, 0xAA, sizeof info);
    plugin_.DVBGetInfo(&info);
    EXPECT_EQ(info.Signature, 16);
    const auto *name = static_cast<const char *>(std::memchr(info.Name, '\0', sizeof info.Name));
    ASSERT_NE(name, nullptr) << "the name has no terminator within its 256 bytes";
    EXPECT_EQ(std::string(info.Name), c.deviceName);
    for (const char *byte = name + 1; byte < info.Name + sizeof info.Name; ++byte)
      ASSERT_EQ(static_cast<uint8_t>(*byte), 0xAA) << "written after the terminator, at " << byte - info.Name;
    EXPECT_EQ(info.DeviceCount, 1);
    EXPECT_EQ(info.FilterCount, c.filterCount);
    if (std::string(stage) == "while open") {
      EXPECT_EQ(info.FrontendType, c.frontendType);
    } else {
      EXPECT_LE(info.FrontendType, 3);
    }
  }
}

TEST_P(ContractCalls, EveryExportAnswersWithItsSuccessOrFailureResult) {
  const ContractCase &c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open());

  // 11 727 MHz vertical at 27 500 ksym/s below a 9 750 MHz oscillator, as the
  // window sends a tune.
  TTunerParams tune{};
  tune.Frequency = 11727000;
  tune.Mode = 2;
  tune.SymbolRate = 27500000;
  tune.LOF = 9750000;
  tune.Voltage = 13;
  EXPECT_EQ(plugin_.DVBSetTuner(tune), 0) << "a satellite tune is accepted";

  const uint8_t none[] = {0xE0, 0x00, 0x00};
  EXPECT_EQ(plugin_.DVBSendDiSEqC(none, 3, 255), 0);
  uint8_t port[] = {0xE0, 0x10, 0x38, 0xF4}; // committed switch, port B, once then three repeats
  for (int send = 0; send < 4; ++send) {
    EXPECT_EQ(plugin_.DVBSendDiSEqC(port, 4, 255), 0) << "send " << send;
    port[0] = 0xE1;
  }

  uint8_t level = 0xEE, quality = 0xEE;
  const int32_t locked = plugin_.DVBGetTunerStatus(&level, &quality);
  EXPECT_EQ(locked != 0, c.reportsLock);
  EXPECT_NE(level, 0xEE) << "the level byte was not written";
  EXPECT_NE(quality, 0xEE) << "the quality byte was not written";

  EXPECT_EQ(add(kPidA, nullptr), 0) << "a filter without a callback";
  for (int32_t stranger : {0, -1, c.firstHandle - 1, c.firstHandle + c.filterCount})
    EXPECT_EQ(plugin_.DVBDelFilter(stranger), 0) << "handle " << stranger << " was never given out";
  const int32_t handle = add(kPidA, ignore);
  EXPECT_TRUE(inRange(handle)) << handle;
  EXPECT_NE(plugin_.DVBDelFilter(handle), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(handle), 0) << "deleted twice";
}

TEST_P(ContractCalls, HandlesFillTheRangeAndTheNextFilterIsRefused) {
  const ContractCase &c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open());
  std::set<int32_t> handles;
  for (int i = 0; i < c.filterCount; ++i) {
    const int32_t handle = add(i % 2 ? kPidB : kPidA, ignore);
    ASSERT_TRUE(inRange(handle)) << "filter " << i << " got handle " << handle;
    ASSERT_TRUE(handles.insert(handle).second) << "handle " << handle << " given twice";
  }
  EXPECT_EQ(add(kPidA, ignore), 0) << "filter " << c.filterCount + 1 << " has no slot";

  // One deleted: the next filter takes its slot, the only free one, and the
  // one after that is refused again.
  const int32_t middle = c.firstHandle + c.filterCount / 2;
  ASSERT_NE(plugin_.DVBDelFilter(middle), 0);
  EXPECT_EQ(add(kPidB, ignore), middle);
  EXPECT_EQ(add(kPidB, ignore), 0);
}

INSTANTIATE_TEST_SUITE_P(Plugins, ContractCalls, ::testing::ValuesIn(kContractCases), contractCaseName);

} // namespace
