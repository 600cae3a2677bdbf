// The two library card plug-ins, Tornel1 ("SkyStar-1", booted from firmware)
// and Tornel3 ("SkyStar-3", reset), each loaded with its stand-in card
// library: the calls they make on open and close, the channel records they
// tune with, and their filter slots.

#include "card_test_support.h"

#include <chrono>

namespace fs = std::filesystem;
using namespace korvane;
using namespace korvane::test;

namespace {

struct LibraryCard {
  const char *plugin;
  const char *library; // file in Device
  const char *settings;
  const char *name;
  int filters;
};

const LibraryCard kFullFeatured{"Tornel1", "libttdvbacc.so", "ttdvbacc.cfg", "SkyStar-1", 8};
const LibraryCard kBudget{"Tornel3", "libttlcdacc.so", "ttlcdacc.cfg", "SkyStar-3", 15};

void PrintTo(const LibraryCard &card, std::ostream *out) { *out << card.plugin; }

std::string cardName(const ::testing::TestParamInfo<LibraryCard> &info) { return info.param.plugin; }

class LibraryCardBase : public CardPluginFixture {
protected:
  void loadCard(const LibraryCard &card, const std::string &cardSettings = "") {
    if (!cardSettings.empty())
      settings(card.settings, cardSettings);
    load(card.plugin, {{&log_, card.library}});
  }
  // The boot folder the plug-in should name for `variant`.
  std::string bootFolder(const std::string &variant) const {
    return fs::canonical(program_.path()).string() + "/Device/Boot/" + variant + "/";
  }

