#include "frontend.h"

#include "device_access_table.h"
#include "open_problem.h"
#include "signal_scale.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/dvb/frontend.h>
#include <sys/ioctl.h>

namespace korvane::linuxdvb {

namespace {

// The pause a DiSEqC bus wants before and after a command, with the tone off.
constexpr int kDiseqcSettleMs = 15;
constexpr unsigned kDiseqcMinBytes = 3;
constexpr unsigned kDiseqcMaxBytes = 6;

bool offers(const std::vector<uint32_t> &systems, uint32_t system) {
  return std::find(systems.begin(), systems.end(), system) != systems.end();
}

// The delivery systems of the frontend: its own list where the kernel gives
// one, otherwise what the older frontend type and capabilities say.
std::vector<uint32_t> deliverySystems(int fd, const dvb_frontend_info &info) {
  std::vector<uint32_t> systems;
  dtv_property property{};
  property.cmd = DTV_ENUM_DELSYS;
  dtv_properties list{1, &property};
  if (dev().Ioctl(fd, FE_GET_PROPERTY, &list) == 0) {
    const uint32_t count = std::min<uint32_t>(property.u.buffer.len, sizeof property.u.buffer.data);
    for (uint32_t i = 0; i < count; ++i)
      systems.push_back(property.u.buffer.data[i]);
  }
  if (systems.empty() && info.type == FE_QPSK) {
    systems.push_back(SYS_DVBS);
    if (info.caps & FE_CAN_2G_MODULATION)
      systems.push_back(SYS_DVBS2);
  }
  return systems;
}

std::optional<uint32_t> supplyVoltage(uint8_t volts) {
  switch (volts) {
  case 13:
    return SEC_VOLTAGE_13;
  case 18:
    return SEC_VOLTAGE_18;
  case 0:
    return SEC_VOLTAGE_OFF;
  default:
    return std::nullopt;
  }
}

// The first statistic of a property, when it is on a scale we can show.
struct Statistic {
  uint8_t scale;
  int64_t svalue;
  uint64_t uvalue;
};
std::optional<Statistic> firstStatistic(const dtv_property &property) {
  if (property.u.st.len == 0)
    return std::nullopt;
  Statistic s{property.u.st.stat[0].scale, property.u.st.stat[0].svalue, property.u.st.stat[0].uvalue};
  if (s.scale != FE_SCALE_DECIBEL && s.scale != FE_SCALE_RELATIVE)
    return std::nullopt;
  return s;
}

} // namespace

bool Frontend::open(int index) {
  close();
  openProblem_.clear();
  if (index < 0) {
    openProblem_ = "there is no DVB adapter " + std::to_string(index);
    return false;
  }
  const std::string path = "/dev/dvb/adapter" + std::to_string(index) + "/frontend0";
  errno = 0;
  const int fd = dev().Open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    openProblem_ = openFailure(index, path, errno);
    return false;
  }
  dvb_frontend_info info{};
  errno = 0;
  if (dev().Ioctl(fd, FE_GET_INFO, &info) != 0) {
    openProblem_ = infoFailure(path, errno);
    dev().Close(fd);
    return false;
  }
  const std::vector<uint32_t> systems = deliverySystems(fd, info);
  attempts_.clear();
  if (offers(systems, SYS_DVBS))
    attempts_.push_back({SYS_DVBS, QPSK});
  if (offers(systems, SYS_DVBS2)) {
    attempts_.push_back({SYS_DVBS2, PSK_8});
    attempts_.push_back({SYS_DVBS2, QPSK});
  }
  if (attempts_.empty()) {
    openProblem_ = notSatellite(index, std::string(info.name, strnlen(info.name, sizeof info.name)));
    dev().Close(fd);
    return false;
  }
  fd_ = fd;
  name_.assign(info.name, strnlen(info.name, sizeof info.name));
  // For satellite frontends the kernel gives the limits in kHz.
  minIfKhz_ = info.frequency_min;
  maxIfKhz_ = info.frequency_max;
  minSymbolRate_ = info.symbol_rate_min;
  maxSymbolRate_ = info.symbol_rate_max;
  requestedSupply_.reset();
  appliedSupply_.reset();
  tuned_ = false;
  return true;
}

