// The COM card plug-in Tornel2 ("SkyStar-2"): how it creates and releases the
// graph and the adapter, its filter slots, its DiSEqC subset, and the slot
// layout of the adapter's two interfaces.

#include "bounded_wait.h"
#include "card_adapter_api.h"
#include "com_card_fixture.h"

#include <atomic>

using namespace korvane;
using namespace korvane::test;

namespace {

using Calls = std::vector<std::string>;

const char kGraphCreation[] =
    "CoCreateInstance({E436EBB3-524F-11CE-9F53-0020AF0BA770},3,{56A868A9-0AD4-11CE-B03A-0020AF0BA770})";
const char kAdapterCreation[] =
    "CoCreateInstance({E82536A0-94DA-11D2-A463-00A0C95D308D},3,{56A86895-0AD4-11CE-B03A-0020AF0BA770})";

using ComCard = ComCardFixture;

TEST_F(ComCard, OpenCreatesTheGraphAndTheAdapterAndRegistersThePacketHandler) {
  loadComCard();
  EXPECT_EQ(plugin_.DVBOpen(5), 1) << "the card number is ignored";
  EXPECT_EQ(runtime_.calls(), (Calls{"CoInitialize()", kGraphCreation, kAdapterCreation, "AddFilter(filter,null)"}));
  EXPECT_EQ(adapter_.calls(), (Calls{"Create()", "CardAdapter()", "JoinFilterGraph(graph)", "QueryInterface(data)",
                                     "QueryInterface(tuner)", "Initialize()", "CheckLock()", "GetCapabilities(56)",
                                     "SetPacketHandler(handler)"}));
  adapter_.clear();
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
  EXPECT_TRUE(adapter_.calls().empty()) << "already open";
}

// Each failing step: the adapter's calls from the failing one on, as the
// release routine leaves them (the graph lets go of a filter it holds).
struct ComOpenFailure {
  const char *settings;
  Calls tail;
  bool infoFindsNoCard = true; // false where only the opening's own step failed
};

void PrintTo(const ComOpenFailure &c, std::ostream *out) { *out << "[" << c.settings << "]"; }

class ComOpenFailures : public ComCardFixture, public ::testing::WithParamInterface<ComOpenFailure> {};

TEST_P(ComOpenFailures, ReleaseEverythingAndReturnZero) {
  const ComOpenFailure &c = GetParam();
  loadComCard(c.settings);
  EXPECT_EQ(plugin_.DVBOpen(0), 0);
  EXPECT_EQ(adapter_.callsFrom(c.tail.front()), c.tail);
  EXPECT_EQ(runtime_.calls().back(), "CoUninitialize()");
  if (!c.infoFindsNoCard)
    return;
  TDeviceInfo info;
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  EXPECT_EQ(info.Signature, 16);
  EXPECT_EQ(info.Name[0], '\0');
  EXPECT_EQ(info.DeviceCount + info.FrontendType + info.FilterCount, 0);
}

Calls then(Calls first, const Calls &rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// The graph going away: it lets go of the adapter it hosts, the last
// reference.
const Calls kGraphGoes = {"JoinFilterGraph(null)", "Release(adapter)", "~CardAdapter()"};
// The release routine with every reference held: tuner, data, adapter, then
// the graph, whose going shows in the adapter's record.
const Calls kReleaseAll = then({"Release(tuner)", "Release(data)", "Release(adapter)"}, kGraphGoes);

INSTANTIATE_TEST_SUITE_P(
    EachStep, ComOpenFailures,
    ::testing::Values(
        ComOpenFailure{"cards = 0\n", {"Create()"}}, ComOpenFailure{"fail = create\n", {"Create()"}},
        // Only the references obtained are let go: the graph does not hold the adapter ...
        ComOpenFailure{"fail = JoinFilterGraph\n", {"JoinFilterGraph(graph)", "Release(adapter)", "~CardAdapter()"}},
        // ... no data interface ...
        ComOpenFailure{"fail = QueryData\n", then({"QueryInterface(data)", "Release(adapter)"}, kGraphGoes)},
        // ... no tuner interface.
        ComOpenFailure{"fail = QueryTuner\n",
                       then({"QueryInterface(tuner)", "Release(data)", "Release(adapter)"}, kGraphGoes)},
        ComOpenFailure{"fail = Initialize\n", then({"Initialize()"}, kReleaseAll)},
        ComOpenFailure{"fail = GetCapabilities\n", then({"GetCapabilities(56)"}, kReleaseAll)},
        ComOpenFailure{"fail = SetPacketHandler\n", then({"SetPacketHandler(handler)"}, kReleaseAll), false}));

TEST_F(ComCard, AdapterClassMissingFromTheClassTableFailsTheOpen) {
  writeFile(program_.device() / "com_classes.cfg", "{E436EBB3-524F-11CE-9F53-0020AF0BA770} = libkvcom.so\n");
  loadComCard();
  EXPECT_EQ(plugin_.DVBOpen(0), 0);
  EXPECT_EQ(runtime_.calls(), (Calls{"CoInitialize()", kGraphCreation, kAdapterCreation, "FilterGraph.Release(last)",
                                     "CoUninitialize()"}));
}

TEST_F(ComCard, LockTestAtOpenIsOnlyAsked) {
  loadComCard("fail = CheckLock\n");
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
}

TEST_F(ComCard, CloseStopsEverySlotSwitchesTheLnbOffAndReleases) {
  openComCard();
  auto callback = [](const uint8_t *, int32_t, int32_t) -> int32_t { return 0; };
  ASSERT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), 1);
  adapter_.clear();
  plugin_.DVBClose();
  Calls expected{"DeletePid(1,18)"};
  expected.insert(expected.end(), 38, "DeletePid(1,-1)");
  expected.insert(expected.end(), {"SetLnbSupply(10)", "SetTone(0)", "Apply()"});
  expected = then(expected, kReleaseAll);
  EXPECT_EQ(adapter_.calls(), expected);
  EXPECT_EQ(runtime_.calls(), (Calls{"FilterGraph.Release(last)", "CoUninitialize()"}));
}

