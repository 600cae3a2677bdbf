#pragma once
// The device calls of tuning, signal reading and scanning, behind a small
// interface: the program passes the loaded plug-in, tests a recorder.

#include "plugins/api/device_api.h"

#include <cstdint>
#include <vector>

namespace korvane {

struct DevicePlugin;

class TunerDevice {
public:
  virtual ~TunerDevice() = default;
  // DVBSendDiSEqC with the message bytes, their count and `option`.
  virtual int32_t sendDiSEqC(const std::vector<uint8_t> &message, uint8_t option) = 0;
  // DVBSetTuner with the record by value; 0 = accepted.
  virtual int32_t setTuner(const TTunerParams &params) = 0;
  // DVBGetTunerStatus; both bytes are set to 0 before the call.
  virtual int32_t getTunerStatus(uint8_t &level, uint8_t &quality) = 0;
  // A plain sleep of the calling thread.
  virtual void sleepMs(int ms) = 0;
  // DVBAddFilter for `pid` with `callback` (filter type and arguments 0): the
  // handle, 0 when refused. A device without filters refuses every one.
  virtual int32_t addFilter(uint16_t /*pid*/, TFilterCallback /*callback*/) { return 0; }
  // DVBDelFilter: non-zero when the filter was removed; no callback of it
  // runs after that.
  virtual int32_t delFilter(int32_t /*handle*/) { return 0; }
};

// The loaded plug-in as a TunerDevice. The plug-in record must stay bound for
// the life of the adapter.
class PluginTunerDevice final : public TunerDevice {
public:
  explicit PluginTunerDevice(const DevicePlugin &plugin) : plugin_(plugin) {}
  int32_t sendDiSEqC(const std::vector<uint8_t> &message, uint8_t option) override;
  int32_t setTuner(const TTunerParams &params) override;
  int32_t getTunerStatus(uint8_t &level, uint8_t &quality) override;
  void sleepMs(int ms) override;
  int32_t addFilter(uint16_t pid, TFilterCallback callback) override;
  int32_t delFilter(int32_t handle) override;

private:
  const DevicePlugin &plugin_;
};

} // namespace korvane