std::string Frontend::nameOf(int index) {
  if (index < 0)
    return {};
  const std::string path = "/dev/dvb/adapter" + std::to_string(index) + "/frontend0";
  const int fd = dev().Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return {};
  dvb_frontend_info info{};
  const bool known = dev().Ioctl(fd, FE_GET_INFO, &info) == 0;
  dev().Close(fd);
  return known ? std::string(info.name, strnlen(info.name, sizeof info.name)) : std::string();
}

void Frontend::close() {
  if (fd_ < 0)
    return;
  setProperties({{DTV_TONE, SEC_TONE_OFF}, {DTV_VOLTAGE, SEC_VOLTAGE_OFF}});
  dev().Close(fd_);
  fd_ = -1;
  name_.clear();
  attempts_.clear();
  tuned_ = false;
}

int Frontend::setProperties(const std::vector<std::pair<uint32_t, uint32_t>> &properties) {
  std::vector<dtv_property> props(properties.size());
  for (size_t i = 0; i < properties.size(); ++i) {
    props[i].cmd = properties[i].first;
    props[i].u.data = properties[i].second;
  }
  dtv_properties list{static_cast<uint32_t>(props.size()), props.data()};
  return dev().Ioctl(fd_, FE_SET_PROPERTY, &list) == 0 ? 0 : 1;
}

namespace {

// The channel-change commands of single-cable distribution, which the LNB or
// multiswitch hears only with 18 V on the cable: EN 50494's ODU commands
// (framing E0, address 10 or 11, commands 5A to 5D) and every command of
// EN 50607 (framings 70 to 7F, not used by DiSEqC).
bool isSingleCableCommand(const uint8_t *message, unsigned length) {
  if (message[0] >= 0x70 && message[0] <= 0x7F)
    return true;
  return length >= 4 && message[0] == 0xE0 && (message[1] == 0x10 || message[1] == 0x11) && message[2] >= 0x5A &&
         message[2] <= 0x5D;
}

} // namespace

int Frontend::sendDiseqc(const uint8_t *message, unsigned length) {
  if (fd_ < 0 || message == nullptr)
    return 1;
  const bool burst = length == 1;
  if (burst && message[0] != KV_TONE_BURST_A && message[0] != KV_TONE_BURST_B)
    return 1;
  if (!burst && (length < kDiseqcMinBytes || length > kDiseqcMaxBytes))
    return 1;
  // A switch hears nothing without supply. Before the first tune nothing says
  // which supply the user wants, so the bus gets 13 V; after a tune, the
  // supply that tune asked for, unless it asked for none (an LNB powered from
  // elsewhere), in which case the bus is left as it is.
  const uint32_t wanted = requestedSupply_.value_or(SEC_VOLTAGE_13);
  // A single-cable command goes out at 18 V, and the supply returns to what
  // the tune wants after it (both standards: the raised voltage marks the
  // command for the network, the tuner then listens at 13 V).
  const bool raise = !burst && wanted != SEC_VOLTAGE_OFF && isSingleCableCommand(message, length);
  if (raise) {
    if (setProperties({{DTV_TONE, SEC_TONE_OFF}, {DTV_VOLTAGE, SEC_VOLTAGE_18}}) != 0)
      return 1;
    appliedSupply_ = SEC_VOLTAGE_18;
  } else {
    if (wanted != SEC_VOLTAGE_OFF && appliedSupply_ != wanted && setProperties({{DTV_VOLTAGE, wanted}}) == 0)
      appliedSupply_ = wanted;
    if (setProperties({{DTV_TONE, SEC_TONE_OFF}}) != 0)
      return 1;
  }
  dev().SleepMs(kDiseqcSettleMs);
  int sent;
  if (burst) {
    const fe_sec_mini_cmd_t which = message[0] == KV_TONE_BURST_A ? SEC_MINI_A : SEC_MINI_B;
    // The kernel takes the burst by value, in the argument itself.
    sent = dev().Ioctl(fd_, FE_DISEQC_SEND_BURST, reinterpret_cast<void *>(static_cast<uintptr_t>(which)));
  } else {
    dvb_diseqc_master_cmd command{};
    std::memcpy(command.msg, message, length);
    command.msg_len = static_cast<uint8_t>(length);
    sent = dev().Ioctl(fd_, FE_DISEQC_SEND_MASTER_CMD, &command);
  }
  dev().SleepMs(kDiseqcSettleMs);
  if (raise && setProperties({{DTV_VOLTAGE, wanted}}) == 0)
    appliedSupply_ = wanted;
  return sent == 0 ? 0 : 1;
}