TEST_F(ComCard, CloseLeavesTheLnbOfACableCardAlone) {
  openComCard("kind = 1\n");
  plugin_.DVBClose();
  const Calls calls = adapter_.calls();
  EXPECT_EQ(Calls(calls.begin() + 39, calls.end()), kReleaseAll);
}

std::atomic<int> gDelivered{0};

int32_t KV_CALL countDelivery(const uint8_t *, int32_t, int32_t) {
  ++gDelivered;
  return 0;
}

// Unloaded while open, the plug-in stops every slot and releases what it
// holds, so that no packet of the card (whose library outlives the plug-in
// here) reaches a plug-in that is gone; the LNB supply and tone stay as they
// are.
TEST_F(ComCard, UnloadWhileOpenStopsTheSlotsAndReleasesButLeavesTheLnb) {
  writeFile(program_.device() / "Filter_18.dat", std::string(4 * 188, '\x47'));
  openComCard("interval = 1\n");
  gDelivered = 0;
  ASSERT_EQ(plugin_.DVBAddFilter(18, countDelivery, 0, nullptr, nullptr, 0), 1);
  ASSERT_TRUE(waitUntil([] { return gDelivered.load() > 0; }, std::chrono::seconds(20)));
  adapter_.clear();
  unloadDevicePlugin(plugin_);
  Calls expected{"DeletePid(1,18)"};
  expected.insert(expected.end(), 38, "DeletePid(1,-1)");
  EXPECT_EQ(adapter_.calls(), then(expected, kReleaseAll));
  EXPECT_EQ(runtime_.calls(), (Calls{"FilterGraph.Release(last)", "CoUninitialize()"}));
}

TEST_F(ComCard, InfoCreatesTheObjectsAndALaterOpenCompletesTheOpening) {
  loadComCard("kind = 2\n");
  TDeviceInfo info;
  std::memset(&info, 0xAA, sizeof info);
  plugin_.DVBGetInfo(&info);
  EXPECT_EQ(info.Signature, 16);
  EXPECT_EQ(std::string(info.Name), "SkyStar-2");
  EXPECT_EQ(info.DeviceCount, 1);
  EXPECT_EQ(info.FrontendType, 3);
  EXPECT_EQ(info.FilterCount, 39);
  EXPECT_EQ(adapter_.calls().back(), "GetCapabilities(56)");
  adapter_.clear();
  EXPECT_EQ(plugin_.DVBOpen(0), 1);
  EXPECT_EQ(adapter_.calls(), Calls{"SetPacketHandler(handler)"});
  plugin_.DVBGetInfo(nullptr);
}

