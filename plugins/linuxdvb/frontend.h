#pragma once
// One satellite frontend, /dev/dvb/adapterN/frontend0, driven through the
// kernel's DVB API version 5: opening and checking it, DiSEqC, tuning, and
// reading lock, level and quality.
//
// Delivery system: the tuning record says nothing about DVB-S or DVB-S2, so a
// tune tries the systems the card offers in a fixed order: DVB-S (QPSK), then
// DVB-S2 with 8PSK, then DVB-S2 with QPSK. The first the kernel accepts is
// tuned; when the frontend has not locked kRetuneAfterMs after a tune, the
// next status read retunes the same transponder with the next system, and so
// on round the list until it locks. A card that offers only one of the two
// systems is tuned with that one.

#include "device_api.h"

#include <cstdint>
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
  // How long a tune may take to lock before the next system is tried.
  static constexpr int64_t kRetuneAfterMs = 1200;

  Frontend() = default;
  ~Frontend() { close(); }
  Frontend(const Frontend &) = delete;
  Frontend &operator=(const Frontend &) = delete;

  // Opens adapter `index`; true when it is there and is a satellite frontend
  // (it offers DVB-S or DVB-S2). On false nothing is left open.
  bool open(int index);
  // Tone and supply off, then closes. Does nothing when not open.
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // The frontend's own name; empty when not open.
  const std::string &name() const { return name_; }

  // Sends a DiSEqC message of 3 to 6 bytes; 0 sent, 1 refused or failed.
  int sendDiseqc(const uint8_t *message, unsigned length);
  // Tunes the record; 0 when the kernel accepted it, 1 otherwise.
  int tune(const TTunerParams &params);
  // Reads status and signal; may retune (see above).
  FrontendReading read();

private:
  struct Attempt {
    uint32_t system;
    uint32_t modulation;
  };

  int setProperties(const std::vector<std::pair<uint32_t, uint32_t>> &properties);
  int applyAttempt(size_t index);
  bool tryAttemptsFrom(size_t first);
  void readSignal(FrontendReading &reading);

  int fd_ = -1;
  std::string name_;
  std::vector<Attempt> attempts_;
  uint32_t minIfKhz_ = 0, maxIfKhz_ = 0, minSymbolRate_ = 0, maxSymbolRate_ = 0;
  bool supplySet_ = false;
  // The tune in force.
  bool tuned_ = false;
  size_t attempt_ = 0;
  uint32_t ifKhz_ = 0, symbolRate_ = 0, voltage_ = 0, tone_ = 0;
  int64_t tunedAtMs_ = 0;
};

} // namespace korvane::linuxdvb