  StandinLog log_;
};

// The tests both cards pass alike.
class LibraryCardTest : public LibraryCardBase, public ::testing::WithParamInterface<LibraryCard> {
protected:
  void loadCard() { LibraryCardBase::loadCard(GetParam()); }
  void loadCard(const LibraryCard &card, const std::string &cardSettings) {
    LibraryCardBase::loadCard(card, cardSettings);
  }
  void openCard(const std::string &cardSettings = "") {
    LibraryCardBase::loadCard(GetParam(), cardSettings);
    ASSERT_EQ(plugin_.DVBOpen(0), 1);
    log_.clear();
  }
};

// What DVBOpen does before it opens the card: the library once, then the
// board, the frontend and one library filter per slot.
std::vector<std::string> objectSetUp(int filters) {
  std::vector<std::string> calls = {"InitDvbApiDll()", "CDVBBoardControl()", "CDVBFrontend()"};
  calls.insert(calls.end(), static_cast<size_t>(filters), "CDVBTSFilter()");
  return calls;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

using FullFeaturedCard = LibraryCardBase;
using BudgetCard = LibraryCardBase;

TEST_F(FullFeaturedCard, OpensBootingFirmwareFromFolder24) {
  loadCard(kFullFeatured);
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
  EXPECT_EQ(log_.calls(), joined(objectSetUp(8), {"OpenDevice(0,null,0)", "BootARM(" + bootFolder("24") + ")",
                                                  "GetBEVersion()", "Init()", "GetType()", "EnableDataDMA(1)"}));
}

TEST_F(FullFeaturedCard, Variant0xF021BootsAgainFromFolder21) {
  loadCard(kFullFeatured, "variant = 0xF021\n");
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
  EXPECT_EQ(log_.callsFrom("OpenDevice(0,null,0)"),
            (std::vector<std::string>{"OpenDevice(0,null,0)", "BootARM(" + bootFolder("24") + ")", "GetBEVersion()",
                                      "BootARM(" + bootFolder("21") + ")", "Init()", "GetType()", "EnableDataDMA(1)"}));
}

TEST_F(FullFeaturedCard, BootFolderBelowALongCurrentDirectoryIsWhole) {
  // A program folder far longer than 200 characters.
  TempFolder base;
  fs::path deep = base.path();
  for (int i = 0; i < 6; ++i)
    deep /= std::string(50, static_cast<char>('a' + i));
  fs::create_directories(deep);
  fs::copy(program_.path(), deep, fs::copy_options::recursive);
  ASSERT_TRUE(log_.open(deep / "Device" / kFullFeatured.library)) << log_.error();
  ASSERT_TRUE(loadDevicePlugin(plugin_, deep.string(), kFullFeatured.plugin));
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
  const std::string expected = "BootARM(" + fs::canonical(deep).string() + "/Device/Boot/24/)";
  EXPECT_GT(expected.size(), 300u);
  EXPECT_EQ(log_.callsFrom(expected).size(), 5u) << "boot, version, init, type, data transfer";
  plugin_.DVBClose();
  log_.close();
}

TEST_F(BudgetCard, OpensWithAResetAnd100MillisecondsPause) {
  loadCard(kBudget);
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
  EXPECT_EQ(log_.calls(), joined(objectSetUp(15),
                                 {"OpenDevice(0,null,0)", "ResetInit()", "Init()", "GetType()", "EnableDataDMA(1)"}));
  EXPECT_GE(log_.timeOf("Init()") - log_.timeOf("ResetInit()"), 100);
}

// After a failed opening the plug-in knows no frontend type: the info says
// none, and a tuning does not reach the closed card.
void expectNoFrontend(DevicePlugin &plugin, StandinLog &log) {
  TDeviceInfo info{};
  plugin.DVBGetInfo(&info);
  EXPECT_EQ(info.FrontendType, 0);
  log.clear();
  EXPECT_EQ(plugin.DVBSetTuner(tuning(11766000, 27500000, 10600000, -1, 18)), 0);
  EXPECT_EQ(log.calls(), std::vector<std::string>{}) << "tuned a card that is not open";
}

// Each point at which opening fails: DVBOpen returns 0, and a card that was
// opened is closed again with its data transfer stopped.
struct OpenFailure {
  const LibraryCard *card;
  const char *settings;
  const char *removedFolder; // below Device, or null
  int32_t device;
  std::vector<std::string> lastCalls; // "BootARM(*" stands for a boot from any folder
};

void PrintTo(const OpenFailure &c, std::ostream *out) {
  *out << c.card->plugin << " device " << c.device << " [" << c.settings << "]"
       << (c.removedFolder ? std::string(" without ") + c.removedFolder : "");
}

class OpenFailures : public LibraryCardBase, public ::testing::WithParamInterface<OpenFailure> {
protected:
  void expectNoFrontend() { ::expectNoFrontend(plugin_, log_); }
};

bool callMatches(const std::string &call, const std::string &pattern) {
  if (!pattern.empty() && pattern.back() == '*')
    return call.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return call == pattern;
}

TEST_P(OpenFailures, ReturnZeroAndLeaveTheCardClosed) {
  const OpenFailure &c = GetParam();
  if (c.removedFolder != nullptr)
    fs::remove_all(program_.device() / c.removedFolder);
  loadCard(*c.card, c.settings);
  EXPECT_EQ(plugin_.DVBOpen(c.device), 0);
  const auto calls = log_.calls();
  ASSERT_GE(calls.size(), c.lastCalls.size());
  const size_t first = calls.size() - c.lastCalls.size();
  for (size_t i = 0; i < c.lastCalls.size(); ++i)
    EXPECT_TRUE(callMatches(calls[first + i], c.lastCalls[i])) << calls[first + i] << " for " << c.lastCalls[i];
  expectNoFrontend();
}

const std::vector<std::string> kClosedAgain = {"EnableDataDMA(0)", "CloseDevice()"};

INSTANTIATE_TEST_SUITE_P(
    Cards, OpenFailures,
    ::testing::Values(
        OpenFailure{&kFullFeatured, "cards = 0\n", nullptr, 0, {"CDVBTSFilter()", "OpenDevice(0,null,0)"}},
        OpenFailure{&kFullFeatured, "cards = 1\n", nullptr, 1, {"CDVBTSFilter()", "OpenDevice(1,null,0)"}},
        OpenFailure{&kFullFeatured, "fail = BootARM\n", nullptr, 0,
                    joined({"OpenDevice(0,null,0)", "BootARM(*"}, kClosedAgain)},
        OpenFailure{&kFullFeatured, "", "Boot/24", 0, joined({"OpenDevice(0,null,0)", "BootARM(*"}, kClosedAgain)},
        OpenFailure{&kFullFeatured, "fail = GetBEVersion\n", nullptr, 0, joined({"GetBEVersion()"}, kClosedAgain)},
        OpenFailure{&kFullFeatured, "variant = 0xF021\n", "Boot/21", 0,
                    joined({"GetBEVersion()", "BootARM(*"}, kClosedAgain)},
        OpenFailure{&kFullFeatured, "fail = Init\n", nullptr, 0, joined({"Init()"}, kClosedAgain)},
        OpenFailure{&kFullFeatured, "fail = EnableDataDMA(1)\n", nullptr, 0,
                    joined({"GetType()", "EnableDataDMA(1)"}, kClosedAgain)},
        OpenFailure{&kBudget, "cards = 0\n", nullptr, 0, {"CDVBTSFilter()", "OpenDevice(0,null,0)"}},
        OpenFailure{&kBudget, "fail = Init\n", nullptr, 0, joined({"ResetInit()", "Init()"}, kClosedAgain)},
        OpenFailure{&kBudget, "fail = EnableDataDMA(1)\n", nullptr, 0,
                    joined({"GetType()", "EnableDataDMA(1)"}, kClosedAgain)}));

TEST_P(LibraryCardTest, FailedReopeningForgetsTheEarlierFrontend) {
  openCard();
  plugin_.DVBClose();
  settings(GetParam().settings, "cards = 0\n");
  EXPECT_EQ(plugin_.DVBOpen(0), 0);
  expectNoFrontend(plugin_, log_);
}

TEST_F(BudgetCard, RefusedResetDoesNotStopTheOpening) {
  loadCard(kBudget, "fail = ResetInit\n");
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
}

TEST_P(LibraryCardTest, CloseDropsEveryFilterParksTheTunerAndClosesTheCard) {
  openCard();
  plugin_.DVBClose();
  std::vector<std::string> expected;
  for (int i = 0; i < GetParam().filters; ++i)
    expected.insert(expected.end(), {"ResetFilter(-1)", "~CDVBTSFilter()"});
  expected.insert(expected.end(),
                  {"SetChannel(11000000,2,27500000,9750000,0,0,0;0)", "EnableDataDMA(0)", "CloseDevice()"});
  EXPECT_EQ(log_.calls(), expected);
}

TEST_P(LibraryCardTest, CloseParksOnlyASatelliteTuner) {
  openCard("frontend = 2\n");
  plugin_.DVBClose();
  const auto calls = log_.calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"~CDVBTSFilter()", "EnableDataDMA(0)", "CloseDevice()"}));
}

