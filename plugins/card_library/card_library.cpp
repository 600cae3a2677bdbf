// Our stand-in for a card maker's DVB library: it simulates one card as its
// settings file describes it (Device/<library>.cfg), records every call for
// tests, and delivers the data of a set filter from a replay file,
// Device/Filter_<PID>.dat, on a thread of its own. Built twice: as ttdvbacc
// for the full-featured card (its board boots firmware from a boot folder) and
// as ttlcdacc for the budget card (its board is reset instead).
//
// Settings (all optional; the defaults are one locked satellite card with a
// good signal):
//   cards = 1        cards present
//   variant = 0xF024 firmware variant (high half of the version's first field)
//   frontend = 1     1 satellite, 2 cable, 3 terrestrial
//   lock = 1         tuner locked
//   level = 80       signal level byte
//   ber = 0.00001    bit error rate
//   block = 4096     bytes per delivery of a filter
//   interval = 20    milliseconds between deliveries
//   fail = ...       comma-separated operations (or exact calls, such as
//                    EnableDataDMA(1)) that report an error

#include "dvb_card_api.h"

#include "call_log.h"
#include "replay_thread.h"
#include "standin_settings.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

using namespace korvane::standin;

namespace {

constexpr char kSettingsFile[] = KV_CARD_LIBRARY ".cfg";

#ifdef KV_CARD_BOOTS_FIRMWARE
constexpr bool kTunesOnlyBooted = true; // the tuner answers once the firmware runs
#else
constexpr bool kTunesOnlyBooted = false;
#endif

CallLog gLog;

// The simulated card. Touched only by the caller's thread.
struct Card {
  bool initialised = false;
  int open = -1; // the open card's number, -1 when none
  bool booted = false;
  bool dma = false;
} gCard;

StandinSettings settings() { return StandinSettings::load(deviceFile(kSettingsFile)); }

// Records `call` and says whether the settings make `operation` fail.
DVB_ERROR outcome(const std::string &operation, const std::string &call) {
  gLog.record(call);
  return settings().fails(operation, call) ? DVB_ERR_FAILED : DVB_ERR_NONE;
}

std::string number(long long v) { return std::to_string(v); }

#ifdef KV_CARD_BOOTS_FIRMWARE
// Every firmware file of ours starts with this line.
constexpr char kFirmwareMagic[] = "KORVANE CARD FIRMWARE";
constexpr char kFirmwareFile[] = "arm.fw";

// No firmware file of a card is larger.
constexpr size_t kMaxFirmwareBytes = 16 * 1024 * 1024;

bool firmwareIn(const std::string &folder) {
  const auto firmware =
      readDeviceFolderFile((std::filesystem::path(folder) / kFirmwareFile).string(), kMaxFirmwareBytes);
  return firmware && std::string_view(*firmware).substr(0, firmware->find('\n')) == kFirmwareMagic;
}
#endif

} // namespace

struct CDVBTSFilterState {
  ReplayThread replay;
  int pid = -1;
};

KV_STANDIN_LOG_EXPORTS(gLog)

KV_CARD_API void InitDvbApiDll() {
  gLog.record("InitDvbApiDll()");
  gCard.initialised = true;
}

int CDVBCommon::OpenDevice(unsigned short card, const char *name, int flags) {
  const std::string call =
      "OpenDevice(" + number(card) + "," + (name == nullptr ? "null" : name) + "," + number(flags) + ")";
  const auto s = settings();
  gLog.record(call);
  if (!gCard.initialised || card >= s.integer("cards", 1) || s.fails("OpenDevice", call))
    return 0;
  gCard.open = card;
  gCard.booted = false;
  gCard.dma = false;
  return 1;
}

void CDVBCommon::CloseDevice() {
  gLog.record("CloseDevice()");
  gCard.open = -1;
  gCard.booted = false;
  gCard.dma = false;
}

unsigned short CDVBCommon::GetNumberOfDevices() {
  gLog.record("GetNumberOfDevices()");
  return static_cast<unsigned short>(settings().integer("cards", 1));
}

CDVBBoardControl::CDVBBoardControl() : storage_(0) { gLog.record("CDVBBoardControl()"); }

#ifdef KV_CARD_BOOTS_FIRMWARE
DVB_ERROR CDVBBoardControl::BootARM(CString *folder) {
  const std::string path = folder == nullptr ? std::string() : folder->c_str();
  if (outcome("BootARM", "BootARM(" + path + ")") != DVB_ERR_NONE || gCard.open < 0 || !firmwareIn(path))
    return DVB_ERR_FAILED;
  gCard.booted = true;
  return DVB_ERR_NONE;
}

DVB_ERROR CDVBBoardControl::GetBEVersion(_BE_VERSION &version) {
  if (outcome("GetBEVersion", "GetBEVersion()") != DVB_ERR_NONE || !gCard.booted)
    return DVB_ERR_FAILED;
  std::memset(&version, 0, sizeof version);
  const auto variant = static_cast<uint32_t>(settings().integer("variant", 0xF024));
  version.Firmware = (variant << 16) | 0x0001;
  return DVB_ERR_NONE;
}
#else
DVB_ERROR CDVBBoardControl::ResetInit() {
  if (outcome("ResetInit", "ResetInit()") != DVB_ERR_NONE || gCard.open < 0)
    return DVB_ERR_FAILED;
  gCard.booted = true;
  return DVB_ERR_NONE;
}
#endif