int Frontend::applyAttempt(size_t index) {
  const Attempt &a = attempts_[index];
  const bool s2 = a.system == SYS_DVBS2;
  std::vector<std::pair<uint32_t, uint32_t>> properties = {
      {DTV_CLEAR, 0},
      {DTV_DELIVERY_SYSTEM, a.system},
      {DTV_FREQUENCY, ifKhz_},
      {DTV_SYMBOL_RATE, symbolRate_},
      {DTV_INNER_FEC, FEC_AUTO},
      {DTV_MODULATION, a.modulation},
      {DTV_INVERSION, INVERSION_AUTO},
      {DTV_ROLLOFF, s2 ? ROLLOFF_AUTO : ROLLOFF_35},
  };
  if (s2)
    properties.push_back({DTV_PILOT, PILOT_AUTO});
  properties.insert(properties.end(), {{DTV_VOLTAGE, voltage_}, {DTV_TONE, tone_}, {DTV_TUNE, 0}});
  return setProperties(properties);
}

// Tunes with the attempts from `first` on, round the list, until the kernel
// accepts one; false when it accepts none.
bool Frontend::tryAttemptsFrom(size_t first) {
  for (size_t k = 0; k < attempts_.size(); ++k) {
    const size_t index = (first + k) % attempts_.size();
    if (applyAttempt(index) == 0) {
      attempt_ = index;
      return true;
    }
  }
  return false;
}

int Frontend::tune(const TTunerParams &params) {
  tuned_ = false;
  if (fd_ < 0)
    return 1;
  // The receiver sees the transponder at the distance between it and the
  // oscillator, which lies below it in the Ku band and above it in the C band.
  const int64_t ifKhz = std::llabs(static_cast<int64_t>(params.Frequency) - static_cast<int64_t>(params.LOF));
  const std::optional<uint32_t> voltage = supplyVoltage(params.Voltage);
  if (!voltage)
    return 1;
  // The user's choice of supply holds for DiSEqC even when this tune fails.
  requestedSupply_ = *voltage;
  if (ifKhz == 0 || ifKhz > UINT32_MAX || params.SymbolRate == 0)
    return 1;
  if (maxIfKhz_ > 0 && (ifKhz < minIfKhz_ || ifKhz > maxIfKhz_))
    return 1;
  if (maxSymbolRate_ > 0 && (params.SymbolRate < minSymbolRate_ || params.SymbolRate > maxSymbolRate_))
    return 1;
  ifKhz_ = static_cast<uint32_t>(ifKhz);
  symbolRate_ = params.SymbolRate;
  voltage_ = *voltage;
  tone_ = params.Tone22k != 0 ? SEC_TONE_ON : SEC_TONE_OFF;
  transponder_ = {params.Frequency, params.SymbolRate, voltage_};
  size_t first = 0;
  if (auto known = lockedWith_.find(transponder_); known != lockedWith_.end()) {
    const auto at = std::find(attempts_.begin(), attempts_.end(), known->second);
    if (at != attempts_.end())
      first = static_cast<size_t>(at - attempts_.begin());
  }
  // A refused property set may have stopped before the supply.
  appliedSupply_.reset();
  if (!tryAttemptsFrom(first))
    return 1;
  appliedSupply_ = voltage_;
  tuned_ = true;
  hasLocked_ = false;
  switches_ = 0;
  searchingSince_.reset();
  return 0;
}

