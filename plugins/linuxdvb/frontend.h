#pragma once
// One satellite frontend, /dev/dvb/adapterN/frontend0, driven through the
// kernel's DVB API version 5: opening and checking it, DiSEqC, tuning, and
// reading lock, level and quality.
//
// Delivery system: the tuning record says nothing about DVB-S or DVB-S2, so a
// tune tries the systems the card offers in a fixed order: DVB-S (QPSK), then
// DVB-S2 with 8PSK, then DVB-S2 with QPSK, beginning with the one that last
// locked on the same transponder. The first the kernel accepts is tuned. A
// retune restarts the demodulator's acquisition (the level and the tone dip),
// so the next system is tried only when the frontend has reported signal or
// carrier without lock on every status read for a while: kFirstSwitchAfterMs
// the first time, twice as long after each switch up to kLongestSwitchAfterMs.
// Without signal (the dish pointing elsewhere) nothing is retuned, and a tune
// that has locked keeps its system. A card that offers only one of the two
// systems is tuned with that one.

#include "device_api.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane::linuxdvb {

// What one status read found.
struct FrontendReading {
  uint32_t status = 0; // the frontend's status bits (FE_HAS_LOCK ...)
  bool locked = false;
  std::optional<double> signalDbm; // where the driver reports dBm
  std::optional<double> cnrDb;     // where the driver reports dB
  uint8_t level = 0;               // 0..100
  uint8_t quality = 0;             // 0..100, 0 while not locked
  uint32_t deliverySystem = 0;     // tuned system, 0 when not tuned
};

class Frontend {
public:
  // How long the frontend may report signal without lock before the next
  // system is tried; the wait doubles with each switch, up to the longest.
  // A DVB-S2 demodulator searching for pilots and roll-off at a low symbol
  // rate can take well over a second to lock.
  static constexpr int64_t kFirstSwitchAfterMs = 2500;
  static constexpr int64_t kLongestSwitchAfterMs = 10000;

  Frontend() = default;
  ~Frontend() { close(); }
  Frontend(const Frontend &) = delete;
  Frontend &operator=(const Frontend &) = delete;

  // Opens adapter `index`; true when it is there and is a satellite frontend
  // (it offers DVB-S or DVB-S2). On false nothing is left open and
  // openProblem() says why.
  bool open(int index);
  // Why the last open failed, for the user; empty after one that succeeded.
  const std::string &openProblem() const { return openProblem_; }
  // Tone and supply off, then closes. Does nothing when not open.
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // The frontend's own name; empty when not open.
  const std::string &name() const { return name_; }
  // The name of adapter `index`'s frontend, read through a read-only handle
  // that is closed again (it does not disturb a program tuning the card);
  // empty when there is no such frontend.
  static std::string nameOf(int index);

  // Sends a DiSEqC message of 3 to 6 bytes, or the one-byte tone burst
  // (KV_TONE_BURST_A or _B) with the kernel's burst call; 0 sent, 1 refused
  // or failed. The bus is powered first when it may not be (see supply
  // below); a single-cable command goes out at 18 V, and the supply returns
  // to the tune's after it.
  int sendDiseqc(const uint8_t *message, unsigned length);
  // Tunes the record; 0 when the kernel accepted it, 1 otherwise.
  int tune(const TTunerParams &params);
  // Reads status and signal; may retune (see above).
  FrontendReading read();

private:
  struct Attempt {
    uint32_t system;
    uint32_t modulation;
    bool operator==(const Attempt &) const = default;
  };
  // A transponder as the tuning record names it: frequency (kHz), symbol
  // rate and supply voltage (the polarisation).
  struct Transponder {
    uint32_t frequencyKhz = 0, symbolRate = 0, voltage = 0;
    auto operator<=>(const Transponder &) const = default;
  };
  // At most this many transponders' systems are remembered.
  static constexpr size_t kRememberedMax = 512;

  int setProperties(const std::vector<std::pair<uint32_t, uint32_t>> &properties);
  int applyAttempt(size_t index);
  bool tryAttemptsFrom(size_t first);
  void readSignal(FrontendReading &reading);
  void followLock(const FrontendReading &reading);
  int64_t switchAfterMs() const;

  int fd_ = -1;
  std::string name_;
  std::string openProblem_;
  std::vector<Attempt> attempts_;
  uint32_t minIfKhz_ = 0, maxIfKhz_ = 0, minSymbolRate_ = 0, maxSymbolRate_ = 0;
  // Supply: what the last tune asked for (SEC_VOLTAGE_OFF when the user
  // switched it off) and what the kernel was last given; none while unknown.
  std::optional<uint32_t> requestedSupply_, appliedSupply_;
  // The tune in force.
  bool tuned_ = false;
  size_t attempt_ = 0;
  Transponder transponder_;
  uint32_t ifKhz_ = 0, symbolRate_ = 0, voltage_ = 0, tone_ = 0;
  bool hasLocked_ = false;                // this tune has locked: its system stays
  int switches_ = 0;                      // systems switched since the tune
  std::optional<int64_t> searchingSince_; // signal without lock since then
  // The system each transponder last locked with; kept while the plug-in is loaded.
  std::map<Transponder, Attempt> lockedWith_;
};

} // namespace korvane::linuxdvb