DVB_ERROR CDVBBoardControl::EnableDataDMA(int on) {
  if (outcome("EnableDataDMA", "EnableDataDMA(" + number(on) + ")") != DVB_ERR_NONE || gCard.open < 0)
    return DVB_ERR_FAILED;
  gCard.dma = on != 0;
  return DVB_ERR_NONE;
}

CDVBFrontend::CDVBFrontend() : storage_{} { gLog.record("CDVBFrontend()"); }

DVB_ERROR CDVBFrontend::Init() {
  if (outcome("Init", "Init()") != DVB_ERR_NONE || gCard.open < 0 || (kTunesOnlyBooted && !gCard.booted))
    return DVB_ERR_FAILED;
  return DVB_ERR_NONE;
}

_FRONTEND_TYPE CDVBFrontend::GetType() {
  gLog.record("GetType()");
  return static_cast<_FRONTEND_TYPE>(settings().integer("frontend", FE_SATELLITE));
}

DVB_ERROR CDVBFrontend::SetChannel(_CHANNEL_TYPE c, int flags) {
  const std::string call = "SetChannel(" + number(c.Frequency) + "," + number(c.Mode) + "," + number(c.SymbolRate) +
                           "," + number(c.LOF) + "," + number(c.Tone) + "," + number(c.Voltage) + "," + number(c.FEC) +
                           ";" + number(flags) + ")";
  if (outcome("SetChannel", call) != DVB_ERR_NONE || gCard.open < 0)
    return DVB_ERR_FAILED;
  return DVB_ERR_NONE;
}

DVB_ERROR CDVBFrontend::SendDiSEqCMsg(unsigned char *message, unsigned char length, unsigned char option) {
  const std::string bytes = message == nullptr ? "null" : bytesText(message, length);
  const std::string call = "SendDiSEqCMsg(" + bytes + ";" + number(length) + ";" + number(option) + ")";
  if (outcome("SendDiSEqCMsg", call) != DVB_ERR_NONE || gCard.open < 0 || message == nullptr)
    return DVB_ERR_FAILED;
  return DVB_ERR_NONE;
}

DVB_ERROR CDVBFrontend::GetState(int &lock, _SIGNAL_TYPE *signal, _LOCK_STATE *state) {
  if (outcome("GetState", std::string("GetState(") + (signal ? "signal" : "null") + "," + (state ? "state" : "null") +
                              ")") != DVB_ERR_NONE ||
      gCard.open < 0)
    return DVB_ERR_FAILED;
  const auto s = settings();
  lock = static_cast<int>(s.integer("lock", 1));
  if (signal != nullptr) {
    std::memset(signal, 0, sizeof *signal);
    signal->BER = s.number("ber", 0.00001);
    signal->Level = static_cast<uint8_t>(s.integer("level", 80));
  }
  if (state != nullptr) {
    const uint32_t locked = lock != 0 ? 1 : 0;
    *state = {locked, locked, locked};
  }
  return DVB_ERR_NONE;
}

CDVBTSFilter::CDVBTSFilter() : state_(new CDVBTSFilterState) { gLog.record("CDVBTSFilter()"); }

CDVBTSFilter::~CDVBTSFilter() {
  gLog.record("~CDVBTSFilter()");
  state_->replay.stop();
  delete state_;
}

int32_t CDVBTSFilter::OnDataArrival(const uint8_t *, int32_t) { return 0; }

DVB_ERROR CDVBTSFilter::SetFilter(FILTERTYPE type, unsigned short pid, unsigned char *arg1, unsigned char *arg2,
                                  unsigned char arg3) {
  const std::string call = "SetFilter(" + number(type) + "," + number(pid) + "," + pointerText(arg1) + "," +
                           pointerText(arg2) + "," + number(arg3) + ")";
  if (outcome("SetFilter", call) != DVB_ERR_NONE || !gCard.dma)
    return DVB_ERR_FAILED;
  state_->replay.stop();
  const auto s = settings();
  const auto block = static_cast<size_t>(s.integer("block", 4096));
  const auto interval = static_cast<int>(s.integer("interval", 20));
  if (!state_->replay.start(
          deviceFile("Filter_" + std::to_string(pid) + ".dat"), block, interval, false,
          [this](const uint8_t *data, size_t size) { OnDataArrival(data, static_cast<int32_t>(size)); }))
    return DVB_ERR_FAILED;
  state_->pid = pid;
  return DVB_ERR_NONE;
}

DVB_ERROR CDVBTSFilter::ResetFilter() {
  gLog.record("ResetFilter(" + std::to_string(state_->pid) + ")");
  state_->replay.stop();
  state_->pid = -1;
  return DVB_ERR_NONE;
}