// Level and quality from the statistics, or from the older single-value
// reads where the statistics are not (or not yet) available.
void Frontend::readSignal(FrontendReading &reading) {
  dtv_property props[2] = {};
  props[0].cmd = DTV_STAT_SIGNAL_STRENGTH;
  props[1].cmd = DTV_STAT_CNR;
  dtv_properties list{2, props};
  const bool haveStats = dev().Ioctl(fd_, FE_GET_PROPERTY, &list) == 0;

  const std::optional<Statistic> signal = haveStats ? firstStatistic(props[0]) : std::nullopt;
  if (signal && signal->scale == FE_SCALE_DECIBEL) {
    reading.signalDbm = static_cast<double>(signal->svalue) / 1000.0;
    reading.level = levelFromMilliDbm(signal->svalue);
  } else if (signal) {
    reading.level = percentFromRelative(signal->uvalue);
  } else if (uint16_t strength = 0; dev().Ioctl(fd_, FE_READ_SIGNAL_STRENGTH, &strength) == 0) {
    reading.level = percentFromRelative(strength);
  }

  const std::optional<Statistic> cnr = haveStats ? firstStatistic(props[1]) : std::nullopt;
  uint8_t quality = 0;
  if (cnr && cnr->scale == FE_SCALE_DECIBEL) {
    reading.cnrDb = static_cast<double>(cnr->svalue) / 1000.0;
    quality = qualityFromMilliDb(cnr->svalue);
  } else if (cnr) {
    quality = percentFromRelative(cnr->uvalue);
  } else if (uint16_t snr = 0; dev().Ioctl(fd_, FE_READ_SNR, &snr) == 0) {
    quality = qualityFromOlderSnr(snr);
  }
  // Without lock the demodulator's noise estimate means nothing.
  reading.quality = reading.locked ? quality : 0;
}

FrontendReading Frontend::read() {
  FrontendReading reading;
  if (fd_ < 0)
    return reading;
  fe_status_t status{};
  if (dev().Ioctl(fd_, FE_READ_STATUS, &status) == 0)
    reading.status = static_cast<uint32_t>(status);
  reading.locked = (reading.status & FE_HAS_LOCK) != 0;
  readSignal(reading);
  if (tuned_) {
    reading.deliverySystem = attempts_[attempt_].system;
    followLock(reading);
  }
  return reading;
}

int64_t Frontend::switchAfterMs() const {
  int64_t wait = kFirstSwitchAfterMs;
  for (int k = 0; k < switches_ && wait < kLongestSwitchAfterMs; ++k)
    wait *= 2;
  return std::min(wait, kLongestSwitchAfterMs);
}

// Remembers the system a tune locks with, and tries the next one when the
// frontend has seen signal without lock for long enough (see frontend.h).
void Frontend::followLock(const FrontendReading &reading) {
  if (reading.locked) {
    if (!hasLocked_) {
      if (lockedWith_.size() >= kRememberedMax && !lockedWith_.count(transponder_))
        lockedWith_.erase(lockedWith_.begin());
      lockedWith_[transponder_] = attempts_[attempt_];
    }
    hasLocked_ = true;
    searchingSince_.reset();
    return;
  }
  if (hasLocked_ || attempts_.size() < 2)
    return;
  if ((reading.status & (FE_HAS_SIGNAL | FE_HAS_CARRIER)) == 0) {
    searchingSince_.reset(); // nothing to lock to: the system is not to blame
    return;
  }
  const int64_t now = dev().NowMs();
  if (!searchingSince_) {
    searchingSince_ = now;
    return;
  }
  if (now - *searchingSince_ < switchAfterMs())
    return;
  tryAttemptsFrom(attempt_ + 1); // when every system is refused now, the tune in force stays
  ++switches_;
  searchingSince_.reset();
}

} // namespace korvane::linuxdvb