TEST_F(ComCard, FilterHandlesRunFrom1To39) {
  openComCard("fail = AddPid(1,19)\n");
  auto callback = [](const uint8_t *, int32_t, int32_t) -> int32_t { return 0; };
  EXPECT_EQ(plugin_.DVBAddFilter(19, callback, 0, nullptr, nullptr, 0), 0) << "the card refused the PID";
  EXPECT_EQ(plugin_.DVBAddFilter(0x10012, callback, 7, nullptr, nullptr, 9), 1) << "the refused slot stays free";
  EXPECT_EQ(adapter_.calls(), (Calls{"AddPid(1,19)", "AddPid(1,18)"}));
  for (int h = 2; h <= 39; ++h)
    EXPECT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), h);
  EXPECT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), 0) << "the 40th";
  adapter_.clear();
  EXPECT_EQ(plugin_.DVBDelFilter(0), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(40), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(-1), 0);
  EXPECT_TRUE(adapter_.calls().empty());
  EXPECT_EQ(plugin_.DVBDelFilter(1), 1);
  EXPECT_EQ(plugin_.DVBDelFilter(1), 0) << "already deleted";
  EXPECT_EQ(adapter_.calls(), Calls{"DeletePid(1,18)"});
  EXPECT_EQ(plugin_.DVBAddFilter(18, nullptr, 0, nullptr, nullptr, 0), 0) << "no callback";
}