// The channel record a tuning becomes, per frontend type.
struct ChannelCase {
  int frontend;
  TTunerParams params;
  const char *channel; // null: the card is not called
};

TTunerParams cableOrTerrestrial(uint32_t frequency, uint32_t symbolRate, uint8_t modulation, uint8_t bandwidth,
                                int32_t aux) {
  TTunerParams p = tuning(frequency, symbolRate, 0, 0, 0);
  p.Modulation = modulation;
  p.Bandwidth = bandwidth;
  p.Aux = aux;
  return p;
}

const ChannelCase kChannels[] = {
    // The program's own tuning: tone -1 reaches the card as 1, supply 0 as 0.
    {1, tuning(11766000, 27500000, 10600000, -1, 0), "SetChannel(11766000,2,27500000,10600000,1,0,0;0)"},
    {1, tuning(10971000, 29700000, 9750000, 0, 13), "SetChannel(10971000,2,29700000,9750000,0,13,0;0)"},
    {1, tuning(12188000, 27500000, 10600000, 5, 18, 3), "SetChannel(12188000,2,27500000,10600000,5,18,3;0)"},
    {2, cableOrTerrestrial(346000, 6900000, 3, 8, 0), "SetChannel(346000,2,6900000,3,8,0,0;0)"},
    {3, cableOrTerrestrial(506000, 0, 0, 8, -7), "SetChannel(506000,2,7,8,0,0,0;0)"},
    {0, tuning(11766000, 27500000, 10600000, -1, 18), nullptr},
    {4, tuning(11766000, 27500000, 10600000, -1, 18), nullptr},
};

TEST_P(LibraryCardTest, TuningFillsTheChannelRecordOfTheFrontendType) {
  for (const auto &c : kChannels) {
    SCOPED_TRACE("frontend " + std::to_string(c.frontend));
    openCard("frontend = " + std::to_string(c.frontend) + "\n");
    EXPECT_EQ(plugin_.DVBSetTuner(c.params), 0);
    const auto calls = log_.calls();
    if (c.channel == nullptr)
      EXPECT_TRUE(calls.empty());
    else
      EXPECT_EQ(calls, std::vector<std::string>{c.channel});
    plugin_.DVBClose();
    TearDown();
  }
}

TEST_P(LibraryCardTest, TuningReturnsTheCardsError) {
  openCard("fail = SetChannel\n");
  EXPECT_NE(plugin_.DVBSetTuner(tuning(11766000, 27500000, 10600000, -1, 18)), 0);
}

