/*
 * Forwards each TunerDevice call to the matching entry of the bound plug-in record, checking first
 * that the entry is set. A missing entry gives -1 for the DiSEqC send and the tune, which a tune
 * reads as refused, and 0 for status and filters, which reads as no signal, a refused filter or a
 * filter not removed.
 */
#include "tuner/tuner_device.h"

#include "tuner/device_plugin.h"

#include <chrono>
#include <thread>

namespace korvane {

int32_t PluginTunerDevice::sendDiSEqC(const std::vector<uint8_t> &message, uint8_t option) {
  if (!plugin_.DVBSendDiSEqC)
    return -1;
  return plugin_.DVBSendDiSEqC(message.data(), static_cast<TByteArg>(message.size()), option);
}

int32_t PluginTunerDevice::setTuner(const TTunerParams &params) {
  if (!plugin_.DVBSetTuner)
    return -1;
  return plugin_.DVBSetTuner(params);
}

int32_t PluginTunerDevice::getTunerStatus(uint8_t &level, uint8_t &quality) {
  level = 0;
  quality = 0;
  if (!plugin_.DVBGetTunerStatus)
    return 0;
  return plugin_.DVBGetTunerStatus(&level, &quality);
}

int32_t PluginTunerDevice::addFilter(uint16_t pid, TFilterCallback callback) {
  if (!plugin_.DVBAddFilter)
    return 0;
  return plugin_.DVBAddFilter(pid, callback, 0, nullptr, nullptr, 0);
}

int32_t PluginTunerDevice::delFilter(int32_t handle) {
  if (!plugin_.DVBDelFilter)
    return 0;
  return plugin_.DVBDelFilter(handle);
}

void PluginTunerDevice::sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace korvane