TEST_F(ComCard, CallsBeforeOpenReportFailure) {
  loadComCard();
  auto callback = [](const uint8_t *, int32_t, int32_t) -> int32_t { return 0; };
  const uint8_t none[] = {0xE0, 0x00, 0x00};
  EXPECT_EQ(plugin_.DVBSetTuner(tuning(11766000, 27500000, 10600000, -1, 18)), 1);
  EXPECT_EQ(plugin_.DVBSendDiSEqC(none, 3, 255), 1);
  EXPECT_EQ(plugin_.DVBAddFilter(18, callback, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(plugin_.DVBDelFilter(1), 0);
  uint8_t level = 9, quality = 9;
  EXPECT_EQ(plugin_.DVBGetTunerStatus(&level, &quality), 0);
  EXPECT_EQ(level + quality, 0);
  plugin_.DVBClose(); // nothing held, nothing done
  EXPECT_TRUE(adapter_.calls().empty());
}

// The DiSEqC messages the card acts on, and those it ignores.
struct DiseqcCase {
  std::vector<uint8_t> message;
  uint32_t length;
  const char *call; // null: ignored
};

const DiseqcCase kDiseqc[] = {
    {{0xE0, 0x10, 0x38, 0xF0}, 4, "SetDiseqc(3)"}, // port A
    {{0xE0, 0x10, 0x38, 0xF4}, 4, "SetDiseqc(4)"}, // port B
    {{0xE0, 0x10, 0x38, 0xFB}, 4, "SetDiseqc(5)"}, // port C, high band, horizontal
    {{0xE0, 0x10, 0x38, 0xFC}, 4, "SetDiseqc(6)"}, // port D
    {{0xE1, 0x10, 0x38, 0xF4}, 4, nullptr},        // a repeat
    {{0xE0, 0x10, 0x38, 0x04}, 4, nullptr},        // high nibble not F
    {{0xE0, 0x10, 0x39, 0xF4}, 4, nullptr},
    {{0xE0, 0x00, 0x00}, 3, "SetDiseqc(0)"},
    {{0xE0, 0x10, 0x38, 0xF4}, 0x103, "SetDiseqc(0)"}, // only the low byte of the length counts
    // The tone burst is not the end of DiSEqC: the port chosen stays.
    {{0x00}, 1, nullptr},
    {{0x01}, 1, nullptr},
    // Single cable and motors are for other devices on the cable.
    {{0xE0, 0x10, 0x5A, 0x09, 0x64}, 5, nullptr},
    {{0x70, 0x05, 0xE8, 0x02}, 4, nullptr},
    {{0xE0, 0x31, 0x6E, 0xE0, 0x66}, 5, nullptr},
};

TEST_F(ComCard, DiSEqCSelectsTheCommittedPortAndIgnoresTheRest) {
  openComCard();
  for (const auto &c : kDiseqc) {
    adapter_.clear();
    EXPECT_EQ(plugin_.DVBSendDiSEqC(c.message.data(), c.length, 255), 0);
    EXPECT_EQ(adapter_.calls(), c.call ? Calls{c.call} : Calls{}) << c.length << " " << int(c.message.back());
  }
  EXPECT_EQ(plugin_.DVBSendDiSEqC(nullptr, 4, 255), 1) << "no message";
  settings("card_adapter.cfg", "fail = SetDiseqc\n");
  EXPECT_EQ(plugin_.DVBSendDiSEqC(kDiseqc[1].message.data(), 4, 255), 1);
}

// Each operation the plug-in uses sits at its slot of the interface table.
TEST_F(ComCard, AdapterInterfacesKeepTheirSlots) {
  loadComCard();
  auto getClassObject = reinterpret_cast<TDllGetClassObject>(adapter_.symbol("DllGetClassObject"));
  ASSERT_NE(getClassObject, nullptr);
  IClassFactory *factory = nullptr;
  ASSERT_EQ(getClassObject(CLSID_CardAdapter, IID_IClassFactory, reinterpret_cast<void **>(&factory)), S_OK);
  void *tuner = nullptr, *data = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_AdapterTuner, &tuner), S_OK);
  ASSERT_EQ(static_cast<IUnknown *>(tuner)->QueryInterface(IID_AdapterData, &data), S_OK);
  auto slot = [](void *object, int index) { return (*reinterpret_cast<void ***>(object))[index]; };
  using WithValue = HRESULT (*)(void *, uint32_t);
  using WithPointer = HRESULT (*)(void *, void *);
  using WithNothing = HRESULT (*)(void *);
  const std::pair<int, const char *> valueSlots[] = {
      {4, "SetSymbolRate(123)"},  {5, "SetLnbFrequency(123)"}, {6, "SetFecRate(123)"},
      {7, "SetLnbSupply(123)"},   {8, "SetTone(123)"},         {9, "SetDiseqc(123)"},
      {10, "SetModulation(123)"}, {27, "SetFrequency(123)"},   {28, "SetTerrestrialMode(123)"},
      {37, "SetBandwidth(123)"}};
  for (const auto &[index, call] : valueSlots) {
    adapter_.clear();
    reinterpret_cast<WithValue>(slot(tuner, index))(tuner, 123);
    EXPECT_EQ(adapter_.calls(), Calls{call}) << "tuner slot " << index;
  }
  const std::pair<int, const char *> plainSlots[] = {{11, "Initialize()"}, {12, "Apply()"}, {13, "CheckLock()"}};
  for (const auto &[index, call] : plainSlots) {
    adapter_.clear();
    reinterpret_cast<WithNothing>(slot(tuner, index))(tuner);
    EXPECT_EQ(adapter_.calls(), Calls{call}) << "tuner slot " << index;
  }
  uint32_t value = 0;
  const std::pair<int, const char *> readSlots[] = {{18, "GetSignalQuality()"}, {36, "GetSignalLevel()"}};
  for (const auto &[index, call] : readSlots) {
    adapter_.clear();
    reinterpret_cast<WithPointer>(slot(tuner, index))(tuner, &value);
    EXPECT_EQ(adapter_.calls(), Calls{call}) << "tuner slot " << index;
  }
  adapter_.clear();
  uint8_t caps[56];
  uint32_t size = 56;
  reinterpret_cast<HRESULT (*)(void *, uint8_t *, uint32_t *)>(slot(tuner, 14))(tuner, caps, &size);
  float ber = 0;
  reinterpret_cast<HRESULT (*)(void *, float *, int32_t)>(slot(tuner, 21))(tuner, &ber, 1);
  const int32_t pid = 77;
  reinterpret_cast<HRESULT (*)(void *, uint32_t, const int32_t *)>(slot(data, 17))(data, 1, &pid);
  reinterpret_cast<HRESULT (*)(void *, uint32_t, const int32_t *)>(slot(data, 18))(data, 1, &pid);
  reinterpret_cast<WithPointer>(slot(data, 36))(data, nullptr);
  EXPECT_EQ(adapter_.calls(), (Calls{"GetCapabilities(56)", "GetBitErrorRate(1)", "AddPid(1,77)", "DeletePid(1,77)",
                                     "SetPacketHandler(null)"}));
  static_cast<IUnknown *>(data)->Release();
  static_cast<IUnknown *>(tuner)->Release();
}

} // namespace