TEST_P(LibraryCardTest, DiSEqCGoesToTheCardUnchanged) {
  openCard();
  const uint8_t repeat[] = {0xE1, 0x10, 0x38, 0xF7};
  EXPECT_EQ(plugin_.DVBSendDiSEqC(repeat, 0x104, 255), 0) << "only the low byte of the length is read";
  const uint8_t none[] = {0xE0, 0x00, 0x00};
  EXPECT_EQ(plugin_.DVBSendDiSEqC(none, 3, 255), 0);
  EXPECT_EQ(log_.calls(),
            (std::vector<std::string>{"SendDiSEqCMsg(E1 10 38 F7;4;255)", "SendDiSEqCMsg(E0 00 00;3;255)"}));
  EXPECT_NE(plugin_.DVBSendDiSEqC(nullptr, 4, 255), 0) << "no message";
}

TEST_P(LibraryCardTest, ToneBurstIsAcceptedAndNotPassedOn) {
  openCard();
  const uint8_t burstB = KV_TONE_BURST_B;
  EXPECT_EQ(plugin_.DVBSendDiSEqC(&burstB, 1, 255), 0);
  EXPECT_EQ(plugin_.DVBSendDiSEqC(&burstB, 0x101, 255), 0) << "only the low byte of the length is read";
  EXPECT_TRUE(log_.calls().empty());
}

TEST_P(LibraryCardTest, FilterHandlesRunFromOneToTheFilterCount) {
  openCard();
  const int n = GetParam().filters;
  uint8_t a1 = 0, a2 = 0;
  auto callback = [](const uint8_t *, int32_t, int32_t) -> int32_t { return 0; };
  // Refused by the library (no replay file), yet each yields its handle.
  EXPECT_EQ(plugin_.DVBAddFilter(0x10012, callback, 0x103, &a1, &a2, 0x207), 1);
  EXPECT_EQ(log_.calls(),
            std::vector<std::string>{"SetFilter(3,18," + standinPointer(&a1) + "," + standinPointer(&a2) + ",7)"});
  for (int h = 2; h <= n; ++h)
    EXPECT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), h);
  EXPECT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), 0) << "all slots in use";
  EXPECT_EQ(plugin_.DVBDelFilter(0), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(n + 1), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(n), 1);
  EXPECT_EQ(plugin_.DVBDelFilter(n), 0) << "already deleted";
  EXPECT_EQ(plugin_.DVBDelFilter(2), 1);
  EXPECT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), 2) << "lowest free slot first";
  EXPECT_EQ(plugin_.DVBAddFilter(18, nullptr, 0, nullptr, nullptr, 0), 0) << "no callback";
}

TEST_P(LibraryCardTest, InfoBeforeOpenCountsCardsAndKnowsNoFrontendYet) {
  loadCard(GetParam(), "cards = 3\nfrontend = 3\n");
  TDeviceInfo info;
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  EXPECT_EQ(info.Signature, 16);
  EXPECT_EQ(std::string(info.Name), GetParam().name);
  EXPECT_EQ(info.DeviceCount, 3);
  EXPECT_EQ(info.FrontendType, 0);
  EXPECT_EQ(info.FilterCount, GetParam().filters);
  ASSERT_EQ(plugin_.DVBOpen(0), 1);
  plugin_.DVBGetInfo(&info);
  EXPECT_EQ(info.FrontendType, 3);
  int inits = 0;
  for (const auto &call : log_.calls())
    inits += call == "InitDvbApiDll()";
  EXPECT_EQ(inits, 1) << "the library is initialised once";
  plugin_.DVBGetInfo(nullptr);
}

TEST_P(LibraryCardTest, CallsBeforeOpenOrAfterCloseDoNothingHarmful) {
  loadCard();
  auto callback = [](const uint8_t *, int32_t, int32_t) -> int32_t { return 0; };
  EXPECT_EQ(plugin_.DVBSetTuner(tuning(11766000, 27500000, 10600000, -1, 18)), 0) << "no frontend type yet";
  EXPECT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(1), 0);
  uint8_t level = 9, quality = 9;
  EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), 0);
  EXPECT_EQ(level + quality, 0);
  ASSERT_EQ(plugin_.DVBOpen(0), 1);
  plugin_.DVBClose();
  EXPECT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), 0) << "the filters went with the close";
  EXPECT_EQ(plugin_.DVBDelFilter(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, LibraryCardTest, ::testing::Values(kFullFeatured, kBudget), cardName);

} // namespace
